#pragma once
// Connecting the database sources of the kinds Oracle (ORA), SQL Server (SQL)
// and MySQL (MSQL) through unixODBC, and keeping the open connection in the
// source entry's slot so that later reads and writes reuse it.
//
// Two families do the same work. The connectors are for callers that must
// tell a user or a run log why a source cannot be reached: they show a status
// text while they work and build a message. The openers are for readers and
// writers: they connect only when the slot is empty and answer true or false.
// Both call the kind's primitive, which fills the slot or leaves it empty
// (a failed attempt never leaves an object behind, so the next call tries
// again).
//
// Connection texts. The ODBC text that is sent:
//   ORA   DSN=<CNN>;UID=<USR>;PWD=<PSW>  (the site's Oracle driver under a DSN)
//   SQL   DRIVER={FreeTDS};SERVER=<SRV>;[PORT=<port>;]DATABASE=<CNN>;UID=..;PWD=..;TDS_Version=7.4;
//   MSQL  DRIVER={MariaDB Unicode};SERVER=<host>;[PORT=<port>;]DATABASE=<CNN>;UID=..;PWD=..
//         or, with SRV empty, DSN=<CNN>;UID=<USR>;PWD=<PSW>
// with every value that holds a character ODBC reserves (";", "=", braces and
// the like) in braces ("}" doubled), so that no value can add a key.
// SRV may be "host:port". The login waits at most the configured login time
// (SourceLoginTimeout). Messages and the debug log show the provider form of
// the text ("Provider=...;Password=...") with the password as "*" of its
// length; the password is never written anywhere in the clear.

#include <QString>

namespace voran {

class StatusPanels;
struct SourceTableEntry;

// The one-line message of a failed connection: the text `headText` (which
// names the kind, "Cannot connect to the MySQL data source"), the source's ID,
// " ... " and what the connection said.
QString ConnectFailureMessage(int headText, const QString& id, const QString& description);

// The login time of source connections in seconds: key LOGINTIMEOUT of
// section [SOURCES] in VORAN.CFG, 1 to 600; 15 when missing or out of range.
int SourceLoginTimeout();

// The text shown for a connection of the entry: the provider form with the
// password as "*" of its length (used by messages and the debug log).
QString OracleConnectionText(const SourceTableEntry& e);
QString SqlServerConnectionText(const SourceTableEntry& e);
QString MySqlConnectionText(const SourceTableEntry& e);
// The ODBC texts that are sent (hold the password: never shown or logged).
QString OracleOdbcText(const SourceTableEntry& e);
QString SqlServerOdbcText(const SourceTableEntry& e);
QString MySqlOdbcText(const SourceTableEntry& e);

// Primitives: connect the entry into its slot (closing what it held first).
// True when the connection was made; else the slot is empty and `description`
// tells why (empty when USR or CNN is empty: nothing was contacted).
// ConnectOracleAdo trims USR and CNN for the attempt; LoginSQLServerAdo and
// ConnectMySqlAdo also write the trimmed texts back into the entry.
// LoginSQLServerAdo's description is language text 807, the driver's text, a
// line break, language text 806 and the native error number; it also writes
// a debug-log entry with the shown connection text. ConnectMySqlAdo writes
// the same kind of entry.
bool ConnectOracleAdo(SourceTableEntry& e, QString& description);
bool LoginSQLServerAdo(SourceTableEntry& e, QString& description);
bool ConnectMySqlAdo(SourceTableEntry& e, QString& description);

// Connectors of source i. The status bar (may be null) shows the kind's
// connecting text meanwhile (862 Oracle, 883 SQL Server and MySQL) and the
// empty text after. On failure `message` is the kind's text (859, 881, 1525),
// " ", text 719, " ", the source ID, " ... " and the description; the long
// message holds the same in lines with the shown connection text. True when
// the source is connected. A source index outside the table fails with an
// empty ID and description.
bool ConnectOracleSource(StatusPanels* bar, int i, QString& message, QString& longMessage);
bool ConnectSqlServerSource(StatusPanels* bar, int i, QString& message, QString& longMessage);
bool ConnectSqlServerSourceAlias(StatusPanels* bar, int i, QString& message, QString& longMessage);
bool ConnectMySqlSource(StatusPanels* bar, int i, QString& message, QString* longMessage = nullptr);

// Openers of source i: true at once when its slot holds a connection, else
// the primitive's answer. They show and report nothing.
bool OpenOracleSource(int i);
bool OpenAdoSource(int i);
bool OpenMySqlSource(int i);

}  // namespace voran
