// Reconciled values, statuses, result errors and QMIN of small networks whose
// results can be worked out by hand.

#include "flow_network.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

using engine::ResultStatus;

test::FlowStream measured(int from, int to, double value, double tolerance = 1.0)
{
    test::FlowStream s;
    s.from = from;
    s.to = to;
    s.value = value;
    s.tolerance = tolerance;
    return s;
}

test::FlowStream unmeasured(int from, int to, double start)
{
    test::FlowStream s = measured(from, to, start);
    s.measured = false;
    return s;
}

struct Solved {
    engine::SolverValues values;
    engine::SingleStepResult result;
};

Solved solve(const test::FlowNetwork& n)
{
    Solved s;
    s.values = n.values();
    engine::EliminationWorkspace work;
    EXPECT_EQ(engine::solveSingleStep(n.jacobian(), s.values, 1e-14, 1e-4, work, s.result), engine::KernelStatus::Ok);
    return s;
}

TEST(Reconciliation, ImbalanceIsSplitInTheRatioOfTheSquaredTolerances)
{
    // In 100 (tolerance 1), out 95 (tolerance 2): adjustments -1 and +4.
    Solved s = solve({1, {measured(-1, 0, 100.0, 1.0), measured(0, -1, 95.0, 2.0)}});
    EXPECT_EQ(s.result.system.redundancy, 1);
    EXPECT_NEAR(s.values.calculatedX[0], 99.0, 1e-12);
    EXPECT_NEAR(s.values.calculatedX[1], 99.0, 1e-12);
    EXPECT_EQ(s.values.statusX[0], ResultStatus::MC);
    // Sum of squares (1 * 1.96)^2 + (4 / 2 * 1.96)^2; QMIN against 3.8415.
    EXPECT_NEAR(s.result.sumSquares, 5.0 * 1.96 * 1.96, 1e-12);
    EXPECT_NEAR(s.result.qminCritical, 3.841458820694124, 1e-9);
    EXPECT_GT(s.result.qmin, 1.0);
    // Both reconciled values share one variance: 1 - 1/5 and 4 - 16/5.
    EXPECT_NEAR(s.result.errors.x[0], std::sqrt(0.8), 1e-12);
    EXPECT_NEAR(s.result.errors.x[1], std::sqrt(0.8), 1e-12);
}

TEST(Reconciliation, UnmeasuredStreamIsComputedAndClosesTheBalances)
{
    // Feed 100 -> node 0 -> unmeasured -> node 1 -> product 96.
    Solved s = solve({2, {measured(-1, 0, 100.0), unmeasured(0, 1, 50.0), measured(1, -1, 96.0)}});
    EXPECT_EQ(s.values.statusY[0], ResultStatus::NO);
    EXPECT_NEAR(s.values.calculatedY[0], 98.0, 1e-12);
    EXPECT_NEAR(s.values.calculatedX[0], 98.0, 1e-12);
    EXPECT_NEAR(s.values.calculatedX[1], 98.0, 1e-12);
    EXPECT_NEAR(s.result.errors.y[0], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(s.result.errors.x[0], std::sqrt(0.5), 1e-12);
}

TEST(Reconciliation, UnobservableStreamsKeepTheirStartValues)
{
    // Two parallel unmeasured streams: their sum is known, each is not.
    Solved s = solve({2, {measured(-1, 0, 100.0), unmeasured(0, 1, 30.0), unmeasured(0, 1, 40.0),
                          measured(1, -1, 98.0)}});
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(s.values.statusY[static_cast<std::size_t>(k)], ResultStatus::NN);
        EXPECT_EQ(s.result.errors.y[static_cast<std::size_t>(k)], -1.0);
    }
    EXPECT_EQ(s.values.calculatedY[0], 30.0);
    EXPECT_EQ(s.values.calculatedY[1], 40.0);
    EXPECT_EQ(s.values.statusX[0], ResultStatus::MC);
    EXPECT_NEAR(s.values.calculatedX[0], 99.0, 1e-12);
}

