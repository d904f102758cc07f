#include "history/old_history_files.h"

#include "core/config/app_state.h"
#include "core/db/access_file.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_report.h"
#include "core/db/db_schema.h"
#include "core/db/sql_images.h"
#include "core/messages/captions.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"
#include "core/util/date_text.h"
#include "core/util/file_utils.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_selects.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace voran {

namespace {

const char* const kRowTables[] = {"HIST2", "HIST3", "HIST4", "HIST5"};

QString WorkFile(const QString& path)
{
    return path + QStringLiteral(".new");
}

// Puts the finished work file in the place of `path` in one rename.
bool ReplaceWithWorkFile(const QString& path)
{
    return std::rename(QFile::encodeName(WorkFile(path)).constData(), QFile::encodeName(path).constData()) == 0;
}

// An INSERT of the named columns; the names come from a file and are checked.
SqlStatement InsertRow(const QString& table, const QStringList& columns, const QVariantList& values)
{
    SqlBuilder b;
    b.sql(QStringLiteral("INSERT INTO ")).name(table).sql(QStringLiteral(" ("));
    for (int c = 0; c < columns.size(); ++c)
        b.sql(c ? QStringLiteral(",") : QString()).name(columns[c]);
    b.sql(QStringLiteral(") VALUES("));
    for (int c = 0; c < values.size(); ++c)
        b.sql(c ? QStringLiteral(",") : QString()).value(values[c]);
    return b.sql(QStringLiteral(")")).build();
}

// The day of an old REC_HIST row in the history's date form; the old files
// wrote it as a text ("dd.mm.yyyy", "m/d/yyyy" or a date of the database).
QVariant OldDayValue(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    double t = HistDateOf(text, ok);
    if (!ok && text.contains(u'/')) {
        const QStringList p = text.section(u' ', 0, 0).split(u'/');
        ok = p.size() == 3;
        if (ok)
            t = DateSerial(p[2].toInt(), p[0].toInt(), p[1].toInt());
    }
    if (!ok)
        t = ParseDateText(text.left(10), ok);
    return ok ? HistDateValue(t) : value;
}

// Copies one old table into the new file: the columns that the new table
// has, or for REC_HIST a table of texts with the old columns.
bool CopyOldTable(const Db& db, const QString& table, const AccessTable& old, QString& error)
{
    QStringList columns;
    QList<int> positions;
    const TableDef* def = FindTableDef(table);
    if (!def) {
        SqlBuilder create;
        create.sql(QStringLiteral("CREATE TABLE ")).name(table).sql(QStringLiteral(" ("));
        for (int c = 0; c < old.columns.size(); ++c)
            create.sql(c ? QStringLiteral(",") : QString()).name(old.columns[c]).sql(QStringLiteral(" TEXT"));
        const ExecResult made = RunStatement(db, create.sql(QStringLiteral(")")).build());
        if (made.error.failed()) {
            error = made.error.description;
            return false;
        }
    }
    for (int c = 0; c < old.columns.size(); ++c) {
        bool known = !def;
        for (const ColumnDef& column : def ? def->columns : std::vector<ColumnDef>{})
            known = known || old.columns[c].compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0;
        if (known) {
            columns.append(old.columns[c]);
            positions.append(c);
        }
    }
    const int dayColumn = def ? -1 : int(old.columns.indexOf(QStringLiteral("DTM"), 0));
    for (const QVariantList& row : old.rows) {
        QVariantList values;
        for (int c : positions)
            values.append(c == dayColumn ? OldDayValue(row.value(c)) : row.value(c));
        const ExecResult r = RunStatement(db, InsertRow(table, columns, values));
        if (r.error.failed()) {
            error = table + QStringLiteral(": ") + r.error.description;
            return false;
        }
    }
    return true;
}

bool CountRows(const Db& db, const QString& table, int& rows)
{
    const Recordset rs = OpenRecordset(db, QStringLiteral("SELECT count(*) FROM ") + table);
    rows = rs.valid && rs.recordCount() ? rs.rows[0].value(0).toInt() : 0;
    return rs.valid;
}

bool RunAll(const Db& db, const QList<SqlStatement>& statements)
{
    for (const SqlStatement& s : statements) {
        if (RunStatement(db, s).error.failed())
            return false;
    }
    return true;
}

}  // namespace

QString OldHistoryFile(const QString& folder, const QString& task)
{
    const QString path = paths::resolve(paths::join(folder, task + QStringLiteral(".MDB")));
    return QFileInfo(path).isFile() ? path : QString();
}

bool HistoryFileExists(const QString& folder, const QString& task)
{
    return QFileInfo(HistoryDbFile(folder, task)).isFile() || !OldHistoryFile(folder, task).isEmpty();
}

