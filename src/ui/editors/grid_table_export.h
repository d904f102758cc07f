#pragma once
// The shown table of a grid as a workbook ("PRINT" in the user's print
// folder): one sheet with the grid's column captions, every cell trimmed and
// kept as text; and the status text that describes the variable of a row of
// a table of variable description rows.

#include "core/task/task.h"

#include <QString>

namespace voran {

class EditorGrid;
class StatusPanels;

// Writes `table` under the grid's captions into the sheet `sheetName` titled
// `title`; progress and the outcome go to the status bar.
void ExportShownGridTable(const EditorGrid* grid, const StringTable& table, const QString& sheetName,
                          const QString& title, StatusPanels* bar);

// Spreads the six shown columns of a variable description grid (name, kind,
// definition or description, type, value, maximum error) over the grid's
// width less `marginTwips`, at 18, 9, 37, 10, 15 and 11 %.
void SizeVariableGridColumns(EditorGrid* grid, int marginTwips);

// " ... Balance: [start; end)" for a task with a balance end, else "": the
// ending of the captions of the tables of one balancing period.
QString BalancePeriodSuffix();

// " name: description [unit]" of the variable of the row (kind code, index
// and component in columns 6 to 8); a component's own name, description and
// the kind's unit. Empty for a row the table does not have.
QString VariableRowStatusText(const StringTable& table, int row);

}  // namespace voran
