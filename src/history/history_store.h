#pragma once
// Storing the results of the solved task in its history, and the history
// set-up dialog.

#include "history/history_period_writer.h"
#include "history/history_rows.h"

namespace voran {

class StatusPanels;

// How one store treats a period that is stored already.
enum class StoredPeriod {
    Update,   // rows of the period are replaced row by row, others kept
    Replace,  // every value of the period is removed first (in the same transaction)
};

// Stores the results of gTask (measured values only with `measuredOnly`) in
// the task's history for its balancing period (the period that ends at
// BalanceEnd), opening or creating the history first; `form` shows the
// progress. All rows of the period are stored or none: false when the
// history cannot be opened or the store failed (the run log names the
// failure) and then the period holds what it held before. A store into the
// task's own file that meets damage there is tried once more in the file
// rebuilt as the history closes.
bool SaveTaskToHistory(StatusPanels* form, bool measuredOnly, StoredPeriod stored = StoredPeriod::Update);
// The rows of the task for its balancing period into the open history; false
// when the task has no period end or the rows could not be written.
bool SaveHistRec(bool measuredOnly, StoredPeriod stored = StoredPeriod::Update);
// The balancing period of gTask as a store writes it (the period that ends
// at BalanceEnd); false when the task has no period end.
bool TaskHistPeriod(HistPeriodWrite& period, StoredPeriod stored = StoredPeriod::Update);
// Rows built by the per-kind writers into the open history, for the task's
// balancing period; false when the task has no period end or they could not
// be written.
bool SaveHistRows(const HistRows& rows, StoredPeriod stored = StoredPeriod::Update);

}  // namespace voran
