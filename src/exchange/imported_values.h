#pragma once
// Writing the rows of a grid table (the caller's) back into the task:
// every row names its variable by kind code, item index and component index
// (columns 6 to 8) and carries its type letter, measured value and maximum
// error (columns 3 to 5), as the variable description rows have them.

#include "core/task/table.h"

#include <QString>

namespace voran {

// Writes every row of `rows` into gTask: the measured value of column 4
// (a cell that holds no number leaves the value as it is, so that a value
// left missing stays missing), the maximum error of the type in column 3 and
// the text of column 5, and with withType the type letter (upper case) of
// column 3. Kinds S, MF, HF and M write the stream list, C the concentration
// at the row stream's composition master, T, P, X, EPS and V their lists;
// other kinds and the empty table write nothing.
void ApplyImportedValues(const Table2D<QString>& rows, bool withType);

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
HistoryStoreResult SaveImportedValuesToHistory(const Table2D<QString>& rows);

}  // namespace voran
