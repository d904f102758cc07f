#include "core/db/db_openers.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_report.h"
#include "core/db/db_schema.h"
#include "core/db/sql_variants.h"
#include "core/messages/captions.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"

#include <QFile>
#include <QFileInfo>

namespace voran {

VariantsDb gVariantsDb;
ChemDbConnection gChemDb;

namespace {

QString entry(const QString& table)
{
    return dbReport().text(1834) + QStringLiteral(" - ") + table;
}

// Opens every table into one handle; the failures joined by `separator`.
QString openTables(const QString& path, const QStringList& tables, Db& handle, bool copyTemplate,
                   const QString& separator, bool closeBetween)
{
    QStringList failures;
    for (const QString& table : tables) {
        if (closeBetween)
            handle.close();
        if (!OpenOrCreateDatabase(path, table, handle, copyTemplate))
            failures.append(entry(table));
    }
    return failures.join(separator);
}

bool existsDb(const QString& mdbPath)
{
    return QFileInfo::exists(paths::databaseFile(mdbPath));
}

// A what-if table of an older file, whose NAME and DESCR refused long names,
// is made anew in the current layout with every row kept, in one transaction:
// a failure leaves the table as it was.
bool widenWhatIfTable(const Db& db, const QString& table)
{
    QString word;
    if (GetColumnType(db, table, QStringLiteral("NAME"), word) >= kWhatIfNameWidth &&
        GetColumnType(db, table, QStringLiteral("DESCR"), word) >= kWhatIfDescriptionWidth)
        return true;
    const QString old = table + QStringLiteral("_OLD");
    const QString columns = QStringLiteral("TYPE,NAME,DESCR,OLDVAL,UNIT,NEWVAL,MAXDIF,DIF");
    const auto run = [&db](const SqlStatement& statement) { return !RunStatement(db, statement).error.failed(); };
    QSqlDatabase connection = db.connection();
    if (!connection.transaction())
        return false;
    const bool moved =
        run(SqlBuilder().sql(QStringLiteral("ALTER TABLE ")).name(table).sql(QStringLiteral(" RENAME TO ")).name(old)) &&
        run(SqlBuilder().sql(QStringLiteral("DROP INDEX IF EXISTS ")).name(LineIdIndexName(table))) &&
        CreateTable(db, table) && CreateLineIdIndex(db, table) &&
        run(SqlBuilder()
                .sql(QStringLiteral("INSERT INTO "))
                .name(table)
                .sql(QStringLiteral(" ("))
                .names(columns)
                .sql(QStringLiteral(") SELECT "))
                .names(columns)
                .sql(QStringLiteral(" FROM "))
                .name(old)) &&
        run(SqlBuilder().sql(QStringLiteral("DROP TABLE ")).name(old));
    if (moved && connection.commit())
        return true;
    connection.rollback();
    return false;
}

}  // namespace

bool UpgradeSourcesDatabase(Db& handle)
{
    const QString path = paths::join(gFolders.Conf, QStringLiteral("DSOURCES.MDB"));
    QStringList failures;
    if (!OpenOrCreateDatabase(path, QStringLiteral("SOURCES"), handle, true)) {
        failures.append(entry(QStringLiteral("SOURCES")));
    } else {
        QString word;
        if (GetColumnType(handle, QStringLiteral("SOURCES"), QStringLiteral("STAMP"), word) == 0 &&
            !AddColumnIfMissing(path, QStringLiteral("SOURCES"), QStringLiteral("STAMP"), QStringLiteral("SHORT"), 0))
            Beep();
        const struct {
            const char* column;
            int width;
        } widths[] = {{"USR", 32}, {"SRV", 32}, {"QVAL", 12}, {"UCOLU", 18}};
        for (const auto& w : widths) {
            const QString column = QString::fromLatin1(w.column);
            if (GetColumnType(handle, QStringLiteral("SOURCES"), column, word) < w.width &&
                !RunSqlStatement(path, QStringLiteral("SOURCES"), column, QStringLiteral("TEXT"), w.width))
                Beep();
        }
    }
    handle.close();
    if (!OpenOrCreateDatabase(path, QStringLiteral("TARGETS"), handle, true)) {
        failures.append(entry(QStringLiteral("TARGETS")));
    } else {
        QString word;
        for (const char* column : {"M", "RE"}) {
            if (GetColumnType(handle, QStringLiteral("TARGETS"), QString::fromLatin1(column), word) < 5 &&
                !AddColumnIfMissing(path, QStringLiteral("TARGETS"), QString::fromLatin1(column), QStringLiteral("TEXT"), 5))
                Beep();
        }
    }
    if (failures.isEmpty())
        return true;
    dbReport().showError(failures.join(QStringLiteral("\r\n")), QStringLiteral("DSOURCES.DB"));
    return false;
}

bool UpdateExcelSourceDefaults(const Db& handle)
{
    return ExecuteDML(handle, QStringLiteral("UPDATE SOURCES SET FMT=1 WHERE SRC=4 AND FMT=0 AND TRIM(COALESCE(VCOL,''))=''"),
                      false);
}

bool OpenStrapsTable(Db& handle)
{
    // A damaged file is said once, with the window's caption, not once a
    // table as a file of another kind; the next start writes it anew.
    const QString file = paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB")));
    if (QFileInfo::exists(file) && !PassesIntegrityCheck(file)) {
        dbReport().showError(dbReport().text(9387).arg(file), GetFormCaption(false, false));
        return false;
    }
    const QString message = openTables(paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB")),
                                       {"TANK", "TANK2", "DENS", "DENS2", "VISC", "VISC2", "AUX", "AUX2"}, handle,
                                       true, QString(), false);
    if (message.isEmpty())
        return true;
    dbReport().showError(message, paths::databaseFile(QStringLiteral("STRAPS.MDB")));
    return false;
}

bool CheckComponentsDatabase(Db& handle)
{
    const QString path = paths::join(gFolders.Data, QStringLiteral("VFCH.MDB"));
    QString message;
    if (!OpenOrCreateDatabase(path, QStringLiteral("CHEMCOMP"), handle, true))
        message += entry(QStringLiteral("CHEMCOMP"));
    for (const char* table : {"CHEMELEM", "ELEM", "MIX", "CRIT", "VAPORCP", "FHEAT", "PETRO", "ALIAS", "BWR"}) {
        const QString name = QString::fromLatin1(table);
        if (handle.isOpen() && TableExists(handle, name))
            continue;
        if (!OpenOrCreateDatabase(path, name, handle, true))
            message += entry(name);
    }
    if (!message.isEmpty()) {
        dbReport().showError(message, paths::databaseFile(QStringLiteral("VFCH.MDB")));
        return false;
    }
    if (!AddColumnIfMissing(path, QStringLiteral("PETRO"), QStringLiteral("KV210"), QStringLiteral("DOUBLE"), 0))
        Beep();
    return true;
}

bool OpenComponentsDatabase()
{
    if (!gChemDb.database.isOpen()) {
        const QString path = paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("VFCH.MDB")));
        if (!QFileInfo::exists(path))
            return false;
        gChemDb.database = Db::openFile(path, false);
        if (!gChemDb.database.isOpen())
            return false;
    }
    gChemDb.open = true;
    return true;
}

