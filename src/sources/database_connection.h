#pragma once
// The open connection of a database source (Oracle, SQL Server, MySQL and
// the other kinds reached through unixODBC): a database handle of the
// database layer, the kind of source it serves (which decides how names are
// quoted in its statements) and the last error its server reported, for the
// error reports that name the server's own number and text.

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "sources/odbc_statements.h"
#include "sources/source_connection.h"

#include <utility>

namespace voran {

class DatabaseConnection : public SourceConnection, public ServerErrorSource {
public:
    DatabaseConnection(Db db, int kind) : db_(std::move(db)), kind_(kind) {}

    ~DatabaseConnection() override { prepared_.release(db_); }
    void close() override
    {
        prepared_.release(db_);
        db_.close();
    }

    const Db& db() const { return db_; }
    int kind() const { return kind_; }

    // The server's last error: its native number (0 when the driver gave
    // none) and text.
    long lastServerError() const override { return nativeError_; }
    QString lastServerErrorText() const override { return errorText_; }
    // Keeps the error of a failed statement as the server's last error.
    void noteError(const DbError& error);

    // Runs a statement and fetches at most maxRows records (all for -1), with
    // the columns' descriptions when asked; an ODBC connection runs it through
    // the ODBC interface (odbc_statements.h), any other through the database
    // layer. On an ODBC connection a statement with values is prepared once
    // and kept for its next run. A failure is kept as the last error.
    // A file source (file_source_connection.h) rewrites the statement first.
    virtual Recordset open(const SqlStatement& statement, int maxRows = -1, QList<OdbcColumn>* columns = nullptr);
    // Runs a changing statement; a failure is kept as the last error.
    virtual ExecResult run(const SqlStatement& statement);

private:
    Db db_;
    OdbcPreparedStatements prepared_;
    int kind_ = 0;
    long nativeError_ = 0;
    QString errorText_;
};

// The database connection that a source's open object is; nullptr for no
// object or an object of another kind (a historian session).
DatabaseConnection* AsDatabase(SourceConnection* object);

// The first native error number of a driver's code list ("1045" of
// "1045;0"); 0 when it holds no number.
long NativeErrorNumber(const QString& nativeCode);

}  // namespace voran
