// The factor by supernodes against Eigen's simplicial factor in the same
// order: the same pattern of L, and its entries, the solves and the
// quadratic forms of the selected inverse to rounding.

#include "flow_network.h"
#include "solver/kernel/supernodal_cholesky.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <utility>

namespace voran {
namespace {

using Matrix = engine::SupernodalCholesky::Matrix;

struct RandomCase {
    const char* name;
    int order;
    int couplings;    // random off-diagonal entries per column
    int band;         // entries next to the diagonal on either side
    int denseRows;    // trailing rows coupled to every column (an arrow)
    double diagonal;  // added to the diagonal of B B'
    unsigned seed;
    double tolerance;  // on L, relative; rounding grows with the condition
    int clusters = 1;  // the random couplings stay within so many stretches of columns
};

// A = B B' + diagonal I with B sparse and random: positive definite, its
// fill and its supernodes from the couplings, the band and the arrow.
Matrix RandomSymmetric(const RandomCase& c)
{
    std::mt19937 random(c.seed);
    const int stretch = (c.order + c.clusters - 1) / c.clusters;
    std::uniform_int_distribution<int> anyRow(0, stretch - 1);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Eigen::Triplet<double>> entries;
    for (int j = 0; j < c.order; ++j) {
        entries.emplace_back(j, j, 1.0 + value(random) * 0.5);
        const int first = j / stretch * stretch;
        for (int k = 0; k < c.couplings; ++k)
            entries.emplace_back(std::min(c.order - 1, first + anyRow(random)), j, value(random));
        for (int k = 1; k <= c.band && j + k < c.order; ++k)
            entries.emplace_back(j + k, j, value(random));
        for (int k = 0; k < c.denseRows; ++k)
            entries.emplace_back(c.order - 1 - k, j, 0.1 * value(random));
    }
    Matrix b(c.order, c.order);
    b.setFromTriplets(entries.begin(), entries.end());
    Matrix a = b * Matrix(b.transpose());
    for (int j = 0; j < c.order; ++j)
        a.coeffRef(j, j) += c.diagonal;
    a.makeCompressed();
    return a;
}

// The upper triangle of A in a minimum-degree order, as both factors take it.
Matrix OrderedUpper(const Matrix& a)
{
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> p;
    Eigen::AMDOrdering<int>()(a, p);
    Matrix upper(a.rows(), a.cols());
    upper.selfadjointView<Eigen::Upper>() = a.selfadjointView<Eigen::Lower>().twistedBy(p.inverse());
    upper.makeCompressed();
    return upper;
}

using Simplicial = Eigen::SimplicialLLT<Matrix, Eigen::Upper, Eigen::NaturalOrdering<int>>;

TEST(SupernodalCholesky, FactorIsTheSimplicialFactorToRounding)
{
    const RandomCase cases[] = {
        {"single entry", 1, 0, 0, 0, 1.0, 1, 1e-12},
        {"diagonal", 40, 0, 0, 0, 1.0, 2, 1e-12},
        {"tridiagonal", 300, 0, 1, 0, 0.5, 3, 1e-12},
        {"band of five", 400, 0, 5, 0, 0.5, 4, 1e-12},
        {"random sparse", 500, 2, 0, 0, 0.1, 5, 1e-12},
        {"random with a band", 800, 1, 2, 0, 0.1, 6, 1e-12},
        {"arrow", 300, 1, 0, 8, 0.1, 7, 1e-12},
        {"denser", 600, 6, 0, 0, 0.1, 9, 1e-12},
        // Wide supernodes: updates of more columns than a product takes at once.
        {"nearly dense", 900, 12, 0, 0, 0.1, 10, 1e-12},
        // Condition about 1e7: the two factors' rounding differs by more.
        {"nearly singular", 400, 2, 1, 0, 1e-6, 8, 1e-9},
    };
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix upper = OrderedUpper(RandomSymmetric(c));
        Simplicial simplicial;
        simplicial.compute(upper);
        ASSERT_EQ(simplicial.info(), Eigen::Success);
        engine::SupernodalCholesky blocks;
        blocks.analyse(upper);
        ASSERT_TRUE(blocks.factorize(upper));
        EXPECT_LE(blocks.supernodeCount(), c.order);
        std::vector<int> start, row, parent;
        std::vector<double> value, diagonal;
        blocks.columnsInto(start, row, value, diagonal, parent);

        // The same pattern, column by column; entries within 1e-12 of the
        // largest of their row and column (L(i,j)^2 <= A(i,i)).
        const Matrix l = simplicial.matrixL();
        ASSERT_EQ(static_cast<long long>(row.size() + diagonal.size()), static_cast<long long>(l.nonZeros()));
        double worst = 0.0;
        for (int j = 0; j < c.order; ++j) {
            Matrix::InnerIterator it(l, j);
            ASSERT_TRUE(it && it.row() == j);
            const double scale = std::fabs(it.value());
            worst = std::max(worst, std::fabs(diagonal[static_cast<std::size_t>(j)] - it.value()) / scale);
            ++it;
            for (int p = start[static_cast<std::size_t>(j)]; p < start[static_cast<std::size_t>(j + 1)]; ++p, ++it) {
                ASSERT_TRUE(it);
                ASSERT_EQ(row[static_cast<std::size_t>(p)], it.row()) << j;
                const double rowScale = std::sqrt(upper.coeff(it.row(), it.row()));
                worst = std::max(worst, std::fabs(value[static_cast<std::size_t>(p)] - it.value()) /
                                            std::max(scale, rowScale));
            }
            EXPECT_FALSE(it) << j;
            EXPECT_EQ(parent[static_cast<std::size_t>(j)],
                      start[static_cast<std::size_t>(j)] < start[static_cast<std::size_t>(j + 1)]
                          ? row[static_cast<std::size_t>(start[static_cast<std::size_t>(j)])]
                          : -1);
        }
        EXPECT_LT(worst, c.tolerance);

        // A second factor on the same analysis gives the same digits.
        ASSERT_TRUE(blocks.factorize(upper));
        std::vector<double> again, againDiagonal;
        blocks.columnsInto(start, row, again, againDiagonal, parent);
        EXPECT_EQ(again, value);
        EXPECT_EQ(againDiagonal, diagonal);
    }
}

TEST(SupernodalCholesky, MatrixThatIsNotPositiveDefiniteIsRefused)
{
    // B B' - I has negative eigenvalues where B is sparse; on one thread and
    // on several (the larger matrix shares its work).
    for (const RandomCase& c : {RandomCase{"indefinite", 200, 1, 1, 0, 0.0, 11, 0.0},
                                RandomCase{"indefinite and large", 2400, 6, 0, 4, 0.0, 12, 0.0, 12}}) {
        SCOPED_TRACE(c.name);
        Matrix a = RandomSymmetric(c);
        for (int j = 0; j < c.order; ++j)
            a.coeffRef(j, j) -= 1.0;
        const Matrix upper = OrderedUpper(a);
        engine::SupernodalCholesky blocks;
        blocks.analyse(upper);
        EXPECT_EQ(blocks.sharesWork(2), c.clusters > 1);
        for (int workers = 1; workers <= 4; ++workers)
            EXPECT_FALSE(blocks.factorize(upper, workers)) << workers;
    }
}

// The factor with its work shared among threads holds the same digits as on
// one thread: blocks in disjoint subtrees formed at once, each taking its
// updates in the one order. Stretches of columns coupled among themselves and
// by a few rows to all (as the component balances of a plant's parts and
// the balances that join them) give trees of many subtrees.
TEST(SupernodalCholesky, FactorOnSeveralThreadsIsTheFactorOnOne)
{
    const RandomCase cases[] = {
        {"stretches with a band", 3000, 5, 2, 2, 0.1, 21, 0.0, 20},
        {"stretches and an arrow", 2400, 4, 0, 12, 0.1, 22, 0.0, 8},
        {"denser stretches", 2000, 6, 0, 3, 0.1, 23, 0.0, 5},
        // Updates of more columns than a product takes at once.
        {"nearly dense stretches", 1800, 12, 0, 0, 0.1, 24, 0.0, 3},
    };
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix upper = OrderedUpper(RandomSymmetric(c));
        engine::SupernodalCholesky blocks;
        blocks.analyse(upper);
        ASSERT_FALSE(blocks.sharesWork(1));
        ASSERT_TRUE(blocks.sharesWork(2));
        ASSERT_TRUE(blocks.factorize(upper, 1));
        std::vector<int> start, row, parent;
        std::vector<double> value, diagonal;
        blocks.columnsInto(start, row, value, diagonal, parent);
        for (int workers = 2; workers <= 4; ++workers)
            for (int round = 0; round < 3; ++round) {
                // The columns as every block is factored, by its thread.
                std::vector<int> sharedStart, sharedRow, sharedParent;
                std::vector<double> sharedValue, sharedDiagonal;
                ASSERT_TRUE(blocks.factorizeInto(upper, workers, sharedStart, sharedRow, sharedValue, sharedDiagonal,
                                                 sharedParent));
                EXPECT_EQ(sharedStart, start);
                EXPECT_EQ(sharedParent, parent);
                EXPECT_EQ(sharedRow, row);
                EXPECT_EQ(sharedValue, value) << workers << " threads, round " << round;
                EXPECT_EQ(sharedDiagonal, diagonal) << workers << " threads, round " << round;
            }
        // The values read from an array of the caller's, each entry where
        // the analysis was told it stands: the same factor.
        std::vector<int> source(static_cast<std::size_t>(upper.nonZeros()));
        std::iota(source.begin(), source.end(), 0);
        std::shuffle(source.begin(), source.end(), std::mt19937(c.seed));
        std::vector<double> elsewhere(source.size());
        for (std::size_t p = 0; p < source.size(); ++p)
            elsewhere[static_cast<std::size_t>(source[p])] = upper.valuePtr()[p];
        engine::SupernodalCholesky remote;
        remote.analyse(upper, &source);
        for (const int workers : {1, 4}) {
            std::vector<int> remoteStart, remoteRow, remoteParent;
            std::vector<double> remoteValue, remoteDiagonal;
            ASSERT_TRUE(remote.factorizeInto(elsewhere.data(), workers, remoteStart, remoteRow, remoteValue,
                                             remoteDiagonal, remoteParent));
            EXPECT_EQ(remoteRow, row);
            EXPECT_EQ(remoteValue, value) << workers << " threads";
            EXPECT_EQ(remoteDiagonal, diagonal) << workers << " threads";
        }
    }
}

