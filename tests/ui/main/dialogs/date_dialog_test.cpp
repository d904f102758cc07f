// The date and hour dialog: its rules with a fixed clock, and the window's
// answers through OK and the close box.
#include "core/messages/message_service.h"
#include "core/util/date_text.h"
#include "support/test_env.h"
#include "ui/main/dialogs/date_chooser.h"
#include "ui/main/dialogs/date_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// 14.06.2026 10:30, a Sunday in the middle of the year.
const double kNow = DateSerial(2026, 6, 14) + TimeSerial(10, 30, 0);

DateDialogIO Request(const QString& date, const QString& time)
{
    DateDialogIO r = gDateDialogEmpty;
    r.DateText = date;
    r.TimeText = time;
    r.WholeHours = true;
    r.HourFromZero = true;
    r.PeriodMinutes = 60;
    r.YearsBack = 26;
    return r;
}

DateChooser Opened(const DateDialogIO& r, double now = kNow)
{
    DateChooser c(r, now);
    c.Activate();
    return c;
}

QList<int> EnabledHours(const DateChooser& c)
{
    QList<int> hours;
    for (int k = 1; k <= 24; ++k)
        if (c.HourEnabled(k))
            hours << c.HourOfButton(k);
    return hours;
}

TEST(DateChooser, EntriesOpenOnTheirDateAndTime)
{
    struct Case {
        const char* what;
        const char* date;
        const char* time;
        bool fromZero;
        const char* openDate;
        const char* openTime;
    };
    const Case cases[] = {
        {"the end of a year in the 00-23 layout", "31.12.2025", "24:00", true, "01.01.2026", "00:00"},
        {"a day past the end of its month", "31.04.2025", "06:00", true, "01.05.2025", "06:00"},
        {"empty: today and the hour", "", "", false, "14.06.2026", "10:00"},
        {"empty in the 00-23 layout: the minute too", "", "", true, "14.06.2026", "10:30"},
    };
    for (const Case& c : cases) {
        DateDialogIO r = Request(QString::fromLatin1(c.date), QString::fromLatin1(c.time));
        r.HourFromZero = c.fromZero;
        const DateChooser d = Opened(r);
        EXPECT_EQ(d.DateText(), QString::fromLatin1(c.openDate)) << c.what;
        EXPECT_EQ(d.TimeText(), QString::fromLatin1(c.openTime)) << c.what;
    }
}

TEST(DateChooser, MonthsWithFewerDaysCorrectTheChosenDay)
{
    DateChooser c = Opened(Request("31.01.2024", "06:00"));
    c.ChooseMonth(2);
    EXPECT_EQ(c.DateText(), QStringLiteral("29.02.2024"));
    EXPECT_FALSE(c.DayShown(30));
    EXPECT_TRUE(c.DayShown(29));
    c.StepYear(1);  // a common year
    EXPECT_EQ(c.DateText(), QStringLiteral("28.02.2025"));
    EXPECT_FALSE(c.DayShown(29));
    c.ChooseDay(28);
    c.ChooseMonth(4);
    EXPECT_EQ(c.DateText(), QStringLiteral("28.04.2025"));
    c.ChooseDay(30);
    c.ChooseMonth(1);
    c.ChooseDay(31);
    c.ChooseMonth(4);
    EXPECT_EQ(c.DateText(), QStringLiteral("30.04.2025"));
    EXPECT_FALSE(c.DayShown(31));
}

TEST(DateChooser, HoursFollowTheGridOfBalancingPeriods)
{
    DateDialogIO r = Request("10.06.2026", "07:00");
    r.PeriodMinutes = 120;
    r.StartHour = 6;
    DateChooser c = Opened(r);
    EXPECT_EQ(EnabledHours(c), (QList<int> {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}));
    // An hour off the grid moves to the last enabled hour of the day.
    EXPECT_EQ(c.TimeText(), QStringLiteral("22:00"));

    r.PeriodMinutes = 1440;
    r.StartHour = 0;
    c = Opened(r);
    EXPECT_EQ(EnabledHours(c), (QList<int> {0}));
    EXPECT_EQ(c.TimeText(), QStringLiteral("00:00"));

    // The 01-24 layout: button 24 is hour 24.
    r.HourFromZero = false;
    r.PeriodMinutes = 60;
    c = Opened(r);
    EXPECT_EQ(c.HourOfButton(24), 24);
    c.ChooseHour(24);
    EXPECT_EQ(c.TimeText(), QStringLiteral("24:00"));
}

TEST(DateChooser, MinuteStepsByPeriod)
{
    const std::pair<int, std::array<int, 4>> cases[] = {
        {5, {-30, -5, 5, 30}},   {6, {-30, -6, 6, 30}},   {10, {-30, -10, 10, 30}}, {15, {-30, -15, 15, 30}},
        {30, {-30, -30, 30, 30}}, {60, {-10, -1, 1, 10}}, {1440, {-10, -1, 1, 10}},
    };
    for (const auto& [period, steps] : cases) {
        DateDialogIO r = Request("10.06.2026", "07:00");
        r.PeriodMinutes = period;
        EXPECT_EQ(Opened(r).MinuteSteps(), steps) << period;
    }
}

