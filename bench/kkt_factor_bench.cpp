// What one iteration's factor would cost if the reconciliation step solved
// the unreduced equations as one symmetric system, [[H, J'], [J, 0]] over
// every flow and concentration and every balance (as bench/scipy_reconcile.py
// does), instead of eliminating the unmeasured variables and factoring
// P = A F A' of the redundancy rows. A yardstick for the run benchmark's
// random plants, not a way the program solves: it times the
// minimum-degree analysis and the sparse LDL' factor of that system for the
// same seeded plant as `ComponentNetworkRun`.
//
// H is the weights of the measured values, (1.96 / tolerance)^2, with the
// Hessian of the balances' products flow x concentration for the Newton
// steps of an SQP iteration (newton:1), its values those of multipliers of
// 0.01: the factor's work depends on the pattern alone, and multipliers
// that dwarf the small diagonal below can cancel a pivot to zero. The
// diagonal takes 1e-8 where H has none (unmeasured flows) and -1e-8 in the
// balances' block, so that the factor needs no pivoting.

#include "core/appinfo/fixed_words.h"
#include "core/task/task_model.h"
#include "solver/kernel/laid_out_ldlt.h"
#include "solver/kernel/supernodal_cholesky.h"
#include "taskfile/task_builders.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <benchmark/benchmark.h>

