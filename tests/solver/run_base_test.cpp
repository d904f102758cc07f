// Whole calculation runs of the mass-balance example and variants of it:
// reconciled values, result errors, statuses, redundancy, QMIN, the results
// listing, and tasks that cannot be balanced.

#include "solver/equation_system.h"
#include "solver/results/result_status.h"
#include "solver/results/results_table.h"
#include "solver/run_base.h"
#include "solver/solve.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/zero_tolerance.h"
#include "support/example_run.h"
#include "support/day_logs.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Streams of the example: FEED 101.2 +-2, TOA 59.4 +-1.5, TOB unmeasured 40,
// FROMA 60.7 +-1.5, FROMB unmeasured 40, PRODUCT 99.6 +-2 (t/h); nodes SPLIT,
// LINEA, LINEB, MIX.
enum Stream { FEED = 1, TOA, TOB, FROMA, FROMB, PRODUCT };
enum Node { SPLIT = 1, LINEA, LINEB, MIX };

class RunBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshFolder(QStringLiteral("run"));
        ASSERT_TRUE(test::loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        gSilentRun = false;
    }
    void TearDown() override
    {
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
    }

    QString text(const QString& path) { return QString::fromUtf8(test::readFile(path)); }

    QString folder_;
};

double value(Stream s) { return gTask.Streams.CalculatedValue[s]; }
double error(Stream s) { return gTask.Streams.CalculatedError[s]; }
QString status(Stream s) { return gTaskSolvedInternal.Streams.Type[s]; }

TEST_F(RunBaseTest, ExampleIsReconciledAndTheInputsStayAsTheyWere)
{
    const TaskModel before = gTask;
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunSolved());
    EXPECT_EQ(gSolver.SolvedFlag, -1);
    EXPECT_TRUE(RunConverged());
    EXPECT_EQ(gSolver.Redundancy, 2);
    EXPECT_EQ(gSolver.ObservableCount, 2);
    EXPECT_EQ(gTask.InternalUnits, 0);

    // Equal tolerances share the imbalance: FEED = PRODUCT, TOA = FROMA, and
    // TOB = FROMB close the balances.
    const struct {
        Stream s;
        double value, error;
        const char* status;
    } expected[] = {
        {FEED, 100.4, 2.0 / std::sqrt(2.0), "MC"},     {TOA, 60.05, 1.5 / std::sqrt(2.0), "MC"},
        {TOB, 40.35, std::sqrt(3.125), "NO"},          {FROMA, 60.05, 1.5 / std::sqrt(2.0), "MC"},
        {FROMB, 40.35, std::sqrt(3.125), "NO"},        {PRODUCT, 100.4, 2.0 / std::sqrt(2.0), "MC"},
    };
    for (const auto& e : expected) {
        EXPECT_NEAR(value(e.s), e.value, 1e-9) << e.s;
        EXPECT_NEAR(error(e.s), e.error, 1e-9) << e.s;
        EXPECT_EQ(status(e.s), QString::fromLatin1(e.status)) << e.s;
        EXPECT_EQ(gTask.Streams.Type[e.s], before.Streams.Type[e.s]) << e.s;
        EXPECT_EQ(gTask.Streams.MeasuredValue[e.s], before.Streams.MeasuredValue[e.s]) << e.s;
        EXPECT_EQ(gTask.Streams.MaxError[e.s], before.Streams.MaxError[e.s]) << e.s;
    }
    const double sumSquares = 2 * std::pow(0.8 / 2 * 1.96, 2) + 2 * std::pow(0.65 / 1.5 * 1.96, 2);
    EXPECT_NEAR(gSolver.SumSquares, sumSquares, 1e-9);
    EXPECT_NEAR(GetQmin(), sumSquares / 5.991464547107979, 1e-9);
    EXPECT_EQ(gTaskResults, gTask);

    // The results listing: the header with the START line, then one line per
    // iteration, the legend, and the listing of the results.
    const QStringList lines = text(gRunFiles.ResultListing).split(QStringLiteral("\r\n"));
    const auto start = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& l) { return l.startsWith(QStringLiteral(" START  ")); });
    ASSERT_NE(start, lines.end());
    ASSERT_NE(start + 1, lines.end());
    const QString first = *(start + 1);
    EXPECT_TRUE(first.startsWith(QStringLiteral("    1   "))) << first.toStdString();
    EXPECT_EQ(first.size(), 5 + 3 + 13 + 3 + 11 + 3 + 13 + 3 + 13);
    EXPECT_TRUE(lines.contains(QStringLiteral("Legend:")));
}

