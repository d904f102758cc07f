#include "core/db/db_access.h"

#include "core/config/app_state.h"
#include "core/db/db_files.h"
#include "core/db/db_report.h"
#include "core/db/prepared_statement.h"
#include "core/db/record_stream.h"
#include "core/db/sqlite_connection.h"
#include "core/messages/message_service.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace voran {

namespace {

// Counted by every thread that runs statements on a connection of its own.
std::atomic<long long> gStatementsRun {0};

bool connectionRoute(const Db& db)
{
    return db.route() == DbRoute::Connection;
}

// A failure in which the engine found an own file damaged is noted for the
// file's owner, who checks the file at its next opening.
const DbError& noteDamage(const Db& db, const DbError& error)
{
    if (db.route() == DbRoute::File &&
        (error.number == dberr::kDamaged || error.number == dberr::kUnrecognizedFormat))
        NoteReportedDamage(db.path());
    return error;
}

DbError refusal(const SqlStatement& statement)
{
    return DbError{dberr::kNotAValidName, QStringLiteral("'%1' is not a valid name").arg(statement.refusedName)};
}

bool prepareAndRun(QSqlQuery& query, const SqlStatement& statement, DbError& error, bool connection)
{
    ++gStatementsRun;
    // On a server a statement without values runs as it is: servers prepare
    // only queries and changes of rows, never schema statements.
    if (connection && statement.values.isEmpty()) {
        if (query.exec(statement.text))
            return true;
        error = toDbError(query.lastError(), connection);
        return false;
    }
    if (!query.prepare(statement.text)) {
        error = toDbError(query.lastError(), connection);
        return false;
    }
    for (const QVariant& v : statement.values)
        query.addBindValue(v);
    if (!query.exec()) {
        error = toDbError(query.lastError(), connection);
        return false;
    }
    return true;
}

void traceRead(const QString& procedure, const SqlStatement& statement, const DbError& error)
{
    dbReport().debugLog(procedure + QStringLiteral(":\r\nSQL \"") + statement.text + QStringLiteral("\"\r\nError \"") +
                        error.description + QLatin1Char('"'));
}

}  // namespace

long long StatementsRun()
{
    return gStatementsRun;
}

QString DbFailureExtra(const SqlStatement& statement)
{
    if (statement.text.trimmed().isEmpty() && !statement.isRefused())
        return dbReport().text(364);
    return dbReport().text(363, 0) + QStringLiteral("\r\n") + statement.text;
}

void ReportDbFailure(const QString& procedure, const SqlStatement& statement, const DbError& error)
{
    dbReport().lastError = error;
    messages().setBusy(false);
    dbReport().reportError(procedure, DbFailureExtra(statement));
}

bool ExecQuery(QSqlQuery& query, const Db& db, const SqlStatement& statement, DbError& error)
{
    error = DbError{};
    if (!db.isOpen()) {
        error = DbError{dberr::kObjectNotSet, QStringLiteral("No database")};
        return false;
    }
    if (statement.isRefused()) {
        error = refusal(statement);
        return false;
    }
    const bool ok = prepareAndRun(query, statement, error, connectionRoute(db));
    noteDamage(db, error);
    return ok;
}

namespace {

QStringList fieldsOf(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int f = 0; f < record.count(); ++f)
        fields.append(record.fieldName(f));
    return fields;
}

// The rows of a query that ran with these fields, at most maxRows of them
// (all where it is negative), into `rs`.
void readRows(QSqlQuery& query, const Db& db, QStringList fields, int maxRows, Recordset& rs)
{
    rs.fields = std::move(fields);
    const qsizetype columns = rs.fields.size();
    while ((maxRows < 0 || rs.rows.size() < maxRows) && query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int f = 0; f < columns; ++f)
            row.append(query.value(f));
        rs.rows.append(row);
    }
    if (query.lastError().type() != QSqlError::NoError) {
        rs.error = noteDamage(db, toDbError(query.lastError(), connectionRoute(db)));
        return;
    }
    rs.valid = true;
}

