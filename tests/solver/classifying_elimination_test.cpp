// The elimination that only classifies (EliminatedForm::Classification, the
// first elimination of a run with the step on the unreduced system) against
// the whole one: the same positions, counts and classification on seeded
// random systems with dependent and nearly dependent rows, in both pivot
// orders and at both drop thresholds; the elimination of a Jacobian that
// its caller keeps against that of its rows; and the step on the unreduced
// system against the elimination's step on the same systems.

#include "solver/kernel/elimination.h"
#include "solver/kernel/kkt_step.h"
#include "solver/kernel/reconciliation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace voran::engine {
namespace {

struct RandomSystem {
    int rows, measured, unmeasured;
    unsigned seed;
    bool nearlyDependent = true;
};

// Rows of two to five entries of magnitudes 1e-3 to 1e3 in random columns
// (a chain of shared columns joins them); every seventh row is a
// combination of two earlier ones, every eleventh such a combination moved
// by 1e-7 of its entries, which a drop threshold of 1e-4 takes for a
// dependent row and one of 1e-12 does not (unless the system is to have
// no nearly dependent rows).
SparseJacobian randomJacobian(const RandomSystem& c)
{
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<double> exponent(-3.0, 3.0);
    std::uniform_int_distribution<int> entries(2, 5);
    std::uniform_int_distribution<int> column(0, c.measured + c.unmeasured - 1);
    std::vector<std::vector<std::pair<int, double>>> rows(static_cast<std::size_t>(c.rows));
    auto add = [](std::vector<std::pair<int, double>>& row, int col, double value) {
        for (auto& [k, v] : row)
            if (k == col) {
                v += value;
                return;
            }
        row.emplace_back(col, value);
    };
    for (int r = 0; r < c.rows; ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        if (r >= 2 && r % 7 == 0) {
            const auto& a = rows[static_cast<std::size_t>(r - 1)];
            const auto& b = rows[static_cast<std::size_t>(r / 2)];
            const double shift = r % 11 == 0 && c.nearlyDependent ? 1e-7 : 0.0;
            for (const auto& [k, v] : a)
                add(row, k, 2.0 * v * (1.0 + shift));
            for (const auto& [k, v] : b)
                add(row, k, -0.5 * v);
            continue;
        }
        add(row, r % (c.measured + c.unmeasured), std::pow(10.0, exponent(random)));
        for (int e = entries(random); e > 1; --e)
            add(row, column(random), (random() % 2 ? 1.0 : -1.0) * std::pow(10.0, exponent(random)));
    }
    SparseJacobian j(c.rows, c.measured, c.unmeasured);
    for (int r = 0; r < c.rows; ++r) {
        for (const auto& [k, v] : rows[static_cast<std::size_t>(r)]) {
            if (v == 0.0)
                continue;
            if (k < c.measured)
                j.addMeasured(r, k, v);
            else
                j.addUnmeasured(r, k - c.measured, v);
        }
        j.setResidual(r, std::pow(10.0, exponent(random)));
    }
    return j;
}

TEST(ClassifyingElimination, GivesThePositionsAndCountsOfTheWholeElimination)
{
    const RandomSystem cases[] = {
        {40, 30, 15, 1}, {120, 100, 40, 2}, {200, 120, 120, 3}, {300, 350, 60, 4}, {500, 300, 250, 5},
        {60, 10, 55, 6}, {80, 90, 0, 7},
    };
    int redundant = 0, unobservable = 0;
    for (const RandomSystem& c : cases)
        for (PivotOrder order : {PivotOrder::LargestMagnitude, PivotOrder::Sparse})
            for (double epsR : {1e-4, 1e-12}) {
                SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", order " << static_cast<int>(order)
                                                  << ", EPSR " << epsR);
                EliminationWorkspace work;
                EliminatedSystem whole, classes;
                ASSERT_EQ(eliminate(randomJacobian(c), 1e-14, epsR, whole, work, order), KernelStatus::Ok);
                ASSERT_EQ(eliminate(randomJacobian(c), 1e-14, epsR, classes, work, order,
                                    EliminatedForm::Classification),
                          KernelStatus::Ok);
                EXPECT_EQ(classes.reducedEquationCount, whole.reducedEquationCount);
                EXPECT_EQ(classes.redundancy, whole.redundancy);
                EXPECT_EQ(classes.observableCount, whole.observableCount);
                EXPECT_EQ(classes.nonRedundantCount, whole.nonRedundantCount);
                EXPECT_EQ(classes.xPosition, whole.xPosition);
                EXPECT_EQ(classes.yPosition, whole.yPosition);
                EXPECT_EQ(classes.rowPosition, whole.rowPosition);
                EXPECT_TRUE(sameClassification(classify(classes), classify(whole)));
                redundant += whole.redundancy > 0 && whole.nonRedundantCount > 0 ? 1 : 0;
                unobservable += whole.observableCount < whole.unmeasuredCount ? 1 : 0;
            }
    // The table reaches the parts of the classification that the back
    // substitutions decide.
    EXPECT_GT(redundant, 0);
    EXPECT_GT(unobservable, 0);
}

