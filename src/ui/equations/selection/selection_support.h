#pragma once
// Small helpers that the list builders share.

#include "core/db/db.h"
#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The first `columns` columns of every row that the statement selects from
// one of the program's database files (a ".MDB" name means its ".DB"),
// opened read-only; the empty table when the file is missing or the
// statement fails.
StringTable ReadTableReadOnly(const QString& mdbPath, const SqlStatement& statement, int columns);
// Item numbers 1..count of a task list in ordinal order of their names.
QList<int> ItemsByName(const QList<QString>& names, int count);

}  // namespace voran