// Reads `statement` with the query that the connection keeps for its text,
// prepared by its first run; false where that query's columns are no longer
// those of its first run (the table changed): the statement is then read
// with a query of its own.
bool readKept(KeptQuery& kept, const Db& db, const SqlStatement& statement, int maxRows, Recordset& rs)
{
    QSqlQuery& query = kept.query();
    const bool prepared = kept.prepared();
    bool ran = prepared || query.prepare(statement.text);
    if (ran) {
        for (int i = 0; i < statement.values.size(); ++i)
            query.bindValue(i, statement.values.at(i));
        ran = query.exec();
    }
    if (!ran) {
        ++gStatementsRun;
        rs.error = noteDamage(db, toDbError(query.lastError(), false));
        kept.drop();
        return true;
    }
    QStringList fields = fieldsOf(query);
    if (prepared && fields != kept.fields()) {
        kept.drop();
        return false;
    }
    ++gStatementsRun;
    if (!prepared)
        kept.setPrepared(fields);
    readRows(query, db, std::move(fields), maxRows, rs);
    if (!rs.valid)
        kept.drop();
    return true;
}

}  // namespace

Recordset OpenRecordset(const Db& db, const SqlStatement& statement, int maxRows)
{
    Recordset rs;
    // A query is read to its end here and given back: the connection keeps
    // it for the next run of the same text.
    if (db.isOpen() && !statement.isRefused())
        if (KeptQuery kept = db.keptQuery(statement.text); kept && readKept(kept, db, statement, maxRows, rs))
            return rs;
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!ExecQuery(query, db, statement, rs.error))
        return rs;
    readRows(query, db, fieldsOf(query), maxRows, rs);
    return rs;
}

bool ForEachRecord(const Db& db, const SqlStatement& statement, const std::function<bool(const QSqlQuery&)>& record,
                   DbError& error)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!ExecQuery(query, db, statement, error))
        return false;
    while (query.next())
        if (!record(query))
            return true;
    if (query.lastError().type() != QSqlError::NoError) {
        error = noteDamage(db, toDbError(query.lastError(), connectionRoute(db)));
        return false;
    }
    return true;
}

ExecResult RunStatement(const Db& db, const SqlStatement& statement)
{
    ExecResult result;
    if (!db.isOpen()) {
        result.error = DbError{dberr::kObjectNotSet, QStringLiteral("No database")};
        return result;
    }
    if (statement.isRefused()) {
        result.error = refusal(statement);
        return result;
    }
    QSqlQuery query(db.connection());
    if (prepareAndRun(query, statement, result.error, connectionRoute(db)))
        result.rowsAffected = query.numRowsAffected();
    noteDamage(db, result.error);
    return result;
}

namespace {

// True when SQLite takes the value as Qt SQL would bind it (null, whole
// number, number, text); other kinds go through Qt SQL.
bool bindsDirectly(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return v.isNull();
    }
}

int bindValue(sqlite3_stmt* statement, int index, const QVariant& v)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()))
        return sqlite3_bind_null(statement, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
        return sqlite3_bind_int(statement, index, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, v.toDouble());
    default: {
        const QString& text = *static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
    }
    }
}

// The error of the connection's last call, as Qt SQL reports it (with
// `own` the error of the code itself, for a failure met outside SQLite).
DbError sqliteError(sqlite3* sqlite, int code, bool own = false)
{
    const QSqlError error(QString(), QString::fromUtf8(own ? sqlite3_errstr(code) : sqlite3_errmsg(sqlite)),
                          QSqlError::StatementError,
                          QString::number(code));
    return toDbError(error, false);
}

}  // namespace

PreparedStatement::PreparedStatement(const Db& db, const QString& text) : db_(db), text_(text) {}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(sqlite_);
}

ExecResult PreparedStatement::run(const QVariantList& values)
{
    ExecResult result;
    if (!db_.isOpen()) {
        result.error = DbError{dberr::kObjectNotSet, QStringLiteral("No database")};
        return result;
    }
    const bool connection = connectionRoute(db_);
    sqlite3* sqlite = connection ? nullptr : SqliteConnectionOf(db_.connection());
    if (sqlite && std::all_of(values.begin(), values.end(), bindsDirectly)) {
        if (!sqlite_) {
            const int code =
                sqlite3_prepare16_v2(sqlite, text_.utf16(), int(text_.size() * sizeof(QChar)), &sqlite_, nullptr);
            if (code != SQLITE_OK) {
                result.error = noteDamage(db_, sqliteError(sqlite, code));
                return result;
            }
        }
        ++gStatementsRun;
        sqlite3_reset(sqlite_);
        sqlite3_clear_bindings(sqlite_);
        for (int i = 0; i < values.size(); ++i) {
            if (const int code = bindValue(sqlite_, i + 1, values.at(i)); code != SQLITE_OK) {
                result.error = sqliteError(sqlite, code);
                return result;
            }
        }
        const int code = sqlite3_step(sqlite_);
        if (code != SQLITE_DONE && code != SQLITE_ROW) {
            result.error = noteDamage(db_, sqliteError(sqlite, code));
            sqlite3_reset(sqlite_);
            return result;
        }
        result.rowsAffected = sqlite3_changes(sqlite);
        sqlite3_reset(sqlite_);
        return result;
    }
    if (!query_) {
        auto query = std::make_unique<QSqlQuery>(db_.connection());
        if (!query->prepare(text_)) {
            result.error = noteDamage(db_, toDbError(query->lastError(), connection));
            return result;
        }
        query_ = std::move(query);
    }
    ++gStatementsRun;
    for (int i = 0; i < values.size(); ++i)
        query_->bindValue(i, values.at(i));
    if (!query_->exec()) {
        result.error = noteDamage(db_, toDbError(query_->lastError(), connection));
        return result;
    }
    result.rowsAffected = query_->numRowsAffected();
    return result;
}

