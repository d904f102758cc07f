#pragma once
// What the user-equation editor hands out: the table of the open list for
// the workbook export, the used-by column of a function, and the report-
// template cell of a text.

#include "core/task/task.h"

#include <QString>

namespace voran {

// One row per equation of the editor kind in list order: name, description,
// the text in display form with " = 0" (model) or " -> " and text 1626
// behind it, and the state (texts 1686 / 1687, model) or the used-by text of
// a function. A text of more than 75 characters is wrapped after its
// operators into lines separated by line feeds; a cell stays below 256
// characters and the lines that do not fit continue in rows of their own.
// Indexed (row, column); a single empty row when the kind has no equations.
StringTable GetUEquatArray(int editorKind, int columns = 4);

// The used-by column text: "C<S>:  " component " <" stream ">" for a
// concentration, else the kind code, ":  " and the variable's name.
QString GetEquationUser2(int index);

// "#U:" and the text, in double quotes when it holds a ":".
QString ReportTemplateCell(const QString& displayText);

// Writes the open list into the print workbook (sheet "UDE"); the path, or
// empty when nothing was written.
QString ExportUserEquations(int editorKind, const QString& title);

}  // namespace voran