TEST(Reconciliation, MeasuredStreamThatNoBalanceChecksKeepsItsValue)
{
    // Node 0: feed 100 -> s1 101 (redundant); node 1: s1 -> s2 40, s3 30 and
    // an unmeasured rest, so s2 and s3 enter no redundancy equation.
    Solved s = solve({2, {measured(-1, 0, 100.0), measured(0, 1, 101.0), measured(1, -1, 40.0, 2.0),
                          measured(1, -1, 30.0, 3.0), unmeasured(1, -1, 1.0)}});
    EXPECT_EQ(s.values.statusX[0], ResultStatus::MC);
    EXPECT_EQ(s.values.statusX[1], ResultStatus::MC);
    EXPECT_EQ(s.values.statusX[2], ResultStatus::MN);
    EXPECT_EQ(s.values.statusX[3], ResultStatus::MN);
    EXPECT_EQ(s.values.calculatedX[2], 40.0);
    EXPECT_EQ(s.result.errors.x[2], 2.0);
    EXPECT_EQ(s.result.errors.x[3], 3.0);
    EXPECT_EQ(s.values.statusY[0], ResultStatus::NO);
    EXPECT_NEAR(s.values.calculatedY[0], 100.5 - 70.0, 1e-12);
    // Its variance: the reconciled s1 (0.5) plus 4 and 9.
    EXPECT_NEAR(s.result.errors.y[0], std::sqrt(13.5), 1e-12);
}

TEST(Reconciliation, WithoutRedundancyEveryMeasuredValueStays)
{
    Solved s = solve({1, {measured(-1, 0, 100.0), measured(0, -1, 60.0), unmeasured(0, -1, 1.0)}});
    EXPECT_EQ(s.result.system.redundancy, 0);
    EXPECT_EQ(s.values.statusX[0], ResultStatus::MN);
    EXPECT_EQ(s.values.statusX[1], ResultStatus::MN);
    EXPECT_EQ(s.result.sumSquares, 0.0);
    EXPECT_EQ(s.result.qminCritical, 0.0);
    EXPECT_EQ(s.result.qmin, 0.0);
    EXPECT_NEAR(s.values.calculatedY[0], 40.0, 1e-12);
}

TEST(Reconciliation, GrossErrorDrivesQminAboveOne)
{
    // A chain of four measured streams through three nodes (redundancy 3).
    auto chain = [](double third) {
        return test::FlowNetwork{3, {measured(-1, 0, 100.0), measured(0, 1, 100.5), measured(1, 2, third),
                                     measured(2, -1, 99.5)}};
    };
    Solved good = solve(chain(100.2));
    Solved bad = solve(chain(110.0));
    EXPECT_EQ(good.result.system.redundancy, 3);
    EXPECT_LT(good.result.qmin, 1.0);
    EXPECT_GT(bad.result.qmin, 1.0);
    EXPECT_EQ(engine::solutionStatus(bad.result.qmin, true, 1e-14).statusClass, 2);
    EXPECT_EQ(engine::solutionStatus(good.result.qmin, true, 1e-14).statusClass, 0);
}

TEST(Reconciliation, TinyTolerancesAreReconciledLikeLargeOnes)
{
    // Variances of 1e-16 would fail an absolute positive-definiteness test.
    Solved s = solve({1, {measured(-1, 0, 1.0e-3, 1e-8), measured(0, -1, 1.0e-3 + 2e-8, 1e-8)}});
    EXPECT_FALSE(s.result.step.refused);
    EXPECT_NEAR(s.values.calculatedX[0], 1.0e-3 + 1e-8, 1e-18);
    EXPECT_NEAR(s.values.calculatedX[1], 1.0e-3 + 1e-8, 1e-18);
}

