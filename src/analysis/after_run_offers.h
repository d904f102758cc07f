#pragma once
// Offers made after an interactive calculation: to store the results in the
// history and to export them.

namespace voran {

void ConfirmSaveToHistory();
void ConfirmExportAfterRun();

}  // namespace voran