// P of a ring of measured flows with chords (large enough for the factor to
// fill into blocks), factored by either factor in the record of the
// redundancy equations.
TEST(SupernodalCholesky, RedundancyFactorGivesTheSimplicialSolvesAndForms)
{
    constexpr int kNodes = 700;
    test::FlowNetwork n{kNodes, {}};
    for (int i = 0; i < kNodes; ++i)
        for (int stride : {1, 29, 113})
            n.streams.push_back({.from = i,
                                 .to = (i + stride) % kNodes,
                                 .value = 50.0 + (i * stride) % 11,
                                 .tolerance = 0.5 + (i + stride) % 3});
    n.streams.push_back({.from = -1, .to = 0, .value = 100.0, .tolerance = 2.0});
    n.streams.push_back({.from = kNodes / 2, .to = -1, .value = 100.0, .tolerance = 2.0});
    engine::SolverValues values = n.values();
    engine::EliminationWorkspace work;
    engine::SingleStepResult result;
    ASSERT_EQ(engine::solveSingleStep(n.jacobian(), values, 1e-14, 1e-4, work, result), engine::KernelStatus::Ok);
    std::vector<double> variance;
    for (double t : values.tolerance)
        variance.push_back(t * t / (1.96 * 1.96));

    engine::RedundancyFactor simplicial;
    engine::RedundancyFactor blocks;
    blocks.factorByBlocksWhere({0, 0});
    ASSERT_TRUE(simplicial.factor(result.system, variance, 1e-14));
    ASSERT_TRUE(blocks.factor(result.system, variance, 1e-14));
    ASSERT_FALSE(simplicial.lowRank() || simplicial.sparseLowRank());
    EXPECT_FALSE(simplicial.byBlocks());
    EXPECT_TRUE(blocks.byBlocks());
    const int order = std::as_const(blocks).order();
    ASSERT_GT(order, 500);
    EXPECT_EQ(blocks.factorEntries(), simplicial.factorEntries());
    EXPECT_GT(blocks.factorEntries(), blocks.matrixEntries());

    for (int seed = 0; seed < 4; ++seed) {
        Eigen::VectorXd b(order);
        for (int i = 0; i < order; ++i)
            b[i] = 1.0 + ((i * (seed + 3)) % 17) - 8.0;
        const Eigen::VectorXd x = simplicial.solve(b);
        EXPECT_LT((blocks.solve(b) - x).norm(), 1e-12 * x.norm()) << seed;
    }
    for (int first = 0; first < order; first += 37) {
        std::vector<std::pair<int, double>> g;
        for (int i = first; i < order; i += 1 + (first + i) % 23)
            g.emplace_back(i, 1.0 + (i % 4));
        const double expected = simplicial.quadraticForm(g);
        EXPECT_NEAR(blocks.quadraticForm(g), expected, 1e-12 * std::fabs(expected)) << first;
    }

    // Back to the simplicial factor, the record gives the digits of a new one.
    blocks.factorByBlocksWhere(engine::RedundancyFactor::kNoBlocks);
    ASSERT_TRUE(blocks.factor(result.system, variance, 1e-14));
    EXPECT_FALSE(blocks.byBlocks());
    Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(order, -1.0, 2.0);
    const Eigen::VectorXd x = simplicial.solve(b);
    const Eigen::VectorXd y = blocks.solve(b);
    for (int i = 0; i < order; ++i)
        ASSERT_EQ(y[i], x[i]) << i;
}

}  // namespace
}  // namespace voran