void expectSameRows(const std::vector<SparseRow>& a, const std::vector<SparseRow>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t r = 0; r < a.size(); ++r) {
        ASSERT_EQ(a[r].size(), b[r].size()) << "row " << r;
        for (std::size_t i = 0; i < a[r].size(); ++i) {
            EXPECT_EQ(a[r][i].column, b[r][i].column) << "row " << r;
            EXPECT_EQ(a[r][i].value, b[r][i].value) << "row " << r;
        }
    }
}

void expectSameSystem(const EliminatedSystem& a, const EliminatedSystem& b)
{
    EXPECT_EQ(a.reducedEquationCount, b.reducedEquationCount);
    EXPECT_EQ(a.redundancy, b.redundancy);
    EXPECT_EQ(a.observableCount, b.observableCount);
    EXPECT_EQ(a.nonRedundantCount, b.nonRedundantCount);
    EXPECT_EQ(a.xPosition, b.xPosition);
    EXPECT_EQ(a.yPosition, b.yPosition);
    EXPECT_EQ(a.rowPosition, b.rowPosition);
    EXPECT_EQ(a.rhs, b.rhs);
    EXPECT_EQ(a.mergedEntries, b.mergedEntries);
    EXPECT_EQ(a.peakMeasuredEntries, b.peakMeasuredEntries);
    expectSameRows(a.xRows, b.xRows);
    expectSameRows(a.yRows, b.yRows);
}

// A chain of balances, each with a measured and an unmeasured stream into
// the next node, the unmeasured ones tied to the measured ones: the
// default order fills it, and the sparse one stands.
SparseJacobian tiedChain(int balances)
{
    SparseJacobian j(2 * balances, balances + 1, balances);
    for (int r = 0; r < balances; ++r) {
        j.addMeasured(r, r, 1.0);
        j.addMeasured(r, r + 1, -1.0 - 0.001 * (r % 400));
        j.addUnmeasured(r, r, 0.5);
        j.addMeasured(balances + r, r, 2.0);
        j.addUnmeasured(balances + r, r, -1.0);
        if (r + 1 < balances)
            j.addUnmeasured(balances + r, r + 1, 0.25);
        j.setResidual(r, 0.01 * (r % 7));
        j.setResidual(balances + r, -0.02 * (r % 5));
    }
    return j;
}

// A chain of `balances` measured flows, which the default order eliminates
// with little fill.
SparseJacobian flowChain(int balances)
{
    SparseJacobian j(balances, balances + 1, 0);
    for (int r = 0; r < balances; ++r) {
        j.addMeasured(r, r + 1, -1.0);
        j.addMeasured(r, r, 1.0);
        j.setResidual(r, r == 0 ? 0.5 : 0.0);
    }
    return j;
}

// Systems of the table above, a long chain whose default order fills so
// much that the order's choice takes the sparse one, and a chain of flows
// that the default order eliminates.
SparseJacobian keptCase(int index)
{
    if (index == 0)
        return tiedChain(400);
    if (index == 5)
        return flowChain(60);
    const RandomSystem cases[] = {{40, 30, 15, 1}, {200, 120, 120, 3}, {500, 300, 250, 5}, {60, 10, 55, 6}};
    return randomJacobian(cases[index - 1]);
}

