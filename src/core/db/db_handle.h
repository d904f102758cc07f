#pragma once
// A database handle: an open connection to one of the program's own database
// files (SQLite through Qt SQL) or to a server connection. The route decides
// what a changing statement reports: on the file route a statement succeeds
// when it changed at least one row, on the connection route whenever it ran
// without error. Handles are shared: copies refer to one connection, which
// closes when the last copy is closed or dropped.

#include "core/db/db_error.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QSqlQuery;

namespace voran {

enum class DbRoute { None, File, Connection };

// The login of a server database reached through Qt SQL: PostgreSQL through
// its own driver, SQL Server through ODBC (FreeTDS). The password is handed to
// the driver only; it never appears in an error text or a log.
enum class ServerKind { PostgreSql, SqlServer };
struct ServerLogin {
    ServerKind kind = ServerKind::PostgreSql;
    QString host;
    int port = 0;  // 0: the driver's default
    QString database;
    QString user;
    QString password;
};

class KeptQuery;

class Db {
public:
    Db() = default;

    // Opens an existing database file, or an empty or missing one as a new
    // database when `create` is true. Several handles may be open on one file.
    // A file that is no database of ours (an Access file, for example) is
    // refused with kUnrecognizedFormat and left untouched.
    static Db openFile(const QString& path, bool create, DbError* error = nullptr, bool readOnly = false);
    // The connection route over a file: statements succeed when they run.
    static Db openConnectionFile(const QString& path, DbError* error = nullptr);
    // Adopts a connection opened elsewhere (a server database) under its
    // Qt connection name; it is not closed by this handle.
    static Db adopt(const QString& connectionName, DbRoute route);
    // Connects a server database on the connection route; the connection
    // closes with the last copy of the handle.
    static Db openServer(const ServerLogin& login, DbError* error = nullptr);
    // Connects a database through unixODBC (Qt's driver QODBC) with a whole
    // ODBC connection text, every value in it quoted by OdbcValue; the login
    // waits at most loginTimeoutSeconds (0: as long as the driver waits). On
    // failure the error holds the driver's text and native error code.
    static Db openOdbc(const QString& connectionText, int loginTimeoutSeconds, DbError* error = nullptr);
    // An in-memory database (tests, file sources read into tables).
    static Db openMemory(DbError* error = nullptr);

    bool isOpen() const;
    DbRoute route() const;
    QString path() const;
    QSqlDatabase connection() const;
    // Closes this handle (all copies see it closed).
    void close();
    // The query that this connection keeps for the statement `text` (see
    // KeptQuery); none where it keeps none or that one is in use.
    KeptQuery keptQuery(const QString& text) const;

private:
    struct Impl;
    friend class KeptQuery;
    std::shared_ptr<Impl> d_;
};

// A query of one statement text that a connection keeps prepared while it is
// open: a statement that a program runs again and again (whether a table is
// there, a component's elements) is parsed and planned once for the
// connection, not for every run. Only connections of our own SQLite files and
// in-memory databases keep queries. A query is lent to one holder at a time;
// it is finished (SQLite holds no lock for it) when it comes back. SQLite
// prepares a statement anew when the schema changed, but Qt SQL reads as many
// values as the columns of the query's first run: a holder compares the
// columns with those (fields()) and drops a query whose columns changed.
class KeptQuery {
public:
    KeptQuery() = default;
    KeptQuery(KeptQuery&& other) noexcept;
    KeptQuery& operator=(KeptQuery&&) = delete;
    KeptQuery(const KeptQuery&) = delete;
    ~KeptQuery();

    explicit operator bool() const { return query_ != nullptr; }
    QSqlQuery& query() const { return *query_; }
    // Whether an earlier holder prepared the query for its text and ran it,
    // and the columns that run gave.
    bool prepared() const;
    const QStringList& fields() const;
    void setPrepared(const QStringList& fields);
    // The query is not kept after this holder (a statement that failed).
    void drop() { dropped_ = true; }

private:
    friend class Db;
    KeptQuery(std::shared_ptr<Db::Impl> owner, QString text, QSqlQuery* query)
        : owner_(std::move(owner)), text_(std::move(text)), query_(query)
    {
    }

    std::shared_ptr<Db::Impl> owner_;
    QString text_;
    QSqlQuery* query_ = nullptr;
    bool dropped_ = false;
};

// A value of an ODBC connection text: as it is when it holds no character
// that ODBC reserves and no blank at its ends, else in braces with "}"
// doubled, so that a ";", "=" or brace inside it never starts another key.
QString OdbcValue(const QString& value);

// Closes a handle ignoring any error and releases it.
void CloseObject(Db& db);

// True when the file begins with the signature of a database of ours or is
// empty; false for a file of another kind (an Access file, a text).
bool IsOwnDatabaseFile(const QString& path);

}  // namespace voran
