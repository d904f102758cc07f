#pragma once
// Statements on an ODBC connection, run through the ODBC interface itself on
// the connection that Qt's driver opened. Every value is bound with its exact
// length and type: Qt's ODBC driver of this platform binds a text value with
// its terminating zero character inside the length, so that a bound tag or
// table name never equals the stored one. The results come back as the
// database layer's records, with each column's type and defined size.

#include "core/db/db.h"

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

// The prepared statements of one ODBC connection, kept by their text: a
// statement run again with other values (a value read or written for one
// period after another) is prepared once and then only executed, which spares
// the server its parsing and the round trips of preparing and closing it.
// Only statements with values are kept, and only on a driver that keeps
// prepared statements across commits and rollbacks; a statement whose run
// fails is prepared anew the next time. At most `capacity` texts are kept,
// the one used longest ago goes first. Release them before the connection
// closes; statements of a connection that closed first are only forgotten
// (the driver freed them with it).
class OdbcPreparedStatements {
public:
    explicit OdbcPreparedStatements(int capacity = 16) : capacity_(capacity) {}
    ~OdbcPreparedStatements() = default;
    OdbcPreparedStatements(const OdbcPreparedStatements&) = delete;
    OdbcPreparedStatements& operator=(const OdbcPreparedStatements&) = delete;

    // Frees the statements while db is the open connection they belong to.
    void release(const Db& db);
    // How many statements are kept now.
    int size() const { return int(entries_.size()); }

private:
    friend struct OdbcPreparedAccess;
    struct Entry {
        QString text;
        void* handle = nullptr;
        long long used = 0;
    };
    void* connection_ = nullptr;
    int keeps_ = -1;  // -1 not asked yet, 0 the driver does not keep them, 1 it does
    int capacity_;
    long long clock_ = 0;
    QList<Entry> entries_;
};

// Runs the statement and fetches at most maxRows records (all for -1); the
// columns' descriptions when asked. No recordset (valid false) with the
// driver's error on failure. With `prepared`, a statement with values runs on
// its kept prepared statement.
Recordset OdbcOpenRecordset(const Db& db, const SqlStatement& statement, int maxRows = -1,
                            QList<OdbcColumn>* columns = nullptr, OdbcPreparedStatements* prepared = nullptr);
// Runs a changing statement: the error, if any, and the rows it changed.
ExecResult OdbcRunStatement(const Db& db, const SqlStatement& statement, OdbcPreparedStatements* prepared = nullptr);

}  // namespace voran
