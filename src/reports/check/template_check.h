#pragma once
// The template check: reads the code cells of a report template and writes
// into the report findings (gReportFindings) every cell whose kind, code or
// arguments a report run would not understand, without evaluating anything
// and without changing the template. Each checked sheet leaves a block: a
// header, one block per faulty cell and a footer with the counts; a correct
// cell leaves no trace.

#include "reports/cells/code_cells.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

class CellGrid;

// Checks one cell text at its address ("B7"); true when it wrote error lines.
// The context names the loaded task (R cells), the books folder (E cells) and
// the loading of the source register (S cells).
bool CheckCodeCell(const QString& address, const QString& cellText, const CodeCellContext& context);

// What the check of one sheet found.
struct SheetCheckResult {
    int Cells = 0;   // code cells found
    int Faulty = 0;  // cells with error lines
};

// Checks every code cell of the sheet and shows the summary (a box, or in an
// unattended run a line of the findings).
SheetCheckResult CheckTemplateSheet(const CellGrid& book, int sheet, const QString& bookName,
                                    const QString& sheetName, const CodeCellContext& context, bool unattended);

// Checks the named sheets of the workbook file (every sheet when the list is
// empty; a name it lacks checks its first sheet); the number of faulty cells,
// nothing when the file cannot be opened. The file is only read.
std::optional<int> CheckTemplateFile(const QString& path, const QStringList& sheets, const CodeCellContext& context,
                                     bool unattended);

// Writes the findings into the interactive run log of the task under the
// reporting heading and shows it.
void ShowTemplateFindings();

// The offer on leaving the templates: asks, for several templates first as a
// whole, then for each, whether it is to be checked, checks it and shows the
// findings of a template with faulty cells. In an unattended run every
// question is answered No.
void CheckTemplates(const QString& templatesFolder, const QStringList& names, const CodeCellContext& context);

}  // namespace voran