TEST(Reconciliation, RestartStepAtTheSolutionAddsNothing)
{
    // After an ordinary step on linear balances the restart step projects the
    // accumulated adjustments onto themselves.
    test::FlowNetwork n{3, {measured(-1, 0, 100.0, 1.0), measured(0, 1, 103.0, 2.0), unmeasured(1, 2, 10.0),
                            measured(2, -1, 97.0, 1.5), measured(1, -1, 5.0, 0.5), measured(-1, 2, 4.0, 0.5)}};
    Solved first = solve(n);
    test::FlowNetwork at = n;
    int x = 0, y = 0;
    for (test::FlowStream& f : at.streams)
        f.value = f.measured ? first.values.calculatedX[static_cast<std::size_t>(x++)]
                             : first.values.calculatedY[static_cast<std::size_t>(y++)];
    engine::EliminatedSystem system;
    engine::EliminationWorkspace work;
    ASSERT_EQ(engine::eliminate(at.jacobian(), 1e-14, 1e-4, system, work), engine::KernelStatus::Ok);
    std::vector<double> difference;
    for (std::size_t k = 0; k < first.values.measured.size(); ++k)
        difference.push_back(first.values.calculatedX[k] - first.values.measured[k]);
    engine::ReconciliationStep step;
    ASSERT_EQ(engine::reconcileRestart(system, engine::variancesFromTolerances(first.values.tolerance), difference,
                                       1e-14, step),
              engine::KernelStatus::Ok);
    for (double a : step.adjustments)
        EXPECT_NEAR(a, 0.0, 1e-10);
}

TEST(Reconciliation, NonPositiveOrNonFiniteVarianceIsRefused)
{
    test::FlowNetwork n{1, {measured(-1, 0, 100.0), measured(0, -1, 95.0)}};
    engine::EliminatedSystem system;
    engine::EliminationWorkspace work;
    ASSERT_EQ(engine::eliminate(n.jacobian(), 1e-14, 1e-4, system, work), engine::KernelStatus::Ok);
    engine::ReconciliationStep step;
    EXPECT_EQ(engine::reconcile(system, {1.0, 0.0}, 1e-14, step), engine::KernelStatus::NonPositiveVariance);
    EXPECT_EQ(engine::reconcile(system, {1.0, std::nan("")}, 1e-14, step), engine::KernelStatus::NonFiniteInput);
    EXPECT_EQ(engine::reconcile(system, {1.0}, 1e-14, step), engine::KernelStatus::SizeMismatch);
}

TEST(Reconciliation, PackedInverseMatchesTheRedundancyMatrix)
{
    test::FlowNetwork n{3, {measured(-1, 0, 100.0, 1.0), measured(0, 1, 103.0, 2.0), measured(1, 2, 10.0, 3.0),
                            measured(2, -1, 97.0, 1.5), measured(1, -1, 5.0, 0.5)}};
    Solved s = solve(n);
    const engine::RedundancyFactor& f = s.result.step.factor;
    ASSERT_EQ(f.order(), 3);
    const std::vector<double> p = f.packedMatrix();
    const std::vector<double> inv = f.packedInverse();
    auto at = [](const std::vector<double>& v, int i, int j) {
        return i >= j ? v[static_cast<std::size_t>(i * (i + 1) / 2 + j)] : v[static_cast<std::size_t>(j * (j + 1) / 2 + i)];
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += at(p, i, k) * at(inv, k, j);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
        }
}

