#pragma once
// The data review workbooks: the task's data (not its analyses) written to a
// workbook in one of four kinds.

namespace voran {

class StatusPanels;

// Kind 1: the variable export listing for the task's export target; 2
// detailed; 3 comparison with a chosen data set; 4 comparison with the
// standard data. Any other kind does nothing. True when the workbook was
// written.
bool WriteDataReview(StatusPanels* form, int kind);

}  // namespace voran
