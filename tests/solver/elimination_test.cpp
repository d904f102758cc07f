// The elimination's rules on small systems written out by hand: phases,
// pivot choice and ties, the drop rule, fill-in, observability and the
// columns without redundancy equations.

#include "eliminated_form.h"
#include "flow_network.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using engine::EliminatedSystem;
using engine::EliminationWorkspace;
using engine::KernelStatus;
using engine::SparseJacobian;

EliminatedSystem run(SparseJacobian j, double epsA = 1e-14, double epsR = 1e-4)
{
    EliminatedSystem s;
    EliminationWorkspace w;
    EXPECT_EQ(engine::eliminate(std::move(j), epsA, epsR, s, w), KernelStatus::Ok);
    test::expectEliminatedForm(s);
    return s;
}

test::FlowStream stream(int from, int to, bool measured, double value = 100.0)
{
    test::FlowStream s;
    s.from = from;
    s.to = to;
    s.measured = measured;
    s.value = value;
    return s;
}

TEST(Elimination, WithoutUnmeasuredVariablesEveryRowGoesToTheMeasuredReduction)
{
    test::FlowNetwork n{2, {stream(-1, 0, true), stream(0, 1, true), stream(1, -1, true)}};
    EliminatedSystem s = run(n.jacobian());
    EXPECT_EQ(s.reducedEquationCount, 0);
    EXPECT_EQ(s.observableCount, 0);
    EXPECT_EQ(s.redundancy, 2);
    EXPECT_EQ(s.nonRedundantCount, 0);  // two pivots among three columns, the third is in both rows
}

TEST(Elimination, AsManyUnmeasuredPivotsAsEquationsLeaveNoRedundancy)
{
    test::FlowNetwork n{2, {stream(-1, 0, true), stream(0, 1, false), stream(1, -1, false), stream(0, -1, true)}};
    EliminatedSystem s = run(n.jacobian());
    EXPECT_EQ(s.reducedEquationCount, 2);
    EXPECT_EQ(s.observableCount, 2);
    EXPECT_EQ(s.redundancy, 0);
    EXPECT_EQ(s.nonRedundantCount, s.measuredCount);
}

TEST(Elimination, UnmeasuredVariablesOnlyTogetherMakeAnUnobservablePivotRow)
{
    // Two parallel unmeasured streams between measured feed and product.
    test::FlowNetwork n{2, {stream(-1, 0, true), stream(0, 1, false), stream(0, 1, false), stream(1, -1, true)}};
    EliminatedSystem s = run(n.jacobian());
    EXPECT_EQ(s.reducedEquationCount, 1);
    EXPECT_EQ(s.observableCount, 0);
    EXPECT_EQ(s.redundancy, 1);
}

struct TieCase {
    const char* name;
    std::vector<std::vector<double>> y;  // rows of Y entries
    double epsA;
    int pivotEquation, pivotSerial;
};

TEST(Elimination, PivotIsTheLargestEntryFirstInRowThenColumnOrder)
{
    const TieCase cases[] = {
        {"equal magnitudes in one row: first column", {{1.0, 2.0, 2.0}, {2.0, 1.0, 0.0}}, 1e-14, 0, 1},
        {"equal magnitudes in two rows: first row", {{1.0, 0.0, 0.0}, {3.0, 3.0, 0.0}, {0.0, 0.0, -3.0}}, 1e-14, 1, 0},
        {"within the zero tolerance of the largest counts as equal", {{1.0, 0.0}, {1.05, 0.0}}, 0.1, 0, 0},
        {"beyond the zero tolerance the larger wins", {{1.0, 0.0}, {1.2, 0.0}}, 0.1, 1, 0},
        {"sign does not matter", {{0.0, 1.0}, {-4.0, 0.0}}, 1e-14, 1, 0},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.name);
        EliminatedSystem s = run(test::unmeasuredOnly(c.y), c.epsA);
        EXPECT_EQ(s.rowEquation[0], c.pivotEquation);
        EXPECT_EQ(s.columnY[0], c.pivotSerial);
    }
}

TEST(Elimination, EntriesBelowTwiceTheZeroToleranceAreNoPivots)
{
    SparseJacobian j(1, 0, 1);
    j.addUnmeasured(0, 0, 1.5e-14);
    EliminatedSystem s = run(std::move(j));
    EXPECT_EQ(s.reducedEquationCount, 0);
}

