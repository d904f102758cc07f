#pragma once
// Tables of a database file loaded into a row table and saved back from one,
// and the connection-route helpers that read a whole statement into a table.

#include "core/db/db_handle.h"
#include "core/db/recordset.h"
#include "core/db/sql_statement.h"

namespace voran {

// Rewrites the rows that `source` (a table name or "SELECT columns FROM table
// [WHERE ...] [ORDER BY ...]") selects so that they hold exactly the table's
// rows in order, field by field by position: the first rows are updated, the
// surplus deleted, the rest appended; an empty cell stores Null. One
// transaction: false and nothing changed when any row fails.
bool SaveArrayToRecordset(const Db& db, const QString& source, const RowTable& table);

// The table a source names: the table name itself, or the table after FROM of
// "SELECT columns FROM table ..."; "" when it names none.
QString SourceTableName(const QString& source);

// Load: the row table of the source read from the file folder + file (empty
// 1 x 1 table when the file is missing or of another kind). The extension
// chooses the reader: .MDB (our database file), .XLS (a workbook, one table
// per sheet, also named as "[Sheet$]": the .xlsx of the same base name when it
// exists, else the old binary workbook), .DBF (the folder's dBASE files, one
// table per file). Save: the source's rows rewritten from the table; a dBASE
// file is replaced as a whole, a workbook is written as the .xlsx of its base
// name with all its sheets (an old binary workbook stays as it was). A failed
// save leaves every file as it was. Failures are reported as "RstLoadSave".
bool RstLoadSave(const QString& folder, const QString& file, const QString& source, RowTable& table, bool load);

// The connection route over a database file; no handle when it cannot be
// opened or when extended properties (another file kind) are asked for.
Db OpenJetAdoConnection(const QString& path, const QString& extendedProperties);
// A statement opened on the connection route; no recordset (valid false) on
// failure, which only writes the debug-log entry.
Recordset OpenRecordsetAdo(const SqlStatement& statement, const Db& connection);
// The raw values [row][column] of a statement run over the file.
VariantTable LoadAdoTable(const QString& path, const SqlStatement& statement);

}  // namespace voran
