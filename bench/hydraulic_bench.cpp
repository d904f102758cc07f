// Pipe networks of N hydraulic streams: one assembly pass of the hydraulic
// rows and the after-run pipe values of every stream. Water at 20 C with its
// density and viscosity given, every pipe 100 m of 0.1 m in a chain of nodes
// whose pressures and flows are measured; internal units, mass basis.

#include "bench_outcome.h"
#include "core/appinfo/fixed_words.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "properties/streams/calc_error_context.h"
#include "solver/equation_system.h"
#include "solver/equations/hydraulic_equations.h"
#include "solver/preparation.h"
#include "solver/results/after_run_values.h"

#include <benchmark/benchmark.h>

namespace {

using namespace voran;

// The calculated value starts equal to the measured one, so the chain has usable calculated values
// before any run.
void measured(VariableList& list, int i, double value, double tolerance)
{
    list.Type[i] = QStringLiteral("M");
    list.MeasuredValue[i] = list.CalculatedValue[i] = value;
    list.MaxError[i] = tolerance;
}

// Same start as a measured value but with type F; MaxError is left as the resize made it, because
// no tolerance is given.
void fixed(VariableList& list, int i, double value)
{
    list.Type[i] = QStringLiteral("F");
    list.MeasuredValue[i] = list.CalculatedValue[i] = value;
}

// Rebuilds gTask and gSolver from their empty copies, so nothing carries over from the previous
// size. The arrays are resized before the counts and values are written. Indexes start at 1, and
// pipe s runs from node s to node s + 1, which is why there is one more node and pressure than
// pipes.
void makePipeChain(int pipes)
{
    BuildFixedWords();
    gTask = gTaskEmpty;
    gSolver = gSolverEmpty;
    TaskModel& t = gTask;
    ResizeStreamArrays(pipes);
    ResizeNodeArrays(pipes + 1);
    ResizePressureArrays(pipes + 1);
    ResizeTemperatureArrays(1);
    ResizeRoughnessArrays(1);
    ResizeAuxiliaryArrays(2);
    t.Streams.Count = pipes;
    t.Nodes.Count = t.Pressures.Count = pipes + 1;
    t.Temperatures.Count = t.Roughnesses.Count = 1;
    t.Auxiliaries.Count = 2;
    t.InternalUnits = -1;
    t.PeriodFactor = 1.0;
    t.BalanceBasis = 0;
    t.HydraulicCount = pipes;
    t.Units.FlowRate = QStringLiteral("KG/S");
    t.Units.Mass = QStringLiteral("KG");
    t.Units.Pressure = QStringLiteral("PA");
    for (int n = 1; n <= pipes + 1; ++n) {
        t.Nodes.PressureVar[n] = n;
        t.Nodes.Hydraulic[n] = 1;
        // Pressure falls by 3 Pa per node, so each pipe has a drop in its flow direction. With
        // 100000 pipes the last node, 100001, still has 600000 - 300003 = 299997 Pa, which is
        // above zero.
        measured(t.Pressures, n, 600000.0 - 3.0 * n, 2000.0);
    }
    fixed(t.Temperatures, 1, 293.15);
    fixed(t.Roughnesses, 1, 4.5e-5);
    fixed(t.Auxiliaries, 1, 998.2);
    fixed(t.Auxiliaries, 2, 1.0e-3);
    for (int s = 1; s <= pipes; ++s) {
        t.Hydraulic[s] = 1;
        t.PipeLength[s] = 100.0;
        t.PipeDiameter[s] = 0.1;
        // All pipes share roughness 1 and temperature 1, and take density from auxiliary 1 and
        // viscosity from auxiliary 2, so these lists stay at one or two entries at every size.
        t.PipeRoughness[s] = 1;
        t.PipeTemperature1[s] = t.PipeTemperature2[s] = 1;
        t.Density[s].Variable = 1;
        t.Viscosity[s].Variable = 2;
        t.FromNode[s] = s;
        t.ToNode[s] = s + 1;
        // Flows repeat every 100 pipes between 5.000 and 5.099: pipe 250 gets 5.050 and pipe 300
        // gets 5.000 again.
        measured(t.Streams, s, 5.0 + 0.001 * (s % 100), 0.1);
    }
    gSolver.HydraulicCalculation = 1;
    gSolver.QNH = 1e-5;
    gSolver.EPSA = 1e-14;
    gCalcError = CalcErrorContext{};
    gCalcError.Silent = 1;
    // The values above are already in kg, Pa and m, so the factors are set to 1 by hand.
    gFactorMass = gFactorDensity = gFactorViscosity = gFactorPressure = 1.0;
}

void HydraulicAssembly(benchmark::State& state)
{
    const int pipes = static_cast<int>(state.range(0));
    makePipeChain(pipes);
    // Preparation stays outside the timed loop and must succeed first, since the loop sizes the
    // Jacobian from the solver's counts.
    if (Prepare() != 0) {
        state.SkipWithError("the pipe network could not be prepared");
        return;
    }
    EquationSystem& s = gSolver;
    for (auto _ : state) {
        // Each pass clears the Jacobian and the equation number, so its rows do not follow those
        // of the pass before.
        s.Jacobian.reset(0, s.MeasuredCount, s.UnmeasuredCount);
        s.CurrentEquation = 0;
        int counter = 0;
        EqHyS(0, counter);
        if (!bench::RunDid(state, s.Jacobian.finish(s.EPSA) == engine::KernelStatus::Ok, "the rows were refused"))
            break;
    }
    state.counters["pipes"] = benchmark::Counter(double(pipes), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(pipes);
}

void PipeResults(benchmark::State& state)
{
    const int pipes = static_cast<int>(state.range(0));
    makePipeChain(pipes);
    // No run is made here: the chain itself, with calculated equal to measured values, is put in
    // place as the solved task.
    gTaskSolved = gTask;
    QList<StreamResultProperties> out;
    for (auto _ : state) {
        ComputeStreamPipeResults(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["pipes"] = benchmark::Counter(double(pipes), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(pipes);
}

}  // namespace

BENCHMARK(HydraulicAssembly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PipeResults)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
