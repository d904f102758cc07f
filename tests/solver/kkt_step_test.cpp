// The step on the unreduced system against the elimination's step on small
// systems, and a system it cannot solve.

#include "solver/kernel/elimination.h"
#include "solver/kernel/kkt_step.h"
#include "solver/kernel/laid_out_ldlt.h"
#include "solver/kernel/reconciliation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

namespace voran::engine {
namespace {

// One equation in dense form: the coefficients of the measured variables, those of the unmeasured
// ones, and the residual.
struct Row {
    std::vector<double> x, y;
    double residual;
};

// Enters only nonzero coefficients, so a 0 in a row is absent from the pattern, and turning it
// into a 1 makes another pattern. Each row needs at least `measured` and `unmeasured`
// coefficients, which is not checked.
SparseJacobian jacobianOf(const std::vector<Row>& rows, int measured, int unmeasured)
{
    SparseJacobian j(static_cast<int>(rows.size()), measured, unmeasured);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < measured; ++c)
            if (rows[r].x[c] != 0.0)
                j.addMeasured(r, c, rows[r].x[c]);
        for (int c = 0; c < unmeasured; ++c)
            if (rows[r].y[c] != 0.0)
                j.addUnmeasured(r, c, rows[r].y[c]);
        j.setResidual(r, rows[r].residual);
    }
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(j.finish(1e-14), KernelStatus::Ok);
    return j;
}

// `variance` holds one entry per measured variable, in the column order of the rows.
struct StepCase {
    const char* name;
    std::vector<Row> rows;
    int measured, unmeasured;
    std::vector<double> variance;
};

