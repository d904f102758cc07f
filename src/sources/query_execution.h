#pragma once
// Running the statements that readers and writers build (value_queries.h,
// catalogue_queries.h) on a source's open connection, and the fitting of an
// export value to the width of its target column. Nothing here raises an
// error to its caller: a failure becomes an empty text, a false flag or 0.
// Reports appear only when the caller asks for them; the debug-log entries
// name the statement text (values stay bound, never written into it) and the
// driver's error.

#include "core/db/db.h"

#include <QString>
#include <QStringList>

namespace voran {

class SourceConnection;

// The value of field `field` (0: the first) of the statement's first row as
// trimmed text; empty for no row, a null value and every failure, which
// writes the debug-log entry "ReadScalar: ", "SQL ..." and "Error ...".
void ReadScalar(SourceConnection* object, const SqlStatement& statement, QString& text, int field = 0);

// The first field of the first row as trimmed text with found true; empty
// with found false for no row, a null value or a failure. A failure is
// reported under "RetrieveStrValue_ORA" with the server's number and text
// when showErrors is set, and always written to the debug log.
QString RetrieveStrValue_ORA(SourceConnection* connection, const SqlStatement& statement, bool showErrors, bool& found);
// The texts of the first row's fields (trimmed); ok false and an empty list
// for no row or a failure (reported under "RetrieveRowValues_ORA" when
// showErrors is set).
QStringList RetrieveRowValues_ORA(SourceConnection* connection, const SqlStatement& statement, bool showErrors,
                                  bool& ok);
// Runs a changing statement; true when it ran. A failure is reported under
// "Execute_Ora" with the server's number and text only when showErrors is set.
bool Execute_Ora(SourceConnection* connection, const SqlStatement& statement, bool showErrors);
// The same for the InSQL source's database; a failure is reported under
// "Execute_INServer" as an ordinary error report.
bool Execute_INServer(SourceConnection* database, const SqlStatement& statement, bool showErrors);

// One row per field of the recordset holding its name, trimmed and in
// capitals; one empty row when it has no fields.
void GetRecordsetFieldNames(const Recordset& rs, RowTable& names);

// The defined size of a target column, read from the first row of the
// target's table through source `source`'s open connection (Oracle: table
// owned by the source's SRV; SQL Server, Access and dBASE targets). A text
// column gives its size, a column of any other type kNotTextColumn; 0 when
// the column was not found, the statement failed or the target's kind has no
// such statement (Excel and the historian kinds beep; MySQL and the rest
// return 0 silently).
inline constexpr int kNotTextColumn = -1;
int QueryTargetColumnSize(int source, int target, const QString& table, const QString& column);

// The text an export writes for `value` into a column of target `target`:
// the value as the program writes numbers, trimmed. A text column narrower
// than the text gets the value with fewer significant digits, as many as
// still fit; when no form fits, the value fails: empty text, `fits` false and
// a debug-log entry. The column's size is asked once per target and kept in
// its ColumnSize (a size that stays unknown is asked again); only text
// columns are ever shortened.
QString FitToTargetColumn(int source, int target, const QString& table, const QString& column, double value,
                          bool* fits = nullptr);

}  // namespace voran