TEST(Elimination, UpdateThatCancelsRelativeToItsOldValueIsRemoved)
{
    // Row 1 minus row 0 leaves 1e-6 in X column 0: removed with epsR 1e-4
    // (1e-6 <= 1 * 1e-4 - epsA), kept with epsR 1e-8.
    struct Case {
        double epsR;
        int redundancy;
    };
    for (Case c : {Case{1e-4, 0}, Case{1e-8, 1}}) {
        SparseJacobian j(2, 1, 1);
        j.addUnmeasured(0, 0, 1.0);
        j.addMeasured(0, 0, 1.0);
        j.addUnmeasured(1, 0, 1.0);
        j.addMeasured(1, 0, 1.0 + 1e-6);
        EliminatedSystem s = run(std::move(j), 1e-14, c.epsR);
        EXPECT_EQ(s.redundancy, c.redundancy) << "epsR " << c.epsR;
    }
}

TEST(Elimination, FillInOfExactlyZeroCreatesNoEntry)
{
    struct Case {
        double xOfPivotRow;
        std::int64_t peak;
    };
    // -1e-200 * 1e-200 underflows to 0; -1e-200 * 1 does not.
    for (Case c : {Case{1e-200, 1}, Case{1.0, 2}}) {
        SparseJacobian j(2, 1, 1);
        j.addUnmeasured(0, 0, 1.0);
        j.addMeasured(0, 0, c.xOfPivotRow);
        j.addUnmeasured(1, 0, 1e-200);
        EliminatedSystem s = run(std::move(j), 1e-250);
        EXPECT_EQ(s.peakMeasuredEntries, c.peak);
    }
}

TEST(Elimination, StreamThatLeavesAndEntersTheSameNodeHasNoEntry)
{
    test::FlowNetwork n{1, {stream(-1, 0, true), stream(0, 0, true), stream(0, -1, true)}};
    SparseJacobian j = n.jacobian();
    ASSERT_EQ(j.finish(1e-14), KernelStatus::Ok);
    EXPECT_EQ(j.measuredRow(0).size(), 2u);
    EliminatedSystem s = run(std::move(j));
    EXPECT_EQ(s.redundancy, 1);
    EXPECT_EQ(s.nonRedundantCount, 1);
    EXPECT_EQ(s.columnX[2], 1);  // the recycle is the column without redundancy equation
}

TEST(Elimination, ObservableRowsComeFirstInTheirOrder)
{
    // Node 0: y0 and y1 only together (unobservable); node 1: y2 alone; node 2: y3 alone.
    test::FlowNetwork n{3,
                        {stream(-1, 0, true), stream(0, -1, false), stream(0, -1, false), stream(-1, 1, true),
                         stream(1, -1, false), stream(-1, 2, true), stream(2, -1, false)}};
    EliminatedSystem s = run(n.jacobian());
    EXPECT_EQ(s.reducedEquationCount, 3);
    EXPECT_EQ(s.observableCount, 2);
    EXPECT_EQ(s.rowEquation[0], 1);
    EXPECT_EQ(s.rowEquation[1], 2);
    EXPECT_EQ(s.rowEquation[2], 0);
}

TEST(Elimination, BadInputIsRefused)
{
    EliminatedSystem s;
    EliminationWorkspace w;
    SparseJacobian outside(1, 1, 0);
    outside.addMeasured(0, 1, 1.0);
    EXPECT_EQ(engine::eliminate(std::move(outside), 1e-14, 1e-4, s, w), KernelStatus::IndexOutOfRange);
    SparseJacobian nan(1, 1, 0);
    nan.addMeasured(0, 0, std::nan(""));
    EXPECT_EQ(engine::eliminate(std::move(nan), 1e-14, 1e-4, s, w), KernelStatus::NonFiniteInput);
    SparseJacobian infiniteResidual(1, 1, 0);
    infiniteResidual.setResidual(0, HUGE_VAL);
    EXPECT_EQ(engine::eliminate(std::move(infiniteResidual), 1e-14, 1e-4, s, w), KernelStatus::NonFiniteInput);
}

