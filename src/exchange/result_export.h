#pragma once
// The export of the results of the solved task to its export target, and the
// same export written as a preview workbook.

namespace voran {

class StatusPanels;

// Exports the results of gTask to its export target; `form` shows the
// progress. True when the export ran to its end.
bool RunExport(StatusPanels* form);
// Writes the export as the workbook "EXPORT.xlsx" in the user's print folder
// instead. True when the workbook was written.
bool RunExportPreview(StatusPanels* form);

}  // namespace voran
