#pragma once
// The export of the results of the solved task to its export target, and the
// same export written as a preview workbook; the preparation, writing and
// finishing of a target that pumping uses as well.
//
// Sources and targets are addressed by their index in gSources and gTargets
// (1-based). Date-times are day-count doubles; t is always the end of the
// balancing period whose value is written.

#include "core/task/task.h"

#include <QString>

namespace voran {

class StatusPanels;

// How an export of the results ended.
enum class ExportOutcome {
    NotAsked,  // nothing happened: the task is not solved, names no target, or library mode
    Refused,   // the target is unknown, or the results or the target could not be prepared
    Partial,   // the export ran to its end, but some values could not be written
    Written,   // every value was written (or there was none to write)
};

// Exports the results of gTask to its export target; `form` shows the
// progress. Each value that could not be written has its lines in the run
// log and is counted in the closing message.
ExportOutcome ExportResults(StatusPanels* form);
// ExportResults, true when the export ran to its end (Partial or Written).
bool RunExport(StatusPanels* form);
// Writes the export as the workbook "EXPORT.xlsx" in the user's print folder
// instead. True when the workbook was written.
bool RunExportPreview(StatusPanels* form);

// 0 for a flow (kinds MF, HF, M, S) whose magnitude is below the limit; any
// other value, and every other kind, unchanged.
double ZeroSmallFlow(Kind kind, double limit, double value);

// The time stamp of the value of the period that ends at t, by the source's
// STAMP: 0 the start of the period, 1 its centre, any other the end, for a
// period of `periodMinutes`. start receives t less one period.
double GetExportTime(int sourceIndex, double t, int periodMinutes, double& start);

// Two run-log lines for a value that could not be written: the target, the
// tag and the time of the period, then the value.
void LogExportFailure(int targetIndex, const QString& tag, const QString& timeText, double value);

// Makes the target ready for the values of the period of `periodMinutes`
// ending at t: connects a database target, makes its storage (dBASE table,
// workbook sheet, dated text file) where that is missing. False with message
// when it is not ready.
bool PrepareExportTarget(int sourceIndex, int targetIndex, double t, int periodMinutes, QString& message);

// Writes one value of a tag for the period of `periodMinutes` ending at t
// into the prepared target by its kind. The missing-value marker deletes the
// stored value where the target's statement allows it, else stores nothing
// (NULL, an empty text or an empty field). True when the value was written.
bool WriteExportValue(
    int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value, bool useTextStore);

// The work file in which a cycle run gathers the values of an InSQL target
// (the text store, "<task>_INSQL.TXT"); empty outside such a run. The cycle
// import sets it once the file holds its header and empties it at the end, so
// that a file left over never diverts a later export from InSQL.
void SetTextStoreWorkFile(const QString& path);
QString TextStoreWorkFileOfRun();
// True when the export to the target goes to the text store: an InSQL target
// whose CSV folder exists, while a cycle run gathers the text store and its
// work file exists.
bool UseInSqlTextStore(int targetIndex);

// Ends an export: the text files changed by it are written (once each,
// through a temporary file), and the target's connection is closed.
void FinishExport(int sourceIndex);

}  // namespace voran
