#include "history/old_history_files.h"

#include "core/core.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_selects.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace voran {

QString HistoryWorkFile(const QString& path)
{
    return path + QStringLiteral(".new");
}

bool ReplaceWithHistoryWorkFile(const QString& path)
{
    return std::rename(QFile::encodeName(HistoryWorkFile(path)).constData(), QFile::encodeName(path).constData()) == 0;
}

SqlStatement InsertHistoryRow(const QString& table, const QStringList& columns, const QVariantList& values)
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

namespace {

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
        const ExecResult r = RunStatement(db, InsertHistoryRow(table, columns, values));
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
    const QString work = HistoryWorkFile(dbPath);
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
                                std::any_of(std::begin(kHistoryRowTables), std::end(kHistoryRowTables), [&](const char* t) {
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
    if (ok && !ReplaceWithHistoryWorkFile(dbPath)) {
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
    QList<SqlStatement> statements = {SqlRenameRecHistVariable(KindCode(Kind::QMIN), 1, 0, KindCode(Kind::QMIN), 1,
                                                               QStringLiteral("QREL"), QString())};
    const char* const statistics[] = {"CHI", "IT", "STAT"};
    for (int n = 0; n < 3; ++n) {
        const QString code = QString::fromLatin1(statistics[n]);
        statements.append(SqlRenameRecHistVariable(code, 1, 0, KindCode(Kind::QMIN), n + 2, code, QString()));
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

}  // namespace voran
