#pragma once
// The shared spreadsheet session of the reports and the print job.

namespace voran {

// Drops the shared workbook objects, ignoring errors.
void ReleaseExcel();
// Empties the table of the spreadsheet print job.
void ResetPrintJob();

}  // namespace voran
