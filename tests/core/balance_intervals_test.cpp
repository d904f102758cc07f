#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

double at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return DateSerial(y, mo, d) + TimeSerial(h, mi, 0);
}

QString text(double t, bool use2400 = false)
{
    return FormatDateTime16(t, use2400);
}

}  // namespace

// Every period of the time-step list, over month ends, year ends and leap days.
TEST(BalanceIntervals, IntervalTextsForEveryPeriodAcrossCalendarEdges)
{
    struct Case {
        int period;
        const char* end;
        const char* interval;
    };
    const Case cases[] = {
        {1440, "01.01.2027 00:00", "[31.12.2026 00:00; 31.12.2026 24:00)"},
        {1440, "01.03.2028 00:00", "[29.02.2028 00:00; 29.02.2028 24:00)"},
        {1440, "01.03.2027 06:00", "[28.02.2027 06:00; 01.03.2027 06:00)"},
        {720, "01.01.2027 12:00", "[01.01.2027 00:00; 01.01.2027 12:00)"},
        {720, "01.01.2027 00:00", "[31.12.2026 12:00; 31.12.2026 24:00)"},
        {480, "01.03.2024 06:00", "[29.02.2024 22:00; 01.03.2024 06:00)"},
        {240, "01.05.2026 02:00", "[30.04.2026 22:00; 01.05.2026 02:00)"},
        {120, "01.01.2027 01:00", "[31.12.2026 23:00; 01.01.2027 01:00)"},
        {60, "31.12.2026 24:00", "[31.12.2026 23:00; 31.12.2026 24:00)"},
        {30, "01.03.2028 00:15", "[29.02.2028 23:45; 01.03.2028 00:15)"},
        {15, "01.07.2026 00:00", "[30.06.2026 23:45; 30.06.2026 24:00)"},
        {10, "01.01.2027 00:05", "[31.12.2026 23:55; 01.01.2027 00:05)"},
        {6, "01.02.2026 00:03", "[31.01.2026 23:57; 01.02.2026 00:03)"},
        {5, "29.02.2028 00:00", "[28.02.2028 23:55; 28.02.2028 24:00)"},
        {1, "01.01.2027 00:00", "[31.12.2026 23:59; 31.12.2026 24:00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        SCOPED_TRACE(c.end);
        EXPECT_EQ(FormatBalanceInterval(QString::fromLatin1(c.end), c.period), QString::fromLatin1(c.interval));
        gTask.BalancingPeriod = c.period;
        EXPECT_EQ(FormatBalanceInterval(QString::fromLatin1(c.end)), QString::fromLatin1(c.interval));
        // The start of the interval leads back to its end, in the end-of-day form.
        const QString start = FormatPrevIntervalTime(QString::fromLatin1(c.end));
        EXPECT_EQ(QStringLiteral("[") + start, QString::fromLatin1(c.interval).section(QLatin1Char(';'), 0, 0));
        EXPECT_EQ(FormatDateTime16(NextIntervalTime(PrevIntervalTime(at(2028, 2, 29, 23, 0))), true),
                  "29.02.2028 23:00");
    }
    gTask.BalancingPeriod = 0;
}

TEST(BalanceIntervals, TextsOfOnePeriod)
{
    gTask.BalancingPeriod = 60;
    EXPECT_EQ(FormatNextIntervalTime("31.12.2026 23:00"), "31.12.2026 24:00");
    EXPECT_EQ(FormatPrevIntervalTime("31.12.2026 24:00"), "31.12.2026 23:00");
    gTask.BalancingPeriod = 480;
    EXPECT_EQ(FormatIntervalFromStart("01.01.2027 06:00"), "[ 01.01.2027 06:00; 01.01.2027 14:00 )");
    EXPECT_EQ(FormatBalanceInterval("01.01.2027 14:00"), "[01.01.2027 06:00; 01.01.2027 14:00)");
    EXPECT_EQ(FormatBalanceInterval("not a date"), "");
    EXPECT_EQ(FormatIntervalFromStart(""), "");
    EXPECT_EQ(FormatNextIntervalTime("32.01.2027 00:00"), "");
    EXPECT_EQ(text(IntervalMidpointBefore(at(2027, 1, 1, 0, 0))), "31.12.2026 20:00");
    gTask.BalancingPeriod = 0;
}

// The whole-second arithmetic: a year of quarter hours lands exactly.
TEST(BalanceIntervals, MinutesAddUpExactly)
{
    double t = at(2027, 12, 31, 0, 0);
    for (int i = 0; i < 366 * 96; ++i)
        t = AddMinutes(t, -15);
    EXPECT_EQ(FormatDateTimeText(t), "30.12.2026 00:00:00");
    EXPECT_EQ(text(AddMinutes(at(2028, 2, 28, 23, 59), 1)), "29.02.2028 00:00");
}

TEST(BalanceIntervals, LastIntervalEnd)
{
    struct Case {
        int period;
        const char* startingHour;
        int delay;
        double t;
        const char* result;  // end-of-day form
    };
    const Case cases[] = {
        {60, "0", 10, at(2026, 12, 12, 10, 35), "12.12.2026 10:00"},
        {60, "6", 0, at(2026, 12, 12, 10, 35), "12.12.2026 10:00"},  // a period of 60 ignores the hour
        {15, "", 0, at(2026, 12, 12, 10, 5), "12.12.2026 10:00"},
        {15, "", 0, at(2026, 12, 12, 10, 35), "12.12.2026 10:30"},
        {15, "", 0, at(2027, 1, 1, 0, 5), "31.12.2026 24:00"},
        {480, "0", 0, at(2026, 12, 12, 10, 35), "12.12.2026 08:00"},
        {480, "0", 0, at(2026, 12, 12, 3, 0), "11.12.2026 24:00"},
        {480, "6", 0, at(2026, 12, 12, 15, 0), "12.12.2026 14:00"},
        {480, "6", 0, at(2026, 12, 12, 3, 0), "11.12.2026 22:00"},
        {480, "6", 0, at(2027, 1, 1, 3, 0), "31.12.2026 22:00"},
        {1440, "0", 0, at(2026, 12, 12, 10, 35), "10.12.2026 24:00"},
        {1440, "6", 0, at(2026, 12, 12, 10, 35), "11.12.2026 06:00"},
        {1440, "6", 0, at(2026, 12, 12, 3, 0), "10.12.2026 06:00"},
        {1440, "0", 10, at(2028, 3, 1, 0, 5), "27.02.2028 24:00"},  // the delay reaches into 29.02
        {720, "", 0, at(2028, 3, 1, 11, 0), "29.02.2028 24:00"},
        {120, "", 0, at(2027, 1, 1, 1, 0), "31.12.2026 24:00"},
        {1, "", 0, at(2027, 1, 1, 0, 0), "31.12.2026 24:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        SCOPED_TRACE(c.result);
        const double end = LastIntervalEnd(c.period, QString::fromLatin1(c.startingHour), c.delay, c.t);
        EXPECT_EQ(text(end, true), QString::fromLatin1(c.result));
    }
    // No period: the whole minute before the delay, never a division by zero.
    EXPECT_EQ(text(LastIntervalEnd(0, "", 5, at(2026, 12, 12, 10, 35))), "12.12.2026 10:30");
}

TEST(BalanceIntervals, IntervalSeconds)
{
    QString start;
    EXPECT_EQ(IntervalSeconds(60, 1, "01.01.2027 00:00", start), 3600);
    EXPECT_EQ(start, "31.12.2026 23:00");
    EXPECT_EQ(IntervalSeconds(60, 0, "01.01.2027 00:00", start), 1);
    EXPECT_EQ(start, "31.12.2026 24:00");
    EXPECT_EQ(IntervalSeconds(1440, 2, "  ", start), 86400);
    EXPECT_EQ(start, "");
    EXPECT_EQ(IntervalSeconds(0, 2, "01.01.2027 00:00", start), 1);
}

TEST(BalanceIntervals, TimeSteps)
{
    const Table2D<QString> steps = ListTimeSteps();
    ASSERT_EQ(steps.Upper1(), 11);
    ASSERT_EQ(steps.Upper2(), 1);
    const char* minutes[] = {"1440", "720", "480", "240", "120", "60", "30", "15", "10", "6", "5", "1"};
    const char* names[] = {"24 h", "12 h", "8 h", "4 h", "2 h", "1 h", "1/2 h", "1/4 h", "1/6 h", "1/10 h", "1/12 h", ""};
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(steps(row, 0), minutes[row]);
        EXPECT_EQ(steps(row, 1), names[row]);
    }
    QString description = "x";
    EXPECT_EQ(GetTimeStep(12, description), "1");
    EXPECT_EQ(description, "");
    EXPECT_EQ(GetTimeStep(13, description), "0");
    EXPECT_EQ(GetTimeStep(0, description), "0");
    EXPECT_EQ(IntervalText(60), "60 min (1 h) ");
    EXPECT_EQ(IntervalText(1), "1 min");
    EXPECT_EQ(IntervalText(90), "");
}

TEST(BalanceIntervals, AskDateTimeFillsTheDialogAndReadsItsAnswer)
{
    gTask.BalancingPeriod = 15;
    DateDialogIO seen;
    setDateDialogRunner([&](DateDialogIO& io) {
        seen = io;
        io.DateText = "02.01.2027";
        io.TimeText = "10:15";
        io.Cancelled = false;
    });
    QString answer = "01.01.2027 24:00";
    EXPECT_TRUE(AskDateTime("When?", false, true, answer));
    EXPECT_EQ(answer, "02.01.2027 10:15");
    EXPECT_EQ(seen.DateText, "01.01.2027");
    EXPECT_EQ(seen.TimeText, "24:00");
    EXPECT_TRUE(seen.WithMinutes);
    EXPECT_FALSE(seen.WholeHours);
    EXPECT_TRUE(seen.HourFromZero);
    EXPECT_EQ(seen.PeriodMinutes, 15);
    EXPECT_EQ(seen.Caption, "When?");
    EXPECT_EQ(gDateDialog.Caption, "");

    // Set to the period given: eight hours from 06:00.
    EXPECT_TRUE(AskDateTime("When?", 480, QStringLiteral("6"), false, true, answer));
    EXPECT_EQ(seen.PeriodMinutes, 480);
    EXPECT_EQ(seen.StartHour, 6);
    EXPECT_TRUE(seen.WholeHours);
    EXPECT_FALSE(seen.WithMinutes);

    setDateDialogRunner([](DateDialogIO&) {});
    answer = "keep";
    EXPECT_FALSE(AskDateTime("When?", true, true, answer));
    EXPECT_EQ(answer, "keep");
    setDateDialogRunner({});
    gTask.BalancingPeriod = 0;
}