void CloseComponentsDatabase()
{
    gChemDb.open = false;
    CloseObject(gChemDb.database);
    gChemDb.cacheActive = false;
    gChemDb.cache.clear();
}

bool OpenWhatIfDatabase(const QString& path, Db& handle, bool copyTemplate)
{
    QString message = openTables(path, {"INPUTS", "OUTPUTS"}, handle, copyTemplate, QStringLiteral("\r\n"), true);
    for (const char* table : {"INPUTS", "OUTPUTS"}) {
        const QString name = QString::fromLatin1(table);
        if (message.isEmpty() && !widenWhatIfTable(handle, name))
            message = entry(name);
    }
    if (!message.isEmpty()) {
        dbReport().showError(message, paths::databaseFile(path));
        return false;
    }
    return existsDb(path);
}

QString VariantsFilePath()
{
    return gTaskFile.Folder + gTaskFile.Name + QStringLiteral("@V.MDB");
}

bool OpenVariantsDatabase(Db& handle, bool copyTemplate)
{
    gVariantsDb.exists = false;
    const QString path = VariantsFilePath();
    const QString message = openTables(path, {"VARIANTS", "VARIANTS2", "VARIANTSMAX"}, handle, copyTemplate, QStringLiteral("\r\n"), true);
    if (!message.isEmpty()) {
        dbReport().showError(message, paths::databaseFile(path));
        return false;
    }
    gVariantsDb.exists = existsDb(path);
    return true;
}

bool HasVariantsFile()
{
    return existsDb(VariantsFilePath());
}

