#pragma once
// The history database of the current task.

#include <QString>

namespace voran {

// The state of the task's history database. Start-up clears the two flags.
struct HistoryDbState {
    bool HistoryAvailable = false;  // history-available flag
    bool HistoryOpen = false;       // history-open flag
};

extern HistoryDbState gHistoryDb;

// Closes the task's history database and clears its open flags; with
// `restore` also puts back the saved date-list and report records.
void CloseHistoryDb(bool restore);

// The first field of the history's record of the last stored period, as text;
// empty when the database holds no period or is not open.
QString LastStoredHistoryPeriod();

}  // namespace voran