// A meshed network of measured flows gives a P whose factor fills in, with
// columns grouped in blocks of shared rows: the quadratic forms taken from
// the selected inverse must be those of the full inverse.
TEST(Reconciliation, QuadraticFormsOfTheSelectedInverseAreThoseOfTheInverse)
{
    constexpr int kNodes = 60;
    test::FlowNetwork n{kNodes, {}};
    for (int i = 0; i < kNodes; ++i) {
        n.streams.push_back(measured(i == 0 ? -1 : i - 1, i, 100.0 + i % 5, 1.0 + i % 3));
        n.streams.push_back(measured(i, (i * 7 + 3) % kNodes, 10.0 + i % 4, 0.5 + i % 2));
        n.streams.push_back(measured((i * 13 + 5) % kNodes, i, 10.0 + i % 3, 0.7));
    }
    n.streams.push_back(measured(kNodes - 1, -1, 100.0, 2.0));
    Solved s = solve(n);
    const engine::RedundancyFactor& f = s.result.step.factor;
    ASSERT_GT(f.order(), 40);
    ASSERT_FALSE(f.lowRank() || f.sparseLowRank());
    ASSERT_GT(f.factorEntries(), f.matrixEntries());
    const int order = f.order();
    const std::vector<double> inv = f.packedInverse();
    auto at = [&](int i, int j) {
        return i >= j ? inv[static_cast<std::size_t>(i * (i + 1) / 2 + j)] : inv[static_cast<std::size_t>(j * (j + 1) / 2 + i)];
    };
    for (int first = 0; first < order; first += 3) {
        std::vector<std::pair<int, double>> g;
        for (int i = first; i < order; i += 1 + (first + i) % 11)
            g.emplace_back(i, 1.0 + (i % 4));
        double expected = 0.0;
        for (auto [i, x] : g)
            for (auto [j, y] : g)
                expected += x * at(i, j) * y;
        EXPECT_NEAR(f.quadraticForm(g), expected, 1e-12 * std::fabs(expected)) << first;
    }
}

// A chain of measured flows leaves one free flow that every redundancy
// equation names: P is dense. Short chains are factored sparsely, long ones
// in the low-rank form; both must give the weighted mean for every flow, its
// variance for every reconciled value, and an inverse of P.
TEST(Reconciliation, ChainOfMeasuredFlowsReconcilesToTheWeightedMean)
{
    struct Case {
        int nodes;
        bool lowRank;
    };
    for (Case c : {Case{20, false}, Case{300, true}}) {
        test::FlowNetwork n{c.nodes, {}};
        double weights = 0.0, weighted = 0.0;
        for (int i = 0; i <= c.nodes; ++i) {
            const double value = 100.0 + i % 7;
            const double tolerance = 1.0 + 0.5 * (i % 3);
            n.streams.push_back(measured(i - 1, i == c.nodes ? -1 : i, value, tolerance));
            weights += 1.0 / (tolerance * tolerance);
            weighted += value / (tolerance * tolerance);
        }
        Solved s = solve(n);
        const engine::RedundancyFactor& f = s.result.step.factor;
        ASSERT_EQ(f.order(), c.nodes) << c.nodes;
        EXPECT_EQ(f.lowRank(), c.lowRank) << c.nodes;
        for (int i = 0; i <= c.nodes; ++i) {
            EXPECT_NEAR(s.values.calculatedX[static_cast<std::size_t>(i)], weighted / weights, 1e-9) << c.nodes;
            EXPECT_NEAR(s.result.errors.x[static_cast<std::size_t>(i)], std::sqrt(1.0 / weights), 1e-9) << c.nodes;
        }
        // P P^-1 = I on a few rows and columns, with the packed layout.
        const std::vector<double> p = f.packedMatrix();
        const std::vector<double> inv = f.packedInverse();
        auto at = [](const std::vector<double>& v, int i, int j) {
            return i >= j ? v[static_cast<std::size_t>(i * (i + 1) / 2 + j)]
                          : v[static_cast<std::size_t>(j * (j + 1) / 2 + i)];
        };
        for (int i : {0, c.nodes / 2, c.nodes - 1})
            for (int j : {0, 1, c.nodes - 1}) {
                double sum = 0.0;
                for (int k = 0; k < c.nodes; ++k)
                    sum += at(p, i, k) * at(inv, k, j);
                EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-9) << c.nodes << " " << i << " " << j;
            }
    }
}

