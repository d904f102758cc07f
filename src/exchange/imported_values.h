#pragma once
// Writing imported or typed values back into the task: every row names its
// variable by kind, item index and component index and carries its type
// letter, measured value and maximum error. The rows come from a table in
// the columns of the variable description rows (name 0, type 3, value 4,
// error 5, kind code, item and component 6 to 8), read once where the table
// enters (ImportedValueRows).

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

// One row of a value table, its kind parsed.
struct ImportedValueRow {
    QString name;       // column 0
    Kind kind = Kind::None;
    int item = 0;
    int component = 0;
    QString type;       // column 3, trimmed and upper case
    QString value;      // column 4, trimmed
    QString tolerance;  // column 5, trimmed
};
// The rows of a table with the nine columns; none for a table with fewer.
QList<ImportedValueRow> ImportedValueRows(const Table2D<QString>& table);

// Writes every row into `task`: the measured value (a value that is no number
// leaves the task's as it is, so that a value left missing stays missing),
// the maximum error of the row's type and tolerance text, and with withType
// the type letter. Kinds S, MF, HF and M write the stream list, C the
// concentration at the row stream's composition master, T, P, X, EPS and V
// their lists; other kinds write nothing, and nothing is written when the
// first row names no item (the empty table).
void ApplyImportedValues(TaskModel& task, const QList<ImportedValueRow>& rows, bool withType);
// The same into the program's task (gTask), as the value windows write it.
void ApplyImportedValues(const QList<ImportedValueRow>& rows, bool withType);

// What became of values that were also to be stored in the history.
enum class HistoryStoreResult {
    Stored,        // in the task and in the history database
    NoHistory,     // in the task; the task has no history database
    NotAvailable,  // in the task; this build cannot store values in the history
    Failed,        // in the task; the history could not be opened or written
};

// ApplyImportedValues without types, then the measured values of the rows'
// variables (those with a tag) into the task's history database for the
// balancing period, all or none. Without a history database the signal
// sounds and nothing is stored there.
HistoryStoreResult SaveImportedValuesToHistory(const QList<ImportedValueRow>& rows);

}  // namespace voran
