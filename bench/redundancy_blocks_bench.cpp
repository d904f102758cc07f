// The factor of P = A F A' of the redundancy rows, by the simplicial factor
// (blocks:0) or by supernodes (blocks:1), on the eliminated system of a
// generated flow network (bench/flow_network.h): streams:N, streams joined
// to nodes up to reach:R places back (a longer reach gives a P that fills
// more). Every iteration factors in a new record, as the factor after the
// last iteration of a run does; the counters give P's order and the entries
// of its factor, so that the order from which the supernodes pay can be read
// off. The P of flow networks fills little; `FactorOfRandomMatrix` factors
// the same way seeded random matrices B B' + I (B with `couplings` random
// entries in every column, minimum-degree order) that fill as much as the P
// of plants with component balances do. `SupernodalFactorOnThreads` factors
// such a matrix, or one of 20 stretches joined by two rows, by supernodes on
// 1 to 4 threads (the analysis made once, as for a pattern factored again):
// its wall time is what the threads give.

#include "flow_network.h"
#include "solver/kernel/supernodal_cholesky.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>

#include <benchmark/benchmark.h>

#include <utility>

namespace voran::bench {
namespace {

void FactorOfP(benchmark::State& state)
{
    const Network n = generate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 17u);
    KernelSolution solution;
    if (!solveOnce(n, solution)) {
        state.SkipWithError("the kernel refused the network");
        return;
    }
    const bool blocks = state.range(2) != 0;
    long long entries = 0, matrixEntries = 0;
    int order = 0;
    bool sparse = true;
    for (auto _ : state) {
        RedundancyFactor f;
        f.factorByBlocksWhere(blocks ? RedundancyFactor::BlockChoice{0, 0} : RedundancyFactor::kNoBlocks);
        if (!f.factor(solution.system, solution.variance, 1e-14)) {
            state.SkipWithError("P is not positive definite");
            return;
        }
        entries = f.factorEntries();
        matrixEntries = f.matrixEntries();
        order = std::as_const(f).order();
        sparse = !f.lowRank() && !f.sparseLowRank();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["order"] = order;
    state.counters["factor_entries"] = static_cast<double>(entries);
    state.counters["matrix_entries"] = static_cast<double>(matrixEntries);
    state.counters["sparse_form"] = sparse ? 1 : 0;
}

BENCHMARK(FactorOfP)
    ->ArgNames({"streams", "reach", "blocks"})
    ->ArgsProduct({{300, 1000, 3000, 10000}, {5, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

using Matrix = SupernodalCholesky::Matrix;

// B B' + I in a minimum-degree order, by its upper triangle. With
// `stretches` > 1 the random entries of a column stay within its stretch of
// rows and the last `joining` rows reach every column (the parts of a plant
// and the balances that join them): the tree has many subtrees.
Matrix RandomOrderedMatrix(int n, int couplings, int stretches = 1, int joining = 0)
{
    std::mt19937 random(23u);
    const int stretch = (n + stretches - 1) / stretches;
    std::uniform_int_distribution<int> anyRow(0, stretch - 1);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Eigen::Triplet<double>> entries;
    for (int j = 0; j < n; ++j) {
        entries.emplace_back(j, j, 1.0);
        for (int k = 0; k < couplings; ++k)
            entries.emplace_back(std::min(n - 1, j / stretch * stretch + anyRow(random)), j, value(random));
        for (int k = 0; k < joining; ++k)
            entries.emplace_back(n - 1 - k, j, 0.1 * value(random));
    }
    Matrix b(n, n);
    b.setFromTriplets(entries.begin(), entries.end());
    Matrix a = b * Matrix(b.transpose());
    for (int j = 0; j < n; ++j)
        a.coeffRef(j, j) += 1.0;
    a.makeCompressed();
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> p;
    Eigen::AMDOrdering<int>()(a, p);
    Matrix upper(n, n);
    upper.selfadjointView<Eigen::Upper>() = a.selfadjointView<Eigen::Lower>().twistedBy(p.inverse());
    upper.makeCompressed();
    return upper;
}

void FactorOfRandomMatrix(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Matrix upper = RandomOrderedMatrix(n, static_cast<int>(state.range(1)));
    long long factorEntries = 0;
    for (auto _ : state) {
        if (state.range(2) != 0) {
            SupernodalCholesky blocks;
            blocks.analyse(upper);
            if (!blocks.factorize(upper)) {
                state.SkipWithError("not positive definite");
                return;
            }
            benchmark::DoNotOptimize(blocks.supernodeCount());
        } else {
            Eigen::SimplicialLLT<Matrix, Eigen::Upper, Eigen::NaturalOrdering<int>> simplicial;
            simplicial.compute(upper);
            factorEntries = simplicial.matrixL().nestedExpression().nonZeros();
            benchmark::DoNotOptimize(factorEntries);
        }
    }
    state.counters["matrix_entries_per_row"] = static_cast<double>(upper.nonZeros()) / n;
    if (factorEntries > 0)
        state.counters["factor_entries_per_row"] = static_cast<double>(factorEntries) / n;
}

BENCHMARK(FactorOfRandomMatrix)
    ->ArgNames({"order", "couplings", "blocks"})
    ->ArgsProduct({{300, 1000, 3000}, {1, 2, 3, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void SupernodalFactorOnThreads(benchmark::State& state)
{
    const Matrix upper = RandomOrderedMatrix(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                             static_cast<int>(state.range(2)), 2);
    const int threads = static_cast<int>(state.range(3));
    SupernodalCholesky blocks;
    blocks.analyse(upper);
    std::vector<int> start, row, parent;
    std::vector<double> value, diagonal;
    for (auto _ : state) {
        if (!blocks.factorizeInto(upper, threads, start, row, value, diagonal, parent)) {
            state.SkipWithError("not positive definite");
            return;
        }
        benchmark::DoNotOptimize(value.data());
    }
    state.counters["supernodes"] = blocks.supernodeCount();
    state.counters["shared"] = blocks.sharesWork(threads) ? 1 : 0;
}

BENCHMARK(SupernodalFactorOnThreads)
    ->ArgNames({"order", "couplings", "stretches", "threads"})
    ->ArgsProduct({{3000}, {3}, {1}, {1, 2, 4}})
    ->ArgsProduct({{3000}, {6}, {20}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace voran::bench