// A chain whose every tenth flow is unmeasured: every flow, measured or not,
// is the weighted mean of the measured ones, with its variance. The
// redundancy rows name one free flow, through which the variances of the
// unmeasured flows are taken; short chains factor P sparsely, long ones in
// the low-rank form.
TEST(Reconciliation, UnmeasuredFlowsOfAChainGetTheVarianceOfTheWeightedMean)
{
    for (int nodes : {20, 300}) {
        test::FlowNetwork n{nodes, {}};
        double weights = 0.0, weighted = 0.0;
        for (int i = 0; i <= nodes; ++i) {
            const int to = i == nodes ? -1 : i;
            if (i % 10 == 5) {
                n.streams.push_back(unmeasured(i - 1, to, 50.0));
                continue;
            }
            const double value = 100.0 + i % 7;
            const double tolerance = 1.0 + 0.5 * (i % 3);
            n.streams.push_back(measured(i - 1, to, value, tolerance));
            weights += 1.0 / (tolerance * tolerance);
            weighted += value / (tolerance * tolerance);
        }
        Solved s = solve(n);
        ASSERT_GT(s.values.calculatedY.size(), 0u);
        for (std::size_t k = 0; k < s.values.calculatedY.size(); ++k) {
            EXPECT_NEAR(s.values.calculatedY[k], weighted / weights, 1e-9) << nodes;
            EXPECT_NEAR(s.result.errors.y[k], std::sqrt(1.0 / weights), 1e-9) << nodes;
        }
        for (std::size_t k = 0; k < s.values.calculatedX.size(); ++k)
            EXPECT_NEAR(s.result.errors.x[k], std::sqrt(1.0 / weights), 1e-9) << nodes;
    }
}

// Many short chains of measured flows, each ending in an unmeasured stream:
// every chain leaves one free flow that its own redundancy equations name, so
// P has dense blocks and more free columns than the dense low-rank form
// takes. P is held as D + U U' with a sparse U; every flow must still come
// out at its chain's weighted mean with its variance, the unmeasured end
// stream too, and P P^-1 = I.
TEST(Reconciliation, ManyChainsOfMeasuredFlowsReconcileInTheSparseLowRankForm)
{
    constexpr int kChains = 80;
    constexpr int kNodes = 10;  // per chain; the last passes its flow on unmeasured
    test::FlowNetwork n{kChains * kNodes, {}};
    std::vector<double> mean(kChains), deviation(kChains);
    for (int c = 0; c < kChains; ++c) {
        const int first = c * kNodes;
        double weights = 0.0, weighted = 0.0;
        for (int i = 0; i < kNodes; ++i) {
            const double value = 100.0 + (i + c) % 7 + c;
            const double tolerance = 1.0 + 0.5 * ((i + c) % 3);
            n.streams.push_back(measured(i == 0 ? -1 : first + i - 1, first + i, value, tolerance));
            weights += 1.0 / (tolerance * tolerance);
            weighted += value / (tolerance * tolerance);
        }
        n.streams.push_back(unmeasured(first + kNodes - 1, -1, 90.0));
        mean[static_cast<std::size_t>(c)] = weighted / weights;
        deviation[static_cast<std::size_t>(c)] = std::sqrt(1.0 / weights);
    }
    Solved s = solve(n);
    const engine::RedundancyFactor& f = s.result.step.factor;
    ASSERT_EQ(f.order(), kChains * (kNodes - 1));
    EXPECT_TRUE(f.sparseLowRank());
    EXPECT_FALSE(f.lowRank());
    for (int c = 0; c < kChains; ++c) {
        const double m = mean[static_cast<std::size_t>(c)];
        const double d = deviation[static_cast<std::size_t>(c)];
        for (int i = 0; i < kNodes; ++i) {
            const std::size_t x = static_cast<std::size_t>(c * kNodes + i);
            EXPECT_NEAR(s.values.calculatedX[x], m, 1e-9) << c << " " << i;
            EXPECT_NEAR(s.result.errors.x[x], d, 1e-9) << c << " " << i;
        }
        EXPECT_NEAR(s.values.calculatedY[static_cast<std::size_t>(c)], m, 1e-9) << c;
        EXPECT_NEAR(s.result.errors.y[static_cast<std::size_t>(c)], d, 1e-9) << c;
    }
    const std::vector<double> p = f.packedMatrix();
    const std::vector<double> inv = f.packedInverse();
    auto at = [](const std::vector<double>& v, int i, int j) {
        return i >= j ? v[static_cast<std::size_t>(i * (i + 1) / 2 + j)] : v[static_cast<std::size_t>(j * (j + 1) / 2 + i)];
    };
    const int order = f.order();
    for (int i : {0, 5, order / 2, order - 1})
        for (int j : {0, 1, 8, order / 2 + 1, order - 1}) {
            double sum = 0.0;
            for (int k = 0; k < order; ++k)
                sum += at(p, i, k) * at(inv, k, j);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-9) << i << " " << j;
        }
}

