// The history of a Monte Carlo analysis: made afresh for every analysis in
// task@MC beside the task, each solved run stored at the start of its
// period (which its note shows), the task's own history and its shared
// history source left alone.

#include "analysis/montecarlo/monte_carlo_history.h"
#include "analysis/montecarlo/monte_carlo_run.h"
#include "core/config/task_config.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_rows.h"
#include "history/history_store.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "solver/tool_runs.h"
#include "taskfile/task_builders.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr int kFeed = 1;

class MonteCarloHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::StartWithNoHistory(QStringLiteral("MC_HISTORY"), QStringLiteral("PLANT"));
        test::BuildMassBalanceExample();
        gTask.BalancingPeriod = 1440;
        gTask.BalanceEnd = QStringLiteral("16.12.2026 24:00");
        // Each run measures the feed at 100 + its number; a NaN run fails.
        SetToolRunner([this] {
            ++calls_;
            startFeeds_.append(GetMeasuredValue(QStringLiteral("MF"), kFeed));
            ToolRunResult r;
            if (calls_ == 2) {
                r.code = 333;
                return r;
            }
            SetMeasuredValue(QStringLiteral("MF"), kFeed, 0, 100 + calls_);
            gTask.Solved = -1;
            gTaskSolved = gTask;  // the solution copy a run keeps
            gSolver.SumSquares = 1;
            gSolver.QminCritical = 2;
            r.solved = true;
            r.qmin = 0.5;
            return r;
        });
    }
    void TearDown() override
    {
        SetToolRunner({});
        test::EndWithNoHistory();
    }

    // An analysis of `runs` with history on, as the dialog makes it; the
    // rows of each solved run and its period go to `kept`.
    MonteCarloOutcome analyse(int runs, QList<HistPeriodRows>* kept = nullptr)
    {
        calls_ = 0;
        startFeeds_.clear();
        const MonteCarloHistoryScope history;
        EXPECT_TRUE(CreateHistoryMC(folder_, QStringLiteral("PLANT")));
        MonteCarloOptions o;
        o.runs = runs;
        o.history = true;
        MonteCarloRunStore store(QStringLiteral("PLANT"));
        MonteCarloHooks hooks;
        hooks.storeRun = [&store, kept](int, const QString&) {
            HistPeriodRows run;
            if (kept && gTask.Solved == -1 && TaskHistPeriod(run.period)) {
                run.rows = CollectHistoryRows(false);
                kept->append(run);
            }
            EXPECT_TRUE(store.SaveMonteHist());
        };
        const MonteCarloOutcome out = RunMonteCarlo(gTask, o, hooks, 0);
        EXPECT_TRUE(store.Flush());
        return out;
    }

    // The stored periods of the Monte Carlo history with the feed's MVAL.
    static QList<std::pair<double, QString>> storedFeeds()
    {
        const MonteCarloHistoryScope history;
        const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(QStringLiteral("PLANT")));
        QList<std::pair<double, QString>> stored;
        if (!IsHistOpen())
            return stored;
        const ColumnTable t = RetrieveHistoryColumnValues(
            SqlStatement(QStringLiteral("SELECT H2.DTM,H2.MVAL FROM HIST2 H2 JOIN HIST H ON H.COUNT=H2.IDX "
                                        "WHERE H.QTP='MF' AND H.QID=? ORDER BY H2.DTM"),
                         {kFeed}),
            true);
        for (int row = 0; !t.isEmpty() && row < t[0].size(); ++row) {
            bool ok = false;
            stored.append({HistDateOf(t[0][row], ok), t[1][row]});
            EXPECT_TRUE(ok) << t[0][row].toStdString();
        }
        return stored;
    }

    // Every row of the value and variable tables of a history file, in the
    // order stored, each value as SQLite holds it (type and all), and the
    // indexes of the values.
    QStringList fileRows(const QString& task) const
    {
        Db db = Db::openFile(HistoryDbFile(folder_, task), false);
        QStringList lines;
        for (const char* select :
             {"SELECT rowid,quote(IDX),quote(DTM),quote(CD),quote(QUT),quote(MTP),quote(MTAG),quote(MVAL),"
              "quote(RVAL),quote(MERR) FROM HIST2 ORDER BY rowid",
              "SELECT COUNT,quote(QTP),quote(QID),quote(QNM),quote(CID),quote(CNM) FROM HIST ORDER BY COUNT",
              "SELECT name,sql FROM sqlite_master WHERE type='index' AND tbl_name='HIST2' ORDER BY name"}) {
            const Recordset rs = OpenRecordset(db, SqlStatement(QString::fromLatin1(select)));
            EXPECT_TRUE(rs.valid) << select;
            for (const QVariantList& row : rs.rows) {
                QStringList fields;
                for (const QVariant& v : row)
                    fields.append(v.toString());
                lines.append(fields.join(QLatin1Char('|')));
            }
        }
        CloseObject(db);
        return lines;
    }

    QString folder_;
    int calls_ = 0;
    QList<double> startFeeds_;
};

