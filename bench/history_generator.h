#pragma once
// A history generator for the benchmarks of the history: a solved chain task
// whose store writes a chosen number of value rows (every stream's flow, its
// concentrations and temperature, the ten run statistics and the two
// imbalance rows of every node), and the periods to store it for. Later history benchmarks (reading, trends, date
// lists, reports) fill their histories with it.

#include "core/db/db_access.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "solver/equation_system.h"
#include "taskfile/task_builders.h"

#include <QString>

#include <cmath>

namespace voran::bench {

// Runs a statement of the benchmark on the open history; a failure is said on
// the console.
inline bool RunOnHistory(const QString& sql)
{
    const ExecResult r = RunStatement(HistoryHandle(), SqlStatement(sql));
    if (r.error.failed())
        qWarning("%s: %s", qPrintable(sql), qPrintable(r.error.description));
    return !r.error.failed();
}

// Rows of one store of a chain task of `streams` streams (and streams - 1
// nodes) with `components` components.
inline int HistoryRowsOf(int streams, int components)
{
    return streams * (components + 2) + 10 + 2 * (streams - 1);
}

// The number of streams whose store of `components` components writes about
// `rows` rows.
inline int StreamsForRows(int rows, int components)
{
    return std::max(2, (rows - 8) / (components + 4));
}

// Builds the chain task in gTask, solved: reconciled values near the measured
// ones with small errors, QMIN 0.4, hourly periods, and the solved record
// gTaskSolved beside it, whose statuses the store reads (every measured
// variable "MC", every unmeasured one "NO": all observable).
inline void BuildHistoryTask(int streams, int components)
{
    test::BuildChainTask(streams, components);
    TaskModel& t = gTask;
    for (int i = 1; i <= streams; ++i) {
        t.Streams.CalculatedValue[i] = t.Streams.MeasuredValue[i] * 1.01;
        t.Streams.CalculatedError[i] = 0.5;
        t.Temperatures.CalculatedValue[i] = t.Temperatures.MeasuredValue[i] + 0.1;
        t.Temperatures.CalculatedError[i] = 0.2;
        for (int c = 1; c <= components; ++c) {
            t.Components.ConcCalculated(i, c) = t.Components.ConcMeasured(i, c);
            t.Components.ConcCalculatedError(i, c) = 0.1;
        }
    }
    t.BalancingPeriod = 60;
    t.Solved = -1;
    gTaskSolved = t;
    TaskModel& solved = gTaskSolved;
    for (int i = 1; i <= streams; ++i) {
        solved.Streams.Type[i] = t.Streams.Type[i] == QLatin1String("M") ? QStringLiteral("MC") : QStringLiteral("NO");
        solved.Temperatures.Type[i] = QStringLiteral("MC");
        for (int c = 1; c <= components; ++c)
            solved.Components.ConcType(i, c) = QStringLiteral("MC");
    }
    gSolver = gSolverEmpty;
    gSolver.EPSA = 1e-14;
    gSolver.SolvedFlag = -1;
    gSolver.QminCritical = 10;
    gSolver.SumSquares = 4;
}

// Sets the task's period end to the n-th hour after 01.01.2024 00:00 (n from 1)
// and moves the measured values a little, as another hour's data would.
inline void SetHistoryPeriod(int n)
{
    const double end = DateSerial(2024, 1, 1) + n / 24.0;
    gTask.BalanceEnd = FormatDateTime16(end, true);
    TaskModel& t = gTask;
    const double wave = 1.0 + 0.01 * std::sin(n * 0.3);
    for (int i = 1; i <= t.Streams.Count; ++i)
        t.Streams.CalculatedValue[i] = t.Streams.MeasuredValue[i] * wave;
}

}  // namespace voran::bench
