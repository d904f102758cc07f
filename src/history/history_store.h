#pragma once
// Storing the results of the solved task in its history, and the history
// set-up dialog.

class QString;

namespace voran {

class StatusPanels;

// Stores the results of gTask (measured values only with `measuredOnly`) in
// the task's history; `form` shows the progress. True when they were stored.
bool SaveTaskToHistory(StatusPanels* form, bool measuredOnly);
// The history set-up dialog frmHist in a mode: 0 store, 1 remove periods,
// 2 export to a workbook, 3 trends. True when it was not cancelled.
bool ShowHistoryDialog(int mode);

}  // namespace voran