// Pairs of such chains whose unmeasured end streams meet in a node with an
// unmeasured outflow: that outflow is the sum of two chains' means, its row
// names a free flow of each chain, and its variance is the sum of theirs.
TEST(Reconciliation, UnmeasuredStreamJoiningTwoChainsGetsTheSumOfTheirVariances)
{
    constexpr int kPairs = 40;
    constexpr int kNodes = 10;  // per chain, and one joining node per pair
    test::FlowNetwork n{kPairs * (2 * kNodes + 1), {}};
    std::vector<double> sum(kPairs), variance(kPairs);
    for (int p = 0; p < kPairs; ++p) {
        const int join = p * (2 * kNodes + 1) + 2 * kNodes;
        for (int side = 0; side < 2; ++side) {
            const int first = p * (2 * kNodes + 1) + side * kNodes;
            double weights = 0.0, weighted = 0.0;
            for (int i = 0; i < kNodes; ++i) {
                const double value = 100.0 + (i + p + side) % 7 + p;
                const double tolerance = 1.0 + 0.5 * ((i + p) % 3);
                n.streams.push_back(measured(i == 0 ? -1 : first + i - 1, first + i, value, tolerance));
                weights += 1.0 / (tolerance * tolerance);
                weighted += value / (tolerance * tolerance);
            }
            n.streams.push_back(unmeasured(first + kNodes - 1, join, 90.0));
            sum[static_cast<std::size_t>(p)] += weighted / weights;
            variance[static_cast<std::size_t>(p)] += 1.0 / weights;
        }
        n.streams.push_back(unmeasured(join, -1, 180.0));
    }
    Solved s = solve(n);
    EXPECT_TRUE(s.result.step.factor.sparseLowRank());
    // The unmeasured streams in the order they were added: two chain ends,
    // then the joined outflow, for every pair.
    ASSERT_EQ(s.values.calculatedY.size(), static_cast<std::size_t>(3 * kPairs));
    for (int p = 0; p < kPairs; ++p) {
        const std::size_t y = static_cast<std::size_t>(3 * p + 2);
        EXPECT_NEAR(s.values.calculatedY[y], sum[static_cast<std::size_t>(p)], 1e-9) << p;
        EXPECT_NEAR(s.result.errors.y[y], std::sqrt(variance[static_cast<std::size_t>(p)]), 1e-9) << p;
    }
}

