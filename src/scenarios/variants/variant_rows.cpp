/*
 * Stores and reads the variants of a task in its variants database and looks after the files kept
 * beside it. Access to gVariantsDb comes after a VariantsFileExists check, and without the file
 * readers return empty lists and writers false. Single rows are inserted or else updated, while
 * changes that must hold together go through RunVariantStatements as one transaction. Reading rows
 * for processing first brings an older file to the current layout, which closes the database and
 * rebuilds the file from a backup copy.
 */
#include "scenarios/variants/variant_rows.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"

#include <QFile>
#include <QSqlDatabase>

#include <algorithm>

namespace voran {

namespace {

VariantValue rowOf(const QVariantList& r, bool withValue)
{
    VariantValue v;
    // Numbers are read as doubles and rounded, so 2.0 gives 2; an empty or absent column gives 0.
    // The positions must match the column order of SqlSelectVariantRows.
    v.vid = qRound(r.value(0).toDouble());
    v.qtp = ValueText(r.value(1)).trimmed();
    v.qid = qRound(r.value(2).toDouble());
    // Names and unit keep their blanks, whereas the kind, the type and the values are trimmed.
    v.qnm = ValueText(r.value(3));
    v.cid = qRound(r.value(4).toDouble());
    v.cnm = ValueText(r.value(5));
    v.qut = ValueText(r.value(6));
    v.mtp = ValueText(r.value(7)).trimmed();
    v.mval = ValueText(r.value(8)).trimmed();
    v.merr = ValueText(r.value(9)).trimmed();
    v.vval = withValue ? ValueText(r.value(10)).trimmed() : QString();
    return v;
}

// The display order of columns: VID,QTP,QID,CID,QUT,MTP,MVAL,MERR,QNM,CNM,VVAL.
VariantValue itemOf(const QVariantList& r)
{
    // Puts the columns into the order rowOf expects: QNM, eighth counting from 0, moves to
    // position 3, and CID from 3 to 4. A change to either column order has to be made here too.
    return rowOf({r.value(0), r.value(1), r.value(2), r.value(8), r.value(3), r.value(9), r.value(4), r.value(5),
                  r.value(6), r.value(7), r.value(10)},
                 true);
}

void logRefused(const QString& what)
{
    AppendToLog(gRunFiles.RunLog, GetText(273) + QStringLiteral(": ") + what + QLatin1Char(' '));
}

// Inserted, or else updated; true when one of them stored a row.
bool insertOrUpdate(const SqlStatement& insert, const SqlStatement& update)
{
    // A failed insert is not reported, since the row may simply be there already; the update then
    // decides. An update that runs without error but touches no row still counts as not stored.
    const ExecResult inserted = RunStatement(gVariantsDb.database, insert);
    if (!inserted.error.failed() && inserted.rowsAffected > 0)
        return true;
    const ExecResult updated = RunStatement(gVariantsDb.database, update);
    return !updated.error.failed() && updated.rowsAffected > 0;
}

bool deleted(const SqlStatement& statement)
{
    return VariantsFileExists() && ExecuteDML(gVariantsDb.database, statement, true);
}

DbError transactionError(const QString& what)
{
    DbError error;
    // Qt gives only false for a failed begin or commit, so an error is put together here for
    // ReportDbFailure to show.
    error.number = dberr::kObjectNotSet;
    error.description = what;
    return error;
}

// The width of a text column of VARIANTS2; 0 when it is missing.
int columnWidth(const QString& column)
{
    QString word;
    return GetColumnType(gVariantsDb.database, QStringLiteral("VARIANTS2"), column, word);
}

bool isCurrentLayout()
{
    // A missing column has width 0 and so fails these tests as well; one failed test is enough to
    // start the upgrade.
    return columnWidth(QStringLiteral("VVAL")) > 0 && columnWidth(QStringLiteral("QNM")) >= kVariantNameWidth &&
           columnWidth(QStringLiteral("CNM")) >= kVariantNameWidth &&
           TableExists(gVariantsDb.database, QStringLiteral("VARIANTSMAX"));
}

}  // namespace

int NextVariantNumber()
{
    if (!VariantsFileExists())
        return 1;
    // Text that is not a number, as from a table without rows, converts to 0, so the first variant
    // gets number 1.
    const int stored = RetrieveStrValue(gVariantsDb.database, SqlSelectMaxVariantId(), false).toInt();
    int given = 0;
    if (TableExists(gVariantsDb.database, QStringLiteral("VARIANTSMAX")))
        given = RetrieveStrValue(gVariantsDb.database, SqlSelectHighestGivenVariantId(), false).toInt();
    // With 4 the highest stored number and 7 the highest given, the next is 8, so the number of a
    // deleted variant does not come back.
    return std::max(stored, given) + 1;
}

QList<VariantValue> ReadVariantRows(int vid, const QString& qtp, int qid, int cid)
{
    // The upgrade must come before the query, as it may replace the file. When it fails, the rows
    // are still read, without VVAL, and their vval stays empty.
    const bool withValue = UpgradeVariantsDatabase();
    QList<VariantValue> rows;
    if (!VariantsFileExists())
        return rows;
    const Recordset rs = OpenRecordset(gVariantsDb.database, SqlSelectVariantRows(vid, qtp, qid, cid, withValue));
    // The statement is kept only for a recordset that opened; otherwise the text of an earlier
    // query is cleared.
    gVariantsDb.statement = rs.valid ? SqlSelectVariantRows(vid, qtp, qid, cid, withValue).text : QString();
    for (const QVariantList& r : rs.rows)
        rows.append(rowOf(r, withValue));
    return rows;
}

QList<VariantValue> ReadVariantItems(int vid)
{
    QList<VariantValue> rows;
    if (!VariantsFileExists())
        return rows;
    const Recordset rs = OpenRecordset(gVariantsDb.database, SqlSelectVariantValues(vid));
    for (const QVariantList& r : rs.rows)
        rows.append(itemOf(r));
    return rows;
}

bool SaveTabVariant(int vid, const QString& description, int kind)
{
    if (!VariantsFileExists())
        return false;
    if (insertOrUpdate(SqlInsertVariant(vid, description, kind), SqlUpdateVariantHeader(vid, description, kind)))
        return true;
    logRefused(QStringLiteral("VID=%1").arg(vid));
    return false;
}

bool SaveVari2Row(const VariantValue& row)
{
    if (!VariantsFileExists())
        return false;
    if (insertOrUpdate(SqlInsertVariantValue(row), SqlUpdateVariantValue(row)))
        return true;
    logRefused(QStringLiteral("VID=%1,QTP=%2,QID=%3,CID=%4").arg(row.vid).arg(row.qtp).arg(row.qid).arg(row.cid));
    return false;
}

bool DeleteVariantRows(int vid)
{
    return deleted(SqlDeleteVariantValues(vid));
}

bool DeleteVariantHeader(int vid)
{
    return deleted(SqlDeleteVariant(vid));
}

bool DeleteVariantItemRow(int vid, const QString& qtp, int qid, int cid)
{
    // The kind is brought to the form used in the key, so " mf " removes the row of MF.
    return deleted(SqlDeleteVariantItem(vid, qtp.trimmed().toUpper(), qid, cid, QStringLiteral("VARIANTS2")));
}

bool DeleteVariant(int vid)
{
    // The export tags go first, whatever the number: a later variant must
    // never find the tags of a deleted one.
    DeleteVariantFile(vid, QStringLiteral(".EXP"));
    if (!VariantsFileExists())
        return false;
    // The number is recorded in the same transaction as the deletions; otherwise a failure in
    // between could remove the header and let NextVariantNumber give the number out again.
    if (!RunVariantStatements(QStringLiteral("DeleteVariant"),
                              {SqlSetHighestVariantId(vid), SqlDeleteVariantValues(vid), SqlDeleteVariant(vid)}))
        return false;
    return true;
}

bool ClearVariantValues(int vid)
{
    return VariantsFileExists() && RunVariantStatements(QStringLiteral("ClearVariantValues"), {SqlClearVariantValues(vid)});
}

bool RunVariantStatements(const QString& procedure, const QList<SqlStatement>& statements)
{
    if (!VariantsFileExists())
        return false;
    const Db& db = gVariantsDb.database;
    // QSqlDatabase is a handle to a shared connection, so this transaction covers the statements
    // that RunStatement sends through db.
    QSqlDatabase connection = db.connection();
    if (!connection.transaction()) {
        ReportDbFailure(procedure, SqlStatement(), transactionError(QStringLiteral("The transaction cannot be started.")));
        return false;
    }
    for (const SqlStatement& statement : statements) {
        const ExecResult r = RunStatement(db, statement);
        // Only an error stops the run; a statement that touches no row is accepted, such as
        // deleting the values of a variant that has none.
        if (r.error.failed()) {
            // Rolled back before the failure is reported, so the transaction is not left open
            // while the user is told.
            connection.rollback();
            ReportDbFailure(procedure, statement, r.error);
            return false;
        }
    }
    if (!connection.commit()) {
        connection.rollback();
        ReportDbFailure(procedure, SqlStatement(), transactionError(QStringLiteral("The transaction cannot be committed.")));
        return false;
    }
    return true;
}

bool UpgradeVariantsDatabase()
{
    if (!VariantsFileExists())
        return false;
    BusyPointer busy;
    if (isCurrentLayout())
        return true;
    const QString path = VariantsFilePath();
    const QString file = paths::databaseFile(path);
    const QString backup = gTaskFile.Folder + gTaskFile.Name + QStringLiteral("@V.BAK");
    // The database must be closed before its file is copied and removed, as an open file may be
    // locked or not fully written.
    CloseVariantsDb();
    // QFile::copy does not overwrite, so a backup from an earlier upgrade has to go first.
    QFile::remove(backup);
    if (!QFile::copy(file, backup)) {
        Beep();
        return false;
    }
    // The copy holds every row: when the file cannot be removed it stays as
    // it was, and so does the copy.
    if (!QFile::remove(file)) {
        Beep();
        return false;
    }
    // The rows now exist only in the backup, from which the file is filled again; after a failure
    // here the backup is not removed.
    const bool all = RefillVariantsFile(backup);
    CloseVariantsDb();
    return VariantsFileExists() && all;
}

QString VariantFilePath(int vid, const QString& extension)
{
    // For variant 12 and ".EXP" the name ends in "@V12.EXP".
    return gTaskFile.Folder + gTaskFile.Name + QStringLiteral("@V") + QString::number(vid) + extension;
}

bool CopyVariantFile(int fromVid, int toVid, const QString& extension)
{
    const QString target = paths::resolve(VariantFilePath(toVid, extension));
    // Removed even when the source turns out to be missing, so the target variant does not keep
    // old tags that its source lacks. The two numbers must differ, because the target goes first.
    QFile::remove(target);
    const QString source = paths::resolve(VariantFilePath(fromVid, extension));
    if (!QFile::exists(source))
        return true;
    return QFile::copy(source, target);
}

bool DeleteVariantFile(int vid, const QString& extension)
{
    const QString file = paths::resolve(VariantFilePath(vid, extension));
    // A file that does not exist counts as deleted; false means that it is still there.
    return !QFile::exists(file) || QFile::remove(file);
}

}  // namespace voran
