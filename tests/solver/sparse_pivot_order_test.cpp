// The sparse pivot order of the elimination: which entry it takes, and that
// whole runs with it end where runs with the default order end (the same
// counts and statuses, values, errors and sums of squares within 1e-9
// relative) on generated plants.

#include "eliminated_form.h"
#include "flow_network.h"
#include "kept_run_settings.h"
#include "run_results.h"

#include "core/appinfo/fixed_words.h"
#include "core/config/run_flags.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "solver/solver_settings.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <gtest/gtest.h>

#include <functional>

namespace voran {
namespace {

using engine::EliminatedSystem;
using engine::EliminationWorkspace;
using engine::KernelStatus;
using engine::PivotOrder;
using engine::SparseJacobian;

EliminatedSystem eliminateWith(SparseJacobian j, PivotOrder order)
{
    EliminatedSystem s;
    EliminationWorkspace w;
    EXPECT_EQ(engine::eliminate(std::move(j), 1e-14, 1e-4, s, w, order), KernelStatus::Ok);
    test::expectEliminatedForm(s);
    return s;
}

struct ChoiceCase {
    const char* name;
    std::vector<std::vector<double>> y;  // rows of Y entries
    int pivotEquation, pivotSerial;
};

TEST(SparsePivotOrder, TakesTheEntryOfLeastFillThenTheLargerThenTheFirst)
{
    const ChoiceCase cases[] = {
        // (0,1) is the largest but its row and column hold two entries each;
        // (0,0) and (1,1) make no fill, and (1,1) is the larger of them.
        {"least fill, then the larger magnitude", {{1.0, 4.0}, {0.0, 2.0}}, 1, 1},
        // (0,0) would make no fill but is below a tenth of its row's largest.
        {"an entry below a tenth of its row's largest is no candidate", {{0.01, 4.0}, {0.0, 2.0}, {0.0, 3.0}}, 2, 1},
        {"equal counts and magnitudes: the first row", {{0.0, 2.0}, {2.0, 0.0}}, 0, 1},
        {"equal counts and magnitudes in one row: the first column", {{2.0, 2.0}}, 0, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EliminatedSystem s = eliminateWith(test::unmeasuredOnly(c.y), PivotOrder::Sparse);
        EXPECT_EQ(s.rowEquation[0], c.pivotEquation);
        EXPECT_EQ(s.columnY[0], c.pivotSerial);
    }
}

test::FlowStream stream(int from, int to, bool measured)
{
    test::FlowStream s;
    s.from = from;
    s.to = to;
    s.measured = measured;
    s.value = 100.0;
    return s;
}

struct EdgeCase {
    const char* name;
    test::FlowNetwork network;
};

TEST(SparsePivotOrder, EdgeCasesGiveTheCountsOfTheDefaultOrder)
{
    const EdgeCase cases[] = {
        {"no unmeasured variables", {2, {stream(-1, 0, true), stream(0, 1, true), stream(1, -1, true)}}},
        {"every equation with an independent unmeasured column",
         {2, {stream(-1, 0, true), stream(0, 1, false), stream(1, -1, false), stream(0, -1, true)}}},
        {"unmeasured variables only together",
         {2, {stream(-1, 0, true), stream(0, 1, false), stream(0, 1, false), stream(1, -1, true)}}},
        {"no measured variables", {2, {stream(-1, 0, false), stream(0, 1, false), stream(1, -1, false)}}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EliminatedSystem d = eliminateWith(c.network.jacobian(), PivotOrder::LargestMagnitude);
        const EliminatedSystem s = eliminateWith(c.network.jacobian(), PivotOrder::Sparse);
        EXPECT_EQ(s.reducedEquationCount, d.reducedEquationCount);
        EXPECT_EQ(s.redundancy, d.redundancy);
        EXPECT_EQ(s.observableCount, d.observableCount);
        EXPECT_EQ(s.nonRedundantCount, d.nonRedundantCount);
    }
}

// The work that chooses the order of PIVOT=2: that of the elimination
// itself, and past a budget no more than the budget's worth.
TEST(SparsePivotOrder, WorkIsTheEliminationsAndStopsPastItsBudget)
{
    // Star: every unmeasured flow meets the first row, which the default
    // order's largest pivot spreads into every other row.
    const std::vector<std::vector<double>> star = {{4.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 0.0, 0.0},
                                                   {1.0, 0.0, 1.0, 0.0}, {1.0, 0.0, 0.0, 1.0}};
    for (PivotOrder order : {PivotOrder::LargestMagnitude, PivotOrder::Sparse}) {
        SCOPED_TRACE(static_cast<int>(order));
        const EliminatedSystem s = eliminateWith(test::unmeasuredOnly(star), order);
        const std::int64_t merged = s.mergedEntries;
        EliminationWorkspace w;
        EXPECT_EQ(engine::eliminationWork(test::unmeasuredOnly(star), 1e-14, 1e-4, w, order, 1000), merged);
        EXPECT_GT(engine::eliminationWork(test::unmeasuredOnly(star), 1e-14, 1e-4, w, order, merged - 1), merged - 1);
    }
    EliminationWorkspace w;
    const std::int64_t sparse =
        engine::eliminationWork(test::unmeasuredOnly(star), 1e-14, 1e-4, w, PivotOrder::Sparse, 1000);
    const std::int64_t largest =
        engine::eliminationWork(test::unmeasuredOnly(star), 1e-14, 1e-4, w, PivotOrder::LargestMagnitude, 1000);
    EXPECT_LT(sparse, largest);
    EXPECT_EQ(engine::orderThatFillsLess(test::unmeasuredOnly(star), 1e-14, 1e-4, w), PivotOrder::Sparse);
    // A chain takes alike in both orders: the default one.
    const std::vector<std::vector<double>> chain = {{1.0, -1.0, 0.0}, {0.0, 1.0, -1.0}, {0.0, 0.0, 1.0}};
    EXPECT_EQ(engine::orderThatFillsLess(test::unmeasuredOnly(chain), 1e-14, 1e-4, w), PivotOrder::LargestMagnitude);
}

// A generated plant run with both orders.
//
// With the program's limits the runs of component balances end up to 1e-6
// apart (errors 2e-5): the elimination drops an entry that cancels to 1e-4
// of its old value (EPSR), and other pivots drop other entries, and the
// iterations stop anywhere within their limits (QXB, QEB). Run to the
// optimum and dropping only what cancels to 1e-10, they agree within 1e-9
// (measured: 2e-12 for the values, 2e-11 for the errors), as they do for
// total mass balances with the program's limits, whose entries cancel
// exactly.
struct PlantCase {
    const char* name;
    std::function<void()> build;
    int componentBalances;
    bool sqpSteps;
    bool toTheOptimum;
};

// The pivot order of the last elimination of a run: its rows' equations and
// its columns, unmeasured then measured.
std::vector<int> LastPivots()
{
    const engine::EliminatedSystem& e = gSolver.Eliminated;
    std::vector<int> order = e.rowEquation;
    order.insert(order.end(), e.columnY.begin(), e.columnY.end());
    order.insert(order.end(), e.columnX.begin(), e.columnX.end());
    return order;
}

void RunGenerated(const PlantCase& c, int pivot, test::RunResults& out, std::vector<int>& pivots)
{
    c.build();
    const QString folder = test::freshFolder(QStringLiteral("sparse_pivot_") + QString::fromLatin1(c.name));
    ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("PLANT.BDT")));
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("PLANT");
    gTaskFile.Extension = QStringLiteral(".BDT");
    gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
    gAppState.AutomaticMode = true;
    gSilentRun = true;
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    if (c.sqpSteps) {
        gSolverLimits.SQPD = 1;
        gSolverLimits.SQP = 3;
    }
    gSolverLimits.Pivot = pivot;
    if (c.toTheOptimum) {
        gSolverLimits.EpsR = 1e-10;
        gSolverLimits.QXB = gSolverLimits.QEB = 1e-9;
        gSolverLimits.IterMax = 60;
    }
    PrepareSolverSettings(0, c.componentBalances, false);
    ASSERT_EQ(RunBase(), 0);
    ASSERT_TRUE(RunConverged());
    out = test::CollectRunResults();
    pivots = LastPivots();
}

// Every other stream of a chain unmeasured, no temperatures.
void chain(int streams, int components)
{
    test::BuildChainTask(streams, components);
    for (int i = 1; i <= streams; ++i)
        gTask.ModelTemperature[i].Variable = 0;
    gTask.Temperatures.Count = 0;
}

class SparsePivotRuns : public ::testing::TestWithParam<PlantCase> {
    test::KeptRunSettings kept_;
};

TEST_P(SparsePivotRuns, EndWhereRunsWithTheDefaultOrderEnd)
{
    BuildFixedWords();
    test::RunResults byOrder[3];
    std::vector<int> pivots[3];
    std::int64_t work[2] = {};
    for (int pivot : {0, 1, 2}) {
        SCOPED_TRACE(pivot);
        RunGenerated(GetParam(), pivot, byOrder[pivot], pivots[pivot]);
        if (pivot < 2)
            work[pivot] = gSolver.Eliminated.mergedEntries;
    }
    // The setting reaches the elimination: it pivots otherwise.
    EXPECT_NE(pivots[0], pivots[1]);
    test::ExpectSameResults(byOrder[0], byOrder[1], 1e-9);
    // PIVOT=2 takes the order that fills less (merges fewer entries), the
    // default one where it takes no more, and gives that order's results.
    const int less = work[1] < work[0] ? 1 : 0;
    EXPECT_EQ(pivots[2], pivots[less]) << "work " << work[0] << " and " << work[1];
    test::ExpectSameResults(byOrder[2], byOrder[less], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, SparsePivotRuns,
    ::testing::Values(PlantCase {"MassChain", [] { chain(600, 0); }, 0, false, false},
                      PlantCase {"ComponentChain", [] { chain(150, 4); }, 1, false, true},
                      PlantCase {"RandomPlant", [] { test::BuildRandomMixingNetwork(200, 3, 158); }, 1, false, true},
                      PlantCase {"RandomPlantSqp", [] { test::BuildRandomMixingNetwork(200, 3, 158); }, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace voran
