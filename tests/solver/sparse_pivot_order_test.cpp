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
#include <limits>
#include <string>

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
}

// Rows of Y entries: a first row of `hub` and ones, every other row a one
// under the first column and one on its own diagonal. The default order
// pivots on the hub when it is the largest and fills every row.
std::vector<std::vector<double>> arrow(int n, double hub)
{
    std::vector<std::vector<double>> y(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    for (std::size_t k = 0; k < y.size(); ++k) {
        y[0][k] = k == 0 ? hub : 1.0;
        y[k][0] = k == 0 ? hub : 1.0;
        y[k][k] = k == 0 ? hub : 1.0;
    }
    return y;
}

// A dense block of n: every pivot order fills it alike.
std::vector<std::vector<double>> denseBlock(int n)
{
    std::vector<std::vector<double>> y(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            y[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = i == k ? 2.0 * n : 1.0 + (i * 7 + k * 3) % 5;
    return y;
}

// A chain of n nodes fed from outside, every other stream unmeasured.
test::FlowNetwork flowChain(int n)
{
    test::FlowNetwork net {n, {}};
    for (int i = 0; i <= n; ++i)
        net.streams.push_back(stream(i - 1, i < n ? i : -1, i % 2 == 0));
    return net;
}

// A grid of rows x columns nodes, streams to the right and downwards, fed
// at the top left and leaving at the bottom right; the streams to the right
// unmeasured.
test::FlowNetwork flowGrid(int rows, int columns)
{
    test::FlowNetwork net {rows * columns, {stream(-1, 0, true)}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int node = r * columns + c;
            if (c + 1 < columns)
                net.streams.push_back(stream(node, node + 1, false));
            if (r + 1 < rows)
                net.streams.push_back(stream(node, node + columns, true));
        }
    net.streams.push_back(stream(rows * columns - 1, -1, true));
    return net;
}

struct FillCase {
    const char* name;
    engine::SparseJacobian jacobian;
    PivotOrder chosen;
    bool pastLittleFill = false;  // the default order's elimination goes on past its little fill
};

// The order chosen by the program: the default one where its elimination
// merges at most kLittleFillWork entries per entry of the system or no more
// than the sparse order's, the sparse one otherwise.
TEST(SparsePivotOrder, ChosenOrderIsTheSparseOneOnlyWhereTheDefaultFillsMore)
{
    const FillCase cases[] = {
        {"a chain: both orders alike", test::unmeasuredOnly({{1.0, -1.0, 0.0}, {0.0, 1.0, -1.0}, {0.0, 0.0, 1.0}}),
         PivotOrder::LargestMagnitude},
        {"a star of four: the default order fills more, but little", test::unmeasuredOnly(arrow(4, 4.0)),
         PivotOrder::LargestMagnitude},
        {"an arrow of 30 with the largest entry at its hub", test::unmeasuredOnly(arrow(30, 4.0)),
         PivotOrder::Sparse},
        {"an arrow of 30 with a small hub, which the default order fills from its first row",
         test::unmeasuredOnly(arrow(30, 0.5)), PivotOrder::Sparse},
        {"a flow chain of 200 nodes", flowChain(200).jacobian(), PivotOrder::LargestMagnitude},
        {"a dense block of 40: the default order fills more than a little, and no more than the sparse one",
         test::unmeasuredOnly(denseBlock(40)), PivotOrder::LargestMagnitude, true},
        {"a flow grid of 12 x 12 nodes", flowGrid(12, 12).jacobian(), PivotOrder::Sparse},
    };
    for (const FillCase& c : cases) {
        EliminationWorkspace w;
        const std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
        const std::int64_t sparse = engine::eliminationWork(c.jacobian, 1e-14, 1e-4, w, PivotOrder::Sparse, unlimited);
        const std::int64_t largest =
            engine::eliminationWork(c.jacobian, 1e-14, 1e-4, w, PivotOrder::LargestMagnitude, unlimited);
        std::int64_t entries = 0;
        for (int r = 0; r < c.jacobian.rowCount(); ++r)
            entries += static_cast<std::int64_t>(c.jacobian.measuredRow(r).size() + c.jacobian.unmeasuredRow(r).size());
        SCOPED_TRACE(std::string(c.name) + ": work " + std::to_string(largest) + " in the default order, " +
                     std::to_string(sparse) + " in the sparse one, " + std::to_string(entries) + " entries");
        const PivotOrder byRule = largest > engine::kLittleFillWork * entries && largest > sparse
                                      ? PivotOrder::Sparse
                                      : PivotOrder::LargestMagnitude;
        EXPECT_EQ(byRule, c.chosen);
        if (c.pastLittleFill) {
            EXPECT_GT(largest, engine::kLittleFillWork * entries);
        }
        EXPECT_EQ(engine::orderThatFillsLess(c.jacobian, 1e-14, 1e-4, w), byRule);
        // The system it gives is that order's elimination.
        EliminatedSystem chosen;
        PivotOrder order = PivotOrder::Sparse;
        ASSERT_EQ(engine::eliminateInOrderThatFillsLess(SparseJacobian(c.jacobian), 1e-14, 1e-4, chosen, w, order),
                  KernelStatus::Ok);
        EXPECT_EQ(order, byRule);
        const EliminatedSystem alone = eliminateWith(c.jacobian, byRule);
        EXPECT_EQ(chosen.rowEquation, alone.rowEquation);
        EXPECT_EQ(chosen.columnY, alone.columnY);
        EXPECT_EQ(chosen.columnX, alone.columnX);
        EXPECT_EQ(chosen.mergedEntries, alone.mergedEntries);
        test::expectEliminatedForm(chosen);
    }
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
    int chosen;  // the order that PIVOT=2 takes: 0 the default one, 1 the sparse one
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
    // The elimination's step: the step on the unreduced system makes its
    // last elimination in the sparse order whatever the setting says.
    gSolverLimits.Step = 0;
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
    const int chosen = gSolver.ChosenPivot;
    // The setting reaches the elimination: it pivots otherwise.
    EXPECT_NE(pivots[0], pivots[1]);
    test::ExpectSameResults(byOrder[0], byOrder[1], 1e-9);
    // PIVOT=2 takes the order that fills less, the default one where it
    // fills no more, and gives that order's results.
    EXPECT_EQ(chosen, GetParam().chosen) << "work " << work[0] << " and " << work[1];
    if (work[0] <= work[1])
        EXPECT_EQ(chosen, 0);
    const int less = chosen == 1 ? 1 : 0;
    EXPECT_EQ(pivots[2], pivots[less]) << "work " << work[0] << " and " << work[1];
    test::ExpectSameResults(byOrder[2], byOrder[less], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, SparsePivotRuns,
    ::testing::Values(PlantCase {"MassChain", [] { chain(600, 0); }, 0, false, false, 0},
                      PlantCase {"ComponentChain", [] { chain(150, 4); }, 1, false, true, 1},
                      PlantCase {"RandomPlant", [] { test::BuildRandomMixingNetwork(200, 3, 158); }, 1, false, true, 1},
                      PlantCase {"RandomPlantSqp", [] { test::BuildRandomMixingNetwork(200, 3, 158); }, 1, true, true,
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace voran
