#pragma once
// The error-management application (the personality TALVER) and the review
// of changed measurement types that ends a GEE run: the task of the command
// line is opened, its batch calculation may run first, and the type-change
// editor (the form "frmEditTp") shows what gross-error elimination changed.

#include <QString>

namespace voran {

// Opening the task of the error management. Codes: 0 opened; 1 unknown file
// (empty path, no such file, a variant the task does not have); 2 a path
// with no TASK or USER folder; 3 the task did not load. `message` says which
// (empty for 0); the run log gets its line.
int OpenTaskForErrorManagement(const QString& path, QString& message);

// Runs the error management for the command line: `parsed` tells that the
// line was a GEE request (gBatch and gTaskFile hold it); otherwise the whole
// line is the task path; an empty line (or another task asked for) shows the
// launcher of the tasks under error management. False when that window is
// not in this program.
bool StartErrorManagement(const QString& commandLine, bool parsed);

// After a batch run of the error management: asks whether the pending
// changes are to be restored and, on Yes, shows the type-change editor for
// the task at `taskPath`. False when the editor was not shown.
bool ReviewChangedTypes(const QString& taskPath);

}  // namespace voran