SqliteRowStatement::SqliteRowStatement(const Db& db, const QString& text) : db_(db)
{
    sqlite3* sqlite = db_.isOpen() && !connectionRoute(db_) ? SqliteConnectionOf(db_.connection()) : nullptr;
    if (!sqlite) {
        error_ = DbError{dberr::kObjectNotSet, QStringLiteral("No SQLite database")};
        return;
    }
    const int code = sqlite3_prepare16_v2(sqlite, text.utf16(), int(text.size() * sizeof(QChar)), &sqlite_, nullptr);
    if (code != SQLITE_OK) {
        error_ = noteDamage(db_, sqliteError(sqlite, code));
        sqlite3_finalize(sqlite_);
        sqlite_ = nullptr;
    }
}

SqliteRowStatement::~SqliteRowStatement()
{
    sqlite3_finalize(sqlite_);
}

void SqliteRowStatement::note(int code)
{
    if (code != SQLITE_OK && bindCode_ == SQLITE_OK)
        bindCode_ = code;
}

void SqliteRowStatement::bindInteger(int index, long long value)
{
    note(sqlite3_bind_int64(sqlite_, index, value));
}

void SqliteRowStatement::bindText(int index, QStringView text)
{
    // SQLite binds Null for a text without characters of its own.
    static const char16_t kEmpty[] = u"";
    const void* characters = text.isEmpty() ? static_cast<const void*>(kEmpty) : text.utf16();
    note(sqlite3_bind_text16(sqlite_, index, characters, int(text.size() * sizeof(QChar)), SQLITE_STATIC));
}

void SqliteRowStatement::bindValue(int index, const QVariant& value)
{
    note(bindsDirectly(value) ? voran::bindValue(sqlite_, index, value) : SQLITE_MISMATCH);
}

ExecResult SqliteRowStatement::run()
{
    ExecResult result;
    sqlite3* sqlite = sqlite3_db_handle(sqlite_);
    if (bindCode_ != SQLITE_OK) {
        result.error = sqliteError(sqlite, std::exchange(bindCode_, SQLITE_OK), true);
        return result;
    }
    ++gStatementsRun;
    const int code = sqlite3_step(sqlite_);
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        result.error = noteDamage(db_, sqliteError(sqlite, code));
    else
        result.rowsAffected = sqlite3_changes(sqlite);
    sqlite3_reset(sqlite_);
    return result;
}

bool ExecuteDML(const Db& db, const SqlStatement& statement, bool report)
{
    BusyPointer busy;
    const ExecResult result = RunStatement(db, statement);
    if (!result.error.failed())
        return connectionRoute(db) ? true : result.rowsAffected > 0;
    if (gAppState.unattended()) {
        if (result.error.number != dberr::kIntegrityViolation && result.error.number != dberr::kDuplicateKey)
            dbReport().debugLog(QStringLiteral("ExecuteDML failed: ") + statement.text);
    } else if (report) {
        ReportDbFailure(QStringLiteral("ExecuteDML"), statement, result.error);
    }
    return false;
}

bool ExecuteSql(const Db& db, const SqlStatement& statement)
{
    const ExecResult result = RunStatement(db, statement);
    if (!result.error.failed())
        return true;
    return IsResumableDbError(result.error.number, result.error.description, QString());
}

QString RetrieveStrValue(const Db& db, const SqlStatement& statement, bool report, bool* found)
{
    BusyPointer busy;
    if (found)
        *found = false;
    const Recordset rs = OpenRecordset(db, statement);
    if (!rs.valid) {
        traceRead(QStringLiteral("RetrieveStrValue"), statement, rs.error);
        if (report)
            ReportDbFailure(QStringLiteral("RetrieveStrValue"), statement, rs.error);
        return QString();
    }
    if (IsRecordsetEmpty(rs) || rs.fieldCount() == 0 || rs.rows[0].value(0).isNull())
        return QString();
    if (found)
        *found = true;
    return ValueText(rs.rows[0].value(0)).trimmed();
}