// Runs both routes on each case: elimination, reconciliation and the unmeasured changes on one
// side, a single solve of the whole system on the other. The second still depends on the first for
// its classification.
TEST(KktStep, GivesTheEliminationsStep)
{
    // In the second case the adjustments are (-2.1, 3.4, 1.2)/11: the first two differ by -0.5,
    // the last two by 0.2, and the third equation then holds by itself. In the third case the two
    // rows add up to x1 - x2 + 0.3 = 0, so the adjustments are -0.15 and 0.15. The equations then
    // fix only the sum of the unmeasured changes, 0.25, yet each change is compared.
    const StepCase cases[] = {
        // A splitter and a mixer: two unmeasured flows, four measured ones.
        {"mass balances",
         {{{1, -1, 0, 0}, {-1, 0}, 0.8}, {{0, 1, 0, 0}, {0, -1}, -0.3}, {{0, 0, 1, -1}, {1, 0}, 0.6},
          {{0, 0, 0, 1}, {0, 1}, -1.2}},
         4, 2, {4.0, 1.0, 2.25, 0.5}},
        // A dependent equation (the sum of the first two) and a measured
        // variable in no redundancy equation: left out and kept.
        {"dependent row and non-redundant variable",
         {{{1, -1, 0}, {0}, 0.5}, {{0, 1, -1}, {0}, -0.2}, {{1, 0, -1}, {0}, 0.3}, {{0, 0, 0}, {1}, 0.1}},
         3, 1, {1.0, 2.0, 3.0}},
        // An unobservable pair of unmeasured flows between two measured ones.
        {"unobservable part", {{{1, 0}, {-1, -1}, 0.4}, {{0, -1}, {1, 1}, -0.1}}, 2, 2, {1.0, 1.0}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        EliminatedSystem system;
        EliminationWorkspace work;
        ASSERT_EQ(eliminate(jacobianOf(c.rows, c.measured, c.unmeasured), 1e-14, 1e-12, system, work),
                  KernelStatus::Ok);
        ReconciliationStep step;
        ASSERT_EQ(reconcile(system, c.variance, 1e-14, step), KernelStatus::Ok);
        UnmeasuredStep changes;
        computeUnmeasuredChanges(system, step, changes);

        // A new object for each case, so that the analysis count checked at the end is exactly 1.
        KktStep kkt;
        KktStepResult result;
        ASSERT_EQ(kkt.solve(jacobianOf(c.rows, c.measured, c.unmeasured), classify(system), c.variance, nullptr,
                            result),
                  KernelStatus::Ok);
        EXPECT_LE(result.residual, kKktResidualLimit);
        // The elimination reorders the measured columns, so its adjustments are read through
        // xPosition; the KKT result is in the original order. The unmeasured changes of both
        // routes are in the original order.
        for (int k = 0; k < c.measured; ++k)
            EXPECT_NEAR(result.adjustments[k], step.adjustments[system.xPosition[k]], 1e-12) << "x" << k;
        for (int k = 0; k < c.unmeasured; ++k)
            EXPECT_NEAR(result.change[k], changes.change[k], 1e-12) << "y" << k;
        EXPECT_NEAR(result.qualityMeasured, step.qualityMeasured, 1e-12);
        EXPECT_NEAR(result.qualityUnmeasured, changes.qualityUnmeasured, 1e-12);
        EXPECT_EQ(kkt.analyses(), 1);
    }
}

// Separates the two things a solve depends on: the pattern, which allows the analysis to be
// reused, and the values, which may change with every call.
TEST(KktStep, OneAnalysisServesTheRunWhileThePatternHolds)
{
    const std::vector<Row> rows = {{{1, -1}, {0}, 0.5}, {{0, 1}, {-1}, 0.2}};
    EliminatedSystem system;
    EliminationWorkspace work;
    ASSERT_EQ(eliminate(jacobianOf(rows, 2, 1), 1e-14, 1e-12, system, work), KernelStatus::Ok);
    const KktClassification classes = classify(system);
    KktStep kkt;
    KktStepResult result;
    // The changed coefficient becomes 1.5, 1.1 and 1.001. It must never reach 0, because
    // jacobianOf would then leave it out and the pattern would change.
    for (double residual : {0.5, 0.1, 1e-3}) {
        std::vector<Row> next = rows;
        next[0].residual = residual;
        next[1].x[1] = 1 + residual;
        ASSERT_EQ(kkt.solve(jacobianOf(next, 2, 1), classes, {1.0, 2.0}, nullptr, result), KernelStatus::Ok);
    }
    EXPECT_EQ(kkt.analyses(), 1);
    // The next run on the same pattern analyses nothing and gives the same
    // step; a run on another pattern analyses it.
    KktStepResult again;
    // Starting a run sets the count back to zero but keeps the analysis, which is why the count is
    // 0 after two more solves.
    kkt.startRun();
    ASSERT_EQ(kkt.solve(jacobianOf(rows, 2, 1), classes, {1.0, 2.0}, nullptr, result), KernelStatus::Ok);
    ASSERT_EQ(kkt.solve(jacobianOf(rows, 2, 1), classes, {1.0, 2.0}, nullptr, again), KernelStatus::Ok);
    EXPECT_EQ(kkt.analyses(), 0);
    // Exact equality of the vectors: the repeated solve must give the same digits, not merely
    // close ones.
    EXPECT_EQ(again.adjustments, result.adjustments);
    EXPECT_EQ(again.change, result.change);
    kkt.startRun();
    // The first row now has an entry for the unmeasured variable, hence a new pattern. The
    // classification is still that of the old rows, so only the analysis count is checked, not the
    // step.
    const std::vector<Row> other = {{{1, -1}, {1}, 0.5}, {{0, 1}, {-1}, 0.2}};
    ASSERT_EQ(kkt.solve(jacobianOf(other, 2, 1), classes, {1.0, 2.0}, nullptr, again), KernelStatus::Ok);
    EXPECT_EQ(kkt.analyses(), 1);
}

// The rows demand that the difference of the two adjustments be both -0.5 and 0.5. The solve must
// report this through its status instead of returning a step that satisfies neither.
TEST(KktStep, AnInconsistentSingularSystemIsIllConditioned)
{
    // Two equal balances with other residuals, both kept as the
    // classification of another system said: no step satisfies both.
    const std::vector<Row> rows = {{{1, -1}, {}, 0.5}, {{1, -1}, {}, -0.5}};
    // Filled in by hand, without an elimination, so that both equations stay in the system.
    // `equationKept` has one flag per equation and `redundant` one per measured variable;
    // `redundantColumns` must match the number of flags set in the latter.
    KktClassification classes;
    classes.equationKept = {1, 1};
    classes.redundant = {1, 1};
    classes.redundantColumns = 2;
    KktStep kkt;
    KktStepResult result;
    EXPECT_EQ(kkt.solve(jacobianOf(rows, 2, 0), classes, {1.0, 1.0}, nullptr, result),
              KernelStatus::IllConditioned);
}

// A chain of measured flows of equal variance, its first balance open by
// 0.5: the longer the chain, the more of its solution the regularisation
// moves.
SparseJacobian measuredChain(int balances)
{
    // Balance r links flows r and r + 1, so n balances need n + 1 flows. With equal variances the
    // first adjustment is -0.5n/(n + 1) and all others are 0.5/(n + 1): for two balances -1/3, 1/6
    // and 1/6, for 2000 about -0.49975 and 0.00025.
    SparseJacobian j(balances, balances + 1, 0);
    for (int r = 0; r < balances; ++r) {
        j.addMeasured(r, r, 1.0);
        j.addMeasured(r, r + 1, -1.0);
        j.setResidual(r, r == 0 ? 0.5 : 0.0);
    }
    EXPECT_EQ(j.finish(1e-14), KernelStatus::Ok);
    return j;
}

// Takes the elimination's step as the reference and checks both the residual and the distance from
// that step, since a small residual alone does not prove an accurate solution on a long chain.
TEST(KktStep, ASlowRefinementIsFinishedWithTheFactor)
{
    // From 20,000 balances on, plain refinement with this factor does not
    // reach the residual limit in ten steps; GMRES with the factor as its
    // preconditioner does, without the pivoting factor.
    for (int balances : {2000, 20000, 30000}) {
        SCOPED_TRACE(balances);
        const std::vector<double> variance(static_cast<std::size_t>(balances) + 1, 1.0);
        EliminatedSystem system;
        EliminationWorkspace work;
        ASSERT_EQ(eliminate(measuredChain(balances), 1e-14, 1e-12, system, work, PivotOrder::Sparse),
                  KernelStatus::Ok);
        ReconciliationStep step;
        ASSERT_EQ(reconcile(system, variance, 1e-14, step), KernelStatus::Ok);
        KktStep kkt;
        KktStepResult result;
        ASSERT_EQ(kkt.solve(measuredChain(balances), classify(system), variance, nullptr, result), KernelStatus::Ok);
        EXPECT_LE(result.residual, kKktResidualLimit);
        // Shows that the result came without falling back to the pivoting factor; the accuracy
        // checks alone would not reveal such a fallback.
        EXPECT_EQ(kkt.pivotingFactors(), 0);
        // The largest deviation is collected first, so a failure gives one message instead of up
        // to 30,001.
        double worst = 0.0;
        for (int k = 0; k <= balances; ++k)
            worst = std::max(worst, std::abs(result.adjustments[k] - step.adjustments[system.xPosition[k]]));
        EXPECT_LE(worst, 1e-12);
    }
}

TEST(KktStep, ASystemLaidOutBeforeGivesWhatAFreshStepGives)
{
    // One step object through systems whose pattern, classification, values
    // or right-hand side change and come back: each result is that of a
    // step that sees the system first, to the last digit, and a system whose
    // values are bitwise those of the solve before keeps that factor.
    const std::vector<Row> first = {{{1, -1, 0}, {1}, 0.5}, {{0, 1, -1}, {0}, -0.2}};
    const std::vector<Row> firstAgain = {{{1, -1.5, 0}, {1}, 0.1}, {{0, 1, -1}, {0}, 0.3}};
    // Has the coefficients of `firstAgain` and differs only in the residuals, which belong to the
    // right-hand side, so the factor can stay.
    const std::vector<Row> otherResiduals = {{{1, -1.5, 0}, {1}, -0.4}, {{0, 1, -1}, {0}, 1e-9}};
    // The unmeasured variable now enters both rows. Under `first` the second row alone is the
    // redundancy equation and the first flow is not redundant; here the difference of the rows, x1
    // - 2 x2 + x3, makes all three redundant. The two systems therefore differ in classification
    // as well as in pattern.
    const std::vector<Row> other = {{{1, -1, 0}, {1}, 0.5}, {{0, 1, -1}, {1}, -0.2}};
    const std::vector<double> variance = {1.0, 2.0, 0.5};
    const std::vector<double> otherVariance = {1.0, 2.0, 0.25};
    const std::vector<double> difference = {0.3, -0.1, 0.2};
    // `classifiedBy` is the system whose elimination supplies the classification, which may differ
    // from the one solved. `factorKept` is relative to the case just before it.
    struct Case {
        const char* name;
        const std::vector<Row>* rows;
        const std::vector<Row>* classifiedBy;
        const std::vector<double>* variance;
        const std::vector<double>* difference;
        bool factorKept;
    };
    // The order of the cases matters, as each is judged against the solve before it. Returning to
    // the first pattern expects a new factor even though it was factored earlier, because another
    // system came in between. A new variance also needs a new factor; new residuals or a
    // difference vector do not.
    const Case cases[] = {
        {"first", &first, &first, &variance, nullptr, false},
        {"the same system, a restart step", &first, &first, &variance, &difference, true},
        {"the same system, the ordinary step", &first, &first, &variance, nullptr, true},
        {"new values", &firstAgain, &first, &variance, nullptr, false},
        {"the same values, other residuals", &otherResiduals, &first, &variance, nullptr, true},
        {"the same values, another variance", &otherResiduals, &first, &otherVariance, nullptr, false},
        {"other pattern", &other, &other, &variance, nullptr, false},
        {"first pattern again", &first, &first, &variance, nullptr, false},
        {"first pattern, other classification", &first, &other, &variance, nullptr, false},
        {"the same system in that classification", &first, &other, &variance, &difference, true},
    };
    // Lives across all cases, so whatever one solve leaves behind is there for the next; `fresh`
    // in the loop has no such past.
    KktStep kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EliminatedSystem system;
        EliminationWorkspace work;
        ASSERT_EQ(eliminate(jacobianOf(*c.classifiedBy, 3, 1), 1e-14, 1e-12, system, work), KernelStatus::Ok);
        const KktClassification classes = classify(system);
        // The counter adds up over the cases, so only its increase over this solve shows whether
        // the factor was kept.
        const int keptBefore = kept.keptFactors();
        KktStepResult reused;
        ASSERT_EQ(kept.solve(jacobianOf(*c.rows, 3, 1), classes, *c.variance, c.difference, reused),
                  KernelStatus::Ok);
        EXPECT_EQ(kept.keptFactors() - keptBefore, c.factorKept ? 1 : 0);
        KktStep fresh;
        KktStepResult expected;
        ASSERT_EQ(fresh.solve(jacobianOf(*c.rows, 3, 1), classes, *c.variance, c.difference, expected),
                  KernelStatus::Ok);
        // Compared without a tolerance, down to the number of refinements: reuse may save work but
        // must not change any rounding.
        EXPECT_EQ(reused.adjustments, expected.adjustments);
        EXPECT_EQ(reused.change, expected.change);
        EXPECT_EQ(reused.refinements, expected.refinements);
        EXPECT_EQ(reused.residual, expected.residual);
        EXPECT_EQ(reused.qualityMeasured, expected.qualityMeasured);
    }
}

