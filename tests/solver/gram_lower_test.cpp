// The small matrix S = I + W'W of the sparse low-rank form, formed in one
// pass, holds exactly what Eigen's own expression gives: the same pattern
// (pairs whose sum is zero included) and the same numbers to the last bit,
// so that the factor of S and every result after it stay as they were.
#include "solver/kernel/gram_lower.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace voran::engine;

namespace {

// Eigen's form: W = D^-1/2 U, then I + W'W and its lower triangle.
SparseColumns eigenLower(const SparseColumns& u, const Eigen::VectorXd& rootInverse)
{
    const SparseColumns w = rootInverse.asDiagonal() * u;
    SparseColumns identity(u.cols(), u.cols());
    identity.setIdentity();
    const SparseColumns small = identity + SparseColumns(w.transpose() * w);
    SparseColumns lower = small.triangularView<Eigen::Lower>();
    lower.makeCompressed();
    return lower;
}

// A random U of `rows` x `columns`: each row names a few columns, some rows
// many; one column is named by no row and one entry is an explicit zero.
SparseColumns randomU(int rows, int columns, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Eigen::Triplet<double, int>> entries;
    for (int r = 0; r < rows; ++r) {
        const int named = r % 37 == 0 ? columns / 2 : 1 + r % 4;
        for (int n = 0; n < named; ++n) {
            const int c = static_cast<int>(unit(random) * (columns - 1));  // the last column stays empty
            entries.emplace_back(r, c, unit(random) * 20.0 - 10.0);
        }
    }
    entries.emplace_back(rows - 1, 0, 0.0);
    SparseColumns u(rows, columns);
    u.setFromTriplets(entries.begin(), entries.end());
    return u;
}

void expectSame(const SparseColumns& expected, const SparseColumns& actual)
{
    ASSERT_EQ(expected.rows(), actual.rows());
    ASSERT_EQ(expected.cols(), actual.cols());
    ASSERT_EQ(expected.nonZeros(), actual.nonZeros());
    for (int j = 0; j < expected.outerSize(); ++j) {
        SparseColumns::InnerIterator e(expected, j), a(actual, j);
        for (; e && a; ++e, ++a) {
            ASSERT_EQ(e.row(), a.row()) << "column " << j;
            // Bit for bit, zeros included.
            EXPECT_EQ(e.value(), a.value()) << e.row() << ", " << j;
        }
        EXPECT_FALSE(e || a) << "column " << j;
    }
}

}  // namespace

TEST(GramLower, OnePassGivesEigensPatternAndNumbersExactly)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> variance(0.01, 50.0);
    GramScratch scratch;
    SparseColumns s;
    // The scratch and S are kept from one U to the next, as over the
    // iterations of a solve, and a smaller U follows a larger one.
    for (auto [rows, columns] : {std::pair{400, 60}, std::pair{300, 45}, std::pair{50, 3}}) {
        const SparseColumns u = randomU(rows, columns, random);
        const SparseRows uRows = u;
        Eigen::VectorXd d(rows);
        for (int r = 0; r < rows; ++r)
            d[r] = variance(random);
        const Eigen::VectorXd rootInverse = d.cwiseSqrt().cwiseInverse();
        IdentityPlusGramLower(u, uRows, rootInverse, scratch, s);
        expectSame(eigenLower(u, rootInverse), s);
        // The empty column keeps its unit diagonal alone.
        EXPECT_EQ(s.coeff(columns - 1, columns - 1), 1.0);
    }
}