TEST(ClassifyingElimination, OfAKeptJacobianIsThatOfItsRows)
{
    // The elimination of a Jacobian that its caller keeps (the first one of
    // a run with the step on the unreduced system) eliminates copies: the
    // same system, to the last digit, as the elimination that takes the
    // rows, the same order chosen, and the Jacobian left as it was.
    auto sameEntry = [](const SparseEntry& a, const SparseEntry& b) { return a.column == b.column && a.value == b.value; };
    bool sparseChosen = false, defaultChosen = false;
    for (int index = 0; index < 6; ++index)
        for (EliminatedForm form : {EliminatedForm::Classification, EliminatedForm::Whole})
            for (int order = 0; order < 3; ++order) {
                SCOPED_TRACE(::testing::Message() << "case " << index << ", form " << static_cast<int>(form)
                                                  << ", order " << order);
                EliminationWorkspace work;
                EliminatedSystem taken, kept;
                // The kept Jacobian is left unfinished: its copies are
                // finished as the rows the elimination takes.
                const SparseJacobian jacobian = keptCase(index);
                PivotOrder chosenTaken = PivotOrder::LargestMagnitude, chosenKept = PivotOrder::Sparse;
                if (order == 2) {
                    ASSERT_EQ(eliminateInOrderThatFillsLess(keptCase(index), 1e-14, 1e-4, taken, work, chosenTaken,
                                                            form),
                              KernelStatus::Ok);
                    ASSERT_EQ(eliminateInOrderThatFillsLess(jacobian, 1e-14, 1e-4, kept, work, chosenKept, form),
                              KernelStatus::Ok);
                    EXPECT_EQ(chosenKept, chosenTaken);
                    sparseChosen = sparseChosen || chosenKept == PivotOrder::Sparse;
                    defaultChosen = defaultChosen || chosenKept == PivotOrder::LargestMagnitude;
                } else {
                    const PivotOrder o = order == 1 ? PivotOrder::Sparse : PivotOrder::LargestMagnitude;
                    ASSERT_EQ(eliminate(keptCase(index), 1e-14, 1e-4, taken, work, o, form), KernelStatus::Ok);
                    ASSERT_EQ(eliminate(jacobian, 1e-14, 1e-4, kept, work, o, form), KernelStatus::Ok);
                }
                expectSameSystem(kept, taken);
                SparseJacobian fresh = keptCase(index);
                SparseJacobian left = jacobian;
                ASSERT_EQ(fresh.finish(1e-14), KernelStatus::Ok);
                ASSERT_EQ(left.finish(1e-14), KernelStatus::Ok);
                ASSERT_EQ(left.rowCount(), fresh.rowCount());
                for (int r = 0; r < fresh.rowCount(); ++r) {
                    EXPECT_TRUE(std::ranges::equal(left.measuredRow(r), fresh.measuredRow(r), sameEntry));
                    EXPECT_TRUE(std::ranges::equal(left.unmeasuredRow(r), fresh.unmeasuredRow(r), sameEntry));
                }
                EXPECT_EQ(left.residuals(), fresh.residuals());
            }
    EXPECT_TRUE(sparseChosen);
    EXPECT_TRUE(defaultChosen);
}

// A dense block of unmeasured flows: both orders fill it alike, past the
// default order's little fill, and the default one stands.
SparseJacobian denseBlock(int n)
{
    SparseJacobian j(n, 1, n);
    std::mt19937 random(21);
    std::uniform_real_distribution<double> value(0.5, 2.0);
    for (int r = 0; r < n; ++r) {
        for (int k = 0; k < n; ++k)
            j.addUnmeasured(r, k, r == k ? 4.0 * n : value(random));
        j.setResidual(r, 0.1 * r);
    }
    return j;
}