TEST(Elimination, AJacobianChangedAfterItWasFinishedIsFinishedAgain)
{
    SparseJacobian j(1, 2, 0);
    j.addMeasured(0, 1, 1.0);
    j.addMeasured(0, 0, 2.0);
    ASSERT_EQ(j.finish(1e-14), KernelStatus::Ok);
    ASSERT_EQ(j.finish(1e-14), KernelStatus::Ok);
    // An entry added afterwards is sorted in and summed.
    j.addMeasured(0, 0, 3.0);
    ASSERT_EQ(j.finish(1e-14), KernelStatus::Ok);
    ASSERT_EQ(j.measuredRow(0).size(), 2u);
    EXPECT_EQ(j.measuredRow(0)[0].column, 0);
    EXPECT_EQ(j.measuredRow(0)[0].value, 5.0);
    // Another tolerance trims the rows anew.
    ASSERT_EQ(j.finish(1.5), KernelStatus::Ok);
    ASSERT_EQ(j.measuredRow(0).size(), 1u);
    // A residual that is no number after a finish is refused.
    j.setResidual(0, HUGE_VAL);
    EXPECT_EQ(j.finish(1.5), KernelStatus::NonFiniteInput);
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

// Assembles `n` into `j` as the solve's assembly does: reset, then the
// entries of each stream.
void assembleInto(const test::FlowNetwork& n, SparseJacobian& j)
{
    const engine::SparseJacobian fresh = n.jacobian();
    j.reset(fresh.rowCount(), fresh.measuredCount(), fresh.unmeasuredCount());
    for (int r = 0; r < fresh.rowCount(); ++r) {
        for (const engine::SparseEntry& e : fresh.measuredRow(r))
            j.addMeasured(r, e.column, e.value);
        for (const engine::SparseEntry& e : fresh.unmeasuredRow(r))
            j.addUnmeasured(r, e.column, e.value);
        j.setResidual(r, fresh.residual(r));
    }
}

// The Jacobian and the eliminated system kept over iterations (the rows of
// each system become the row storage of the next assembly) give exactly the
// systems a new Jacobian and a new record give, also when the systems differ
// in size.
TEST(Elimination, RecordsKeptOverIterationsGiveWhatNewRecordsGive)
{
    const test::FlowNetwork small{2, {stream(-1, 0, true), stream(0, 1, false), stream(1, -1, true)}};
    const test::FlowNetwork large{4, {stream(-1, 0, true), stream(0, 1, true), stream(1, 2, false),
                                      stream(2, 3, true), stream(3, -1, true), stream(1, 3, false, 5.0),
                                      stream(0, 2, true, 7.0)}};
    SparseJacobian kept;
    EliminatedSystem keptSystem;
    EliminationWorkspace work;
    int pass = 0;
    for (const test::FlowNetwork* n : {&small, &large, &large, &small, &large}) {
        assembleInto(*n, kept);
        ASSERT_EQ(engine::eliminate(std::move(kept), 1e-14, 1e-4, keptSystem, work), KernelStatus::Ok);
        const EliminatedSystem fresh = run(n->jacobian());
        EXPECT_EQ(keptSystem.redundancy, fresh.redundancy) << pass;
        EXPECT_EQ(keptSystem.reducedEquationCount, fresh.reducedEquationCount) << pass;
        EXPECT_EQ(keptSystem.observableCount, fresh.observableCount) << pass;
        EXPECT_EQ(keptSystem.columnX, fresh.columnX) << pass;
        EXPECT_EQ(keptSystem.columnY, fresh.columnY) << pass;
        EXPECT_EQ(keptSystem.rowEquation, fresh.rowEquation) << pass;
        EXPECT_EQ(keptSystem.rhs, fresh.rhs) << pass;
        ASSERT_EQ(keptSystem.xRows.size(), fresh.xRows.size()) << pass;
        for (std::size_t r = 0; r < fresh.xRows.size(); ++r) {
            EXPECT_EQ(keptSystem.xRows[r].size(), fresh.xRows[r].size()) << pass << " row " << r;
            EXPECT_EQ(keptSystem.yRows[r].size(), fresh.yRows[r].size()) << pass << " row " << r;
            for (std::size_t k = 0; k < std::min(keptSystem.xRows[r].size(), fresh.xRows[r].size()); ++k) {
                EXPECT_EQ(keptSystem.xRows[r][k].column, fresh.xRows[r][k].column);
                EXPECT_EQ(keptSystem.xRows[r][k].value, fresh.xRows[r][k].value);
            }
        }
        ++pass;
    }
}

}  // namespace
}  // namespace voran
