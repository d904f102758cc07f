#pragma once
// The table tests that callers run on a source's open connection before they
// query it: does a table exist, how many rows does it hold. Table names are
// compared with the catalogue as bound values, or written into the count
// statement only after they passed the name rule of the source's kind
// (catalogue_queries.h); a name that fails it finds nothing. Failures are
// never reported; they answer false (a refused name goes to the debug log).

#include <QString>

namespace voran {

class SourceConnection;

// "SELECT Count(*) FROM [table] ": true when the count was read (0 or more);
// the count stays -1 when reading it failed. An object that is no database
// connection beeps and gives false.
bool TableExists(SourceConnection* object, const QString& table, int& count);
// SQL Server: true when tables and views of the name count above 0.
bool SqlServerTableExists(SourceConnection* object, const QString& ignored, const QString& table, int& count);
// Oracle: true when All_tables holds the owner (SRV) and table, both in
// capitals; false at once without a connection.
bool OracleTableExists(SourceConnection* connection, const QString& owner, const QString& table, int& count);
// MySQL: true when the current database holds a table or view of exactly the
// name (compared whole, never as a LIKE pattern, without regard to case);
// `foundName` is the name then, else empty.
bool MySqlTableExists(SourceConnection* object, const QString& table, QString& foundName);
// The rows of a table: true when the count is 0 or more; false without an
// object.
bool CountTableRows(SourceConnection* object, const QString& table, int& count);

}  // namespace voran
