// The propagation of errors, the parametric sensitivity and the redundancy
// matrices on generated flow networks (flow_network.h): the influence
// coefficients of one computed variable (as the sensitivity function of the
// equation language asks them), the propagation and sensitivity sheets of up
// to 1000 computed variables, and the covariance matrices of the redundant
// measurements. The network is solved once by the engine's kernel and its
// solution put into the task and the solver record as a run leaves them.

#include "bench_outcome.h"
#include "flow_network.h"

#include "analysis/propagation/propagation.h"
#include "analysis/status/status_tables.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "solver/equation_system.h"

#include <benchmark/benchmark.h>

namespace {

using namespace voran;
using namespace voran::engine;

// The network solved by one kernel pass, its task and solver record set up;
// false when the kernel refused the network.
bool solveIntoTask(int streamCount)
{
    static int solvedFor = 0;
    static bool solved = false;
    if (solvedFor == streamCount)
        return solved;
    solvedFor = streamCount;
    const bench::Network n = bench::generate(streamCount, 8, 7u);
    bench::KernelSolution solution;
    solved = bench::solveOnce(n, solution);
    if (!solved)
        return false;
    const std::vector<double>& variance = solution.variance;
    EliminatedSystem& system = solution.system;
    const ResultVariances& variances = solution.variances;

    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("KG/S");
    t.Units.Mass = QStringLiteral("KG");
    t.Units.Temperature = QStringLiteral("K");
    t.Units.Pressure = QStringLiteral("KPA");
    t.Units.Concentration = QStringLiteral("%");
    t.Nodes.Count = n.nodes;
    t.Streams.Count = streamCount;
    ResizeModelArrays();
    for (int i = 1; i <= n.nodes; ++i)
        t.Nodes.Id[i] = QStringLiteral("N%1").arg(i);
    EquationSystem& s = gSolver;
    s = EquationSystem {};
    s.FlowIndex.assign(static_cast<std::size_t>(streamCount + 1), 0);
    int x = 0, y = 0;
    for (int i = 1; i <= streamCount; ++i) {
        const bench::Stream& st = n.streams[static_cast<std::size_t>(i - 1)];
        t.Streams.Name[i] = QStringLiteral("S%1").arg(i);
        t.Streams.Description[i] = QStringLiteral("Stream %1 of the plant section").arg(i);
        t.FromNode[i] = st.from + 1;
        t.ToNode[i] = st.to + 1;
        t.Streams.Type[i] = st.measured ? QStringLiteral("MC") : QStringLiteral("NO");
        s.FlowIndex[static_cast<std::size_t>(i)] = st.measured ? ++x : ++y;
    }
    t.PeriodFactor = 1;
    t.InternalUnits = -1;
    t.Solved = -1;
    gTaskSolvedInternal = t;
    PrepareUnitFactors();

    s.EPSA = 1e-14;
    s.EquationCount = system.equationCount;
    s.MeasuredCount = system.measuredCount;
    s.UnmeasuredCount = system.unmeasuredCount;
    s.ReducedEquationCount = system.reducedEquationCount;
    s.Redundancy = system.redundancy;
    s.ObservableCount = system.observableCount;
    s.NonRedundantCount = system.nonRedundantCount;
    s.MeasuredVariance.assign(variance.size() + 1, 0.0);
    for (std::size_t k = 0; k < variance.size(); ++k)
        s.MeasuredVariance[k + 1] = variance[k];
    s.YVariance.assign(variances.yVariance.size() + 1, 0.0);
    for (std::size_t k = 0; k < variances.yVariance.size(); ++k)
        s.YVariance[k + 1] = variances.yVariance[k];
    s.Eliminated = std::move(system);
    s.Step = std::move(solution.step);
    for (std::vector<int>* list : {&s.TemperatureIndex, &s.PressureIndex, &s.WetnessIndex, &s.RoughnessIndex,
                                   &s.AuxiliaryIndex})
        list->assign(1, 0);
    s.SolutionId = NewSolutionId();
    return true;
}

// The solved network of the benchmark's size; false, with the benchmark
// ended, when the kernel refused it.
bool solvedNetwork(benchmark::State& state)
{
    return bench::RunDid(state, solveIntoTask(static_cast<int>(state.range(0))), "the kernel did not solve the network");
}

// The first `limit` computed variables in the order of their columns.
StringTable computedVariables(int limit)
{
    int count = 0;
    Table2D<QString> observable;
    GetObservableVariableList(count, observable);
    const int rows = std::min(count, limit);
    StringTable list(std::max(rows - 1, 0), 2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            list(r, c) = observable(r + 1, c);
    return list;
}

void BM_CoefficientsOfOneVariable(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    const int column = std::max(1, gSolver.ObservableCount / 2);
    std::vector<double> c;
    for (auto _ : state) {
        GetInfluenceCoefficients(column, c);
        if (!bench::RunDid(state, !c.empty(), "no influence coefficients"))
            break;
    }
    state.counters["measured"] = gSolver.MeasuredCount;
    state.counters["redundancy"] = gSolver.Redundancy;
    bench::CountDone(state);
}

void BM_SensitivityOfOneVariable(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    const int column = std::max(1, gSolver.ObservableCount / 2);
    QString unit;
    double factor = 1;
    GetParameterUnit(column, unit, factor);
    StringTable table;
    int rows = 0;
    for (auto _ : state)
        if (!bench::RunDid(state, GetSensitivityTable(column, rows, unit, factor, table) == -1,
                           "no sensitivity table"))
            break;
    state.counters["rows"] = rows + 1;
    bench::CountDone(state);
}

void BM_PropagationSheet(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    const StringTable list = computedVariables(1000);
    StringTable sheet;
    for (auto _ : state) {
        sheet = GetPropagationSheet(list);
        if (!bench::RunDid(state, sheet.Upper2() > 0, "an empty sheet"))
            break;
    }
    state.counters["computed"] = list.Upper1() + 1;
    state.counters["rows"] = sheet.Upper2() + 1;
    bench::CountDone(state);
}

void BM_SensitivitySheet(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    const StringTable list = computedVariables(state.range(1));
    StringTable sheet;
    for (auto _ : state) {
        sheet = GetSensitivitySheet(list);
        if (!bench::RunDid(state, sheet.Upper2() > 0, "an empty sheet"))
            break;
    }
    state.counters["computed"] = list.Upper1() + 1;
    state.counters["rows"] = sheet.Upper2() + 1;
    bench::CountDone(state);
}

// Networks whose redundant measurements number about 500 and 2000.
void BM_RedundancyMatrices(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    RedundancyMatrices m;
    for (auto _ : state) {
        m = GetRedundancyMatrices();
        if (!bench::RunDid(state, !m.labels.isEmpty(), "no redundancy matrices"))
            break;
    }
    state.counters["n"] = m.labels.size();
    state.counters["redundancy"] = gSolver.Redundancy;
    bench::CountDone(state);
}

BENCHMARK(BM_CoefficientsOfOneVariable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SensitivityOfOneVariable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropagationSheet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SensitivitySheet)->Args({10000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedundancyMatrices)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
