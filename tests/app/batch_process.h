#pragma once
// Batch runs of the built program in a root of a test's own: starting it with
// VORAN_HOME set, waiting for its end, and reading the logs it leaves.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace voran::test {

struct Finished {
    int exitCode = -1;  // -1 when the program did not end by itself within two minutes
    QString errors;     // its standard error
    QString output;     // its standard output
};

// A fresh root with the example task `example` in its TASK folder under `name`.
QString rootWithTask(const QString& folder, const QString& name = QStringLiteral("MASSBAL"),
                     const QString& example = QStringLiteral("MASSBAL"));
// The example MASSBAL as TASK/MASSBAL.BDT of the root with a gross error in
// the values it holds: the feed reads 130 instead of 101.2, and the two
// measured outlets become unmeasured, so that only the feed and the product
// carry the redundancy.
void writeTaskWithGrossError(const QString& home);
// The arguments of an AC run of the task `name` in the root's TASK folder,
// without import, history and export.
QStringList calculation(const QString& home, const QString& d1, const QString& d2,
                        const QString& name = QStringLiteral("MASSBAL"));

// Starts the program for `home`; with `signalAfterPeriod` ("period:signal")
// the run sends itself that signal after that period. `workingFolder`, when
// given, is the current folder of the run.
void startProgram(QProcess& p, const QString& home, const QStringList& arguments,
                  const QString& signalAfterPeriod = QString(), const QString& workingFolder = QString());
// The same for another program file (a program of the tests that enters
// through the program's own entry).
void startProgramFile(QProcess& p, const QString& program, const QString& home, const QStringList& arguments);
Finished finish(QProcess& p);
Finished runProgram(const QString& home, const QStringList& arguments, const QString& signalAfterPeriod = QString());

// The text of the task's run log in the root's LOGBOOK (the day logs of
// yesterday and today, see support/day_logs.h); removing it; another file there.
QString runLog(const QString& home, const QString& task = QStringLiteral("MASSBAL"));
void removeRunLog(const QString& home, const QString& task);
QString logbookFile(const QString& home, const QString& name);
// The run log of the task from the start of its last run on.
QString lastRunLog(const QString& home, const QString& task);
// "yyyy-mm-dd hh:nn|value" of every hourly period start that the history of
// the root's task MASSBAL holds, with the stored measured value of FEED.
QStringList HourlyFeedPeriods(const QString& home);

}  // namespace voran::test
