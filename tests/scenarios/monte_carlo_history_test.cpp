// The history of a Monte Carlo analysis: made afresh for every analysis in
// task@MC beside the task, each solved run stored at the start of its
// period (which its note shows), the task's own history and its shared
// history source left alone.

#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/variable_access.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_period_writer.h"
#include "history/history_rows.h"
#include "history/history_store.h"
#include "history/history_test_state.h"
#include "history/history_variables.h"
#include "scenarios/montecarlo/monte_carlo_history.h"
#include "scenarios/montecarlo/monte_carlo_run.h"
#include "solver/tool_runs.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>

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
        SetToolRunner([this](StatusPanels*) {
            ++calls_;
            startFeeds_.append(GetMeasuredValue(Kind::MF, kFeed));
            ToolRunResult r;
            if (calls_ == 2) {
                r.code = 333;
                return r;
            }
            SetMeasuredValue(Kind::MF, kFeed, 0, 100 + calls_);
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
    // rows of each solved run and its period go to `kept`. `stop` is asked
    // before every solve; `stored` says whether every run is to be stored.
    MonteCarloOutcome analyse(int runs, QList<HistPeriodRows>* kept = nullptr, const std::function<bool()>& stop = {},
                              bool stored = true)
    {
        calls_ = 0;
        startFeeds_.clear();
        const MonteCarloHistoryScope history;
        EXPECT_TRUE(CreateHistoryMC(folder_, QStringLiteral("PLANT")));
        MonteCarloOptions o;
        o.runs = runs;
        o.history = true;
        MonteCarloRunStore store(QStringLiteral("PLANT"), runs, fewTags_);
        MonteCarloHooks hooks;
        hooks.stopRequested = stop;
        bool all = true;
        hooks.storeRun = [&store, &all, kept](int, const QString&) {
            HistPeriodRows run;
            if (kept && gTask.Solved == -1 && TaskHistPeriod(run.period)) {
                run.rows = CollectHistoryRows(false);
                kept->append(run);
            }
            all = store.SaveMonteHist(gTask) && all;
        };
        const MonteCarloOutcome out = RunMonteCarlo(ProgramTaskRecords(), gTask, o, hooks, 0);
        all = store.Flush() && all;
        EXPECT_EQ(all, stored);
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
    // The most tags a run's rows carry for the lookup by tag to stay while
    // the runs go in (the plant's rows carry five, the empty one with them).
    int fewTags_ = MonteCarloRunStore::kFewTags;
    int calls_ = 0;
    QList<double> startFeeds_;
};

TEST_F(MonteCarloHistory, EachSolvedRunIsStoredAtThePeriodStartItsNoteShows)
{
    // The task keeps its history in a shared source: the runs go to their
    // own file all the same, and the source is the task's again afterwards.
    gTaskData.HistoryDtb = QStringLiteral("PLANTHIST");
    const double feed = GetMeasuredValue(Kind::MF, kFeed);
    const MonteCarloOutcome out = analyse(3);
    // Every run starts from the task as it was, not from the run before.
    EXPECT_EQ(startFeeds_, QList<double>(3, feed));
    EXPECT_DOUBLE_EQ(GetMeasuredValue(Kind::MF, kFeed), feed);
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
    // The runs go in without the value key, many at a time, the indexes
    // made at the end: the file holds what the ordinary store of one period
    // after another gives, row for row and value for value, with the same
    // indexes, whether the lookup by tag stays while the runs go in (the
    // plant's five tags are few) or is made at the end too (none are few).
    // Enough runs for several groups, so that the rows of later runs are
    // collected into the lists of stored ones, and for small groups at the
    // end.
    for (const int few : {MonteCarloRunStore::kFewTags, 0}) {
        SCOPED_TRACE(few);
        fewTags_ = few;
        QList<HistPeriodRows> runs;
        const int count = 3 * MonteCarloRunStore::kRunsPerCommit + 2 * MonteCarloRunStore::kLastRunsPerCommit + 2;
        analyse(count, &runs);
        ASSERT_EQ(runs.size(), count - 1);
        RemoveHistoryFiles(folder_, QStringLiteral("REFERENCE"));
        {
            const MonteCarloHistoryScope history;
            const QScopedValueRollback<QString> name(gTaskFile.Name, QStringLiteral("REFERENCE"));
            ASSERT_TRUE(CreateOrOpenHistoryDb());
            for (const HistPeriodRows& run : runs)
                ASSERT_TRUE(WriteHistoryPeriod(run.period, run.rows));
        }
        const QStringList reference = fileRows(QStringLiteral("REFERENCE"));
        EXPECT_GT(reference.size(), (count - 1) * 10);
        EXPECT_EQ(fileRows(QStringLiteral("PLANT@MC")), reference);
    }
}

TEST_F(MonteCarloHistory, TheFileHasLargePagesAndStaysSound)
{
    analyse(3);
    Db db = Db::openFile(HistoryDbFile(folder_, QStringLiteral("PLANT@MC")), false);
    const auto pragma = [&db](const char* name) {
        return RetrieveStrValue(db, SqlStatement(QStringLiteral("PRAGMA ") + QString::fromLatin1(name)), false);
    };
    EXPECT_EQ(pragma("page_size"), QStringLiteral("16384"));
    EXPECT_EQ(pragma("journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(pragma("integrity_check"), QStringLiteral("ok"));
    CloseObject(db);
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

namespace voran {
namespace {

// The runs are stored by a thread of their own, a group of
// MonteCarloRunStore::kRunsPerCommit runs at a time, while the next runs are
// solved.
class MonteCarloHistoryStore : public MonteCarloHistory {
protected:
    void SetUp() override
    {
        MonteCarloHistory::SetUp();
        historyWriteHooks() = HistoryWriteHooks {};
        gRunFiles.RunLog = folder_ + QStringLiteral("PLANT@MC.ERR");
    }
    void TearDown() override
    {
        historyWriteHooks() = HistoryWriteHooks {};
        gRunFiles.RunLog.clear();
        MonteCarloHistory::TearDown();
    }

    // The period starts that the notes of the solved runs from..to show
    // (run 2 is not solved).
    static QStringList notes(const MonteCarloOutcome& out, int from, int to)
    {
        QStringList starts;
        for (int run = from; run <= to; ++run) {
            if (run != 2)
                starts.append(out.runTable(run, 8));
        }
        return starts;
    }
    static QStringList storedStarts()
    {
        QStringList starts;
        for (const auto& [start, feed] : storedFeeds())
            starts.append(FormatDateTime16(start, true));
        return starts;
    }
    QStringList valueIndexes() const
    {
        return fileRows(QStringLiteral("PLANT@MC")).filter(QStringLiteral("INDEX"));
    }
};

TEST_F(MonteCarloHistoryStore, AGroupThatCannotBeStoredIsLoggedAndTheOtherRunsStayStored)
{
    // The statement of the 26th period fails: the second group of runs
    // (runs 27 to 51; run 2 is not solved) is stored in no part.
    constexpr int kGroup = MonteCarloRunStore::kRunsPerCommit;
    std::atomic<int> periods {0};
    historyWriteHooks().beforeValueStatement = [&periods](int written) {
        return written > 0 || ++periods != kGroup + 1;
    };
    const MonteCarloOutcome out = analyse(60, nullptr, {}, false);
    EXPECT_EQ(out.totals.solved, 59);
    EXPECT_EQ(storedStarts(), notes(out, 1, kGroup + 1) + notes(out, 2 * kGroup + 2, 60));
    // The run log names the period whose rows could not be written.
    const QString log = QString::fromUtf8(test::readFile(gRunFiles.RunLog));
    EXPECT_EQ(log.count(GetText(273) + QStringLiteral(": DTM=")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("The statement was stopped."))) << log.toStdString();
    EXPECT_EQ(valueIndexes().size(), 3);
}

TEST_F(MonteCarloHistoryStore, AnInterruptWhileAGroupIsBeingStoredKeepsEveryRunSolvedBeforeIt)
{
    // The store of the first group waits until the analysis is interrupted
    // before run 28.
    std::promise<void> interrupted;
    std::shared_future<void> signal = interrupted.get_future().share();
    historyWriteHooks().beforeValueStatement = [signal](int) {
        // A store that never went on would hang the test; it fails instead.
        return signal.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    };
    bool set = false;
    const MonteCarloOutcome out = analyse(30, nullptr, [this, &interrupted, &set] {
        if (calls_ == 27 && !set) {
            set = true;
            interrupted.set_value();
        }
        return set;
    });
    if (!set)
        interrupted.set_value();
    EXPECT_TRUE(out.interrupted);
    EXPECT_EQ(out.runsDone, 27);
    // Runs 1 and 3 to 27, in their order, the file indexed and closed.
    EXPECT_EQ(storedStarts(), notes(out, 1, 27));
    EXPECT_EQ(storedStarts().size(), 26);
    EXPECT_EQ(valueIndexes().size(), 3);
    EXPECT_FALSE(gHistoryDb.Database.isOpen());
}

}  // namespace
}  // namespace voran
