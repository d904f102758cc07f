// The whole calculation run (RunBase, without the results listing) of a mass
// network: a chain of N streams, 30 % of them unmeasured, with one component
// or with C measured concentrations on every stream and component balances.
// Beside the time of the run, the counter "solve_ms" gives the share of the
// solve loop, so that the time spent around it shows.
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/messages/run_log.h"
#include "core/task/solver_settings.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "solver/solve.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace voran;
using Clock = std::chrono::steady_clock;

void MassNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int components = static_cast<int>(state.range(1));
    BuildFixedWords();
    test::BuildChainTask(streams, components);
    for (int c = 1; c <= components; ++c)
        gTask.Components.MolarMass[c] = 10.0 + c;
    for (int i = 1; i <= streams; ++i) {
        const bool unmeasured = i % 10 < 3;
        gTask.Streams.Type[i] = unmeasured ? QStringLiteral("N") : QStringLiteral("M");
        gTask.ModelTemperature[i].Variable = 0;
    }
    gTask.Temperatures.Count = 0;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("CHAIN.BDT"));
    if (!WriteTaskFile(path)) {
        state.SkipWithError("the task file could not be written");
        return;
    }
    gTaskFile.Folder = folder.path() + QLatin1Char('/');
    gTaskFile.Name = QStringLiteral("CHAIN");
    gTaskFile.Extension = QStringLiteral(".BDT");
    gRunFiles.RunLog = folder.filePath(QStringLiteral("RUN.LOG"));
    gAppState.AutomaticMode = true;
    gSilentRun = true;
    PrepareSolverSettings(0, components > 0 ? 1 : 0, false);
    const TaskModel task = gTask;
    double solveMs = 0;
    Clock::time_point start, last;
    const SolverStageHookFn previous = SetSolverStageHook([&](int stage) {
        if (stage == 0)
            start = Clock::now();
        else if (stage == 2)
            last = Clock::now();
    });
    for (auto _ : state) {
        gTask = task;
        if (RunBase() != 0 || !RunSolved()) {
            state.SkipWithError("the run did not solve");
            break;
        }
        solveMs += std::chrono::duration<double, std::milli>(last - start).count();
    }
    SetSolverStageHook(previous);
    state.counters["solve_ms"] = benchmark::Counter(solveMs, benchmark::Counter::kAvgIterations);
}

}  // namespace

// Larger chains do not fit the drawing's coordinates of the task file.
BENCHMARK(MassNetworkRun)
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Args({100, 5})
    ->Args({200, 5})
    ->Args({400, 5})
    ->Args({1000, 5})
    ->Args({100, 20})
    ->Args({1000, 20})
    ->Unit(benchmark::kMillisecond);
