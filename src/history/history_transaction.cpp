/*
 * Runs a list of statements on the open history as one unit. The Transaction helper and the
 * statements work through the same handle, in the order begin, statements, commit, and a failure
 * after the begin passes through rollback before it is handed back. The dialect decides whether
 * SQL texts or the Qt driver's own calls drive the transaction.
 */
#include "history/history_transaction.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "history/history_access.h"
#include "history/history_dialect.h"

#include <QSqlDatabase>

namespace voran {

namespace {

// Nothing is rolled back when the object goes away: after a successful begin every path must call
// commit or rollback.
class Transaction {
public:
    explicit Transaction(const Db& db) : db_(db), dialect_(DialectOf(db)) {}

    bool begin(DbError& error)
    {
        const QString text = BeginWriteText(dialect_);
        if (!text.isEmpty())
            return run(SqlStatement(text), error);
        if (db_.connection().transaction())
            return true;
        error.description = QStringLiteral("The transaction cannot be started.");
        return false;
    }
    bool commit(DbError& error)
    {
        // The same test as in begin: a transaction started by a statement must be ended by one,
        // since the driver was not asked to start it.
        if (!BeginWriteText(dialect_).isEmpty())
            return run(SqlStatement(QStringLiteral("COMMIT")), error);
        if (db_.connection().commit())
            return true;
        error.description = QStringLiteral("The transaction cannot be committed.");
        return false;
    }
    void rollback()
    {
        if (!BeginWriteText(dialect_).isEmpty())
            RunStatement(db_, SqlStatement(QStringLiteral("ROLLBACK")));
        else
            db_.connection().rollback();
    }

private:
    bool run(const SqlStatement& statement, DbError& error)
    {
        const ExecResult r = RunStatement(db_, statement);
        error = r.error;
        return !r.error.failed();
    }

    Db db_;
    HistDialect dialect_;
};

void Report(const HistChangeResult& result)
{
    if (gAppState.unattended())
        dbReport().debugLog(QStringLiteral("ExecuteDML failed: ") + result.failed.text);
    else
        ReportDbFailure(QStringLiteral("ExecuteDML"), result.failed, result.error);
}

}  // namespace

HistChangeResult RunHistoryTransaction(const QList<SqlStatement>& statements, bool report)
{
    HistChangeResult result;
    const Db db = HistoryHandle();
    // A closed history is not reported even with `report`; the caller sees only ok false and an
    // empty failed statement.
    if (!db.isOpen())
        return result;
    Transaction transaction(db);
    if (!transaction.begin(result.error)) {
        result.failed = SqlStatement(QStringLiteral("BEGIN"));
        if (report)
            Report(result);
        return result;
    }
    for (const SqlStatement& statement : statements) {
        const ExecResult r = RunStatement(db, statement);
        if (r.error.failed()) {
            transaction.rollback();
            result.failed = statement;
            result.error = r.error;
            if (report)
                Report(result);
            return result;
        }
        // Entry i belongs to statement i. When the third statement fails, two counts remain
        // although their changes were rolled back.
        result.rowsAffected.append(r.rowsAffected);
    }
    if (!transaction.commit(result.error)) {
        // A failed commit can leave the transaction open, so it is ended here.
        transaction.rollback();
        result.failed = SqlStatement(QStringLiteral("COMMIT"));
        if (report)
            Report(result);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace voran
