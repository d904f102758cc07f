#pragma once
// The check of the data sources that a task's measurement definitions name,
// run before values are read for a balancing period: the source's basis must
// fit the task's balancing period, the source must connect, and the table,
// sheet or file that holds the period's data must exist; a text source must
// also have a step between its time stamps that fits the period. Nothing here
// raises: a failure is false with its message.

#include <QString>
#include <QStringList>

namespace voran {

struct TaskModel;

// Checks source i for the balancing period of `periodMinutes` minutes that
// ends at `time`; true when it passed.
// `message` is for the run log; `secondMessage` (set only when an Oracle or
// SQL Server table is missing) for the debug log.
bool CheckSource(int i, double time, int periodMinutes, QString& message, QString& secondMessage);
// The same for a source ID (without regard to case); an ID that is not
// registered fails with language text 1922 and the ID.
bool CheckSourceById(const QString& id, double time, int periodMinutes, QString& message, QString& secondMessage);
// Checks every source of the list other than "?" for the period of
// `periodMinutes` minutes that ends at the data time ("dd.mm.yyyy hh:nn",
// today when empty), writing each message into the
// current run log and each second message into the debug log; true when all
// passed. A list of only "?" fails with language text 1922.
bool CheckSources(const QStringList& ids, const QString& dataTime, int periodMinutes);
// True as soon as one source of the list passes; writes no message.
bool AnySourceReady(const QStringList& ids, const QString& dataTime, int periodMinutes);

// The distinct source IDs that the task's measurement definitions name (also
// those written without a unit bracket), in the order S, C, T, P, X, EPS, V,
// without regard to case; "?" included.
QStringList ListUsedSourceIds(const TaskModel& task);
// Checks every source the task's definitions name for the data time and the
// task's balancing period (as CheckSources); true when the task names none or all of them passed.
bool CheckImportSources(const TaskModel& task, const QString& dataTime);

// The source's basis fits a balancing period of `periodMinutes` minutes: sources of the layout
// of one row per tag and period (other than workbooks and text files) need a
// basis whose step (BasisStepMinutes) is the period; every other source passes.
bool IsSourceBasisOK(int i, int periodMinutes);

// The step in minutes between the time stamps of a text source's file (the
// period of `periodMinutes` minutes starting at `periodStart`) and whether it
// suits the period. Format 1: the time columns of the first line; format 0: the
// dates of the first rows (at most five distinct ones).
bool MeasureTextSourceStep(
    int format, const QString& valueColumn, const QString& path, double periodStart, int periodMinutes, int& step);
// A step of minutes fits a balancing period: never longer than the period;
// periods of 5 and 6 minutes need the same step, 10 and 15 the same or 5,
// 30, 60 and 1440 any positive step; every other period fails.
bool IsStepCompatible(int step, int periodMinutes);
// A date cell of a text file: "dd.mm.yyyy[ hh:nn[:ss]]", else ISO
// "yyyy-mm-dd[ hh:nn[:ss]]" (also with "T"), read the same on every machine.
double ReadDateCell(const QString& text, bool& ok);

}  // namespace voran
