// Full kernel pass on generated flow networks (flow_network.h). Counters give
// the time of every phase per pass; a pass whose elimination, reconciliation
// or variances the kernel refused ends the benchmark with the kernel's reason.

#include "bench_outcome.h"
#include "flow_network.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace voran::engine;
using voran::bench::Network;
using voran::bench::assemble;
using voran::bench::generate;
using voran::bench::startValues;

using Clock = std::chrono::steady_clock;
double millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct PassOptions {
    int reach = 8;
    // Keep the Jacobian, the eliminated system and the step record from pass
    // to pass, as the solve keeps them from iteration to iteration (their
    // storage and the analysis of A F A' are then reused); new records time
    // the first iteration of a solve.
    bool keepRecords = true;
};

void fullPass(benchmark::State& state, PassOptions options)
{
    const Network n = generate(static_cast<int>(state.range(0)), options.reach, 7u);
    const SolverValues start = startValues(n);
    const std::vector<double> variance = variancesFromTolerances(start.tolerance);
    EliminationWorkspace work;
    SparseJacobian j;
    double tAssemble = 0, tEliminate = 0, tReconcile = 0, tAdjoin = 0, tVariances = 0;
    EliminatedSystem system;
    ReconciliationStep step;
    UnmeasuredStep changes;
    ResultVariances variances;
    ResultErrors errors;
    for (auto _ : state) {
        SolverValues values = start;
        if (!options.keepRecords) {
            j = SparseJacobian{};
            system = EliminatedSystem{};
            step = ReconciliationStep{};
        }
        auto t0 = Clock::now();
        assemble(n, j);
        auto t1 = Clock::now();
        KernelStatus status = eliminate(std::move(j), 1e-14, 1e-4, system, work);
        auto t2 = Clock::now();
        if (status == KernelStatus::Ok)
            status = reconcile(system, variance, 1e-14, step);
        auto t3 = Clock::now();
        computeUnmeasuredChanges(system, step, changes);
        double sumSquares = adjoinStep(system, step, changes, values);
        auto t4 = Clock::now();
        if (status == KernelStatus::Ok)
            status = computeVariances(system, variance, step, variances);
        computeResultErrors(system, variance, variances, values, errors);
        double q = qmin(sumSquares, chiSquareCritical(system.redundancy), 1e-14);
        auto t5 = Clock::now();
        benchmark::DoNotOptimize(q);
        if (!voran::bench::RunDid(state, status == KernelStatus::Ok, kernelStatusText(status)))
            break;
        tAssemble += millis(t0, t1);
        tEliminate += millis(t1, t2);
        tReconcile += millis(t2, t3);
        tAdjoin += millis(t3, t4);
        tVariances += millis(t4, t5);
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["assemble_ms"] = benchmark::Counter(tAssemble, avg);
    state.counters["eliminate_ms"] = benchmark::Counter(tEliminate, avg);
    state.counters["reconcile_ms"] = benchmark::Counter(tReconcile, avg);
    state.counters["adjoin_ms"] = benchmark::Counter(tAdjoin, avg);
    state.counters["variances_ms"] = benchmark::Counter(tVariances, avg);
    state.counters["redundancy"] = system.redundancy;
    state.counters["observable"] = system.observableCount;
    state.counters["afat_entries"] = static_cast<double>(step.factor.matrixEntries());
    state.counters["factor_entries"] = static_cast<double>(step.factor.factorEntries());
    state.counters["peak_entries"] =
        static_cast<double>(system.peakMeasuredEntries + system.peakUnmeasuredEntries);
    voran::bench::CountDone(state);
}

// Streams join nodes at most 8 places apart in the node order.
void BM_KernelPassPlantNetwork(benchmark::State& state) { fullPass(state, {8, true}); }
// The same with new records every pass: all storage is new and A F A' is
// ordered and analysed every time.
void BM_KernelPassPlantNetworkFirstIteration(benchmark::State& state) { fullPass(state, {8, false}); }
// Streams join any two nodes: an expander graph, which no exact elimination
// handles in linear time (every separator is large).
void BM_KernelPassUniformRandomNetwork(benchmark::State& state) { fullPass(state, {1 << 30, true}); }

BENCHMARK(BM_KernelPassPlantNetwork)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelPassPlantNetworkFirstIteration)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelPassUniformRandomNetwork)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
