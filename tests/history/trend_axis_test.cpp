// The time axis of the trends: the choice of period and step for a window,
// moving and aligning dates by period, and the axis labels.
#include "core/util/date_text.h"
#include "history/trend_axis.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

double At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateSerial(year, month, day) + TimeSerial(hour, minute, 0);
}

}  // namespace

TEST(TrendAxis, ChoosesPeriodAndStepForTheWindow)
{
    struct Case {
        double start, end;
        const char* period;
        int step, points, divisions;
    };
    // The window's days inclusive: up to 2 days hourly, up to 20 daily, up
    // to 9 weeks weekly, else monthly and at most 24 months.
    const Case cases[] = {
        {At(2026, 1, 1), At(2026, 1, 1), "H", 1, 24, 12},
        {At(2026, 1, 1), At(2026, 1, 2), "H", 2, 48, 6},
        {At(2026, 1, 1), At(2026, 1, 3), "D", 1, 3, 6},
        {At(2026, 1, 1), At(2026, 1, 13), "D", 11, 14, 7},
        {At(2026, 1, 1), At(2026, 1, 20), "D", 14, 20, 10},
        {At(2026, 1, 1), At(2026, 1, 21), "W", 1, 3, 3},
        {At(2026, 1, 1), At(2026, 3, 31), "M", 1, 3, 3},
        {At(2026, 1, 1), At(2026, 12, 31), "M", 10, 12, 6},
        {At(2024, 1, 1), At(2026, 6, 30), "M", 14, 24, 8},
    };
    for (const Case& c : cases) {
        ChooseTrendPeriod(gTrendAxis, c.start, c.end);
        int points = 0, divisions = 0;
        ASSERT_TRUE(GetAxisStep(gTrendAxis, gTrendAxis.Step, points, divisions));
        EXPECT_EQ(gTrendAxis.Period, QLatin1String(c.period)) << FormatDateDMY(c.end).toStdString();
        EXPECT_EQ(gTrendAxis.Step, c.step) << FormatDateDMY(c.end).toStdString();
        EXPECT_EQ(points, c.points) << FormatDateDMY(c.end).toStdString();
        EXPECT_EQ(gTrendAxis.PointCount, c.points) << FormatDateDMY(c.end).toStdString();
        EXPECT_EQ(divisions, c.divisions) << FormatDateDMY(c.end).toStdString();
    }
    // Another letter leaves the table as it was.
    SetTrendAxisPeriod(gTrendAxis, QStringLiteral("X"));
    EXPECT_EQ(gTrendAxis.Period, QLatin1String("M"));
    EXPECT_EQ(gTrendAxis.YearAllowance, 5);
    EXPECT_FALSE(GetAxisStep(gTrendAxis, 0, gTrendAxis.PointCount, gTrendAxis.Step));
}

TEST(TrendAxis, AlignsTheAxisEndToItsPeriod)
{
    struct Case {
        const char* period;
        double date, aligned;
    };
    const Case cases[] = {
        {"D", At(2026, 3, 5, 13, 20), At(2026, 3, 6)},
        {"D", At(2026, 3, 5), At(2026, 3, 5)},
        {"H", At(2026, 3, 5, 23), At(2026, 3, 6)},
        {"W", At(2026, 3, 5, 13, 20), At(2026, 3, 5)},
        {"W", At(2026, 3, 2), At(2026, 3, 2)},  // a Monday
        {"M", At(2026, 12, 15, 10), At(2027, 1, 1)},
        {"M", At(2026, 3, 1), At(2026, 4, 1)},
        {"d", At(2026, 3, 5, 13, 20), At(2026, 3, 5, 13, 20)},
        {"", At(2026, 3, 5, 13, 20), At(2026, 3, 5, 13, 20)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AlignTrendAxisEnd(QLatin1String(c.period), c.date), c.aligned) << c.period;
}

TEST(TrendAxis, MovesDatesByPeriodsAndGivesTheWindowRange)
{
    EXPECT_DOUBLE_EQ(AddTrendPeriods(QStringLiteral("H"), At(2026, 3, 5), -48), At(2026, 3, 3));
    EXPECT_DOUBLE_EQ(AddTrendPeriods(QStringLiteral("D"), At(2026, 3, 5), 3), At(2026, 3, 8));
    EXPECT_DOUBLE_EQ(AddTrendPeriods(QStringLiteral("W"), At(2026, 3, 5), -2), At(2026, 2, 19));
    // A month on from the last day of a month ends on the last day of the next.
    EXPECT_DOUBLE_EQ(AddTrendPeriods(QStringLiteral("M"), At(2026, 1, 31, 6), 1), At(2026, 2, 28, 6));
    EXPECT_DOUBLE_EQ(AddTrendPeriods(QStringLiteral("M"), At(2026, 3, 1), -14), At(2025, 1, 1));
    EXPECT_DOUBLE_EQ(AddTrendPeriods(QStringLiteral("?"), At(2026, 3, 1), 1), 0);

    const TrendDateRange daily = GetTrendDateRange(QStringLiteral("D"), At(2026, 3, 5, 6), 3);
    EXPECT_DOUBLE_EQ(daily.End, At(2026, 3, 6));
    EXPECT_DOUBLE_EQ(daily.Start, At(2026, 3, 3));
    EXPECT_DOUBLE_EQ(daily.Day, At(2026, 3, 5));
    // Months: the day before the aligned end is offered.
    const TrendDateRange monthly = GetTrendDateRange(QStringLiteral("M"), At(2026, 3, 5), 3);
    EXPECT_DOUBLE_EQ(monthly.End, At(2026, 4, 1));
    EXPECT_DOUBLE_EQ(monthly.Day, At(2026, 3, 31));
    EXPECT_DOUBLE_EQ(monthly.Start, At(2026, 1, 1));

    const TrendAxisSpan months = TrendAxisSpanOf(QStringLiteral("M"), At(2026, 4, 1), 2);
    EXPECT_DOUBLE_EQ(months.Max, At(2026, 4, 28));
    EXPECT_DOUBLE_EQ(months.Min, At(2026, 4, 28) - 61);
}

TEST(TrendAxis, LabelsTheTimeAxisByPeriodAndLength)
{
    struct Case {
        const char* period;
        int points;
        const char* format;
        const char* label;  // of 5.3.2026 08:00
    };
    const Case cases[] = {
        {"H", 24, "h", "8"},           {"H", 48, "h:mm", "8:00"}, {"D", 3, "h:mm", "8:00"},
        {"D", 4, "d.m.", "5.3."},      {"W", 9, "d.m.", "5.3."},  {"M", 4, "m/yyyy", "3/2026"},
        {"M", 5, "m/yy", "3/26"},
    };
    for (const Case& c : cases) {
        const QString format = GetXAxisFormat(QLatin1String(c.period), c.points);
        EXPECT_EQ(format, QLatin1String(c.format)) << c.period << c.points;
        EXPECT_EQ(FormatAxisLabel(At(2026, 3, 5, 8), format), QLatin1String(c.label)) << c.format;
    }
}
