// The Monte Carlo analysis on a generated plant of about 300 streams
// (test::BuildRandomMixingNetwork, one component), hourly periods.
//
// MonteCarloRuns/history:0 and /history:1 make 1000 runs with the history
// off and on. Beside the time of the whole analysis the counter
// "beyond_solves_share" gives the share of it spent outside the solves
// (RunBase with its perturbation, the perturbed task and its listing): the
// task copies, the run table and totals and, with the history on, storing
// every run in task@MC.DB. It is to stay at or below 0.15.
//
// MonteCarloMemory/history:0 and /history:1 make 5000 runs and read the
// resident memory of the process after run 500 and after run 5000
// ("rss_500_mb", "rss_5000_mb"): flat means that the two are about equal
// (with the history on, beside the page cache of the history file, which
// SQLite lets grow to 64 MB).
//
// With VORAN_MC_HISTORY_COPY set, the history file of the last analysis is
// copied there (to compare the rows stored before and after a change).
//
// "solved_runs" counts the runs that solved; an analysis in which a run did
// not solve ends the benchmark with an error in place of a time.
#include "bench_outcome.h"
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/history_db.h"
#include "scenarios/montecarlo/monte_carlo_history.h"
#include "scenarios/montecarlo/monte_carlo_run.h"
#include "solver/results/result_status.h"
#include "solver/run_base.h"
#include "solver/solver_settings.h"
#include "solver/tool_runs.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace voran;
using Clock = std::chrono::steady_clock;

// The resident memory of the process in MB, from /proc/self/status.
double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The plant as a saved task in `folder`, ready for automatic runs.
bool PreparePlant(const QTemporaryDir& folder)
{
    BuildFixedWords();
    // The program has its language texts from its start; read here, they
    // would be read by the first analysis's run table, inside its time.
    GetText(2031);
    test::BuildRandomMixingNetwork(300, 1, 146);
    gTask.BalancingPeriod = 60;
    gTask.BalanceEnd = QStringLiteral("16.12.2026 24:00");
    if (!WriteTaskFile(folder.filePath(QStringLiteral("PLANT.BDT"))))
        return false;
    gTaskFile.Folder = folder.path() + QLatin1Char('/');
    gTaskFile.Name = QStringLiteral("PLANT");
    gTaskFile.Extension = QStringLiteral(".BDT");
    SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    gRunFiles.RunLog = folder.filePath(QStringLiteral("PLANT@MC.ERR"));
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    PrepareSolverSettings(0, 0, false);
    return true;
}

// One analysis as the dialog makes it; the seconds spent in the solves and
// the count of solved runs grow by this analysis's.
struct Timed {
    double solveSeconds = 0;
    int solved = 0;
};
MonteCarloOutcome Analyse(int runs, bool history, Timed& timed, const MonteCarloHooks& more = {})
{
    const ToolRunner previous = SetToolRunner([&timed](StatusPanels*) {
        const Clock::time_point start = Clock::now();
        ToolRunResult result;
        result.code = RunBase();
        result.solved = RunSolved();
        result.qmin = GetQmin();
        timed.solveSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        timed.solved += result.solved ? 1 : 0;
        return result;
    });
    MonteCarloOptions options;
    options.runs = runs;
    options.seed = 146;
    options.history = history;
    const MonteCarloHistoryScope scope;
    CreateHistoryMC(gTaskFile.Folder, QStringLiteral("PLANT"));
    MonteCarloRunStore store(QStringLiteral("PLANT"), runs);
    MonteCarloHooks hooks = more;
    hooks.storeRun = [&store](int, const QString&) { store.SaveMonteHist(gTask); };
    MonteCarloOutcome outcome = RunMonteCarlo(ProgramTaskRecords(), gTask, options, hooks, NowDateTime());
    store.Flush();
    SetToolRunner(previous);
    if (const QString copy = qEnvironmentVariable("VORAN_MC_HISTORY_COPY"); history && !copy.isEmpty()) {
        QFile::remove(copy);
        QFile::copy(HistoryDbFile(gTaskFile.Folder, MonteCarloHistoryName(QStringLiteral("PLANT"))), copy);
    }
    return outcome;
}

void MonteCarloRuns(benchmark::State& state)
{
    const QTemporaryDir folder;
    if (!PreparePlant(folder)) {
        state.SkipWithError("the task file could not be written");
        return;
    }
    constexpr int kRuns = 1000;
    const bool history = state.range(0) != 0;
    double totalSeconds = 0;
    Timed timed;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Analyse(kRuns, history, timed);
        totalSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!bench::RunDid(state, timed.solved % kRuns == 0 && timed.solved > 0, "a run did not solve"))
            break;
    }
    state.counters["beyond_solves_share"] = totalSeconds > 0 ? (totalSeconds - timed.solveSeconds) / totalSeconds : 0;
    state.counters["solved_runs"] = timed.solved;
    bench::CountDone(state);
}

void MonteCarloMemory(benchmark::State& state)
{
    const QTemporaryDir folder;
    if (!PreparePlant(folder)) {
        state.SkipWithError("the task file could not be written");
        return;
    }
    constexpr int kRuns = 5000;
    double after500 = 0, after5000 = 0;
    MonteCarloHooks hooks;
    hooks.progress = [&](int run, int, double) {
        if (run == 500)
            after500 = ResidentMegabytes();
        if (run == kRuns)
            after5000 = ResidentMegabytes();
    };
    Timed timed;
    for (auto _ : state) {
        Analyse(kRuns, state.range(0) != 0, timed, hooks);
        if (!bench::RunDid(state, timed.solved == kRuns, "a run did not solve"))
            break;
    }
    state.counters["rss_500_mb"] = after500;
    state.counters["rss_5000_mb"] = after5000;
    state.counters["solved_runs"] = timed.solved;
    bench::CountDone(state);
}

}  // namespace

BENCHMARK(MonteCarloRuns)->Arg(0)->Arg(1)->ArgName("history")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(MonteCarloMemory)->Arg(0)->Arg(1)->ArgName("history")->Unit(benchmark::kSecond)->Iterations(1);