TEST_F(RunBaseTest, StatusesOfUnobservableAndUncheckedStreams)
{
    // PRODUCT leaves a node that is not balanced: no balance checks it.
    // TOA and FROMA unmeasured: TOA/TOB and FROMA/FROMB cannot be told apart.
    gTask.Nodes.Balancing[MIX] = 0;
    gTask.Streams.Type[TOA] = QStringLiteral("N");
    gTask.Streams.Type[FROMA] = QStringLiteral("N");
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunSolved());
    EXPECT_EQ(gSolver.Redundancy, 0);
    EXPECT_EQ(status(PRODUCT), QStringLiteral("MN"));
    EXPECT_EQ(value(PRODUCT), 99.6);
    EXPECT_EQ(error(PRODUCT), 2.0);
    EXPECT_EQ(status(FEED), QStringLiteral("MN"));
    for (Stream s : {TOA, TOB, FROMA, FROMB}) {
        EXPECT_EQ(status(s), QStringLiteral("NN")) << s;
        EXPECT_EQ(error(s), -1.0) << s;
    }
    EXPECT_NEAR(value(TOA), 59.4, 1e-9);  // start values kept
    EXPECT_NEAR(value(TOB), 40.0, 1e-9);
    EXPECT_EQ(GetQmin(), 0.0);
}

TEST_F(RunBaseTest, UnmeasuredStreamsCloseTheBalances)
{
    gTask.Streams.Type[FROMA] = QStringLiteral("N");
    gTask.Streams.Type[PRODUCT] = QStringLiteral("N");
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gSolver.Redundancy, 0);
    EXPECT_NEAR(value(FROMA), 59.4, 1e-9);
    EXPECT_NEAR(value(TOB), 101.2 - 59.4, 1e-9);
    EXPECT_NEAR(value(PRODUCT), 101.2, 1e-9);
    for (Stream s : {TOB, FROMA, FROMB, PRODUCT})
        EXPECT_EQ(status(s), QStringLiteral("NO")) << s;
    EXPECT_NEAR(error(PRODUCT), 2.0, 1e-9);
}

TEST_F(RunBaseTest, GrossErrorDrivesQminAboveOne)
{
    gTask.Streams.MeasuredValue[FEED] = 130;
    ASSERT_EQ(RunBase(), 0);
    EXPECT_GT(GetQmin(), 1.0);
    int quality = 0, reserved = 0;
    EXPECT_EQ(GetResultStatus(quality, reserved), 2);
}

TEST_F(RunBaseTest, NothingToBalanceEndsWithTheRunErrorAndLeavesTheTask)
{
    for (int node = SPLIT; node <= MIX; ++node)
        gTask.Nodes.Balancing[node] = 0;
    gTask.Solved = -1;
    gTask.Streams.CalculatedValue[FEED] = 123;
    const TaskModel before = gTask;
    gAppState.AutomaticMode = true;
    EXPECT_EQ(RunBase(), kRunErrorResiduals);
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(RunSolved());  // the earlier result is kept, not a new one
    EXPECT_EQ(gTaskSolved, gTaskEmpty);
    EXPECT_EQ(gTaskResults, gTaskEmpty);
    const QString log = text(gRunFiles.RunLog);
    EXPECT_TRUE(log.contains(QStringLiteral("There is no equation to balance in the task.\r\n"
                                            "The operation was not completed.\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error when calculating right-hand sides\r\n"
                                            "Interrupted due to error !\r\n")));
}

