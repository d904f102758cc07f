// A model equation that averages redundant readings: the run reconciles the
// readings in a task of their own while it evaluates the equation, and its
// own solution is the one it would have with the average written as a
// number.

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/number_text.h"
#include "equations/aggregates/reading_averages.h"
#include "equations/evaluator/expression_evaluator.h"
#include "solver/equation_system.h"
#include "solver/results/result_status.h"
#include "solver/run_base.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class AveragedEquation : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshFolder(QStringLiteral("averaged"));
        ASSERT_TRUE(test::loadExampleForRun(folder_, QStringLiteral("MASSBAL")));
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = true;
        gSilentRun = true;
        // Four meters of the feed (kg/s, as the run holds the flows), one of
        // them off.
        VariableList& v = gTask.Auxiliaries;
        v.Count = 4;
        ResizeModelArrays();
        const double readings[] = {28.0, 28.2, 27.9, 29.6};
        for (int i = 1; i <= 4; ++i) {
            v.Name[i] = QStringLiteral("FI%1").arg(i);
            v.Type[i] = QStringLiteral("M");
            v.MeasuredValue[i] = v.CalculatedValue[i] = readings[i - 1];
            v.MaxError[i] = 0.2;
        }
        gTask.Equations.Count = 1;
        ResizeEquationArrays(1);
        gTask.Equations.Name[1] = QStringLiteral("FEEDAVG");
        gTask.Equations.Kind[1] = kEquationBalance;
        gSolver.UserFunctions = 1;
    }
    void TearDown() override
    {
        gAppState.LibraryMode = false;
        gSilentRun = false;
    }
    struct Outcome {
        QList<double> streams;
        double qmin = 0;
        int redundancy = 0;
    };
    static Outcome Solve(const QString& equation)
    {
        gTask.Equations.Code[1] = equation;
        EXPECT_EQ(RunBase(), 0);
        EXPECT_TRUE(RunSolved());
        return {gTask.Streams.CalculatedValue, GetQmin(), gSolver.Redundancy};
    }

    QString folder_;
};

TEST_F(AveragedEquation, SolvesAsWithTheAverageWrittenAsANumber)
{
    const QString avg = QStringLiteral("[AVG([V<1>];[V<2>];[V<3>];[V<4>])]");
    const double average = EvaluateExpressionValue(avg, {false, true, false}).value;
    ASSERT_GT(average, 27.9);
    ASSERT_LT(average, 28.2);  // the reading 29.6 is dropped
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    const QString listing = gRunFiles.ResultListing;

    const long solves = ReadingsSolveCount();
    const Outcome withAggregate = Solve(QStringLiteral("[S<1>]-") + avg);
    // Every evaluation of the equation in the run finds the readings'
    // reconciliation in memory: one solve of all four, then the two without
    // the lowest and the highest.
    EXPECT_EQ(ReadingsSolveCount() - solves, 3);
    EXPECT_EQ(gTaskSolved.Title, task.Title);
    EXPECT_EQ(gTaskResults.Streams.Count, task.Streams.Count);
    EXPECT_EQ(gTask.Auxiliaries.Count, 4);
    EXPECT_EQ(gLayout, layout);
    EXPECT_EQ(gRunFiles.ResultListing, listing);

    gTask = task;
    const Outcome withNumber = Solve(QStringLiteral("[S<1>]-(") + CStrNumber(average) + QLatin1Char(')'));
    ASSERT_EQ(withAggregate.streams.size(), withNumber.streams.size());
    for (qsizetype i = 1; i < withNumber.streams.size(); ++i)
        EXPECT_NEAR(withAggregate.streams[i], withNumber.streams[i], 1e-9) << i;
    EXPECT_NEAR(withAggregate.qmin, withNumber.qmin, 1e-9);
    EXPECT_EQ(withAggregate.redundancy, withNumber.redundancy);
}

}  // namespace
}  // namespace voran
