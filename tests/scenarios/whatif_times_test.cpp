// The balance times of the what-if queries with the clock fixed, the three
// time-stamp queries on a plant database attached as DBO, and the averages
// of the import tags over a balance period.
#include "core/task/task_model.h"
#include "scenarios/whatif/whatif_plant_values.h"
#include "scenarios/whatif/whatif_times.h"
#include "scenarios/whatif_plant_fixture.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// The tests set the period, starting hour and balance end of the global task, and DefBalTimes
// writes to it as well, so the fixture keeps a copy and puts it back after each test.
class WhatIfTimes : public test::WhatIfPlant {
protected:
    void SetUp() override
    {
        test::WhatIfPlant::SetUp();
        saved_ = gTask;
    }
    void TearDown() override
    {
        gTask = saved_;
        test::WhatIfPlant::TearDown();
    }
    // Times are compared as text, so that the rounding of a day fraction held in a double cannot
    // fail a test.
    static QStringList listed(const QList<double>& times)
    {
        QStringList texts;
        for (double t : times)
            texts << FormatListTime(t);
        return texts;
    }
    TaskModel saved_;
};

// The clock cases of the balance-time list; a newest stamp one period old.
TEST_F(WhatIfTimes, TheListReachesBackOverTheWindowOfThePeriod)
{
    // The newest time is the start of the period that holds the stamp: 09:45 with 60 minutes gives
    // 09:00, and 09:00 with a day from 06:00 gives 06:00. The count includes both ends: 13 times
    // are 12 steps of 15 minutes, so 03:30 reaches back to 00:30; 49 times span 12 hours, 25
    // hourly ones a day and 15 daily ones 14 days.
    const struct {
        int period;
        const char* startingHour;
        double now;
        double stamp;
        int count;
        const char* newest;
        const char* oldest;
    } cases[] = {
        {15, "", at(12, 3, 40), at(12, 3, 30), 13, "2024-05-12 03:30:00", "2024-05-12 00:30:00"},
        {15, "", at(12, 14, 10), at(12, 14, 0), 49, "2024-05-12 14:00:00", "2024-05-12 02:00:00"},
        // The plant day starts at 06:00: every daily period does.
        {1440, "6", at(12, 10, 0), at(12, 9, 0), 15, "2024-05-12 06:00:00", "2024-04-28 06:00:00"},
        {60, "", at(12, 10, 20), at(12, 9, 45), 25, "2024-05-12 09:00:00", "2024-05-11 09:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        // openPlant appends another source and target PLANT on each call, so the previous case's
        // connection and entries must go first; otherwise the lookup could meet two entries with
        // the same ID.
        CloseSourceConnections();
        ResetSourceTables();
        openPlant({{"FI101", c.stamp, 1.0}});
        gTask.BalancingPeriod = c.period;
        gTask.StartingHour = QString::fromLatin1(c.startingHour);
        setClock(c.now);
        const QStringList times = listed(DefBalTimes(gTask, QStringLiteral("PLANT"), QStringLiteral("FI101"), QString()));
        // Stops here on a wrong count, because first() and last() below need a list that is not
        // empty.
        ASSERT_EQ(times.size(), c.count);
        EXPECT_EQ(times.first(), QString::fromLatin1(c.newest));
        EXPECT_EQ(times.last(), QString::fromLatin1(c.oldest));
    }
}

TEST_F(WhatIfTimes, WithoutAStampTheTasksLastImportIsTheOneTimeOffered)
{
    // The only stamp is older than the 14 days searched.
    openPlant({{"FI101", at(1, 8), 1.0}});
    gTask.BalancingPeriod = 60;
    gTask.StartingHour.clear();
    gTask.BalanceEnd = QStringLiteral("12.05.2024 08:00");
    setClock(at(20, 12, 5));
    // The end of the last import, 08:00, less the 60-minute period gives the start 07:00.
    EXPECT_EQ(listed(DefBalTimes(gTask, QStringLiteral("PLANT"), QStringLiteral("FI101"), QString())),
              QStringList {QStringLiteral("2024-05-12 07:00:00")});
    // The test never sets BalanceStart: the call above has written the chosen start into the task
    // passed to it.
    EXPECT_EQ(gTask.BalanceStart, QStringLiteral("12.05.2024 07:00"));
    // Without a last import the time is now's period.
    gTask.BalanceEnd.clear();
    // With the end cleared as well, the clock's 12:05 is cut down to the start of its hour, 12:00.
    EXPECT_EQ(listed(DefBalTimes(gTask, QStringLiteral("PLANT"), QString(), QString())),
              QStringList {QStringLiteral("2024-05-20 12:00:00")});
}

TEST_F(WhatIfTimes, TheThreeStampQueriesAreTriedInOrderUntilOneFindsAStamp)
{
    // The stamp of OTHER is an hour newer than that of EXP_A, so the time found tells whether the
    // prefix or the search over any tag gave it.
    openPlant({{"EXP_A", at(12, 2), 1.0}, {"OTHER", at(12, 3), 1.0}});
    gTask.BalancingPeriod = 60;
    setClock(at(12, 4, 10));
    using Q = StampQuery;
    // OTHER has a stamp of its own, so the prefix is not tried. FI999 has none: EXP_ then gives
    // 02:00 although 03:00 exists, and NONE_ falls through to the newest stamp of any tag. An
    // empty tag or prefix skips its query and is not listed in tried.
    const struct {
        const char* tag;
        const char* prefix;
        QList<Q> tried;
        double found;
    } cases[] = {
        {"OTHER", "EXP_", {Q::FirstTag}, at(12, 3)},
        {"FI999", "EXP_", {Q::FirstTag, Q::Prefix}, at(12, 2)},
        {"FI999", "NONE_", {Q::FirstTag, Q::Prefix, Q::Any}, at(12, 3)},
        {"", "", {Q::Any}, at(12, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const NewestStamp stamp =
            IsMaxTimestamp(gTask, QStringLiteral("PLANT"), QString::fromLatin1(c.tag), QString::fromLatin1(c.prefix));
        EXPECT_TRUE(stamp.found);
        EXPECT_EQ(stamp.tried, c.tried);
        // Both sides go through the same formatting, since the stamp found has been stored as text
        // and read back.
        EXPECT_EQ(FormatListTime(stamp.maxDate), FormatListTime(c.found));
    }
    // An unregistered source finds nothing.
    EXPECT_FALSE(IsMaxTimestamp(gTask, QStringLiteral("NOSUCH"), QStringLiteral("OTHER"), QString()).found);
}

TEST_F(WhatIfTimes, TheStampStatementsFollowTheServersDialectAndBindTagAndTime)
{
    const double since = at(1, 0);
    // The values follow the order of the question marks, the time at 0 and the tag at 1. The quote
    // in FI'1 arrives unchanged because the tag is bound and not written into the text.
    const SqlStatement top = TimestampStatement(FirstRowDialect::Top, StampQuery::FirstTag, QStringLiteral("HIST"),
                                                since, QStringLiteral("FI'1"));
    EXPECT_EQ(top.text, QStringLiteral("SELECT TOP 1 timestmp FROM DBO.\"HIST\" WHERE timestmp >= ? AND tagname = ? "
                                       "ORDER BY timestmp DESC"));
    EXPECT_EQ(top.values.value(1).toString(), QStringLiteral("FI'1"));
    const SqlStatement limit = TimestampStatement(FirstRowDialect::Limit, StampQuery::FirstTag,
                                                  QStringLiteral("HIST"), since, QStringLiteral("FI1"));
    // The same query in the other dialect: the row limit moves from behind SELECT to the end,
    // after the descending order that makes the first row the newest.
    EXPECT_TRUE(limit.text.startsWith(QStringLiteral("SELECT timestmp FROM")));
    EXPECT_TRUE(limit.text.endsWith(QStringLiteral(" ORDER BY timestmp DESC LIMIT 1")));
    // MAX returns a single row by itself, so this form has no TOP even though that dialect is
    // asked for. The percent sign is added to the bound value, not to the statement text.
    const SqlStatement prefix = TimestampStatement(FirstRowDialect::Top, StampQuery::Prefix, QStringLiteral("HIST"),
                                                   since, QStringLiteral("EXP_"));
    EXPECT_EQ(prefix.text, QStringLiteral("SELECT MAX(timestmp) AS timestmp FROM DBO.\"HIST\" WHERE timestmp >= ? "
                                          "AND tagname LIKE ?"));
    EXPECT_EQ(prefix.values.value(1).toString(), QStringLiteral("EXP_%"));
    EXPECT_EQ(FirstRowDialectOfKind(source_kind::kSqlServer), FirstRowDialect::Top);
    EXPECT_EQ(FirstRowDialectOfKind(source_kind::kMySql), FirstRowDialect::Limit);
    // A table name that is no plain name refuses the statement.
    EXPECT_TRUE(TimestampStatement(FirstRowDialect::Top, StampQuery::Any, QStringLiteral("V; DROP TABLE V"), since,
                                   QString())
                    .isRefused());
}

TEST_F(WhatIfTimes, MissingTagsAreCountedAndTheFirstNineNamed)
{
    gTask.BalancingPeriod = 60;
    QList<test::PlantValue> values;
    ImportTags tags;
    static const char* const names[] = {"FI1", "FI2", "FI3", "FI4", "FI5", "FI6", "FI7", "FI8", "FI9", "FI10"};
    // Every third tag, k = 2, 5 and 8, gets no value: FI3, FI6 and FI9. The others get 10 + k and
    // 20 + k, so their average is 15 + k.
    for (int k = 0; k < 10; ++k) {
        tags.sources << QStringLiteral("PLANT");
        tags.tags << QString::fromLatin1(names[k]);
        tags.units << QStringLiteral("T/H");
        if (k % 3 != 2) {
            values.append({names[k], at(12, 7), 10.0 + k});
            values.append({names[k], at(12, 7, 30), 20.0 + k});
        }
    }
    // Outside the period [07:00, 08:00).
    values.append({"FI3", at(12, 8), 99.0});
    // The 08:00 value of FI3 is in the file, yet FI3 must still count as missing, because the end
    // of the period is exclusive.
    openPlant(values);
    // The time passed is the end of the period: 08:00 less 60 minutes reads from 07:00.
    const PlantValues some = ReadAverageValues(QStringLiteral("PLANT"), at(12, 8), gTask.BalancingPeriod, tags);
    EXPECT_EQ(some.code, PlantValues::Read);
    EXPECT_EQ(some.missing, 3);
    // The numbers in the message count the missing tags and are not their places in the tag list:
    // FI6 is the sixth tag but the second one missing.
    EXPECT_EQ(some.message, QStringLiteral("Some values not found: 3 of 10\n\n1.  FI3\n2.  FI6\n3.  FI9"));
    EXPECT_DOUBLE_EQ(some.values[0], 15.0);
    // Results keep the order of the tags, so a missing one holds kNoPlantValue in its own place
    // and the later ones do not move up.
    EXPECT_DOUBLE_EQ(some.values[2], kNoPlantValue);

    // A day later no tag has a value. That is a result code of its own with one sentence, not a
    // list of ten missing tags.
    const PlantValues none = ReadAverageValues(QStringLiteral("PLANT"), at(13, 8), gTask.BalancingPeriod, tags);
    EXPECT_EQ(none.code, PlantValues::NoRecord);
    EXPECT_EQ(none.message, QStringLiteral("No record returned from source \"PLANT\" !"));
    // A source that is not registered is told apart from one that is open but returned nothing.
    const PlantValues closed = ReadAverageValues(QStringLiteral("NOSUCH"), at(12, 8), gTask.BalancingPeriod, tags);
    EXPECT_EQ(closed.code, PlantValues::SourceNotOpen);
    EXPECT_EQ(closed.message, QStringLiteral("Data source \"NOSUCH\" not open !"));
}

TEST_F(WhatIfTimes, TheExpectedSourceBoxNamesTheSourcesTheTaskUses)
{
    // Source names are compared without regard to case, and an empty text means there is nothing
    // to report.
    EXPECT_TRUE(ExpectedSourceMessage(QStringLiteral("plant"), {{QStringLiteral("PLANT"), 4}}).isEmpty());
    // The expected source is not among those used: the box names the one the task does use and its
    // number of tags.
    EXPECT_EQ(ExpectedSourceMessage(QStringLiteral("PLANT"), {{QStringLiteral("LAB"), 2}}),
              QStringLiteral("Expexted source: PLANT\n\nGiven task does not use expected source !\n\n"
                             "Used source: LAB\nUsed tags: 2"));
    // A task that uses the expected source beside another still gets a box, with other wording and
    // a line with the tag count for each source, in the order given.
    EXPECT_EQ(ExpectedSourceMessage(QStringLiteral("PLANT"), {{QStringLiteral("PLANT"), 3}, {QStringLiteral("LAB"), 1}}),
              QStringLiteral("Expexted source: PLANT\n\nExpected source is one of sources used in given task !\n\n"
                             "PLANT      (Used tags: 3)\nLAB      (Used tags: 1)"));
}

}  // namespace
}  // namespace voran
