#pragma once
// The tables an import of measured values fills: the items without a value
// (gImportMissing), the items read as zero (gImportZero) and both together
// in the task's order (the item rows its caller gives it). Each row
// describes one variable in the
// nine columns of the variable description rows. An empty table is one row
// whose first cell is empty.

#include "core/task/task.h"
#include "exchange/import_rows.h"

#include <QList>
#include <QString>

namespace voran {

extern Table2D<QString> gImportMissing;
extern Table2D<QString> gImportZero;

// Result of BuildImportResult when the rows do not belong to the task's
// definitions in their order.
inline constexpr int kImportRowsOutOfStep = 6;

// Walks the task's variables with a definition in the order of the rows:
// a value read goes into `task` (a zero one is also listed), a missing one
// is listed and the task keeps its value; both lists go to `itemRows` too. 0,
// or kImportRowsOutOfStep when a row's source or tag is not its variable's.
// The rows' texts (name, description, unit) are those of `task`.
int BuildImportResult(TaskModel& task, const QList<ImportRow>& rows, Table2D<QString>& itemRows);

// The standard value, type and error in `task` of every item in `itemRows`,
// from its standard value text. A concentration is only restored at a stream
// with its own composition (else the signal sounds).
void RestoreStandardValues(TaskModel& task, const Table2D<QString>& itemRows);

// Every item of the table (gImportMissing when none is named) becomes
// unmeasured in `task`; its row shows the new type and tolerance.
void MarkMissingUnmeasured(TaskModel& task, Table2D<QString>& table);
void MarkMissingUnmeasured(TaskModel& task);

// Import-only mode: every item of `itemRows` that the import left without a
// value (listed in gImportMissing) gets the missing-value marker in its value
// column; then the table is written into `task` (ApplyImportedValues
// without types). Items read as zero keep their zero.
void MarkMissingForHistory(TaskModel& task, Table2D<QString>& itemRows);

}  // namespace voran
