#pragma once
// A text table made of rows of texts, as the pick lists and the workbook
// export take them.

#include "core/task/string_table.h"

#include <QList>
#include <QStringList>

namespace voran {

// A table of the rows (each cut or padded to `columns`); the empty table of
// that width when there are none.
StringTable TableFromRows(const QList<QStringList>& rows, int columns);

}  // namespace voran
