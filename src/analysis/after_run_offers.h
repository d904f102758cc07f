#pragma once
// Offers made after an interactive calculation, and from the main window's
// commands: to store the results of the task record in place (gTask) in the
// history, to export them to the task's export target, and to preview that
// export as a workbook. Each states the balancing period and QMIN, warns of a
// gross error, and lets the user decide whether the status maximum of the
// solver settings applies to this one store or export; the status maximum is
// always restored afterwards.

#include <functional>

class QString;

namespace voran {

class StatusPanels;

// `form` shows the progress of the store or export (may be null).
void ConfirmSaveToHistory(StatusPanels* form = nullptr);
void ConfirmExportAfterRun(StatusPanels* form = nullptr);
void ShowExportPreview(StatusPanels* form = nullptr);

// The operations the offers hand their work to; the program's own unless a
// test replaces them.
struct AfterRunOperations {
    std::function<bool(StatusPanels*)> saveToHistory;
    std::function<bool(int mode)> showHistoryDialog;
    std::function<bool(StatusPanels*)> runExport;
    std::function<bool(StatusPanels*)> runExportPreview;
    std::function<bool(const QString& path)> openWorkbook;
};
AfterRunOperations& afterRunOperations();

}  // namespace voran
