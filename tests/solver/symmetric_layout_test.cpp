// The layouts of a symmetric matrix that the redundancy factor writes into
// its own storage hold the same entries in the same order as Eigen's
// self-adjoint views make them, so that the ordering and the factor that
// read them compute exactly what they computed from Eigen's copies.
#include "solver/kernel/symmetric_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using namespace voran::engine;

namespace {

// A random symmetric matrix of order n by its lower triangle (diagonal
// always stored), about `density` of the pairs filled.
SymmetricMatrix randomLower(int n, double density, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Eigen::Triplet<double, int>> entries;
    for (int j = 0; j < n; ++j) {
        entries.emplace_back(j, j, 1.0 + unit(random));
        for (int i = j + 1; i < n; ++i)
            if (unit(random) < density)
                entries.emplace_back(i, j, unit(random) - 0.5);
    }
    SymmetricMatrix lower(n, n);
    lower.setFromTriplets(entries.begin(), entries.end());
    return lower;
}

void expectSameStorage(const SymmetricMatrix& expected, const SymmetricMatrix& actual)
{
    ASSERT_EQ(expected.rows(), actual.rows());
    ASSERT_EQ(expected.nonZeros(), actual.nonZeros());
    const int n = static_cast<int>(expected.cols());
    EXPECT_TRUE(std::equal(expected.outerIndexPtr(), expected.outerIndexPtr() + n + 1, actual.outerIndexPtr()));
    EXPECT_TRUE(std::equal(expected.innerIndexPtr(), expected.innerIndexPtr() + expected.nonZeros(),
                           actual.innerIndexPtr()));
}

TEST(SymmetricLayout, LayoutsMatchEigensOwnEntryForEntryAndKeepTheirStorage)
{
    std::mt19937 random(158);
    SymmetricMatrix transposed, full, upper;
    // Large first, then smaller: the storage made for the first serves the others.
    const struct {
        int n;
        double density;
    } cases[] = {{60, 0.3}, {40, 0.1}, {1, 0.0}, {25, 1.0}, {50, 0.05}};
    const double* fullStorage = nullptr;
    for (const auto& c : cases) {
        const SymmetricMatrix lower = randomLower(c.n, c.density, random);

        // The lower triangle from its rows (its upper triangle by columns,
        // rows in a shuffled order).
        std::vector<int> start(static_cast<std::size_t>(c.n + 1), 0), row;
        std::vector<double> value;
        const SymmetricMatrix byRows = lower.transpose();
        for (int k = 0; k < c.n; ++k) {
            std::vector<std::pair<int, double>> column;
            for (SymmetricMatrix::InnerIterator it(byRows, k); it; ++it)
                column.emplace_back(static_cast<int>(it.row()), it.value());
            std::shuffle(column.begin(), column.end(), random);
            for (auto [r, x] : column) {
                row.push_back(r);
                value.push_back(x);
            }
            start[static_cast<std::size_t>(k + 1)] = static_cast<int>(row.size());
        }
        TransposeInto(c.n, start, row, value, transposed);
        expectSameStorage(lower, transposed);
        EXPECT_TRUE(std::equal(lower.valuePtr(), lower.valuePtr() + lower.nonZeros(), transposed.valuePtr()));

        // The same columns in three runs stored apart.
        std::vector<std::vector<int>> runEnds(3), runRows(3);
        std::vector<std::vector<double>> runValues(3);
        for (int k = 0; k < c.n; ++k) {
            const std::size_t r = static_cast<std::size_t>(3 * k / c.n);
            for (int p = start[static_cast<std::size_t>(k)]; p < start[static_cast<std::size_t>(k + 1)]; ++p) {
                runRows[r].push_back(row[static_cast<std::size_t>(p)]);
                runValues[r].push_back(value[static_cast<std::size_t>(p)]);
            }
            runEnds[r].push_back(static_cast<int>(runRows[r].size()));
        }
        std::vector<ColumnRun> runs;
        for (std::size_t r = 0; r < 3; ++r)
            runs.push_back({runEnds[r], runRows[r], runValues[r]});
        SymmetricMatrix fromRuns;
        TransposeInto(c.n, runs, fromRuns);
        expectSameStorage(lower, fromRuns);
        EXPECT_TRUE(std::equal(lower.valuePtr(), lower.valuePtr() + lower.nonZeros(), fromRuns.valuePtr()));

        SymmetricMatrix eigenFull;
        eigenFull = lower.selfadjointView<Eigen::Lower>();
        FullPatternInto(lower, 3 * c.n, full);
        expectSameStorage(eigenFull, full);
        EXPECT_GE(full.data().allocatedSize(), full.nonZeros() + 3 * c.n);
        if (!fullStorage)
            fullStorage = full.valuePtr();
        EXPECT_EQ(fullStorage, full.valuePtr());

        std::vector<int> permutation(static_cast<std::size_t>(c.n));
        std::iota(permutation.begin(), permutation.end(), 0);
        std::shuffle(permutation.begin(), permutation.end(), random);
        Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> twist(c.n);
        std::copy(permutation.begin(), permutation.end(), twist.indices().data());
        SymmetricMatrix eigenUpper(c.n, c.n);
        eigenUpper.selfadjointView<Eigen::Upper>() = lower.selfadjointView<Eigen::Lower>().twistedBy(twist);
        PermutedUpperInto(lower, lower.valuePtr(), permutation, upper);
        expectSameStorage(eigenUpper, upper);
        EXPECT_TRUE(std::equal(eigenUpper.valuePtr(), eigenUpper.valuePtr() + eigenUpper.nonZeros(), upper.valuePtr()));
    }
}

}  // namespace