#include <QLatin1String>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace voran {
namespace {

using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Factor = Eigen::SimplicialLDLT<Matrix, Eigen::Lower, Eigen::AMDOrdering<int>>;

// The lower triangle of the system for the plant in gTask.
Matrix KktSystem(bool newton)
{
    const TaskModel& t = gTask;
    const int n = t.Streams.Count;
    const int c = t.Components.Count;
    const int variables = n + n * c;
    const int balances = t.Nodes.Count * c;
    const int rows = balances + n;  // component balances, then each stream's sum of 100 %
    const double multiplier = 0.01;
    std::vector<Eigen::Triplet<double>> entries;
    auto weight = [](double tolerance) { return tolerance > 0.0 ? (1.96 / tolerance) * (1.96 / tolerance) : 0.0; };
    auto diagonal = [&](int v, double w) { entries.emplace_back(v, v, w > 0.0 ? 2.0 * w : 1e-8); };
    for (int s = 1; s <= n; ++s) {
        const bool measured = t.Streams.Type[s] == QLatin1String("M");
        diagonal(s - 1, measured ? weight(t.Streams.MaxError[s]) : 0.0);
        for (int j = 1; j <= c; ++j)
            diagonal(n + (s - 1) * c + (j - 1), weight(t.Components.ConcMaxError(s, j)));
    }
    for (int s = 1; s <= n; ++s) {
        const double flow = t.Streams.MeasuredValue[s];
        for (int j = 1; j <= c; ++j) {
            const int x = n + (s - 1) * c + (j - 1);
            const double conc = t.Components.ConcMeasured(s, j);
            for (const auto& [node, sign] : {std::pair{t.FromNode[s], -1.0}, std::pair{t.ToNode[s], 1.0}}) {
                if (node <= 0)
                    continue;
                const int row = variables + (node - 1) * c + (j - 1);
                entries.emplace_back(row, s - 1, sign * conc);
                entries.emplace_back(row, x, sign * flow);
                if (newton)
                    entries.emplace_back(x, s - 1, sign * multiplier);
            }
            entries.emplace_back(variables + balances + (s - 1), x, 1.0);
        }
    }
    for (int r = 0; r < rows; ++r)
        entries.emplace_back(variables + r, variables + r, -1e-8);
    Matrix k(variables + rows, variables + rows);
    k.setFromTriplets(entries.begin(), entries.end());
    return k;
}

void KktFactor(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int components = static_cast<int>(state.range(1));
    BuildFixedWords();
    test::BuildRandomMixingNetwork(streams, components, 158);
    const Matrix k = KktSystem(state.range(2) != 0);
    Factor factor;
    const auto analysed = std::chrono::steady_clock::now();
    factor.analyzePattern(k);
    state.counters["analyse_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - analysed).count();
    for (auto _ : state) {
        factor.factorize(k);
        benchmark::DoNotOptimize(factor.vectorD().data());
    }
    if (factor.info() != Eigen::Success) {
        state.SkipWithError("the factor failed");
        return;
    }
    // The factor must solve the system it timed: the relative residual of
    // a solve with a right-hand side of ones.
    const Matrix full = k.selfadjointView<Eigen::Lower>();
    const Eigen::VectorXd b = Eigen::VectorXd::Ones(k.rows());
    const Eigen::VectorXd z = factor.solve(b);
    state.counters["residual"] = (full * z - b).norm() / b.norm();
    state.counters["order"] = static_cast<double>(k.rows());
    state.counters["entries"] = static_cast<double>(k.nonZeros());
    state.counters["factor_entries"] = static_cast<double>(factor.matrixL().nestedExpression().nonZeros());
}


// Whether the step's factor would gain from supernodes: the laid-out
// simplicial LDL' factor that the step takes, and the supernodal Cholesky
// factor that P takes, of the same pattern in the same order (the
// supernodal one on diagonally dominant values of that pattern: a Cholesky
// factor needs a positive definite matrix, and its work depends on the
// pattern alone). Best of the repetitions, one thread each.
void KktFactorBySupernodes(benchmark::State& state)
{
    BuildFixedWords();
    test::BuildRandomMixingNetwork(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 158);
    const Matrix k = KktSystem(state.range(2) != 0);
    engine::LaidOutLdlt ldlt;
    ldlt.analyzePattern(k);
    Matrix permuted(k.rows(), k.cols());
    permuted.selfadjointView<Eigen::Upper>() = k.selfadjointView<Eigen::Lower>().twistedBy(ldlt.permutationP());
    ldlt.layOutRows(permuted);
    Matrix spd = permuted;
    {
        Eigen::VectorXd sum = Eigen::VectorXd::Zero(spd.cols());
        for (int c = 0; c < spd.outerSize(); ++c)
            for (Matrix::InnerIterator it(spd, c); it; ++it)
                if (it.row() != c) {
                    sum[it.row()] += std::abs(it.value());
                    sum[c] += std::abs(it.value());
                }
        for (int c = 0; c < spd.outerSize(); ++c)
            for (Matrix::InnerIterator it(spd, c); it; ++it)
                if (it.row() == c)
                    it.valueRef() = 1.0 + sum[c];
    }
    engine::SupernodalCholesky sc;
    sc.analyse(spd);
    double simplicial = 1e300, supernodal = 1e300;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ldlt.factorLaidOut(permuted);
        auto t1 = std::chrono::steady_clock::now();
        const bool ok = sc.factorize(spd, 1);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        simplicial = std::min(simplicial, std::chrono::duration<double, std::milli>(t1 - t0).count());
        supernodal = std::min(supernodal, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["simplicial_ms"] = simplicial;
    state.counters["supernodal_ms"] = supernodal;
    state.counters["supernodes"] = sc.supernodeCount();
    state.counters["order"] = static_cast<double>(k.rows());
    state.counters["factor_entries"] = static_cast<double>(ldlt.matrixL().nestedExpression().nonZeros());
}
}  // namespace
}  // namespace voran

BENCHMARK(voran::KktFactorBySupernodes)
    ->ArgNames({"streams", "components", "newton"})
    ->Args({1000, 5, 0})
    ->Args({1000, 5, 1})
    ->Args({1000, 20, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(voran::KktFactor)
    ->ArgNames({"streams", "components", "newton"})
    ->Args({1000, 5, 0})
    ->Args({1000, 5, 1})
    ->Args({1000, 20, 0})
    ->Args({1000, 20, 1})
    ->Unit(benchmark::kMillisecond);
