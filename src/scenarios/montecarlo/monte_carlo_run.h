#pragma once
// The Monte Carlo analysis without its window: n solves of the task, each
// with its measured values perturbed by their errors (RunBase does that while
// gMonteCarloRun is set), one period per run ending with the task's own
// period, the run table, the totals and the Monte Carlo file.
//
// Every flag, gTask, the solution copies, gSolver and the solver limits are
// given back on every way out; the interactive run log is never touched: the
// analysis logs into its own file (task@MC.ERR).

#include "core/task/task.h"
#include "scenarios/montecarlo/monte_carlo_file.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace voran {

struct MonteCarloOptions {
    int runs = 1;
    double factor = 1.0;       // scales every measurement's standard deviation
    std::uint64_t seed = 0;    // the noise of run j comes from (seed, j)
    bool history = false;      // each solved run is stored (storeRun) and notes its period
    int sqpQuadratic = -1;     // the SQP switch (0 / 1); -1 keeps the task's
    int sqpSteps = 0;          // the SQP step count 1..3; 0 keeps the task's
    // The table the runs list their stock rows in (see RunBase; the caller's
    // grid); none: a table of the runs' own.
    Table2D<QString>* stockTable = nullptr;
};

struct MonteCarloHooks {
    // Called before every solve (the window lets its events run); true ends
    // the analysis there.
    std::function<bool()> stopRequested;
    // After every run: its number, the run count and the seconds still to go.
    std::function<void(int run, int runs, double remainingSeconds)> progress;
    // A solved run with history on: its number and its period start.
    std::function<void(int run, const QString& periodStart)> storeRun;
};

struct MonteCarloOutcome {
    Table2D<QString> runTable;
    MonteCarloTotals totals;
    int runsDone = 0;
    bool interrupted = false;
    double seconds = 0;
};

// The period starts of runs 1..n as day-count times: run n's period is the
// task's own (the one ending at BalanceEnd); without a data time a daily task
// takes yesterday, any other the last whole hour less one period. `now` is a
// day-count time.
QList<double> MonteCarloPeriodStarts(const TaskModel& task, int runs, double now);

// Solves `task` options.runs times (see the head of this file) in the
// caller's records: records.task is `task` as it was at the call for every
// run, with the run's data time.
MonteCarloOutcome RunMonteCarlo(const TaskRecords& records, const TaskModel& task, const MonteCarloOptions& options,
                                const MonteCarloHooks& hooks, double now);

// The whole Monte Carlo file: head (title, balance line, the underlined
// heading), run table, summary, closing text and elapsed line. The same
// lines after the head go to `logPath` too when it is given. False when the
// file cannot be written.
bool WriteMonteCarloFile(const QString& path, const QString& logPath, const MonteCarloOutcome& outcome);

// The files of the analysis of a task: folder + name + "@MC" + extension.
QString MonteCarloPath(const QString& folder, const QString& task, const QString& extension);

// The seed of an analysis: key SEED of section [MONTECARLO] in the program's
// configuration when it holds a whole number (0 or more), so that an analysis
// can be repeated exactly; else one taken from the clock.
std::uint64_t MonteCarloSeed();

}  // namespace voran