// One step record kept over a sequence of systems, as the solve keeps it over
// its iterations, must give exactly what a new record gives: the analysis of
// A F A' is kept only while its pattern stays, and a copy of the record keeps
// its own factor.
TEST(Reconciliation, StepKeptOverIterationsGivesWhatANewStepGives)
{
    // Two nodes in line and two single nodes, then two single nodes and two
    // in line: A F A' of order 4 with 5 entries each, in other places.
    const test::FlowNetwork first{4, {measured(-1, 0, 100.0, 1.0), measured(0, 1, 101.0, 2.0),
                                      measured(1, -1, 99.0, 3.0), measured(-1, 2, 50.0, 1.5),
                                      measured(2, -1, 51.0, 0.5), measured(-1, 3, 20.0, 1.0),
                                      measured(3, -1, 21.0, 2.5)}};
    test::FlowNetwork otherTolerances = first;
    for (test::FlowStream& f : otherTolerances.streams)
        f.tolerance *= 1.7;
    const test::FlowNetwork otherPattern{4, {measured(-1, 0, 100.0, 1.0), measured(0, -1, 101.0, 2.0),
                                             measured(-1, 1, 50.0, 3.0), measured(1, -1, 51.0, 1.5),
                                             measured(-1, 2, 20.0, 0.5), measured(2, 3, 21.0, 1.0),
                                             measured(3, -1, 22.0, 2.5)}};
    engine::ReconciliationStep kept;
    engine::ReconciliationStep copy;
    std::vector<double> copyInverse;
    int pass = 0;
    const test::FlowNetwork* sequence[] = {&first, &otherTolerances, &otherPattern, &first, &otherTolerances};
    for (const test::FlowNetwork* n : sequence) {
        engine::EliminationWorkspace work;
        engine::EliminatedSystem system;
        ASSERT_EQ(engine::eliminate(n->jacobian(), 1e-14, 1e-4, system, work), engine::KernelStatus::Ok);
        const std::vector<double> variance = engine::variancesFromTolerances(n->values().tolerance);
        engine::ReconciliationStep fresh;
        ASSERT_EQ(engine::reconcile(system, variance, 1e-14, fresh), engine::KernelStatus::Ok);
        ASSERT_EQ(engine::reconcile(system, variance, 1e-14, kept), engine::KernelStatus::Ok);
        EXPECT_EQ(kept.adjustments, fresh.adjustments) << pass;
        EXPECT_EQ(kept.lagrange, fresh.lagrange) << pass;
        EXPECT_EQ(kept.factor.packedInverse(), fresh.factor.packedInverse()) << pass;
        engine::ResultVariances a, b;
        ASSERT_EQ(engine::computeVariances(system, variance, kept, a), engine::KernelStatus::Ok);
        ASSERT_EQ(engine::computeVariances(system, variance, fresh, b), engine::KernelStatus::Ok);
        EXPECT_EQ(a.adjustmentVariance, b.adjustmentVariance) << pass;
        EXPECT_EQ(a.yVariance, b.yVariance) << pass;
        if (pass == 3) {
            copy = kept;
            copyInverse = copy.factor.packedInverse();
        }
        ++pass;
    }
    // The last pass factored `kept` again; the copy taken before it shares
    // no storage that changed.
    EXPECT_EQ(copy.factor.packedInverse(), copyInverse);
}

// A measured feed that no balance checks: feed -> node 0 -> unmeasured ->
// node 1 -> unmeasured product; a measured pair through node 2 is redundant.
// Set back by 2, the feed takes both unmeasured flows along; the redundant
// pair's changes are not read.
TEST(Reconciliation, UnmeasuredFollowANonRedundantMeasuredValue)
{
    const test::FlowNetwork n {3,
                               {measured(-1, 0, 100.0), unmeasured(0, 1, 90.0), unmeasured(1, -1, 90.0),
                                measured(-1, 2, 50.0), measured(2, -1, 52.0)}};
    engine::EliminatedSystem system;
    engine::EliminationWorkspace work;
    ASSERT_EQ(engine::eliminate(n.jacobian(), 1e-14, 1e-4, system, work), engine::KernelStatus::Ok);
    ASSERT_EQ(engine::measuredStatus(system, 0), ResultStatus::MN);
    ASSERT_EQ(engine::measuredStatus(system, 1), ResultStatus::MC);
    engine::UnmeasuredStep changes;
    changes.change = {0.5, 0.25};
    std::vector<double> follow;
    engine::followNonRedundantChanges(system, {2.0, 7.0, -7.0}, follow, changes);
    ASSERT_EQ(follow.size(), 2u);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(follow[static_cast<std::size_t>(k)], 2.0, 1e-12) << k;
    EXPECT_NEAR(changes.change[0], 2.5, 1e-12);
    EXPECT_NEAR(changes.change[1], 2.25, 1e-12);
    EXPECT_NEAR(changes.qualityUnmeasured, std::hypot(2.5, 2.25) / 2, 1e-12);
}