TEST_F(MonteCarloHistory, EachSolvedRunIsStoredAtThePeriodStartItsNoteShows)
{
    // The task keeps its history in a shared source: the runs go to their
    // own file all the same, and the source is the task's again afterwards.
    gTaskData.HistoryDtb = QStringLiteral("PLANTHIST");
    const double feed = GetMeasuredValue(QStringLiteral("MF"), kFeed);
    const MonteCarloOutcome out = analyse(3);
    // Every run starts from the task as it was, not from the run before.
    EXPECT_EQ(startFeeds_, QList<double>(3, feed));
    EXPECT_DOUBLE_EQ(GetMeasuredValue(QStringLiteral("MF"), kFeed), feed);
    EXPECT_EQ(gTaskData.HistoryDtb, QStringLiteral("PLANTHIST"));
    EXPECT_FALSE(gHistoryDb.Database.isOpen());
    gTaskData.HistoryDtb.clear();
    EXPECT_TRUE(QFileInfo::exists(HistoryDbFile(folder_, QStringLiteral("PLANT@MC"))));
    EXPECT_FALSE(QFileInfo::exists(HistoryDbFile(folder_, QStringLiteral("PLANT"))));

    // Daily periods: run 3 is the task's own day, whose start at midnight
    // the note shows as 24:00 of the day before. Run 2 was not solved.
    EXPECT_EQ(out.runTable(3, 8), QStringLiteral("15.12.2026 24:00"));
    EXPECT_EQ(out.runTable(1, 8), QStringLiteral("13.12.2026 24:00"));
    const auto stored = storedFeeds();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(FormatDateTime16(stored[0].first, true), out.runTable(1, 8));
    EXPECT_EQ(FormatDateTime16(stored[1].first, true), out.runTable(3, 8));
    EXPECT_DOUBLE_EQ(stored[0].second.toDouble(), 101);
    EXPECT_DOUBLE_EQ(stored[1].second.toDouble(), 103);

    // The next analysis starts its history afresh.
    analyse(1);
    const auto again = storedFeeds();
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(FormatDateTime16(again[0].first, true), QStringLiteral("15.12.2026 24:00"));
    EXPECT_DOUBLE_EQ(again[0].second.toDouble(), 101);
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

TEST_F(MonteCarloHistory, StoresTheRowsThatStoringEachRunOnItsOwnWould)
{
    // The runs go in unindexed, many at a time, the indexes made at the end:
    // the file holds what the ordinary store of one period after another
    // gives, row for row and value for value, with the same indexes.
    QList<HistPeriodRows> runs;
    analyse(5, &runs);
    ASSERT_EQ(runs.size(), 4);
    {
        const MonteCarloHistoryScope history;
        const QScopedValueRollback<QString> name(gTaskFile.Name, QStringLiteral("REFERENCE"));
        ASSERT_TRUE(CreateOrOpenHistoryDb());
        for (const HistPeriodRows& run : runs)
            ASSERT_TRUE(WriteHistoryPeriod(run.period, run.rows));
    }
    const QStringList reference = fileRows(QStringLiteral("REFERENCE"));
    EXPECT_GT(reference.size(), 4 * 10);
    EXPECT_EQ(fileRows(QStringLiteral("PLANT@MC")), reference);
}

TEST_F(MonteCarloHistory, AFileLeftWithoutItsValueIndexesGetsThemWhenOpened)
{
    // A program stopped in the middle of an analysis leaves the file
    // without the indexes of its values.
    analyse(1);
    const QStringList whole = fileRows(QStringLiteral("PLANT@MC"));
    Db db = Db::openFile(HistoryDbFile(folder_, QStringLiteral("PLANT@MC")), false);
    ASSERT_TRUE(DropHistoryValueIndexes(db));
    CloseObject(db);
    ASSERT_NE(fileRows(QStringLiteral("PLANT@MC")), whole);

    const MonteCarloHistoryScope history;
    const QScopedValueRollback<QString> name(gTaskFile.Name, QStringLiteral("PLANT@MC"));
    ASSERT_TRUE(IsHistOpen());
    CloseHistoryDb(false);
    EXPECT_EQ(fileRows(QStringLiteral("PLANT@MC")), whole);
}

}  // namespace
}  // namespace voran
