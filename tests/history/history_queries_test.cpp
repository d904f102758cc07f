// The selections other parts of the program run on the history give the same
// rows on the task's own file and on a shared server history: values at and
// before a date, by variable and by tag, day and hour aggregates, the first
// and last stored date, counts of variant runs and of a period's rows.

#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "history/history_backend.h"
#include "history/history_db.h"
#include "history/history_queries.h"
#include "history/history_values.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>

namespace voran {
namespace {

using test::Row;

const double kDay1 = DateSerial(2024, 3, 1);

double Hour(int h)
{
    return kDay1 + h / 24.0;
}

class HistoryQueries : public test::HistoryBackendTest {
protected:
    void SetUp() override
    {
        test::HistoryBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two days of an hourly task. The flow (tag FI101) is added first, so
        // that it is the first variable of its tag; the auxiliary variable that
        // shares the tag comes later. The temperature is stored every other
        // hour only. QMIN 8 marks the variant of each run.
        storeHourly(QStringLiteral("PLANT"));
        if (shared()) {
            // Another task of the shared database with the same tag and periods.
            useTask(QStringLiteral("OTHER"));
            storeHourly(QStringLiteral("OTHER"));
            useTask(QStringLiteral("PLANT"));
        }
        // A period stored with measured values only, for a variable that is
        // not the task's first.
        store(Hour(48), 60, {Row(QStringLiteral("T"), 2, 0, QStringLiteral("T2"), QString(), 7.5)});
        // A daily history of the same task beside the hourly one.
        for (int d = 0; d < 3; ++d)
            store(kDay1 + d, 1440, {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QStringLiteral("FI101"),
                                        100 + d, 200 + d)});
        gTask.BalancingPeriod = 60;
    }

    void storeHourly(const QString& task)
    {
        const double offset = task == QLatin1String("OTHER") ? 1000 : 0;
        store(Hour(0), 60, {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QStringLiteral("FI101"), 10 + offset,
                                20 + offset)});
        for (int h = 0; h < 48; ++h) {
            HistRows rows {Row(QStringLiteral("MF"), 1, 0, QStringLiteral("FEED"), QStringLiteral("FI101"), 10 + h + offset,
                               20 + h + offset),
                           Row(QStringLiteral("V"), 1, 0, QStringLiteral("AUX"), QStringLiteral("fi101"), 1000 + offset),
                           Row(QStringLiteral("QMIN"), 1, 0, QString(), QString(), QVariant(), 0.5),
                           Row(QStringLiteral("QMIN"), 8, 0, QString(), QString(), QVariant(), 1 + h % 3)};
            if (h % 2 == 0)
                rows.append(Row(QStringLiteral("T"), 1, 0, QStringLiteral("T1"), QStringLiteral("TI1"), 50 + h));
            store(Hour(h), 60, rows);
        }
    }
};

struct QueryCase {
    const char* name;
    int period;  // the task's balancing period while the statement is built
    std::function<SqlStatement()> statement;
    QStringList rows;
};