TEST(QualityMeasure, ChiSquareCriticalValueIsTheExactQuantile)
{
    struct Case {
        int degrees;
        double value;
    };
    // Published 95 % points of the chi-square distribution.
    for (Case c : {Case{1, 3.841458820694124}, Case{2, 5.991464547107979}, Case{4, 9.487729036781154},
                   Case{10, 18.307038053275146}, Case{100, 124.34211340400407}}) {
        EXPECT_NEAR(engine::chiSquareCritical(c.degrees), c.value, 1e-9 * c.value) << c.degrees;
    }
    EXPECT_EQ(engine::chiSquareCritical(0), 0.0);
    EXPECT_EQ(engine::chiSquareCritical(-3), 0.0);
    // Stays above the degrees of freedom far beyond 100, where a quadratic
    // approximation would fall to zero.
    for (int n : {150, 500, 1000, 1786, 5000})
        EXPECT_GT(engine::chiSquareCritical(n), n);
    EXPECT_NEAR(engine::chiSquareCritical(1786), 1885.4, 0.5);
}

TEST(QualityMeasure, QminIsZeroWithoutAPositiveCriticalValue)
{
    EXPECT_EQ(engine::qmin(5.0, 0.0, 1e-14), 0.0);
    EXPECT_EQ(engine::qmin(0.0, 0.0, 0.0), 0.0);
    EXPECT_EQ(engine::qmin(5.0, -0.3, 1e-14), 0.0);
    EXPECT_EQ(engine::qmin(5.0, std::nan(""), 1e-14), 0.0);
    EXPECT_EQ(engine::qmin(5.0, 1e-15, 1e-14), 0.0);
    EXPECT_DOUBLE_EQ(engine::qmin(5.0, 2.5, 1e-14), 2.0);
}

TEST(QualityMeasure, StatusClassFromQminAndConvergence)
{
    struct Case {
        double qmin;
        bool solved;
        int statusClass, quality, flags;
    };
    for (Case c : {Case{0.5, true, 0, 192, 192}, Case{0.5, false, 1, 88, 64}, Case{1.0, true, 2, 64, 64},
                   Case{1.0 - 1e-15, true, 2, 64, 64}, Case{1.5, false, 3, 0, 0}, Case{0.0, false, 1, 88, 64}}) {
        engine::SolutionStatus s = engine::solutionStatus(c.qmin, c.solved, 1e-14);
        EXPECT_EQ(s.statusClass, c.statusClass) << c.qmin << " " << c.solved;
        EXPECT_EQ(s.quality, c.quality) << c.qmin << " " << c.solved;
        EXPECT_EQ(engine::solutionStatusFlags(c.qmin, c.solved, 1e-14), c.flags) << c.qmin << " " << c.solved;
    }
}

TEST(QualityMeasure, GrossErrorSizeEstimateIsZeroWhenTheSumIsBelowTheRedundancy)
{
    EXPECT_EQ(engine::grossErrorSizeEstimate(2.0, 5, 3.0), 0.0);
    EXPECT_DOUBLE_EQ(engine::grossErrorSizeEstimate(9.0, 5, 3.0), 6.0);
    EXPECT_EQ(engine::addSquare(1e308, 1e200), 1e308);
}

}  // namespace
}  // namespace voran