bool ImportOldHistoryFile(const QString& mdbPath, const QString& dbPath)
{
    const QString work = WorkFile(dbPath);
    QString error;
    QStringList tables;
    bool ok = ListAccessTables(mdbPath, tables, error);
    if (ok) {
        DeleteFileQuiet(work);
        Db db;
        ok = CreateHistoryTables(work, db);
        if (!ok)
            error = QStringLiteral("the history file cannot be created");
        ok = ok && db.connection().transaction();
        for (const QString& table : tables) {
            const bool wanted = table.compare(QLatin1String("REC_HIST"), Qt::CaseInsensitive) == 0 ||
                                table.compare(QLatin1String("HIST"), Qt::CaseInsensitive) == 0 ||
                                std::any_of(std::begin(kRowTables), std::end(kRowTables), [&](const char* t) {
                                    return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
                                });
            AccessTable old;
            if (ok && wanted)
                ok = ReadAccessTable(mdbPath, table, old, error) && CopyOldTable(db, table.toUpper(), old, error);
        }
        ok = ok && db.connection().commit();
        if (db.isOpen() && !ok)
            db.connection().rollback();
        CloseObject(db);
    }
    if (ok && !ReplaceWithWorkFile(dbPath)) {
        ok = false;
        error = QStringLiteral("the history file cannot be written");
    }
    if (!ok) {
        DeleteFileQuiet(work);
        AppendReportToRunLog(QStringLiteral("The old history \"%1\" cannot be read: %2").arg(mdbPath, error));
    }
    return ok;
}

bool ConvertRecHist(const Db& db, const QString& taskName)
{
    int oldRows = 0, variables = 0, values = 0;
    if (!TableExists(db, QStringLiteral("REC_HIST")) || !CountRows(db, QStringLiteral("REC_HIST"), oldRows) ||
        oldRows == 0 || !CountRows(db, QStringLiteral("HIST"), variables) ||
        !CountRows(db, QStringLiteral("HIST2"), values) || variables > 0 || values > 0)
        return true;
    Beep();
    const QString head = GetText(1796) + QStringLiteral(": ") + taskName + QStringLiteral(".MDB");
    const QString caption = GetFormCaption(true, true);
    if (!gAppState.unattended() &&
        MsgBox(head + QStringLiteral("\n ") + GetText(605) + QStringLiteral(". ") + GetText(622), MsgButtons::YesNo,
               MsgIcon::Question, caption) != MsgAnswer::Yes)
        return false;

    // The old run statistics become the QMIN rows 1 to 4.
    QList<SqlStatement> statements = {SqlRenameRecHistVariable(QStringLiteral("QMIN"), 1, 0, QStringLiteral("QMIN"), 1,
                                                               QStringLiteral("QREL"), QString())};
    const char* const statistics[] = {"CHI", "IT", "STAT"};
    for (int n = 0; n < 3; ++n) {
        const QString code = QString::fromLatin1(statistics[n]);
        statements.append(SqlRenameRecHistVariable(code, 1, 0, QStringLiteral("QMIN"), n + 2, code, QString()));
        statements.append(SqlDeleteRecHistVariable(code, 1, 0));
    }
    // All or nothing: a failed copy leaves REC_HIST as it was.
    bool ok = db.connection().transaction() && RunAll(db, statements);
    ok = ok && RunStatement(db, SqlCopyHistVariablesFromRecHist()).rowsAffected > 0;
    ok = ok && RunStatement(db, SqlCopyHistValuesFromRecHist()).rowsAffected > 0;
    ok = ok && db.connection().commit();
    if (!ok) {
        db.connection().rollback();
        ShowError(head + QStringLiteral("\n") + GetText(637), caption);
        return false;
    }
    if (RunStatement(db, QStringLiteral("DROP TABLE REC_HIST")).error.failed())
        Beep();
    ShowError(head + QStringLiteral("\n") + GetText(638), caption);
    return true;
}

bool IsHistoryFileSound(const QString& path)
{
    bool hasVariables = false;
    {
        Db db = Db::openFile(path, false, nullptr, true);
        if (!db.isOpen())
            return false;
        hasVariables = TableExists(db, QStringLiteral("HIST"));
    }
    // A file without its table of variables is still small: checked whole.
    return PassesIntegrityCheck(path, hasVariables ? QStringLiteral("HIST") : QString());
}

QString HistoryBackupFile(const QString& path)
{
    return path + QStringLiteral(".BAK");
}

