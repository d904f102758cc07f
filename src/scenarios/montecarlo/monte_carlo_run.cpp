/*
 * Solves a task repeatedly with perturbed values, collects the results and writes them as a text
 * file. RunMonteCarlo resets the task and the solver before each run, sets its period and run
 * number, and has RunTaskForTool solve it through global state, reading the results back from
 * gSolver right after. Solved runs enter the totals and, with history on, go to the storeRun hook;
 * failed ones only get a table row. WriteMonteCarloFile later formats the returned outcome.
 */
#include "scenarios/montecarlo/monte_carlo_run.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace voran {

namespace {

// Puts back the solver limits (the SQP options of the analysis go there, as
// RunBase copies the limits into gSolver) and the perturbation setting.
class LimitsGuard {
public:
    LimitsGuard() : limits_(gSolverLimits), draw_(gMonteCarloDraw) {}
    ~LimitsGuard()
    {
        gSolverLimits = limits_;
        gMonteCarloDraw = draw_;
    }

private:
    SolverLimits limits_;
    MonteCarloDraw draw_;
};

// False for NaN too, since comparisons with it fail. The bound, about 1.3E+154, is where the
// square of a value would no longer fit a double.
bool finiteQmin(double q) { return std::fabs(q) < std::sqrt(std::numeric_limits<double>::max()); }

}  // namespace

QList<double> MonteCarloPeriodStarts(const TaskModel& task, int runs, double now)
{
    // RunMonteCarlo repeats this default of 60 for its own period; the two must agree, or a run's
    // BalanceEnd would not match its start.
    const int period = task.BalancingPeriod > 0 ? task.BalancingPeriod : 60;
    double start = 0;
    bool ok = false;
    const double end = ParseDateTimeText(task.BalanceEnd.trimmed(), ok);
    // Without a readable end the period is taken from now: a daily one is the whole of yesterday,
    // another ends at the last full hour. At 14:35 a period of 60 minutes starts at 13:00.
    if (ok)
        start = AddMinutes(end, -period);
    else if (period == 1440)
        start = std::floor(now) - 1;
    else
        start = AddMinutes(std::floor(now * 24) / 24, -period);
    QList<double> starts;
    // The last run gets the task's own period and earlier runs the periods before it: 3 runs of 60
    // minutes with start 13:00 begin at 11:00, 12:00 and 13:00.
    for (int j = 1; j <= runs; ++j)
        starts.append(AddMinutes(start, -double(period) * (runs - j)));
    return starts;
}

MonteCarloOutcome RunMonteCarlo(const TaskRecords& records, const TaskModel& task, const MonteCarloOptions& options,
                                const MonteCarloHooks& hooks, double now)
{
    // Every run starts from the task as it was; the caller may hand over
    // records.task itself, which each run changes (its perturbed values stay in a
    // solved task).
    const TaskModel base = task;
    MonteCarloOutcome out;
    const int n = std::max(options.runs, 1);
    out.runTable = NewMonteRunTable(n, options.history);
    QElapsedTimer clock;
    clock.start();

    ToolRunGuard guard(records);
    // Copies the settings as they are now, so it must stand before the first change to them below.
    LimitsGuard limits;
    const EquationSystem keptSolver = gSolver;
    // Here 0 is a real setting and only a negative value keeps the present limit; for the steps
    // below, 0 keeps it as well.
    if (options.sqpQuadratic >= 0)
        gSolverLimits.SQPD = options.sqpQuadratic;
    if (options.sqpSteps > 0)
        gSolverLimits.SQP = options.sqpSteps;
    gAppState.AutomaticMode = true;
    gSilentRun = true;
    gMonteCarloRun = true;
    gMonteCarloDraw.factor = options.factor > 0 ? options.factor : 1.0;
    gMonteCarloDraw.seed = options.seed;

    const QList<double> starts = MonteCarloPeriodStarts(base, n, now);
    const int period = base.BalancingPeriod > 0 ? base.BalancingPeriod : 60;
    for (int j = 1; j <= n; ++j) {
        records.task = base;
        records.task.BalanceEnd = FormatDateTime16(AddMinutes(starts[j - 1], period), true);
        gSolver = keptSolver;
        // Asked after the reset above, so a stop leaves the starting solver state in place, not
        // the results of the run before.
        if (hooks.stopRequested && hooks.stopRequested()) {
            out.interrupted = true;
            break;
        }
        // The seed stays the same throughout the analysis; only this number tells the draws of one
        // run from those of another.
        gMonteCarloDraw.run = std::uint64_t(j);
        // The runs show no progress in a window of their caller.
        const ToolRunResult run = RunTaskForTool(nullptr, options.stockTable);
        // Read at once, because the next pass puts keptSolver back over these results.
        const double q = gSolver.SumSquares;
        const int r = gSolver.Redundancy;
        const int iterations = gSolver.Iteration;
        const bool solved = run.code == 0 && run.solved && finiteQmin(q);
        const QString periodStart = FormatDateTime16(starts[j - 1], true);
        if (solved) {
            out.totals.add(j, run.qmin, q, gSolver.QminCritical, r);
            SetSolvedRunRow(out.runTable, j, run.qmin, q, r, iterations, options.history ? periodStart : QString());
        } else {
            SetFailedRunRow(out.runTable, j, r, iterations);
        }
        out.runsDone = j;
        if (hooks.progress) {
            const double t = clock.elapsed() / 1000.0;
            // The time left assumes the average pace so far: 10 seconds for 4 of 20 runs give 10 *
            // 16 / 4 = 40.
            hooks.progress(j, n, t > 0 ? t * (n - j) / j : 0.0);
        }
        // Called while records.task and gSolver still hold this run, which the next pass
        // overwrites.
        if (solved && options.history && hooks.storeRun)
            hooks.storeRun(j, periodStart);
    }
    out.seconds = clock.elapsed() / 1000.0;
    return out;
}

bool WriteMonteCarloFile(const QString& path, const QString& logPath, const MonteCarloOutcome& outcome)
{
    // A file left from an earlier analysis would let the existence test below pass with nothing
    // new written.
    QFile::remove(path);
    WriteErrorsWarnings(path, true, GetText(2031));
    if (!QFileInfo::exists(path))
        return false;
    QStringList lines = MonteRunTableLines(outcome.runTable);
    lines += MonteSummaryLines(MonteSummaryTable(outcome.totals));
    lines.append(QString());
    // Upper1 is the number of runs planned, so a stopped analysis may close with 12/100.
    lines += MonteClosingText(outcome.interrupted, outcome.totals.solved, outcome.runTable.Upper1());
    lines.append(MonteElapsedLine(outcome.seconds));
    AppendLinesToFile(path, lines);
    if (!logPath.isEmpty())
        AppendLinesToFile(logPath, lines);
    return true;
}

QString MonteCarloPath(const QString& folder, const QString& task, const QString& extension)
{
    // No separator is added, so the folder must end with its own.
    return folder + task + QStringLiteral("@MC") + extension;
}

std::uint64_t MonteCarloSeed()
{
    QString text;
    ReadIniValue(ProgramConfigPath(), QStringLiteral("MONTECARLO"), QStringLiteral("SEED"), text);
    bool ok = false;
    const qulonglong seed = text.trimmed().toULongLong(&ok);
    // A configured 42 is used as the seed; text that is no unsigned whole number, such as -5,
    // falls back to the clock.
    return ok ? std::uint64_t(seed) : ClockSeed();
}

}  // namespace voran
