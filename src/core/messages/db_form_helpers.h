#pragma once
// Helpers of the windows that show the contents of the program's databases.

#include "core/task/table.h"

#include <QSqlField>
#include <QString>

namespace voran {

// The pictures of the images database (VIMAG.MDB in the configuration
// folder): one row per picture ordered by ID, column 0 the ID, column 1 the
// description. Without the database the table stays as it was and the result
// is true. `table` must be a plain table name (the images table "IMAG");
// any other text is refused: false, with the table unchanged.
bool ListImageIds(const QString& table, Table2D<QString>& list);

// Makes the name rules read the picture IDs (name kind "I") from the images
// database through ListImageIds.
void InstallImageIdList();

// The size of a database field: its declared length, or the size of its
// value when no length is declared, but at least `minimum`.
int GetFieldSize(const QSqlField& field, int minimum);

}  // namespace voran