bool RecoverHistoryFile(const QString& path)
{
    if (gHistoryDb.Database.isOpen() && gHistoryDb.Path == path)
        return true;
    bool readable = false;
    {
        DbError error;
        Db old = Db::openFile(path, false, &error, true);
        if (!old.isOpen()) {
            // Not a database of ours at all (an Access file under the name,
            // for example): reported, and left as it is.
            dbReport().lastError = error;
            dbReport().reportError(QStringLiteral("OpenHistoryFile"), path);
            return false;
        }
        int variables = 0;
        readable = TableExists(old, QStringLiteral("HIST")) && CountRows(old, QStringLiteral("HIST"), variables);
    }
    // A file whose variables cannot be read is left as it is: the history
    // stays closed rather than being replaced by an empty one.
    if (!readable || !RebuildHistoryFile(path, HistoryBackupFile(path))) {
        Beep();
        AppendReportToRunLog(QStringLiteral("The history \"%1\" is damaged and cannot be rebuilt.").arg(path));
        return false;
    }
    AppendReportToRunLog(QStringLiteral("The damaged history \"%1\" was rebuilt; the old file is kept as \"%2\".")
                             .arg(path, HistoryBackupFile(path)));
    return true;
}

namespace {

// The rows of one old table by the old key of their variable.
struct OldRows {
    QString table;
    QStringList columns;  // IDX first
    Recordset records;
    QHash<qlonglong, QList<int>> byVariable;
};

bool ReadOldRows(const Db& old, std::vector<OldRows>& tables)
{
    const QString* columns[] = {&kHist2Columns, &kHist3Columns, &kHist4Columns, &kHist5Columns};
    for (int t = 0; t < 4; ++t) {
        const QString table = QString::fromLatin1(kRowTables[t]);
        if (!TableExists(old, table))
            continue;
        OldRows rows{table, columns[t]->split(u','), {}, {}};
        // Read from the table itself: a damaged index must not stop the rebuild.
        rows.records = OpenRecordset(old, QStringLiteral("SELECT ") + *columns[t] + QStringLiteral(" FROM ") + table +
                                              QStringLiteral(" NOT INDEXED ORDER BY IDX"));
        if (!rows.records.valid)
            return false;
        for (int r = 0; r < rows.records.recordCount(); ++r)
            rows.byVariable[rows.records.rows[r].value(0).toLongLong()].append(r);
        tables.push_back(std::move(rows));
    }
    return true;
}

// Inserts a variable into the new file and reads back the key it got; 0
// when it could not be inserted.
qlonglong CopyVariable(const Db& fresh, const QVariantList& v)
{
    const ExecResult r = RunStatement(
        fresh, SqlStatement(QStringLiteral("INSERT INTO HIST (QTP,QID,QNM,CID,CNM) VALUES(?,?,?,?,?)"),
                            {v.value(1), v.value(2), TextOrEmpty(v.value(3).toString()), v.value(4),
                             TextOrEmpty(v.value(5).toString())}));
    if (r.error.failed() || r.rowsAffected == 0)
        return 0;
    const Recordset key = OpenRecordset(
        fresh, SqlStatement(QStringLiteral("SELECT COUNT FROM HIST WHERE QTP=? AND QID=? AND CID=?"),
                            {v.value(1), v.value(2), v.value(4)}));
    return key.valid && key.recordCount() ? key.rows[0].value(0).toLongLong() : 0;
}

}  // namespace

bool RebuildHistoryFile(const QString& path, const QString& backup)
{
    if (gHistoryDb.Path == path) {
        CloseObject(gHistoryDb.Database);
        gHistoryDb.Path.clear();
    }
    if (!CopyFileReplace(path, backup)) {
        Beep();
        return false;
    }
    const QString work = WorkFile(path);
    DeleteFileQuiet(work);
    bool ok = false;
    {
        Db fresh;
        Db old = Db::openFile(backup, false, nullptr, true);
        const Recordset variables =
            OpenRecordset(old, QStringLiteral("SELECT COUNT,QTP,QID,QNM,CID,CNM FROM HIST NOT INDEXED ORDER BY COUNT"));
        std::vector<OldRows> tables;
        ok = variables.valid && ReadOldRows(old, tables) && CreateHistoryTables(work, fresh) &&
             fresh.connection().transaction();
        for (int v = 0; ok && v < variables.recordCount(); ++v) {
            const QVariantList& variable = variables.rows[v];
            const qlonglong key = CopyVariable(fresh, variable);
            if (key == 0) {
                // Its rows are not copied: they would land on another variable.
                Beep();
                continue;
            }
            for (const OldRows& rows : tables) {
                for (int r : rows.byVariable.value(variable.value(0).toLongLong())) {
                    QVariantList values = rows.records.rows[r];
                    values[0] = key;
                    if (RunStatement(fresh, InsertRow(rows.table, rows.columns, values)).error.failed())
                        Beep();
                }
            }
        }
        ok = ok && fresh.connection().commit();
        if (!ok && fresh.isOpen())
            fresh.connection().rollback();
        CloseObject(fresh);
        CloseObject(old);
    }
    ok = ok && ReplaceWithWorkFile(path);
    if (!ok)
        DeleteFileQuiet(work);
    return ok;
}

}  // namespace voran
