#pragma once
// A changing statement prepared once and run with one set of values after
// another (rows written in many statements of one text): the database parses
// and plans it once, and only the values travel with each run. On an SQLite
// connection the values go to SQLite directly, as Qt SQL would bind them.

#include "core/db/db_access.h"

#include <QStringView>

#include <memory>

struct sqlite3_stmt;

namespace voran {

class PreparedStatement {
public:
    // The database must stay open while the statement is used.
    PreparedStatement(const Db& db, const QString& text);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    const QString& text() const { return text_; }
    // Runs the statement with these values, one for each placeholder in
    // order. Outcome: the error (if any) and the rows changed.
    ExecResult run(const QVariantList& values);

private:
    Db db_;
    QString text_;
    std::unique_ptr<QSqlQuery> query_;
    sqlite3_stmt* sqlite_ = nullptr;
};

// A statement of one row (an INSERT) run row after row on an SQLite file:
// each value goes into SQLite as it is bound, no list of values is built for
// a row. A value bound stays bound for the rows after it until it is bound
// again. Only on an SQLite connection (ready()); elsewhere PreparedStatement
// serves.
class SqliteRowStatement {
public:
    // The database must stay open while the statement is used.
    SqliteRowStatement(const Db& db, const QString& text);
    ~SqliteRowStatement();
    SqliteRowStatement(const SqliteRowStatement&) = delete;
    SqliteRowStatement& operator=(const SqliteRowStatement&) = delete;

    // False on a connection other than SQLite's and when the statement was
    // refused (error()).
    bool ready() const { return sqlite_ != nullptr; }
    const DbError& error() const { return error_; }

    // Placeholders count from 1.
    void bindInteger(int index, long long value);
    // A text, never Null (a null text is an empty one). SQLite reads it when
    // the row runs: it must stay unchanged until then.
    void bindText(int index, QStringView text);
    // As PreparedStatement binds it (Null, integer, double or text).
    void bindValue(int index, const QVariant& value);
    // Runs the statement with the values bound. Outcome: the error (of the
    // first value that could not be bound, else of the statement) and the
    // rows changed.
    ExecResult run();

private:
    void note(int code);

    Db db_;
    sqlite3_stmt* sqlite_ = nullptr;
    DbError error_;
    int bindCode_ = 0;
};

}  // namespace voran