TEST(DateChooser, TheFutureIsGreyWithAYearSpanAndAMinuteStepNeverPassesTomorrow)
{
    DateChooser c = Opened(Request("10.06.2026", "07:00"));
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(c.MonthEnabled(m), m <= 6) << m;
    for (int d = 1; d <= 30; ++d)
        EXPECT_EQ(c.DayEnabled(d), d <= 14) << d;
    EXPECT_FALSE(c.DayShown(31));
    // A future month chosen on entry becomes the latest allowed one.
    c = Opened(Request("20.09.2026", "07:00"));
    EXPECT_EQ(c.DateText(), QStringLiteral("14.06.2026"));
    // Years outside the span are clamped.
    c.StepYear(5);
    EXPECT_EQ(c.Year(), 2026);
    c.StepYear(-30);
    EXPECT_EQ(c.Year(), 2000);

    DateDialogIO open = Request("14.06.2026", "23:50");
    open.YearsBack = 0;
    open.WholeHours = false;
    open.WithMinutes = true;
    open.PeriodMinutes = 10;
    c = Opened(open);
    for (int m = 1; m <= 12; ++m)
        EXPECT_TRUE(c.MonthEnabled(m)) << m;
    EXPECT_TRUE(c.DayEnabled(30));
    EXPECT_FALSE(c.StepMinutes(2));  // 00:00 tomorrow is not earlier than tomorrow
    EXPECT_EQ(c.TimeText(), QStringLiteral("23:50"));
    EXPECT_TRUE(c.StepMinutes(1));
    EXPECT_EQ(c.TimeText(), QStringLiteral("23:40"));
    EXPECT_TRUE(c.StepMinutes(0));
    EXPECT_TRUE(c.StepMinutes(0));
    EXPECT_TRUE(c.StepMinutes(0));
    EXPECT_EQ(c.DateText() + u' ' + c.TimeText(), QStringLiteral("14.06.2026 22:10"));
}

TEST(DateChooser, LimitToNowStopsAtTheEndOfTheCurrentHour)
{
    DateDialogIO r = Request("14.06.2026", "10:00");
    r.WholeHours = false;
    r.WithMinutes = true;
    r.LimitToNow = true;
    r.PeriodMinutes = 30;
    DateChooser c = Opened(r);
    EXPECT_EQ(EnabledHours(c).last(), 10);
    EXPECT_TRUE(c.StepMinutes(2));   // 10:30
    EXPECT_FALSE(c.StepMinutes(3));  // 11:00 is the limit
    c.ChooseDay(13);
    EXPECT_EQ(EnabledHours(c).size(), 24);
}

TEST(DateChooser, AnswersAndTheirChangedFlag)
{
    // Date only: the hour given comes back as it was.
    DateDialogIO r = Request("10.06.2026", "07:00");
    r.DateOnly = true;
    r.PeriodMinutes = 120;
    DateChooser c = Opened(r);
    EXPECT_FALSE(c.HourMode());
    c.ChooseDay(3);
    c.Accept(r);
    EXPECT_FALSE(r.Cancelled);
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(r.DateText, QStringLiteral("03.06.2026"));
    EXPECT_EQ(r.TimeText, QStringLiteral("07:00"));

    r = Request("10.06.2026", "07:00");
    Opened(r).Accept(r);
    EXPECT_FALSE(r.Changed);

    // Empty entries: today and now, which counts as a change.
    r = Request("", "");
    Opened(r).Accept(r);
    EXPECT_TRUE(r.Changed);
}

class DateDialogTest : public ::testing::Test {
protected:
    void TearDown() override { test::recorder().clear(); }
};

TEST_F(DateDialogTest, OkAnswersAndTheCloseBoxCancels)
{
    DateDialogIO r = Request("10.06.2026", "07:00");
    {
        frmDate form(r, nullptr, [] { return kNow; });
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>("cmdDay(11)"), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>("cmdHour(9)"), Qt::LeftButton);
        EXPECT_EQ(form.findChild<QLabel*>("lblDate1")->text(), QStringLiteral("12.06.2026"));
        EXPECT_EQ(form.findChild<QLabel*>("lblHour1")->text(), QStringLiteral("08:00"));
        // A future day's button is grey and does nothing.
        EXPECT_FALSE(form.findChild<QPushButton*>("cmdDay(20)")->isEnabled());
        EXPECT_FALSE(form.findChild<QPushButton*>("cmdStepM(0)")->isVisible());
        QTest::mouseClick(form.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    }
    EXPECT_FALSE(r.Cancelled);
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(r.DateText, QStringLiteral("12.06.2026"));
    EXPECT_EQ(r.TimeText, QStringLiteral("08:00"));

    r = Request("10.06.2026", "07:00");
    {
        frmDate form(r, nullptr, [] { return kNow; });
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>("cmdDay(2)"), Qt::LeftButton);
        form.close();
    }
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(r.DateText, QStringLiteral("10.06.2026"));
}

TEST_F(DateDialogTest, AStepPastTheLimitBeeps)
{
    DateDialogIO r = Request("14.06.2026", "10:55");
    r.WholeHours = false;
    r.WithMinutes = true;
    r.LimitToNow = true;
    frmDate form(r, nullptr, [] { return kNow; });
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("cmdStepM(3)"), Qt::LeftButton);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(form.findChild<QLabel*>("lblHour1")->text(), QStringLiteral("10:55"));
}

}  // namespace
