// Taking over the register of an older installation at the first start: the
// Access file CONF/SOURCES.MDB of older versions (passwords scrambled) or
// CONF/DSOURCES.MDB of a Windows installation (passwords enciphered under the
// installation's key) becomes the register CONF/DSOURCES.DB.
//
// The older file is read, never changed: its tables are staged in a memory
// database, brought to the current columns and read with the register's own
// statements; every row is inserted on its own, so that a row the register
// refuses (an ID stored twice) is named and the others go in. The older file
// is renamed to ".BAK" only when every row went in. A password that cannot
// be read is stored empty and named, to be entered again.

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "sources/register_statements.h"
#include "sources/register_file.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace voran {

namespace {

// PSW, the fifth column of the register's source statement.
constexpr int kPasswordColumn = 4;

// The message of a conversion that failed: the older file could not be read.
bool conversionFailed(const QString& olderPath, const QString& why)
{
    if (!why.isEmpty())
        WriteDebugLog({QStringLiteral("AreSourcesConverted: ") + why});
    gLastErrorTitle = QStringLiteral("[AreSourcesConverted]    ") + gErrorCaption;
    gLastErrorText = GetText(1431) + QStringLiteral("\r\n\r\n '") + olderPath + QStringLiteral("' \r\n\r\n") +
                     GetText(1425);
    ShowError(gLastErrorText, gLastErrorTitle);
    return false;
}

QStringList columnNames(const QString& list)
{
    QStringList names;
    for (const QString& n : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << n.trimmed();
    return names;
}

// Adds the columns of the current layout that an older table lacks (empty).
bool addMissingColumns(const Db& memory, const QString& table, const QStringList& wanted, QString& why)
{
    const QSqlRecord record = memory.connection().record(table);
    QSqlQuery query(memory.connection());
    for (const QString& column : wanted) {
        if (record.indexOf(column) >= 0)
            continue;
        if (!query.exec(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2]").arg(table, column))) {
            why = QStringLiteral("The column %1 cannot be added to %2.").arg(column, table);
            return false;
        }
    }
    return true;
}

// Stages the older table, or an empty one of the current columns when the
// file has none (an older register without export targets).
bool stageOlderTable(const QString& path, AccessFile& file, const Db& memory, const QString& table,
                     const QStringList& columns, QString& why)
{
    DbError error;
    if (file.tableNamed(table).isEmpty()) {
        QSqlQuery query(memory.connection());
        QStringList quoted;
        for (const QString& c : columns)
            quoted << QLatin1Char('[') + c + QLatin1Char(']');
        if (query.exec(QStringLiteral("CREATE TABLE [%1] (%2)").arg(table, quoted.join(QLatin1Char(',')))))
            return true;
        why = QStringLiteral("The table %1 cannot be made.").arg(table);
        return false;
    }
    if (!StageAccessTable(path, table, memory, table, &error)) {
        why = error.description;
        return false;
    }
    return addMissingColumns(memory, table, columns, why);
}

// The password an older register stored: deciphered by the scrambler of
// older versions, or (a Windows register) by the installation's cipher,
// which FillSourceTable has done already. Empty when it cannot be read.
QString olderPassword(const QString& stored, const QString& deciphered, bool scrambled)
{
    if (!scrambled || stored.isEmpty())
        return deciphered;
    qint16 state = kScrambleSeed;
    const std::optional<QString> plain = ScrambleText(stored, QStringLiteral("D"), state);
    if (!plain)
        return QString();
    for (const QChar c : *plain)
        if (!c.isPrint())
            return QString();
    return *plain;
}

QString listed(int text, const QStringList& ids)
{
    if (ids.isEmpty())
        return QString();
    return QStringLiteral("\r\n\r\n") + GetText(text) + QLatin1Char(' ') + ids.join(QStringLiteral(", "));
}

}  // namespace

bool ConvertOlderSourceRegister(const QString& olderPath, bool scrambledPasswords)
{
    // The older register, read into memory.
    AccessFile file;
    QString why;
    if (!file.open(olderPath, why))
        return conversionFailed(olderPath, why);
    if (file.tableNamed(QStringLiteral("SOURCES")).isEmpty())
        return conversionFailed(olderPath, QStringLiteral("'%1' has no table SOURCES.").arg(olderPath));
    DbError error;
    Db memory = Db::openMemory(&error);
    if (!memory.isOpen())
        return conversionFailed(olderPath, error.description);
    if (!stageOlderTable(olderPath, file, memory, QStringLiteral("SOURCES"), columnNames(SqlSourceColumns()), why) ||
        !stageOlderTable(olderPath, file, memory, QStringLiteral("TARGETS"), columnNames(SqlTargetColumns()), why))
        return conversionFailed(olderPath, why);
    file.close();

    const Recordset sources = OpenRecordset(memory, SqlSelectSources(0, QString()));
    const Recordset targets = OpenRecordset(memory, SqlSelectTargets(QString()));
    const Recordset orphans = OpenRecordset(
        memory, SqlStatement(QStringLiteral("SELECT ID FROM TARGETS WHERE ID NOT IN (SELECT ID FROM SOURCES) ORDER BY ID")));
    if (!sources.valid || !targets.valid || !orphans.valid)
        return conversionFailed(
            olderPath, (!sources.valid ? sources.error : !targets.valid ? targets.error : orphans.error).description);
    memory.close();

    QStringList refusedSources, refusedTargets, passwords;
    const RowTable rows = RecordsetToArray(sources);
    FillSourceTable(rows);
    for (int i = 1; i <= gSources.Count; ++i) {
        SourceTableEntry& e = gSources[i];
        const QString stored = rows[i - 1].value(kPasswordColumn);
        e.PSW = olderPassword(stored, e.PSW, scrambledPasswords);
        if (!stored.isEmpty() && e.PSW.isEmpty())
            passwords << e.ID;
    }
    FillTargetTable(RecordsetToArray(targets));
    // A target whose data source is gone cannot be taken over.
    for (const QVariantList& row : orphans.rows)
        refusedTargets << row.value(0).toString();

    // Into the new register, one row at a time.
    Db db;
    if (!OpenOrCreateDatabase(SourcesRegisterPath(), QStringLiteral("SOURCES"), db, true)) {
        ResetSourceTables();
        return conversionFailed(olderPath, QStringLiteral("The register cannot be opened."));
    }
    db.connection().transaction();
    for (int i = 1; i <= gSources.Count; ++i)
        if (!ExecuteDML(db, SqlInsertSource(i), false))
            refusedSources << gSources[i].ID;
    for (int i = 1; i <= gTargets.Count; ++i)
        if (!ExecuteDML(db, SqlInsertTarget(i), false))
            refusedTargets << gTargets[i].ID;
    const bool committed = db.connection().commit();
    CloseObject(db);
    ResetSourceTables();
    if (!committed)
        return conversionFailed(olderPath, QStringLiteral("The register's rows could not be stored."));

    const bool complete = refusedSources.isEmpty() && refusedTargets.isEmpty();
    if (complete) {
        const QFileInfo older(olderPath);
        if (!RenameFile(olderPath, older.dir().filePath(older.completeBaseName() + QStringLiteral(".BAK"))))
            Beep();
    }
    if (!complete || !passwords.isEmpty()) {
        const QString message = GetText(complete ? 9977 : 9973) + QStringLiteral("\r\n '") + olderPath +
                                QLatin1Char('\'') + listed(9974, refusedSources) + listed(9975, refusedTargets) +
                                listed(9976, passwords);
        ShowError(message, QFileInfo(SourcesRegisterFile()).fileName());
    }
    return true;
}

namespace {

// A sound register without its tables: what a first start killed while it
// made the register leaves (the engine has rolled its journal back). It is
// made again; a damaged register is left to the reads, which name it.
bool isUnfinishedRegister(const QString& file)
{
    if (!PassesIntegrityCheck(file))
        return false;
    Db db = Db::openFile(file, false, nullptr, true);
    const bool whole =
        db.isOpen() && TableExists(db, QStringLiteral("SOURCES")) && TableExists(db, QStringLiteral("TARGETS"));
    CloseObject(db);
    return !whole;
}

}  // namespace

bool AreSourcesConverted()
{
    if (gFolders.Conf.isEmpty())
        return false;
    if (QFileInfo::exists(SourcesRegisterFile()) && !isUnfinishedRegister(SourcesRegisterFile()))
        return true;
    Db db;
    const bool created = UpgradeSourcesDatabase(db);
    CloseObject(db);
    if (!created) {
        Beep();
        return false;
    }
    // The register of a Windows installation first, else that of an older version.
    const QString windows = paths::resolve(SourcesRegisterPath());
    if (QFileInfo(windows).isFile())
        return ConvertOlderSourceRegister(windows, false);
    const QString older = paths::resolve(paths::join(gFolders.Conf, QStringLiteral("SOURCES.MDB")));
    if (QFileInfo(older).isFile())
        return ConvertOlderSourceRegister(older, true);
    return false;
}

}  // namespace voran
