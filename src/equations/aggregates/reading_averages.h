#pragma once
// One value from several redundant readings of one quantity. Without
// measurement errors the median is taken and, from 7 readings on, outliers
// are dropped one at a time by a one-sided 5 % Grubbs test. With an error for
// every reading the readings are reconciled in a small task of their own,
// dropping the lowest or the highest reading while the quality measure QMIN
// exceeds 1. Every dropped reading gets a run-log line.

#include "core/task/task.h"

#include <QList>
#include <QString>

#include <functional>

namespace voran {

struct Reading {
    QString name;
    double value = 0;      // a value that could not be read is the missing value
    double tolerance = 0;  // absolute, or -p for p percent of the value
};

// The readings dropped, in the order they were dropped.
using RejectedReadings = QList<Reading>;

// The readings sorted by value, ties by name (without regard to case); the
// order is stable.
void SortReadingsByValue(QList<Reading>& readings);

// The median of the readings after the outlier test.
double AverageReadings(QList<Reading> readings, RejectedReadings& rejected, const QString& source = QString());

// The reconciled value of readings that all have a tolerance. `kind` is the
// kind of the readings. qmin receives the QMIN of the solve whose value
// was taken (0 when none ran). A reconciliation that cannot be solved is
// never taken for a value: when none of a round solves, the result is the
// missing value and a run-log line says so.
double AverageReadingsWithErrors(Kind kind, QList<Reading> readings, double& qmin,
                                 RejectedReadings& rejected, const QString& source = QString());

// The outcome of reconciling readings in their own task.
struct ReadingsSolve {
    bool solved = false;  // the run solved
    double qmin = 0;
    bool hasValue = false;  // QMIN at most 1000: value is the reconciled reading
    double value = 0;
    int solves = 0;         // for the benchmark: runs made so far in this process
};

// Reconciles the readings in a task of their own: one measured variable of
// the readings' kind per reading (component readings become wetness
// variables), tied by equations reading 1 - reading i = 0. Reading
// `excluded` (1..n; 0 none) is not measured. The loaded task and everything
// a run changes are put back afterwards. The engine installs it at start-up;
// without it no readings are reconciled.
using ReadingsSolver = ReadingsSolve (*)(Kind kind, int excluded, const QList<Reading>& readings);
void InstallReadingsSolver(ReadingsSolver solver);
// The number of such solves made in this process.
long ReadingsSolveCount();

// Averages are remembered by their readings, tolerances, source and equation
// until this is called (at the start of every calculation run), so that an
// equation evaluated again and again in one run reconciles and logs once.
void ForgetAverages();
// The value remembered under `key` since the last ForgetAverages, or else
// compute()'s, then remembered.
double RememberAverage(const QString& key, const std::function<double()>& compute);

// One run-log line about an averaging: "... Pre UDE [" equation "]; ", the
// source when given, the item (a tag or name, or a token shown in display
// form), the message and " (" value ")" when a value is given. Nothing when
// the item or the equation name is empty.
void LogAveragingMessage(const QString& equation, const QString& source, const QString& item,
                         const QString& value, const QString& message);

}  // namespace voran
