#pragma once
// A statement's rows read from one of the program's database files opened
// read-only, as a table of texts.

#include "core/db/sql_statement.h"
#include "core/task/string_table.h"

#include <QString>

namespace voran {

// The first `columns` columns of every row that the statement selects from
// one of the program's database files (a ".MDB" name means its ".DB"),
// opened read-only; the empty table when the file is missing or the
// statement fails.
StringTable ReadTableReadOnly(const QString& mdbPath, const SqlStatement& statement, int columns);

}  // namespace voran