TEST(ClassifyingElimination, WithTheSparseOrderBesideItChoosesAndGivesTheSameSystem)
{
    // With two workers or more the two eliminations of a large system run at
    // once: the same order chosen and the same system, to the last digit, as
    // one after the other. The large cases take every way of the choice:
    // the default order within its little fill, the default order past it
    // but within the sparse order's work, the sparse order; the small ones
    // stay on the caller's thread.
    bool alone = false, defaultBeside = false, sparseBeside = false;
    for (int index = 0; index < 9; ++index) {
        const SparseJacobian jacobian = index == 6   ? denseBlock(110)
                                        : index == 7 ? tiedChain(2000)
                                        : index == 8 ? flowChain(6000)
                                                     : keptCase(index);
        EliminationWorkspace measure;
        const std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
        const std::int64_t largest =
            eliminationWork(jacobian, 1e-14, 1e-4, measure, PivotOrder::LargestMagnitude, unlimited);
        const std::int64_t sparse = eliminationWork(jacobian, 1e-14, 1e-4, measure, PivotOrder::Sparse, unlimited);
        std::int64_t entries = 0;
        for (int r = 0; r < jacobian.rowCount(); ++r)
            entries += static_cast<std::int64_t>(jacobian.measuredRow(r).size() + jacobian.unmeasuredRow(r).size());
        if (entries >= kSparseBesideEntries) {
            const bool little = largest <= kLittleFillWork * entries;
            alone = alone || little;
            defaultBeside = defaultBeside || (!little && largest <= sparse);
            sparseBeside = sparseBeside || (!little && largest > sparse);
        }
        for (EliminatedForm form : {EliminatedForm::Classification, EliminatedForm::Whole}) {
            EliminationWorkspace work;
            EliminatedSystem one;
            PivotOrder chosenOne = PivotOrder::Sparse;
            ASSERT_EQ(eliminateInOrderThatFillsLess(jacobian, 1e-14, 1e-4, one, work, chosenOne, form, 1),
                      KernelStatus::Ok);
            for (const int workers : {2, 4}) {
                SCOPED_TRACE(::testing::Message() << "case " << index << ", form " << static_cast<int>(form) << ", "
                                                  << workers << " workers");
                EliminatedSystem kept, taken;
                PivotOrder chosenKept = PivotOrder::Sparse, chosenTaken = PivotOrder::Sparse;
                ASSERT_EQ(eliminateInOrderThatFillsLess(jacobian, 1e-14, 1e-4, kept, work, chosenKept, form, workers),
                          KernelStatus::Ok);
                ASSERT_EQ(eliminateInOrderThatFillsLess(SparseJacobian(jacobian), 1e-14, 1e-4, taken, work,
                                                        chosenTaken, form, workers),
                          KernelStatus::Ok);
                EXPECT_EQ(chosenKept, chosenOne);
                EXPECT_EQ(chosenTaken, chosenOne);
                expectSameSystem(kept, one);
                expectSameSystem(taken, one);
            }
        }
    }
    EXPECT_TRUE(alone);
    EXPECT_TRUE(defaultBeside);
    EXPECT_TRUE(sparseBeside);
}

TEST(ClassifyingElimination, ItsClassificationGivesTheStepOnTheUnreducedSystem)
{
    // The step on the unreduced system, factored in its own order, against
    // the elimination's step on the systems of the table (without their
    // nearly dependent rows, which no step solves to the same digits):
    // every adjustment and every change of an observable variable. Each
    // system is solved three times, as in three iterations: a first solve
    // that refines slowly has the second take the small regularisations.
    // Among these systems the small one on the variables refines quickly
    // (seed 11), too slowly (12, 14) or gives no factor (13), and the
    // small one on the equations gives no factor that refines (15); each
    // time the large one is taken again where needed, never the pivoting
    // factor, and the third solve keeps what the second found.
    const RandomSystem cases[] = {
        {40, 30, 15, 11, false}, {120, 100, 40, 12, false}, {150, 150, 40, 13, false}, {300, 350, 60, 14, false},
        {200, 120, 90, 15, false}};
    for (const RandomSystem& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
        EliminationWorkspace work;
        EliminatedSystem system;
        ASSERT_EQ(eliminate(randomJacobian(c), 1e-14, 1e-12, system, work, PivotOrder::Sparse), KernelStatus::Ok);
        std::vector<double> variance(static_cast<std::size_t>(c.measured));
        for (int k = 0; k < c.measured; ++k)
            variance[static_cast<std::size_t>(k)] = 0.25 + 0.5 * (k % 5);
        ReconciliationStep step;
        ASSERT_EQ(reconcile(system, variance, 1e-14, step), KernelStatus::Ok);
        UnmeasuredStep changes;
        computeUnmeasuredChanges(system, step, changes);
        KktStep kkt;
        SparseJacobian jacobian = randomJacobian(c);
        ASSERT_EQ(jacobian.finish(1e-14), KernelStatus::Ok);
        const KktClassification classes = classify(system);
        auto near = [](double a, double b) { return std::abs(a - b) <= 1e-7 * std::max(1.0, std::abs(b)); };
        for (int iteration = 1; iteration <= 3; ++iteration) {
            SCOPED_TRACE(iteration);
            KktStepResult result;
            ASSERT_EQ(kkt.solve(jacobian, classes, variance, nullptr, result), KernelStatus::Ok);
            EXPECT_EQ(kkt.pivotingFactors(), 0);
            for (int k = 0; k < c.measured; ++k)
                EXPECT_PRED2(near, result.adjustments[static_cast<std::size_t>(k)],
                             step.adjustments[static_cast<std::size_t>(system.xPosition[static_cast<std::size_t>(k)])])
                    << "x" << k;
            for (int k = 0; k < c.unmeasured; ++k)
                if (classes.observable[static_cast<std::size_t>(k)]) {
                    EXPECT_PRED2(near, result.change[static_cast<std::size_t>(k)],
                                 changes.change[static_cast<std::size_t>(k)])
                        << "y" << k;
                }
        }
    }
}

}  // namespace
}  // namespace voran::engine
