#include "core/db/db_files.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_report.h"
#include "core/db/db_schema.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include <mutex>

namespace voran {

namespace {

// Passes an error to the filter; true when the next step may run.
bool passes(const DbError& error)
{
    if (!error.failed())
        return true;
    if (error.number == dberr::kUnrecognizedFormat) {
        dbReport().showError(error.description, QStringLiteral("Resume_AfterError"));
        return false;
    }
    return IsResumableDbError(error.number, error.description, QString());
}

Db openByPath(const QString& path)
{
    DbError error;
    Db db = Db::openFile(paths::databaseFile(path), false, &error);
    if (!db.isOpen())
        passes(error.failed() ? error : DbError{dberr::kCannotOpen, path});
    return db;
}

// Runs a statement inside a procedure that stops at the first error the
// filter does not pass; the error reaches the caller.
bool step(const Db& db, const SqlStatement& statement, DbError& error)
{
    const ExecResult r = RunStatement(db, statement);
    error = r.error;
    return !r.error.failed();
}

}  // namespace

bool CreateTable(const Db& db, const QString& table)
{
    const QString body = GetTableColumns(table);
    const QString name = QuotedIdentifier(table.trimmed());
    if (body.isEmpty() || name.isEmpty())
        return false;
    return ExecuteSql(db, QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") + body + QStringLiteral(") ")) &&
           EnsureFoldedKeys(db, table);
}

bool CreateLineIdIndex(const Db& db, const QString& table)
{
    const QString columns = GetLineIdColumns(table);
    if (columns.isEmpty())
        return true;
    return ExecuteSql(db, SqlBuilder()
                              .sql(QStringLiteral("CREATE UNIQUE INDEX "))
                              .name(LineIdIndexName(table))
                              .sql(QStringLiteral(" ON "))
                              .name(table.trimmed())
                              .sql(QStringLiteral(" ("))
                              .names(columns)
                              .sql(QStringLiteral(") "))
                              .build());
}

namespace {

SqlStatement addColumnStatement(const QString& table, const QString& column, const QString& typeWord, int size)
{
    const QString definition = ColumnDefinition(column, typeWord, size);
    SqlBuilder b;
    b.sql(QStringLiteral("ALTER TABLE ")).name(table.trimmed()).sql(QStringLiteral(" ADD COLUMN "));
    if (definition.isEmpty())
        b.name(QStringLiteral("?") + column);  // refused: unknown type word or bad name
    else
        b.sql(definition);
    return b.build();
}

SqlStatement dropColumnStatement(const QString& table, const QString& column)
{
    return SqlBuilder()
        .sql(QStringLiteral("ALTER TABLE "))
        .name(table.trimmed())
        .sql(QStringLiteral(" DROP COLUMN "))
        .name(column.trimmed())
        .build();
}

SqlStatement copyColumnStatement(const QString& table, const QString& source, const QString& target)
{
    return SqlBuilder()
        .sql(QStringLiteral("UPDATE "))
        .name(table.trimmed())
        .sql(QStringLiteral(" SET "))
        .name(target.trimmed())
        .sql(QStringLiteral("="))
        .name(source.trimmed())
        .build();
}

}  // namespace

bool AddColumn(const Db& db, const QString& table, const QString& column, const QString& typeWord, int size)
{
    return ExecuteSql(db, addColumnStatement(table, column, typeWord, size));
}

bool DropColumn(const Db& db, const QString& table, const QString& column)
{
    return ExecuteSql(db, dropColumnStatement(table, column));
}

bool CopyColumnValues(const Db& db, const QString& table, const QString& source, const QString& target)
{
    return ExecuteSql(db, copyColumnStatement(table, source, target));
}

bool EnsureFoldedKeys(const Db& db, const QString& table)
{
    const TableDef* def = FindTableDef(table);
    if (!def || def->foldedKeys.isEmpty())
        return true;
    const QString name = def->name;
    const QStringList present = ReadRecordsetColumn(
        OpenRecordset(db, SqlStatement(QStringLiteral("SELECT upper(name) AS N FROM pragma_table_info(?)"), {name})),
        QStringLiteral("N"));
    if (present.isEmpty())
        return false;
    DbError error;
    for (const QString& column : def->foldedKeys) {
        const QString key = FoldedKeyColumn(column);
        if (!present.contains(key)) {
            // Older files get the column and the keys of the names they hold.
            if (!step(db, SqlBuilder().sql(QStringLiteral("ALTER TABLE ")).name(name).sql(QStringLiteral(" ADD COLUMN ")).name(key).sql(QStringLiteral(" TEXT")).build(), error) ||
                !step(db, SqlBuilder().sql(QStringLiteral("UPDATE ")).name(name).sql(QStringLiteral(" SET ")).name(key).sql(QStringLiteral("=casefold(")).name(column).sql(QStringLiteral(")")).build(), error))
                return passes(error);
        }
        // Every writer keeps the key: the triggers fold what was stored.
        const QString set = QStringLiteral(" BEGIN UPDATE ") + QuotedIdentifier(name) + QStringLiteral(" SET ") +
                            QuotedIdentifier(key) + QStringLiteral("=casefold(NEW.") + QuotedIdentifier(column) +
                            QStringLiteral(") WHERE rowid=NEW.rowid; END");
        if (!step(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + QuotedIdentifier(name + QLatin1Char('_') + key + QStringLiteral("_INSERT")) +
                          QStringLiteral(" AFTER INSERT ON ") + QuotedIdentifier(name) + set, error) ||
            !step(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + QuotedIdentifier(name + QLatin1Char('_') + key + QStringLiteral("_UPDATE")) +
                          QStringLiteral(" AFTER UPDATE OF ") + QuotedIdentifier(column) + QStringLiteral(" ON ") +
                          QuotedIdentifier(name) + set, error))
            return passes(error);
    }
    // Names that differ only in letter case are one name. An older file that
    // holds such twins keeps them (the index is not made) rather than fail.
    const QStringList unique = FoldedUniqueColumns(*def);
    if (!unique.isEmpty())
        step(db, SqlBuilder().sql(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ")).name(name + QStringLiteral("_KEYS")).sql(QStringLiteral(" ON ")).name(name).sql(QStringLiteral(" (")).names(unique.join(QLatin1Char(','))).sql(QStringLiteral(")")).build(), error);
    return true;
}

bool OpenOrCreateDatabase(const QString& path, const QString& table, Db& handle, bool copyTemplate)
{
    BusyPointer busy;
    const QString file = paths::databaseFile(path);
    if (!QFileInfo::exists(file) && copyTemplate) {
        const QString templ = TemplateNameOf(table);
        if (!templ.isEmpty()) {
            const QString source = paths::resolve(paths::databaseFile(paths::join(gFolders.Conf, templ)));
            if (!gFolders.Conf.isEmpty() && QFileInfo::exists(source)) {
                QDir().mkpath(paths::folderOf(file));
                if (!QFile::copy(source, file))
                    Beep();
            }
        }
    }
    DbError error;
    if (!QFileInfo::exists(file))
        QDir().mkpath(paths::folderOf(file));
    Db db = Db::openFile(file, true, &error);
    if (!db.isOpen()) {
        passes(error);
        return false;
    }
    if (!CreateTable(db, table) || !CreateLineIdIndex(db, table)) {
        db.close();
        return false;
    }
    handle = db;
    return true;
}

bool AddColumnIfMissing(const QString& path, const QString& table, const QString& column, const QString& typeWord,
                        int size)
{
    BusyPointer busy;
    Db db = openByPath(path);
    if (!db.isOpen())
        return false;
    QString word;
    int found = GetColumnType(db, table, column, word);
    if (found == 0) {
        if (!TableExists(db, table) || !AddColumn(db, table, column, typeWord, size)) {
            db.close();
            return false;
        }
        found = GetColumnType(db, table, column, word);
    }
    db.close();
    return found > 0;
}

bool RunSqlStatement(const QString& path, const QString& table, const QString& column, const QString& typeWord,
                     int size)
{
    BusyPointer busy;
    Db db = openByPath(path);
    if (!db.isOpen())
        return false;
    const QString temp = column.trimmed() + column.trimmed() + QStringLiteral("1");
    DbError error;
    bool ok = false;
    {
        QSqlDatabase connection = db.connection();
        if (connection.transaction()) {
            ok = step(db, addColumnStatement(table, temp, typeWord, size), error) &&
                 step(db, copyColumnStatement(table, column, temp), error) &&
                 step(db, dropColumnStatement(table, column), error) &&
                 step(db, addColumnStatement(table, column, typeWord, size), error) &&
                 step(db, copyColumnStatement(table, temp, column), error) &&
                 step(db, dropColumnStatement(table, temp), error) && connection.commit();
            if (!ok)
                connection.rollback();
        }
    }
    db.close();
    if (!ok && error.failed()) {
        dbReport().lastError = error;
        dbReport().reportError(QStringLiteral("RunSqlStatement"), error.description);
    }
    return ok;
}

bool PassesIntegrityCheck(const QString& path, const QString& table)
{
    Db db = Db::openFile(path, false, nullptr, true);
    if (!db.isOpen())
        return false;
    const Recordset check = OpenRecordset(db, table.isEmpty() ? QStringLiteral("PRAGMA integrity_check")
                                                              : QStringLiteral("PRAGMA integrity_check(%1)")
                                                                    .arg(QuotedIdentifier(table)));
    db.close();
    return check.valid && check.recordCount() == 1 && ValueText(check.rows[0].value(0)) == QLatin1String("ok");
}

namespace {

// A writer thread with a connection of its own notes damage too.
struct Damaged {
    std::mutex mutex;
    QSet<QString> files;
};

Damaged& DamagedFiles()
{
    static Damaged damaged;
    return damaged;
}

QString FileKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

void NoteReportedDamage(const QString& path)
{
    const QString key = FileKey(path);
    Damaged& d = DamagedFiles();
    const std::lock_guard lock(d.mutex);
    d.files.insert(key);
}

bool DamageReported(const QString& path)
{
    const QString key = FileKey(path);
    Damaged& d = DamagedFiles();
    const std::lock_guard lock(d.mutex);
    return d.files.contains(key);
}

void ForgetReportedDamage(const QString& path)
{
    const QString key = FileKey(path);
    Damaged& d = DamagedFiles();
    const std::lock_guard lock(d.mutex);
    d.files.remove(key);
}

void RepairAndCompactDatabase(const QString& path)
{
    const QString file = paths::databaseFile(path);
    if (!QFileInfo::exists(file))
        return;
    BusyPointer busy;
    const QString temp = file.left(file.size() - 1) + QLatin1Char('N');
    QFile::remove(temp);
    auto fail = [&](const QString& why) {
        QFile::remove(temp);
        messages().setBusy(false);
        dbReport().lastError = DbError{dberr::kInvalidArgument, why};
        dbReport().reportError(QStringLiteral("CompactDtb"), file + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why));
    };
    {
        DbError error;
        Db db = Db::openFile(file, false, &error);
        if (!db.isOpen()) {
            fail(error.description);
            return;
        }
        const ExecResult r = RunStatement(db, SqlStatement(QStringLiteral("VACUUM INTO ?"), {temp}));
        db.close();
        if (r.error.failed()) {
            fail(r.error.description);
            return;
        }
    }
    if (!PassesIntegrityCheck(temp)) {
        fail(QStringLiteral("integrity check failed"));
        return;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) != 0)
        fail(QStringLiteral("rename failed"));
}

void CompactDatabaseInPlace(const QString& path)
{
    const QString file = paths::databaseFile(path);
    if (!QFileInfo::exists(file))
        return;
    BusyPointer busy;
    DbError error;
    Db db = Db::openFile(file, false, &error);
    if (db.isOpen())
        error = RunStatement(db, SqlStatement(QStringLiteral("VACUUM"))).error;
    db.close();
    if (!error.failed())
        return;
    messages().setBusy(false);
    dbReport().lastError = error;
    dbReport().reportError(QStringLiteral("CompactDtb"), file + QStringLiteral("\r\n") + error.description);
}

}  // namespace voran
