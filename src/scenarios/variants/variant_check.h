#pragma once
// The stored variants checked against the task: rows whose variable the task
// no longer holds under the stored index and name (stale rows), and the
// dialog's Remove values.

#include "core/db/db.h"

#include <QList>
#include <QString>

namespace voran {

struct TaskModel;

// The stale rows of variant `vid` (every variant when 0 or less): a row whose
// stored name, looked up in `task` (for C the stream among the streams), is
// not at the stored index, or a concentration whose component index exceeds
// the task's components or whose component is no longer the stored one.
QList<VariantValue> FindStaleVariantRows(const TaskModel& task, int vid);

// The check at the start of variant work: removes the stale rows of every
// variant, each with its run-log line, and keeps every other row and every
// stored value. Returns the rows removed; empty when none was removed or the
// removal failed (then, reported, nothing changed).
QList<VariantValue> RemoveStaleVariantRows(const TaskModel& task);

// The dialog's Remove values for variant `vid`, in one transaction: its stale
// rows go (with their run-log lines), so do the rows whose type (for user
// equations the use kind) equals that of `base`, and every stored value is
// cleared. False, reported, and nothing changed when it fails.
bool RemoveVariantValues(const TaskModel& task, int vid, const TaskModel& base);

// Writes the rows to the variants report workbook (PRINT in the print
// folder) under the heading of variables that disappeared from the variants;
// nothing when there is no row. The path written, or "".
QString ReportMissingVariantVariables(const QList<VariantValue>& rows);

// The check at the start of variant work: removes the rows of the variants
// file whose variable the task no longer has under the stored index and name,
// each with its run-log line, and lists them in a workbook; every other row
// and every stored value stays. False when stale rows could not be removed.
bool CheckVariantVariables(const TaskModel& task);

}  // namespace voran