void Retrieve3StrValues(const Db& db, const SqlStatement& statement, bool report, QString& first, QString& second,
                        QString& third, bool& found)
{
    BusyPointer busy;
    found = false;
    first.clear();
    second.clear();
    third.clear();
    const Recordset rs = OpenRecordset(db, statement);
    bool ok = rs.valid;
    if (ok && rs.recordCount() > 0) {
        const QVariantList& row = rs.rows[0];
        QString* out[3] = {&first, &second, &third};
        for (int f = 0; f < 3; ++f) {
            if (f >= rs.fieldCount()) {
                ok = false;
                break;
            }
            *out[f] = ValueText(row.value(f)).trimmed();
        }
        found = ok;
    }
    if (!ok && report)
        ReportDbFailure(QStringLiteral("Retrieve3StrValues"), statement,
                        rs.valid ? DbError{dberr::kItemNotFound, QStringLiteral("Item not found in this collection")} : rs.error);
}

QStringList RetrieveRowValues_JET(const Db& db, const SqlStatement& statement, bool report, bool* found)
{
    BusyPointer busy;
    if (found)
        *found = false;
    const Recordset rs = OpenRecordset(db, statement);
    if (!rs.valid) {
        if (report)
            ReportDbFailure(QStringLiteral("RetrieveRowValues_JET"), statement, rs.error);
        return {};
    }
    if (rs.recordCount() == 0)
        return {};
    if (found)
        *found = true;
    return ReadRecordsetRow(rs, 0);
}

ColumnTable RetrieveColValues_JET(const Db& db, const SqlStatement& statement, bool report, bool* found)
{
    BusyPointer busy;
    if (found)
        *found = false;
    const Recordset rs = OpenRecordset(db, statement);
    if (!rs.valid) {
        if (report)
            ReportDbFailure(QStringLiteral("RetrieveColValues_JET"), statement, rs.error);
        return {};
    }
    if (rs.recordCount() == 0)
        return {};
    if (found)
        *found = true;
    return ReadRecordsetColumns(rs);
}

bool TableExists(const Db& db, const QString& table)
{
    const Recordset rs = OpenRecordset(
        db, SqlStatement(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                         {table.trimmed()}));
    return rs.valid && rs.recordCount() > 0;
}

int GetColumnType(const Db& db, const QString& table, const QString& column, QString& word)
{
    word = QStringLiteral("UNKNOWN");
    const QString name = column.trimmed();
    if (!db.isOpen() || name.isEmpty() || !IsPlainIdentifier(table.trimmed()))
        return 0;
    const Recordset rs = OpenRecordset(
        db, SqlStatement(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"),
                         {table.trimmed(), name}));
    if (!rs.valid || rs.recordCount() == 0)
        return 0;
    const QString type = ValueText(rs.rows[0].value(0)).trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("^(\\w+)\\s*\\(\\s*(\\d+)\\s*\\)"));
    const auto m = sized.match(type);
    const QString base = m.hasMatch() ? m.captured(1) : type.section(QLatin1Char(' '), 0, 0);
    if (base == QLatin1String("TEXT") || base == QLatin1String("CHAR") || base == QLatin1String("VARCHAR")) {
        if (!m.hasMatch())
            return 0;  // a text without width is a memo
        word = QStringLiteral("TEXT");
        return m.captured(2).toInt();
    }
    struct Kind {
        const char* type;
        const char* word;
        int size;
    };
    static const Kind kinds[] = {
        {"BOOLEAN", "BOOL", 1},  {"BIT", "BOOL", 1},         {"SMALLINT", "NUMBER", 2}, {"INTEGER", "NUMBER", 4},
        {"INT", "NUMBER", 4},    {"REAL", "NUMBER", 4},      {"DOUBLE", "NUMBER", 8},   {"FLOAT", "NUMBER", 8},
        {"CURRENCY", "CURRENCY", 8}, {"DATETIME", "DATE", 8}, {"DATE", "DATE", 8},      {"DECIMAL", "DECIMAL", 16},
        {"NUMERIC", "DECIMAL", 16},
    };
    for (const auto& k : kinds) {
        if (base == QLatin1String(k.type)) {
            word = QString::fromLatin1(k.word);
            return k.size;
        }
    }
    return 0;
}

}  // namespace voran
