// The span of the cycle import at a fixed clock: the span offered on
// opening, whole calendar days, once a day at a chosen hour, the order of
// the two chosen periods and the number of periods.
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/cycle_span.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

double At(const char* text)
{
    bool ok = false;
    const double t = ParseDateTimeText(QString::fromLatin1(text), ok);
    EXPECT_TRUE(ok) << text;
    return t;
}

QStringList Starts(const TaskModel& task, CycleSpanKind kind, const CycleSpan& span)
{
    QStringList out;
    for (double t : CyclePeriodStarts(task, kind, span))
        out << FormatDateTime16(t);
    return out;
}

class CycleSpanTest : public ::testing::Test {
protected:
    // The spans are counted in the record they are given; the program's
    // task has another period and starting hour, which no span may follow.
    void SetUp() override
    {
        kept_ = gTask;
        gTask.BalancingPeriod = 1440;
        gTask.StartingHour = QStringLiteral("5");
        task_.BalancingPeriod = 60;
        task_.StartingHour = QStringLiteral("0");
    }
    void TearDown() override { gTask = kept_; }
    TaskModel kept_;
    TaskModel task_;
};

TEST_F(CycleSpanTest, TheOfferedSpanRunsFromThePeriodAfterTheLastImportToTheLastCompletedPeriod)
{
    struct Case {
        const char* balanceEnd;
        const char* remembered;
        const char* now;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        // The last period ended at least ten minutes before the clock.
        {"01.03.2024 06:00", "", "01.03.2024 12:05", "01.03.2024 06:00", "01.03.2024 10:00"},
        {"01.03.2024 06:00", "", "01.03.2024 12:15", "01.03.2024 06:00", "01.03.2024 11:00"},
        // Nothing completed after the first: the last is the first.
        {"01.03.2024 06:00", "", "01.03.2024 07:05", "01.03.2024 06:00", "01.03.2024 06:00"},
        {"01.03.2024 06:00", "", "28.02.2024 07:05", "01.03.2024 06:00", "01.03.2024 06:00"},
        // A last period chosen before is kept.
        {"01.03.2024 06:00", "01.03.2024 08:00", "02.03.2024 00:00", "01.03.2024 06:00", "01.03.2024 08:00"},
        // Midnight written as the end of the day before.
        {"29.02.2024 24:00", "", "01.03.2024 02:30", "01.03.2024 00:00", "01.03.2024 01:00"},
        // A task never imported starts with the last completed period.
        {"", "", "01.03.2024 12:05", "01.03.2024 10:00", "01.03.2024 10:00"},
    };
    for (const Case& c : cases) {
        const CyclePeriods p = WholeCycleSpan(task_, QString::fromLatin1(c.balanceEnd),
                                              QString::fromLatin1(c.remembered), At(c.now));
        EXPECT_EQ(p.first, QString::fromLatin1(c.first)) << c.balanceEnd << " at " << c.now;
        EXPECT_EQ(p.last, QString::fromLatin1(c.last)) << c.balanceEnd << " at " << c.now;
    }
}

TEST_F(CycleSpanTest, PeriodCaptionsSplitTheIntervalText)
{
    QString start, end;
    PeriodCaptions(task_, QStringLiteral("01.03.2024 23:00"), start, end);
    EXPECT_EQ(start, QStringLiteral("01.03.2024 23:00"));
    EXPECT_EQ(end, QStringLiteral("01.03.2024 24:00"));
}

TEST_F(CycleSpanTest, SpansOfEveryKind)
{
    struct Case {
        int period;
        const char* startingHour;
        CycleSpanKind kind;
        int hour;
        const char* first;
        const char* last;
        QStringList starts;
        int count;
    };
    const Case cases[] = {
        {60, "0", CycleSpanKind::Periods, 0, "01.03.2024 06:00", "01.03.2024 08:00",
         {"01.03.2024 06:00", "01.03.2024 07:00", "01.03.2024 08:00"}, 3},
        {60, "0", CycleSpanKind::Periods, 0, "01.03.2024 06:00", "01.03.2024 06:00", {"01.03.2024 06:00"}, 1},
        // Whole days of an 8-hour task with starting hour 6.
        {480, "6", CycleSpanKind::WholeDays, 0, "01.03.2024 14:00", "02.03.2024 06:00",
         {"01.03.2024 06:00", "01.03.2024 14:00", "01.03.2024 22:00", "02.03.2024 06:00", "02.03.2024 14:00",
          "02.03.2024 22:00"},
         6},
        // An hourly task covers the days from midnight; the starting hour plays no part.
        {60, "6", CycleSpanKind::WholeDays, 0, "01.03.2024 14:00", "01.03.2024 15:00", {}, 24},
        // Once a day at 12: First at 15:00 starts the next day.
        {60, "0", CycleSpanKind::OnceADay, 12, "01.03.2024 15:00", "03.03.2024 15:00",
         {"02.03.2024 12:00", "03.03.2024 12:00"}, 2},
        {60, "0", CycleSpanKind::OnceADay, 12, "01.03.2024 12:00", "03.03.2024 10:00",
         {"01.03.2024 12:00", "02.03.2024 12:00"}, 2},
        {15, "0", CycleSpanKind::OnceADay, 0, "01.03.2024 00:00", "02.03.2024 00:00",
         {"01.03.2024 00:00", "02.03.2024 00:00"}, 2},
    };
    for (const Case& c : cases) {
        task_.BalancingPeriod = c.period;
        task_.StartingHour = QString::fromLatin1(c.startingHour);
        const CycleSpan span = ResolveCycleSpan(task_, c.kind, QString::fromLatin1(c.first),
                                                QString::fromLatin1(c.last), c.hour);
        ASSERT_TRUE(span.ok) << c.first << " " << int(c.kind);
        const QStringList starts = Starts(task_, c.kind, span);
        if (!c.starts.isEmpty())
            EXPECT_EQ(starts, c.starts) << c.first << " " << int(c.kind);
        else
            EXPECT_EQ(starts.size(), 24);
        EXPECT_EQ(span.count, c.count) << c.first << " " << int(c.kind);
    }
}

