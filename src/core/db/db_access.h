#pragma once
// The database access layer: every read and change of the program's own
// databases (and of a server history) runs a statement through these
// operations. A report flag decides per call whether a failure is reported
// (error report with the operation's name and the statement text, which never
// holds a value) or stays silent.

#include "core/db/db_handle.h"
#include "core/db/recordset.h"
#include "core/db/sql_statement.h"

class QSqlQuery;

namespace voran {

// Runs a statement and fetches all its records, or the first maxRows of them
// when maxRows is 0 or more (no report).
Recordset OpenRecordset(const Db& db, const SqlStatement& statement, int maxRows = -1);
// Runs a statement on a query of the database's connection (values bound; a
// refused statement or a closed database runs nothing) and leaves its
// records to the caller. False with the error when it did not run.
bool ExecQuery(QSqlQuery& query, const Db& db, const SqlStatement& statement, DbError& error);
// Runs a changing statement. Outcome: the error (if any) and the rows changed.
struct ExecResult {
    DbError error;
    int rowsAffected = 0;
};
ExecResult RunStatement(const Db& db, const SqlStatement& statement);

// True when the statement ran and, on the file route, changed at least one
// row (on the connection route: whenever it ran). A failure is reported when
// `report` is true outside automatic and library mode; in those modes it goes
// to the debug log ("ExecuteDML failed: " and the statement) unless it was a
// duplicate key.
bool ExecuteDML(const Db& db, const SqlStatement& statement, bool report);
// A schema statement: its error passes through the error filter. True when it
// ran or the filter let the next statement run.
bool ExecuteSql(const Db& db, const SqlStatement& statement);

// The first field of the first record, trimmed; found only when a value was
// delivered (Null gives "" with found false).
QString RetrieveStrValue(const Db& db, const SqlStatement& statement, bool report, bool* found = nullptr);
// The first three fields of the first record.
void Retrieve3StrValues(const Db& db, const SqlStatement& statement, bool report, QString& first, QString& second,
                        QString& third, bool& found);
// The first record as a row list; empty when there is none.
QStringList RetrieveRowValues_JET(const Db& db, const SqlStatement& statement, bool report, bool* found = nullptr);
// All records as a column table; empty when there are none.
ColumnTable RetrieveColValues_JET(const Db& db, const SqlStatement& statement, bool report, bool* found = nullptr);

// Size of a column (the n of text(n), 8 for numbers, dates and the like) and
// its type word (BOOL, NUMBER, CURRENCY, DATE, TEXT, DECIMAL, UNKNOWN); 0 and
// "UNKNOWN" when the table or column is missing, and for memo and binary
// columns. Errors are ignored.
int GetColumnType(const Db& db, const QString& table, const QString& column, QString& word);

// True when the table exists in the database.
bool TableExists(const Db& db, const QString& table);

// How many statements this layer has handed to a database since the program
// started; caches that promise to spare queries are checked against it.
long long StatementsRun();

// The failure report of the layer's operations: the default pointer, then the
// error report under `procedure` with language text 363 (language 0), CR LF
// and the statement text; text 364 when the statement is empty.
void ReportDbFailure(const QString& procedure, const SqlStatement& statement, const DbError& error);
// The text such a report adds: language text 363 (language 0), CR LF and the
// statement text; language text 364 when the statement is empty.
QString DbFailureExtra(const SqlStatement& statement);

}  // namespace voran