// A seeded random quasi-definite system [[D1 + B, J'], [J, -D2]] by its
// lower triangle: `variables` positive and `rows` negative pivots, J with
// about `perRow` entries a row, values of 1e-3 to 1e3.
LaidOutLdlt::Matrix quasiDefiniteLower(int variables, int rows, int perRow, unsigned seed)
{
    // The seed fixes the matrix for a given build, so a failing case can be run again.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> magnitude(-3.0, 3.0);
    // The upper bound is held at 0 or more so that the range stays valid without variables.
    std::uniform_int_distribution<int> variable(0, std::max(0, variables - 1));
    auto value = [&] { return std::pow(10.0, magnitude(random)) * (random() % 2 ? 1.0 : -1.0); };
    std::vector<Eigen::Triplet<double>> entries;
    const int n = variables + rows;
    for (int i = 0; i < variables; ++i)
        entries.emplace_back(i, i, std::abs(value()) + 1e-8);
    // Couples variables 1 and 0, 4 and 3, 7 and 6 and so on, which puts a few off-diagonal entries
    // into the block B.
    for (int i = 1; i < variables; i += 3)
        entries.emplace_back(i, i - 1, 1e-3 * value());
    for (int r = 0; r < rows; ++r) {
        entries.emplace_back(variables + r, variables + r, -1e-8 - 1e-3 * std::abs(value()));
        // A column may be drawn twice for one row; setFromTriplets adds such entries up, so a row
        // can have fewer than `perRow`. The row index is at least `variables`, which keeps every
        // entry in the lower triangle.
        for (int k = 0; k < perRow; ++k)
            entries.emplace_back(variables + r, variable(random), value());
    }
    LaidOutLdlt::Matrix lower(n, n);
    lower.setFromTriplets(entries.begin(), entries.end());
    return lower;
}

