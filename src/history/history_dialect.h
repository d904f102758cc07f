#pragma once
// What differs between the databases a history lives in: the task's own file
// (SQLite), a shared PostgreSQL database and a shared SQL Server database
// reached through ODBC. Every statement the history writers and the shared
// tables need that is not plain SQL is formed here: the start of a write
// transaction, the insert that leaves an existing row alone, the upsert of a
// value row, text equality without regard to letter case (beyond ASCII too)
// and the tables of a shared history. Values are always bound ("?").

#include "core/db/db.h"

#include <QString>
#include <QStringList>

namespace voran {

enum class HistDialect { SQLite, PostgreSql, SqlServer };

// The dialect of an open handle: its Qt driver decides.
HistDialect DialectOf(const Db& db);

// The statement that starts a write transaction; empty where the driver's
// own transaction is used. SQLite takes the write lock at once, so that two
// programs storing into one file wait for each other instead of failing half
// way.
QString BeginWriteText(HistDialect dialect);

// An insert of `rows` rows of `columns` into `table` that leaves out every
// row whose unique key (`keyColumns`) is stored already.
QString InsertIgnoreText(HistDialect dialect, const QString& table, const QStringList& columns,
                         const QStringList& keyColumns, int rows = 1);

// The upsert of `rows` value rows into `table`: a row whose key
// (`keyColumns`) is stored already gets the other columns of the new row.
// The values are bound in row order, column after column.
QString UpsertText(HistDialect dialect, const QString& table, const QStringList& columns,
                   const QStringList& keyColumns, int rows);
// A plain insert of `rows` value rows into `table` (no key is looked up):
// for rows that the table cannot hold yet.
QString InsertRowsText(const QString& table, const QStringList& columns, int rows);
// The most rows one upsert binds (the servers limit the number of values).
int UpsertRowLimit(HistDialect dialect, int columns);

// "<column> equals ?" compared without regard to letter case, also beyond
// ASCII ("Tč101" equals "TČ101"). SQLite folds both sides with the program's
// casefold(); the shared tables compare their text columns so by collation.
QString TextEqualsText(HistDialect dialect, const QString& column);

// A selection of its first row only: "SELECT " + `body`, limited to one row
// in the dialect's words (TOP 1 or LIMIT 1).
QString SelectFirstRowText(HistDialect dialect, const QString& body);

// The day of a stored date-time column as the text "yyyy-mm-dd", and its hour
// (0..23) as a whole number.
QString DayOfText(HistDialect dialect, const QString& column);
QString HourOfText(HistDialect dialect, const QString& column);

// "<column> equals ?" for a tag, compared without regard to letter case. On
// SQLite a tag of ASCII letters is compared by the column's own collation,
// which the index by tag serves; any other tag as TextEqualsText does.
QString TagEqualsText(HistDialect dialect, const QString& column, const QString& tag);

// The statements that create the tables of a shared history where they are
// missing: the tasks (VORANHIST1, a task name only once whatever its letter
// case), the variables with their task id (VORANHIST) and the value, comment,
// information and type-change tables (VORANHIST2 to VORANHIST5), with the
// unique keys of a task's own file and the value indexes by period and by tag.
// Keys are 32-bit integers. SQLite has no shared form: empty.
QStringList SharedHistorySchema(HistDialect dialect);

// The indexes of the shared value table (part of SharedHistorySchema), each
// created only when it is missing.
QStringList SharedHistoryIndexes(HistDialect dialect);
// Adds to a shared history the indexes of SharedHistoryIndexes that it lacks
// (a history made by an earlier version); the stored rows stay as they are.
// A server that refuses (no right to create indexes) is left as it is.
void AddMissingSharedHistoryIndexes(const Db& server);

// Runs SharedHistorySchema on a server; false with the failing statement and
// the server's reason.
bool CreateSharedHistoryTables(const Db& server, QString& why);

}  // namespace voran