TEST_F(RunBaseTest, IterationLimitWithoutConvergenceIsNoSuccess)
{
    // A fixed stream that contradicts the balance keeps the residual.
    gTask.Streams.Type[PRODUCT] = QStringLiteral("F");
    gTask.Streams.Type[FEED] = QStringLiteral("F");
    gTask.Streams.Type[TOA] = QStringLiteral("F");
    gTask.Streams.Type[FROMA] = QStringLiteral("F");
    gSolverLimits.IterMax = 3;
    gSolverLimits.IterTwice = 1;
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gSolver.Iteration, 6);
    EXPECT_EQ(gSolver.TooManyIterations, -1);
    EXPECT_EQ(gSolver.SolvedFlag, 0);
    EXPECT_TRUE(text(gRunFiles.ResultListing).contains(QStringLiteral(" Task not converged !!!")));
    // The results are published, but the solve says it has no answer.
    EXPECT_TRUE(RunSolved());
    EXPECT_FALSE(SolveConverged());
    EXPECT_FALSE(RunConverged());

    // A library run has no listing: its debug log says it.
    gAppState.LibraryMode = true;
    gCfg.Debug = 1;
    const QString logbook = gFolders.Logbook;
    gFolders.Logbook = folder_ + QLatin1Char('/');
    const QString debugLogs = gFolders.Logbook;
    test::removeDayLogs(debugLogs, QStringLiteral("_DEBUG.LOG"));
    ASSERT_EQ(RunBase(), 0);
    gCfg.Debug = 0;
    gFolders.Logbook = logbook;
    EXPECT_FALSE(RunConverged());
    EXPECT_TRUE(test::dayLogText(debugLogs, QStringLiteral("_DEBUG.LOG")).contains(QStringLiteral("RunBase: Task not converged")));
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

TEST_F(RunBaseTest, RestartsOfTheSequentialQuadraticProgrammingFollowTheirPasses)
{
    gSolverLimits.SQPD = 1;
    gSolverLimits.SQP = 2;
    ASSERT_EQ(RunBase(), 0);
    // Pass 0 converges in iteration 2; each restart iteration is followed by
    // one that converges again; the third convergence ends the solve.
    EXPECT_EQ(gSolver.Iteration, 6);
    EXPECT_EQ(gSolver.SqpBaseIteration, 4);  // the second restart began after iteration 4
    EXPECT_EQ(gSolver.SolvedFlag, -1);
    EXPECT_NEAR(value(FEED), 100.4, 1e-9);
    EXPECT_NEAR(value(TOB), 40.35, 1e-9);
    EXPECT_TRUE(text(gRunFiles.ResultListing).contains(QStringLiteral("  SQP")));
}

TEST_F(RunBaseTest, FailedStagePutsTheTaskBackAndLogsTheRunError)
{
    gTask.Streams.MeasuredValue[TOA] = std::numeric_limits<double>::quiet_NaN();
    gTask.Streams.CalculatedValue[FEED] = 5;
    gAppState.AutomaticMode = true;
    const TaskModel before = gTask;
    EXPECT_EQ(RunBase(), kRunErrorEquations);
    EXPECT_FALSE(RunSolved());
    // NaN != NaN: compare the rest and the marker value apart.
    EXPECT_TRUE(std::isnan(gTask.Streams.MeasuredValue[TOA]));
    gTask.Streams.MeasuredValue[TOA] = 0;
    TaskModel expected = before;
    expected.Streams.MeasuredValue[TOA] = 0;
    EXPECT_EQ(gTask, expected);
    EXPECT_TRUE(text(gRunFiles.RunLog).contains(QStringLiteral("Error when creating balance equtions\r\n"
                                                               "Interrupted due to error !\r\n")));
}

// All six streams measured: the redundancy equations are FEED - PRODUCT,
// TOA + FROMB - PRODUCT, TOB - FROMB and FROMA + FROMB - PRODUCT. With
// tolerances of 1e-9 on their pivot streams A F A' is, scaled to a unit
// diagonal, the rank-2 matrix of FROMB and PRODUCT alone.
void measureEveryStreamWithTinyPivotTolerances()
{
    for (Stream s : {TOB, FROMB}) {
        gTask.Streams.Type[s] = QStringLiteral("M");
        gTask.Streams.MeasuredValue[s] = 40;
    }
    for (Stream s : {FEED, TOA, TOB, FROMA})
        gTask.Streams.MaxError[s] = 1e-9;
    gTask.Streams.MaxError[FROMB] = 2;
    gTask.Streams.MaxError[PRODUCT] = 2;
}

const QString kNotPositiveDefinite =
    QStringLiteral("The redundancy matrix is not positive definite: no measured value was adjusted.\r\n");