// Both objects have the same type and analyse the same pattern; one factors by factorPermuted, the
// other by factorLaidOut. Index, value and pivot must then agree exactly.
TEST(LaidOutLdlt, FactorsAsEigensOwnFactorToTheBit)
{
    struct Case {
        const char* name;
        int variables, rows, perRow;
        unsigned seed;
    };
    const Case cases[] = {
        {"tiny", 3, 2, 2, 1},       {"sparse", 120, 60, 3, 7},      {"dense rows", 60, 40, 20, 11},
        {"many rows", 300, 250, 4, 19}, {"wide", 500, 30, 30, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaidOutLdlt::Matrix lower = quasiDefiniteLower(c.variables, c.rows, c.perRow, c.seed);
        LaidOutLdlt eigen, laid;
        eigen.analyzePattern(lower);
        laid.analyzePattern(lower);
        LaidOutLdlt::Matrix permuted(lower.rows(), lower.cols());
        // Applies the fill-reducing permutation to both rows and columns and stores only the upper
        // triangle. The matrix is permuted by the ordering of `eigen` but also given to `laid`, so
        // the two orderings must be equal.
        permuted.selfadjointView<Eigen::Upper>() = lower.selfadjointView<Eigen::Lower>().twistedBy(eigen.permutationP());
        // Has to come before factorLaidOut; one layout serves both passes below, since they change
        // values and not the pattern.
        laid.layOutRows(permuted);
        // Twice on the same layout: other values of the same pattern.
        for (double factor : {1.0, -0.37}) {
            // Starts from the unscaled matrix in each pass, so the factors do not build up. Only
            // off-diagonal entries are scaled; the diagonal keeps its signs and sizes.
            LaidOutLdlt::Matrix values = permuted;
            for (int k = 0; k < values.outerSize(); ++k)
                for (LaidOutLdlt::Matrix::InnerIterator it(values, k); it; ++it)
                    if (it.index() != k)
                        it.valueRef() *= factor;
            eigen.factorPermuted(values);
            laid.factorLaidOut(values);
            ASSERT_EQ(laid.info(), eigen.info());
            const LaidOutLdlt::Matrix& a = eigen.matrixL().nestedExpression();
            const LaidOutLdlt::Matrix& b = laid.matrixL().nestedExpression();
            ASSERT_EQ(a.nonZeros(), b.nonZeros());
            // Stops at the first difference, where the entry number points to the operation that
            // departs; later entries would mostly differ as a consequence.
            for (Eigen::Index q = 0; q < a.nonZeros(); ++q) {
                ASSERT_EQ(a.innerIndexPtr()[q], b.innerIndexPtr()[q]) << q;
                ASSERT_EQ(a.valuePtr()[q], b.valuePtr()[q]) << q;
            }
            for (Eigen::Index i = 0; i < eigen.vectorD().size(); ++i)
                ASSERT_EQ(eigen.vectorD()[i], laid.vectorD()[i]) << i;
        }
    }
}

// Here `eigen` is Eigen's own SimplicialLDLT with its AMD ordering, not a second LaidOutLdlt. The
// ordering depends on the pattern alone, so no numeric factorization is needed.
TEST(LaidOutLdlt, OrdersAsEigensAmdOrdering)
{
    // The first element names the tuple type that the other braced lists take; the u suffix makes
    // the seed unsigned.
    for (const auto& [variables, rows, perRow, seed] :
         {std::tuple {3, 2, 2, 1u}, {120, 60, 3, 7u}, {60, 40, 20, 11u}, {300, 250, 4, 19u}, {500, 30, 30, 23u}}) {
        SCOPED_TRACE(seed);
        const LaidOutLdlt::Matrix lower = quasiDefiniteLower(variables, rows, perRow, seed);
        Eigen::SimplicialLDLT<LaidOutLdlt::Matrix, Eigen::Lower, Eigen::AMDOrdering<int>> eigen;
        LaidOutLdlt laid;
        eigen.analyzePattern(lower);
        laid.analyzePattern(lower);
        ASSERT_EQ(laid.permutationP().indices(), eigen.permutationP().indices());
    }
}

// The matrix is not singular, its determinant is -1; the factorization fails only because it does
// not exchange pivots for numerical reasons.
TEST(LaidOutLdlt, StopsAtTheZeroPivotWhereEigenDoes)
{
    // [[1, 1, 0], [1, 1, 1], [0, 1, 2]]: the second pivot is 1 - 1 = 0.
    std::vector<Eigen::Triplet<double>> entries = {{0, 0, 1.0}, {1, 0, 1.0}, {1, 1, 1.0}, {2, 1, 1.0}, {2, 2, 2.0}};
    // The zero shows only if variables 0 and 1 are eliminated before 2. In the order 0, 2, 1 the
    // pivots are 1, 2 and -0.5 and the factorization succeeds, so this case relies on the ordering
    // chosen by the analysis.
    LaidOutLdlt::Matrix lower(3, 3);
    lower.setFromTriplets(entries.begin(), entries.end());
    LaidOutLdlt eigen, laid;
    eigen.analyzePattern(lower);
    laid.analyzePattern(lower);
    LaidOutLdlt::Matrix permuted(3, 3);
    permuted.selfadjointView<Eigen::Upper>() = lower.selfadjointView<Eigen::Lower>().twistedBy(eigen.permutationP());
    laid.layOutRows(permuted);
    eigen.factorPermuted(permuted);
    laid.factorLaidOut(permuted);
    // Checked on its own first: if both factorizations succeeded, comparing the two statuses would
    // pass without testing a zero pivot.
    EXPECT_EQ(eigen.info(), Eigen::NumericalIssue);
    EXPECT_EQ(laid.info(), eigen.info());
}

}  // namespace
}  // namespace voran::engine
