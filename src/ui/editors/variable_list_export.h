#pragma once
// The workbook of the variable list editor: sheet "Use" with the users of
// every variable of the list, and a sheet named by the kind's caption (in
// the first language) with the variables sorted by name and their units.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// `rows` is the editor's full table (six columns), `title` the list's
// caption and `captions` the captions of the grid's six columns. Returns the
// path written, empty when nothing was written.
QString ExportVariableList(Kind kind, const StringTable& rows, const QString& title, const QStringList& captions);

}  // namespace voran
