#pragma once
// A changing statement prepared once and run with one set of values after
// another (rows written in many statements of one text): the database parses
// and plans it once, and only the values travel with each run. On an SQLite
// connection the values go to SQLite directly, as Qt SQL would bind them.

#include "core/db/db_access.h"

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

}  // namespace voran