TEST_F(RunBaseTest, RedundancyMatrixThatIsNotPositiveDefiniteIsWarnedOnceInTheRunLog)
{
    measureEveryStreamWithTinyPivotTolerances();
    ASSERT_EQ(RunBase(), 0);
    EXPECT_GE(gSolver.RefusedSteps, 1);
    EXPECT_EQ(gSolver.Redundancy, 4);
    EXPECT_EQ(text(gRunFiles.RunLog).count(kNotPositiveDefinite), 1);
    // No adjustment: the measured values stand.
    EXPECT_NEAR(value(FEED), 101.2, 1e-9);
    EXPECT_NEAR(value(PRODUCT), 99.6, 1e-9);
}

TEST_F(RunBaseTest, PositiveDefiniteRedundancyMatrixWritesNoWarning)
{
    // The example as it is, then every stream measured with ordinary tolerances.
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gSolver.RefusedSteps, 0);
    measureEveryStreamWithTinyPivotTolerances();
    for (Stream s : {FEED, TOA, TOB, FROMA})
        gTask.Streams.MaxError[s] = 1.5;
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gSolver.RefusedSteps, 0);
    EXPECT_EQ(gSolver.Redundancy, 4);
    EXPECT_FALSE(text(gRunFiles.RunLog).contains(kNotPositiveDefinite));
}

TEST_F(RunBaseTest, ToleranceOfTheProgramConfigurationWhenTheTaskHasNone)
{
    gSolverLimits.EpsA = 0;
    gCfg.EpsA = 1e-12;
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gSolver.EPSA, 1e-12);
    // The core's zero tests read the solver's tolerance.
    EXPECT_EQ(ZeroTolerance(), 1e-12);
    gCfg.EpsA = 1e-14;
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

TEST_F(RunBaseTest, TheRateFactorAndTheStartFollowTheBalanceInterval)
{
    // Without stock streams the period does not divide the flows, and the
    // start of the interval is its end.
    gTask.BalanceEnd = QStringLiteral("02.01.2024 06:00");
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gTaskSolvedInternal.PeriodFactor, 1.0);
    EXPECT_EQ(gTaskSolvedInternal.BalanceStart, QStringLiteral("02.01.2024 06:00"));
    gTask.BalanceEnd = QStringLiteral("02.01.2024 00:00");
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gTaskSolvedInternal.BalanceStart, QStringLiteral("01.01.2024 24:00"));
    gTask.BalanceEnd.clear();
    ASSERT_EQ(RunBase(), 0);
    EXPECT_EQ(gTaskSolvedInternal.BalanceStart, QString());
}

// An unmeasured stream whose source gave no flow starts from 0 and is held
// there; the run log names it. A stream typed Z (zero by intent) is not named.
TEST_F(RunBaseTest, AnUnmeasuredStreamHeldAtZeroIsNamedInTheRunLog)
{
    gTask.Streams.Source[TOB] = QStringLiteral("PI1:FI105.PV[T/H]");
    gTask.Streams.MeasuredValue[TOB] = 0;
    gTask.Streams.Type[FROMB] = QStringLiteral("Z");
    gTask.Streams.MeasuredValue[FROMB] = 0;
    ASSERT_EQ(RunBase(), 0);
    const QString log = text(gRunFiles.RunLog);
    EXPECT_EQ(log.count(GetText(9615) + QStringLiteral(" TOB")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(GetText(9615) + QStringLiteral(" FROMB"))) << log.toStdString();
}

// The table of all results after a run: a row per stream under its kind,
// built under the busy pointer.
TEST_F(RunBaseTest, TheResultsTableListsTheSolvedStreams)
{
    ASSERT_EQ(RunBase(), 0);
    test::recorder().busyCalls.clear();
    Table2D<QString> table;
    ASSERT_EQ(LoadResultsToArray(table), 0);
    QStringList flows;
    for (int r = 1; r <= table.Upper1(); ++r)
        if (table.At(r, 0) == QStringLiteral("MF"))
            flows.append(table.At(r, 1));
    // By name, as the history lists its items.
    EXPECT_EQ(flows, QStringList({"FEED", "FROMA", "FROMB", "PRODUCT", "TOA", "TOB"}));
    EXPECT_EQ(test::recorder().busyCalls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace voran