bool VariantsFileExists()
{
    const QString path = VariantsFilePath();
    gVariantsDb.exists = existsDb(path);
    if (!gVariantsDb.exists)
        return false;
    if (gVariantsDb.database.isOpen())
        return true;
    gVariantsDb.database = Db::openFile(paths::databaseFile(path), false);
    if (!gVariantsDb.database.isOpen() && !RebuildVariantsFile(path))
        return false;
    return gVariantsDb.database.isOpen();
}

bool RebuildVariantsFile(const QString& path)
{
    if (gVariantsDb.database.isOpen())
        return true;
    Db connection = Db::openConnectionFile(paths::databaseFile(path));
    if (!connection.isOpen()) {
        Beep();  // a file of another kind stays as it is
        return false;
    }
    if (!TableExists(connection, QStringLiteral("VARIANTS")))
        return true;
    const bool hasRows = !RetrieveStrValue(connection, QStringLiteral("SELECT count(*) FROM VARIANTS"), false).startsWith('0');
    connection.close();
    if (hasRows) {
        const QString backup = gTaskFile.Folder + gTaskFile.Name + QStringLiteral("@V.BAK");
        if (!CopyVariantsFromBackup(path, backup)) {
            Beep();
            return false;
        }
        return true;
    }
    QFile::remove(paths::databaseFile(path));
    return OpenVariantsDatabase(gVariantsDb.database, true);
}

bool CopyVariantsFromBackup(const QString& path, const QString& backup)
{
    const QString file = paths::databaseFile(path);
    QFile::remove(backup);
    if (!QFile::copy(file, backup)) {
        Beep();
        return false;
    }
    QFile::remove(file);
    const bool all = RefillVariantsFile(backup);
    // The backup goes only when every row reached the new file.
    if (all)
        QFile::remove(backup);
    return all;
}

bool RefillVariantsFile(const QString& backup)
{
    // Made from nothing: a template of an older layout would bring the
    // narrow columns back.
    if (!OpenVariantsDatabase(gVariantsDb.database, false))
        return false;
    Db old = Db::openConnectionFile(backup);
    if (!old.isOpen())
        return false;
    bool all = true;
    const Recordset headers = OpenRecordset(old, QStringLiteral("SELECT VID,VDESC,VPARAM FROM VARIANTS ORDER BY VID"));
    for (const auto& row : headers.rows) {
        if (!ExecuteDML(gVariantsDb.database,
                        SqlInsertVariant(qRound(row.value(0).toDouble()), ValueText(row.value(1)),
                                         qRound(row.value(2).toDouble())),
                        false)) {
            Beep();
            all = false;
        }
    }
    QString word;
    const bool hasValue = GetColumnType(old, QStringLiteral("VARIANTS2"), QStringLiteral("VVAL"), word) > 0;
    const Recordset values = OpenRecordset(
        old, QStringLiteral("SELECT VID,QTP,QID,QNM,CID,CNM,QUT,MTP,MVAL,MERR") +
                 (hasValue ? QStringLiteral(",VVAL") : QString()) + QStringLiteral(" FROM VARIANTS2 ORDER BY VID"));
    for (const auto& row : values.rows) {
        VariantValue v;
        v.vid = qRound(row.value(0).toDouble());
        v.qtp = ValueText(row.value(1));
        v.qid = qRound(row.value(2).toDouble());
        v.qnm = ValueText(row.value(3));
        v.cid = qRound(row.value(4).toDouble());
        v.cnm = ValueText(row.value(5));
        v.qut = ValueText(row.value(6));
        v.mtp = ValueText(row.value(7));
        v.mval = ValueText(row.value(8));
        v.merr = ValueText(row.value(9));
        v.vval = hasValue ? ValueText(row.value(10)) : QString();
        if (!ExecuteDML(gVariantsDb.database, SqlInsertVariantValue(v), false)) {
            Beep();
            all = false;
        }
    }
    // The highest number given survives as well (older files have none).
    if (TableExists(old, QStringLiteral("VARIANTSMAX"))) {
        const QString highest = RetrieveStrValue(old, QStringLiteral("SELECT MAX(MAXVID) FROM VARIANTSMAX"), false);
        if (!highest.trimmed().isEmpty() &&
            !ExecuteDML(gVariantsDb.database, SqlSetHighestVariantId(qRound(highest.toDouble())), false))
            all = false;
    }
    old.close();
    return all && headers.valid && values.valid;
}

}  // namespace voran
