// The analyses of a solved task on generated flow networks (flow_network.h)
// of 10000 and 100000 streams: the gross-error analysis at level 0 (every
// redundant measurement with an adjustment beyond its tolerance is listed),
// the classification report, and the flowsheet's stream marker asked for
// every stream; the status tables of the item picker (measured, unmeasured and
// observable variables) and the observable column of every stream. The
// network is solved once by the engine's kernel and its
// solution put into the task and the solver record as a run leaves them.

#include "bench_outcome.h"
#include "flow_network.h"

#include "analysis/classification/classification.h"
#include "analysis/gross_errors/gross_error_markers.h"
#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/status/status_tables.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "solver/equation_system.h"
#include "solver/results/solved_lookups.h"

#include <benchmark/benchmark.h>

#include <QDir>

namespace {

using namespace voran;
using namespace voran::engine;

QString reportPath(const char* name) { return QDir::tempPath() + QStringLiteral("/voran_bench_") + QLatin1String(name); }

// Solves the network with one kernel pass (its balances are linear) and
// leaves the solution in gTask, gTaskSolvedInternal and gSolver; false when
// the kernel refused the network.
bool solveIntoTask(int streamCount)
{
    static int solvedFor = 0;
    static bool solved = false;
    if (solvedFor == streamCount)
        return solved;
    solvedFor = streamCount;
    solved = false;
    const bench::Network n = bench::generate(streamCount, 8, 7u);
    bench::KernelSolution solution;
    if (!bench::solveOnce(n, solution))
        return false;
    SolverValues& values = solution.values;
    const std::vector<double>& variance = solution.variance;
    EliminatedSystem& system = solution.system;
    const ResultVariances& variances = solution.variances;
    const double sumSquares = solution.sumSquares;

    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    TaskModel& t = gTask;
    t.Title = QStringLiteral("Generated plant section");
    t.Units.FlowRate = QStringLiteral("KG/S");
    t.Units.Mass = QStringLiteral("KG");
    t.Units.Temperature = QStringLiteral("K");
    t.Units.Pressure = QStringLiteral("KPA");
    t.Units.Concentration = QStringLiteral("%");
    t.Nodes.Count = n.nodes;
    t.Streams.Count = streamCount;
    ResizeModelArrays();
    for (int i = 1; i <= n.nodes; ++i) {
        t.Nodes.Id[i] = QStringLiteral("N%1").arg(i);
        t.Nodes.Balancing[i] = 1;
    }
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
        if (st.measured) {
            t.Streams.Type[i] = QString::fromLatin1(resultStatusText(values.statusX[static_cast<std::size_t>(x)]));
            t.Streams.MeasuredValue[i] = values.measured[static_cast<std::size_t>(x)];
            t.Streams.CalculatedValue[i] = values.calculatedX[static_cast<std::size_t>(x)];
            t.Streams.MaxError[i] = values.tolerance[static_cast<std::size_t>(x)];
            s.FlowIndex[static_cast<std::size_t>(i)] = ++x;
        } else {
            t.Streams.Type[i] = QString::fromLatin1(resultStatusText(values.statusY[static_cast<std::size_t>(y)]));
            t.Streams.CalculatedValue[i] = values.calculatedY[static_cast<std::size_t>(y)];
            s.FlowIndex[static_cast<std::size_t>(i)] = ++y;
        }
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
    s.SumSquares = sumSquares;
    s.QminCritical = chiSquareCritical(system.redundancy);
    s.MeasuredVariance.assign(variance.size() + 1, 0.0);
    s.AdjustmentVariance.assign(variance.size() + 1, 0.0);
    for (std::size_t k = 0; k < variance.size(); ++k) {
        s.MeasuredVariance[k + 1] = variance[k];
        s.AdjustmentVariance[k + 1] = variances.adjustmentVariance[k];
    }
    s.Eliminated = std::move(system);
    for (std::vector<int>* list : {&s.TemperatureIndex, &s.PressureIndex, &s.WetnessIndex, &s.RoughnessIndex,
                                   &s.AuxiliaryIndex})
        list->assign(1, 0);
    s.SolutionId = NewSolutionId();
    solved = true;
    return true;
}

// The solved network of the benchmark's size; false, with the benchmark
// ended, when the kernel refused it.
bool solvedNetwork(benchmark::State& state)
{
    return bench::RunDid(state, solveIntoTask(static_cast<int>(state.range(0))), "the kernel did not solve the network");
}

void BM_GrossErrorAnalysisLevel0(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    gSolver.GrossErrorLevel = 0;
    const QString path = reportPath("REPORT.GER");
    Table2D<QString> table;
    for (auto _ : state) {
        // 0: the suspects listed; 2: none beyond their tolerance.
        const int written = AnalGErr(path, table);
        if (!bench::RunDid(state, written == 0 || written == 2, "the gross-error report was not written"))
            break;
    }
    state.counters["suspects"] = table.Upper1() + 1;
    state.counters["redundancy"] = gSolver.Redundancy;
    bench::CountDone(state);
}

void BM_ClassificationReport(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    const QString path = reportPath("REPORT.CLS");
    for (auto _ : state)
        if (!bench::RunDid(state, AnalClas(path) == 0, "the classification report was not written"))
            break;
    state.counters["unobservable"] = gSolver.UnmeasuredCount - gSolver.ObservableCount;
    bench::CountDone(state);
}

// Every stream's marker, as a redraw asks them; the first question after a
// new solution finds its suspects.
void markEveryStream(benchmark::State& state, bool newSolution)
{
    if (!solvedNetwork(state))
        return;
    const int streams = gTask.Streams.Count;
    int marked = 0;
    for (auto _ : state) {
        if (newSolution)
            gSolver.SolutionId = NewSolutionId();
        marked = 0;
        for (int i = 1; i <= streams; ++i)
            marked += HasStreamGrossError(i) ? 1 : 0;
        benchmark::DoNotOptimize(marked);
    }
    state.counters["marked"] = marked;
    bench::CountDone(state);
}

void BM_StreamMarkersAfterANewSolution(benchmark::State& state) { markEveryStream(state, true); }
void BM_StreamMarkersOfTheSameSolution(benchmark::State& state) { markEveryStream(state, false); }

// The lists the item picker asks for after a run: measured and unmeasured
// variables and the observable ones in the order of their columns.
void BM_StatusTables(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    int measured = 0, unmeasured = 0, observable = 0;
    Table2D<QString> table;
    for (auto _ : state) {
        GetVariablesByStatus(QStringLiteral("M"), measured, table);
        GetVariablesByStatus(QStringLiteral("N"), unmeasured, table);
        GetObservableVariableList(observable, table);
        benchmark::DoNotOptimize(table);
    }
    state.counters["measured"] = measured;
    state.counters["unmeasured"] = unmeasured;
    state.counters["observable"] = observable;
    bench::CountDone(state);
}

// The observable column of every stream, as the sensitivity function of the
// equation language asks it.
void BM_FindUnmeasuredIndexOfEveryStream(benchmark::State& state)
{
    if (!solvedNetwork(state))
        return;
    const int streams = gTask.Streams.Count;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 1; i <= streams; ++i)
            found += FindUnmeasuredIndex(Kind::S, i, 0, 0) > 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["observable"] = found;
    bench::CountDone(state);
}

BENCHMARK(BM_GrossErrorAnalysisLevel0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassificationReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamMarkersAfterANewSolution)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamMarkersOfTheSameSolution)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusTables)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUnmeasuredIndexOfEveryStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