TEST_F(CycleSpanTest, AOnceADaySpanWithoutItsHourHoldsNoPeriod)
{
    const CycleSpan span = ResolveCycleSpan(task_, CycleSpanKind::OnceADay, QStringLiteral("01.03.2024 13:00"),
                                            QStringLiteral("01.03.2024 13:00"), 12);
    EXPECT_FALSE(span.ok);
    EXPECT_TRUE(CyclePeriodStarts(task_, CycleSpanKind::OnceADay, span).isEmpty());
    EXPECT_FALSE(
        ResolveCycleSpan(task_, CycleSpanKind::Periods, QStringLiteral("x"), QStringLiteral("01.03.2024 13:00"), 0).ok);
}

TEST_F(CycleSpanTest, TheSameSpanInTwoRecordsFollowsEachRecordsPeriodAndStartingHour)
{
    // The daily program's task from 05:00 and an 8-hour record from 06:00.
    TaskModel shifts;
    shifts.BalancingPeriod = 480;
    shifts.StartingHour = QStringLiteral("6");
    const QString first = QStringLiteral("01.03.2024 14:00"), last = QStringLiteral("01.03.2024 14:00");
    const CycleSpan days = ResolveCycleSpan(gTask, CycleSpanKind::WholeDays, first, last, 0);
    EXPECT_EQ(Starts(gTask, CycleSpanKind::WholeDays, days), QStringList({"01.03.2024 05:00"}));
    const CycleSpan span = ResolveCycleSpan(shifts, CycleSpanKind::WholeDays, first, last, 0);
    EXPECT_EQ(Starts(shifts, CycleSpanKind::WholeDays, span),
              QStringList({"01.03.2024 06:00", "01.03.2024 14:00", "01.03.2024 22:00"}));
    EXPECT_EQ(span.count, 3);
    EXPECT_EQ(WholeCycleSpan(shifts, QString(), QString(), At("02.03.2024 12:00")).first, "01.03.2024 22:00");
    QString start, end;
    PeriodCaptions(shifts, QStringLiteral("01.03.2024 22:00"), start, end);
    EXPECT_EQ(end, QStringLiteral("02.03.2024 06:00"));
}

TEST_F(CycleSpanTest, AFirstPeriodAfterTheLastIsSwapped)
{
    QString first = QStringLiteral("02.03.2024 10:00"), last = QStringLiteral("01.03.2024 22:00");
    EXPECT_TRUE(SwapCycleStarts(first, last));
    EXPECT_EQ(first, QStringLiteral("01.03.2024 22:00"));
    EXPECT_EQ(last, QStringLiteral("02.03.2024 10:00"));
    EXPECT_FALSE(SwapCycleStarts(first, last));
    QString same = first;
    EXPECT_FALSE(SwapCycleStarts(first, same));
    QString empty;
    EXPECT_FALSE(SwapCycleStarts(first, empty));
    EXPECT_EQ(Starts(task_, CycleSpanKind::Periods, ResolveCycleSpan(task_, CycleSpanKind::Periods, first, last, 0))
                  .size(),
              13);
}

TEST_F(CycleSpanTest, TheTextStoreWorkFileIsNotTheTaskCommentFile)
{
    EXPECT_EQ(TextStoreWorkFile(QStringLiteral("/t/"), QStringLiteral("PLANT")), QStringLiteral("/t/PLANT_INSQL.TXT"));
    EXPECT_EQ(TextStoreHeader(), QStringList({"ASCII", "|", "VORAN|1|Server Local|1|1"}));
}

}  // namespace
}  // namespace voran
