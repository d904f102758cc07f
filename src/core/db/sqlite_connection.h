#pragma once
// The SQLite connection below a Qt SQL connection, for the few places that
// talk to SQLite itself (functions and collations of our own, rows written
// through one prepared statement).

struct sqlite3;
class QSqlDatabase;

namespace voran {

// nullptr when the connection is not SQLite's.
sqlite3* SqliteConnectionOf(const QSqlDatabase& db);

}  // namespace voran
