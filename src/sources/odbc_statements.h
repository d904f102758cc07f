#pragma once
// Statements on an ODBC connection, run through the ODBC interface itself on
// the connection that Qt's driver opened. Every value is bound with its exact
// length and type: Qt's ODBC driver of this platform binds a text value with
// its terminating zero character inside the length, so that a bound tag or
// table name never equals the stored one. The results come back as the
// database layer's records, with each column's type and defined size.

#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/recordset.h"
#include "core/db/sql_statement.h"

#include <QList>
#include <QString>

namespace voran {

// A column of a result as the driver describes it.
struct OdbcColumn {
    QString name;
    bool text = false;  // a character column
    int size = 0;       // its defined size (characters for text), 0 when unknown
};

// True when the database handle is an ODBC connection these functions serve.
bool IsOdbcConnection(const Db& db);

// Runs the statement and fetches at most maxRows records (all for -1); the
// columns' descriptions when asked. No recordset (valid false) with the
// driver's error on failure.
Recordset OdbcOpenRecordset(const Db& db, const SqlStatement& statement, int maxRows = -1,
                            QList<OdbcColumn>* columns = nullptr);
// Runs a changing statement: the error, if any, and the rows it changed.
ExecResult OdbcRunStatement(const Db& db, const SqlStatement& statement);

}  // namespace voran