TEST_P(HistoryQueries, EveryFormOfTheHistoryGivesTheSameRows)
{
    const QueryCase cases[] = {
        {"value at a period", 60, [] { return SqlVariableValueAt(Kind::MF, 1, 0, Hour(5), false, "MVAL"); }, {"M|15|T/H"}},
        {"reconciled value at a period", 60, [] { return SqlVariableValueAt(Kind::MF, 1, 0, Hour(5), false, "RVAL"); },
         {"M|25|T/H"}},
        {"no value at a period not stored", 60, [] { return SqlVariableValueAt(Kind::T, 1, 0, Hour(5), false, "MVAL"); },
         {}},
        {"latest before, from an earlier period", 60,
         [] { return SqlVariableValueAt(Kind::T, 1, 0, Hour(5), true, "MVAL"); }, {"M|54|C"}},
        {"latest before the first period", 60, [] { return SqlVariableValueAt(Kind::T, 1, 0, Hour(-1), true, "MVAL"); },
         {}},
        {"tag at a period, any letter case, first variable of the tag", 60,
         [] { return SqlTagValueAt("Fi101", Hour(3), "RVAL"); }, {"MF|23|T/H"}},
        {"tag latest before", 60, [] { return SqlTagValueBefore("fi101", Hour(100), "MVAL"); }, {"MF|57|T/H"}},
        {"tag with a quote finds nothing", 60, [] { return SqlTagValueAt("FI101' OR 'A'='A", Hour(3), "MVAL"); }, {}},
        {"daily average of an hourly task", 60,
         [] { return SqlAggregateVariableValues(Kind::MF, 1, 0, kDay1, kDay1 + 2, "AVG", "MVAL", false); },
         {"2024-03-01|0|21.5", "2024-03-02|0|45.5"}},
        {"daily minimum", 60,
         [] { return SqlAggregateVariableValues(Kind::MF, 1, 0, kDay1, kDay1 + 1, "min", "MVAL", false); },
         {"2024-03-01|0|10"}},
        {"daily maximum of the reconciled values", 60,
         [] { return SqlAggregateVariableValues(Kind::MF, 1, 0, kDay1, kDay1 + 1, "MAX", "RVAL", false); },
         {"2024-03-01|0|43"}},
        {"daily sum", 60, [] { return SqlAggregateVariableValues(Kind::MF, 1, 0, kDay1, kDay1 + 1, "SUM", "MVAL", false); },
         {"2024-03-01|0|516"}},
        {"hourly average of three hours", 60,
         [] { return SqlAggregateVariableValues(Kind::MF, 1, 0, Hour(22), Hour(25), "AVG", "MVAL", true); },
         {"2024-03-01|22|32", "2024-03-01|23|33", "2024-03-02|0|34"}},
        {"stored values without an aggregate", 60,
         [] { return SqlAggregateVariableValues(Kind::T, 1, 0, Hour(0), Hour(5), "", "MVAL", true); },
         {"2024-03-01|0|50", "2024-03-01|0|52", "2024-03-01|0|54"}},
        {"tag sum over every variable with the tag", 60,
         [] { return SqlAggregateTagValues("FI101", kDay1, kDay1 + 1, "SUM", "MVAL", false); },
         {"2024-03-01|0|24516"}},
        {"tag hourly maximum", 60, [] { return SqlAggregateTagValues("fI101", Hour(1), Hour(3), "MAX", "MVAL", true); },
         {"2024-03-01|1|1000", "2024-03-01|2|1000"}},
        {"daily task: daily values", 1440,
         [] { return SqlAggregateVariableValues(Kind::MF, 1, 0, kDay1, kDay1 + 2, "AVG", "RVAL", false); },
         {"2024-03-01|0|200", "2024-03-02|0|201"}},
        {"daily task: no hourly values", 1440,
         [] { return SqlAggregateVariableValues(Kind::MF, 1, 0, kDay1, kDay1 + 2, "AVG", "RVAL", true); }, {}},
        {"daily task: no hourly tag values", 1440,
         [] { return SqlAggregateTagValues("FI101", kDay1, kDay1 + 2, "SUM", "MVAL", true); }, {}},
        {"first date", 60, [] { return SqlFirstHistDate(); }, {"2024-03-01 00:00:00"}},
        {"last date, a period of measured values only", 60, [] { return SqlLastHistDate(); }, {"2024-03-03 00:00:00"}},
        {"last date of the daily history", 1440, [] { return SqlLastHistDate(); }, {"2024-03-03 00:00:00"}},
        {"runs of variant 2", 60, [] { return SqlCountVariantRuns(2); }, {"16"}},
        {"runs of a variant never stored", 60, [] { return SqlCountVariantRuns(4); }, {"0"}},
        {"rows of an even hour", 60, [] { return SqlCountPeriodRows(Hour(4)); }, {"5"}},
        {"rows of an odd hour", 60, [] { return SqlCountPeriodRows(Hour(5)); }, {"4"}},
        {"rows of a day", 1440, [] { return SqlCountPeriodRows(kDay1 + 1); }, {"1"}},
    };
    for (const QueryCase& c : cases) {
        gTask.BalancingPeriod = c.period;
        const SqlStatement statement = c.statement();
        EXPECT_FALSE(statement.isRefused()) << c.name;
        EXPECT_EQ(rowsOf(statement), c.rows) << c.name;
        EXPECT_FALSE(statement.text.contains(QStringLiteral("FI101"), Qt::CaseInsensitive)) << c.name;
    }
    gTask.BalancingPeriod = 60;
    // A task without stored periods gives Null dates.
    useTask(QStringLiteral("EMPTY"));
    EXPECT_EQ(rowsOf(SqlLastHistDate()), QStringList {"NULL"});
}

TEST_P(HistoryQueries, NamesOutsideTheirListsRefuseTheStatement)
{
    EXPECT_TRUE(SqlVariableValueAt(Kind::MF, 1, 0, Hour(5), false, "MVAL FROM HIST2;--").isRefused());
    EXPECT_TRUE(SqlTagValueAt("FI101", Hour(5), "MERR").isRefused());
    EXPECT_TRUE(SqlAggregateVariableValues(Kind::MF, 1, 0, kDay1, kDay1 + 1, "COUNT", "MVAL", false).isRefused());
    EXPECT_TRUE(SqlAggregateTagValues("FI101", kDay1, kDay1 + 1, "AVG(MVAL)+SUM", "MVAL", false).isRefused());
    EXPECT_TRUE(SqlSelectHistTasks("TASKNM;DROP TABLE HIST").isRefused());
}

TEST_P(HistoryQueries, ValuesAreReadForTheBalancingPeriodThatEndsAtATime)
{
    HistValue found;
    ASSERT_TRUE(QueryHistoryVariableValue(Kind::MF, 1, 0, "01.03.2024 06:00", false, "MVAL", found));
    EXPECT_EQ(found.Value.toDouble(), 15);
    EXPECT_EQ(found.Type, QStringLiteral("M"));
    EXPECT_EQ(found.Unit, QStringLiteral("T/H"));
    EXPECT_FALSE(QueryHistoryVariableValue(Kind::T, 1, 0, "01.03.2024 06:00", false, "MVAL", found));
    ASSERT_TRUE(QueryHistoryVariableValue(Kind::T, 1, 0, "01.03.2024 06:00", true, "MVAL", found));
    EXPECT_EQ(found.Value.toDouble(), 54);
    ASSERT_TRUE(QueryHistoryTagValue("fi101", "02.03.2024 00:00", false, "RVAL", found));
    EXPECT_EQ(found.Type, QStringLiteral("MF"));
    EXPECT_EQ(found.Value.toDouble(), 43);
    ASSERT_TRUE(QueryHistoryTagValue("FI101", "31.12.2024 00:00", true, "MVAL", found));
    EXPECT_EQ(found.Value.toDouble(), 57);
    EXPECT_FALSE(QueryHistoryTagValue("FI102", "02.03.2024 00:00", true, "MVAL", found));
    // The history is not empty, and its last period is the measured-only one.
    EXPECT_EQ(LastStoredHistoryPeriod(), QStringLiteral("2024-03-03 00:00:00"));
}

INSTANTIATE_TEST_SUITE_P(Forms, HistoryQueries,
                         ::testing::Values(test::HistBackend::OwnFile, test::HistBackend::SharedServer),
                         test::HistBackendName);

}  // namespace
}  // namespace voran
