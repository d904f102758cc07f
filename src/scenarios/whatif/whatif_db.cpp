/*
 * Builds and runs the SQL for the INPUTS and OUTPUTS tables of a what-if database, and keeps the
 * file of recently used tasks. Single rows are addressed by TYPE and NAME through whereKey.
 * RewriteWhatIfTable checks and converts the whole text table before it opens a transaction; the
 * other writers run one statement per call. The task list is read whole, filtered and written anew
 * with the current task in front.
 */
#include "scenarios/whatif/whatif_db.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/platform/platform.h"
#include "core/util/util.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace voran {

namespace {

// The order has to match WhatIfColumn: insertRow pairs values with these names by position, and
// isNumberColumn picks the number columns by the same index.
const QString kTableColumns = QStringLiteral("type,name,descr,oldval,unit,maxdif");

SqlStatement selectFrom(const QString& columns, const QString& table)
{
    return SqlBuilder().sql(QStringLiteral("Select ")).names(columns).sql(QStringLiteral(" from ")).name(table);
}

bool ran(const Db& db, const SqlStatement& statement)
{
    return !RunStatement(db, statement).error.failed();
}

bool isNumberColumn(int column)
{
    return column == kWiOldVal || column == kWiMaxDif;
}

// The value a cell is stored as: Null for "" and "null", a number in the
// number columns, the text elsewhere. False for a number column's text that
// is no number.
bool cellValue(int column, const QString& cell, QVariant& value)
{
    const QString text = cell.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        value = QVariant();
        return true;
    }
    if (!isNumberColumn(column)) {
        // The untrimmed cell is stored, so blanks around a name stay part of its key.
        value = cell;
        return true;
    }
    double number = 0;
    if (!TryParseNumber(text, number))
        return false;
    value = number;
    return true;
}

// Expects one value per name in kTableColumns; NEWVAL and DIF are not named, so the table's own
// defaults apply to them.
SqlStatement insertRow(const QString& table, const QVariantList& values)
{
    SqlBuilder b;
    b.sql(QStringLiteral("INSERT INTO ")).name(table).sql(QStringLiteral(" (")).names(kTableColumns.toUpper());
    b.sql(QStringLiteral(") VALUES ("));
    for (int c = 0; c < values.size(); ++c) {
        if (c > 0)
            b.sql(QStringLiteral(","));
        b.value(values[c]);
    }
    return b.sql(QStringLiteral(")"));
}

SqlBuilder& whereKey(SqlBuilder& b, const QString& type, const QString& name)
{
    return b.sql(QStringLiteral(" WHERE TYPE=")).value(type).sql(QStringLiteral(" and NAME=")).value(name);
}

}  // namespace

QString WhatIfDatabasePath()
{
    // Folder and Name are joined as they stand, so Folder has to end with its separator.
    return gTaskFile.Folder + gTaskFile.Name + QStringLiteral("@W.MDB");
}

SqlStatement WhatIfTableQuery(const QString& table)
{
    return selectFrom(kTableColumns, table);
}

SqlStatement WhatIfFullQuery(const QString& table)
{
    return selectFrom(kTableColumns + QStringLiteral(",newval,dif"), table);
}

Recordset ReadWhatIfTable(const Db& db, const QString& table)
{
    SqlStatement statement = WhatIfTableQuery(table);
    // Without this clause SQL promises no order of the rows.
    statement.text += QStringLiteral(" ORDER BY rowid");
    return OpenRecordset(db, statement);
}

Recordset ReadWhatIfFullTable(const Db& db, const QString& table)
{
    SqlStatement statement = WhatIfFullQuery(table);
    statement.text += QStringLiteral(" ORDER BY rowid");
    return OpenRecordset(db, statement);
}

bool SetWhatIfRowValues(const Db& db, const QString& table, const QString& type, const QString& name,
                        const QVariant& oldVal, const QVariant& newVal, const QVariant& dif)
{
    SqlBuilder b;
    b.sql(QStringLiteral("UPDATE ")).name(table).sql(QStringLiteral(" SET OLDVAL=")).value(oldVal);
    b.sql(QStringLiteral(",NEWVAL=")).value(newVal).sql(QStringLiteral(",DIF=")).value(dif);
    const ExecResult done = RunStatement(db, whereKey(b, type, name));
    // An update that matches no row is no error, so the row count is what shows a missing key.
    return !done.error.failed() && done.rowsAffected > 0;
}

WhatIfRewrite RewriteWhatIfTable(const Db& db, const QString& path, const QString& table, const StringTable& rows)
{
    WhatIfRewrite result;
    // The file is looked for under the name that paths::databaseFile derives from the path.
    if (!QFileInfo::exists(paths::databaseFile(path))) {
        result.failure = QStringLiteral("missing file");
        return result;
    }
    QList<QVariantList> inserts;
    for (int r = 0; r <= rows.Upper1(); ++r) {
        // Skipped rows are not checked either, so a bad number in one does not refuse the table.
        if (rows.At(r, kWiType).trimmed().isEmpty() || rows.At(r, kWiName).trimmed().isEmpty())
            continue;
        QVariantList values;
        for (int c = 0; c <= rows.Upper2(); ++c) {
            QVariant value;
            if (c >= kWiColumns) {
                // Columns past the sixth may exist as long as their cells are blank. Messages
                // count rows from 1, skipped ones included: index 2 is row 3.
                if (!rows.At(r, c).trimmed().isEmpty()) {
                    result.failure = QStringLiteral("row %1: more cells than columns").arg(r + 1);
                    return result;
                }
                continue;
            }
            if (!cellValue(c, rows.At(r, c), value)) {
                result.failure = QStringLiteral("row %1: \"%2\" is no number").arg(r + 1).arg(rows.At(r, c));
                return result;
            }
            values.append(value);
        }
        // A table of four columns has UNIT and MAXDIF filled with Null here, so each insert gets
        // its six values.
        while (values.size() < kWiColumns)
            values.append(QVariant());
        inserts.append(values);
    }
    // The delete and the inserts have to run on this connection to be undone together. A key given
    // twice is not looked for above; it stops the rewrite only when its insert fails.
    QSqlDatabase connection = db.connection();
    if (!connection.transaction()) {
        result.failure = connection.lastError().text();
        return result;
    }
    bool ok = ran(db, SqlBuilder().sql(QStringLiteral("DELETE FROM ")).name(table));
    for (int i = 0; ok && i < inserts.size(); ++i) {
        const ExecResult done = RunStatement(db, insertRow(table, inserts[i]));
        if (done.error.failed()) {
            result.failure = done.error.description;
            ok = false;
        }
    }
    if (ok && connection.commit()) {
        result.ok = true;
        return result;
    }
    // Also reached when the commit fails. A failed delete or commit has left no text, so the
    // general one is used.
    connection.rollback();
    if (result.failure.isEmpty())
        result.failure = QStringLiteral("the table could not be written");
    return result;
}

// True also when no row had the key, since only the statement's error is looked at.
bool DeleteWhatIfRow(const Db& db, const QString& table, const QString& type, const QString& name)
{
    SqlBuilder b;
    b.sql(QStringLiteral("DELETE FROM ")).name(table);
    return ran(db, whereKey(b, type, name));
}

bool EmptyWhatIfTable(const Db& db, const QString& table)
{
    return ran(db, SqlBuilder().sql(QStringLiteral("DELETE FROM ")).name(table));
}

bool InsertWhatIfRow(const Db& db, const QString& table, const QStringList& cells)
{
    QVariantList values;
    for (int c = 0; c < kWiColumns; ++c) {
        const QString cell = cells.value(c);
        if (isNumberColumn(c)) {
            double number = 0;
            // Text that is no number becomes Null here, where RewriteWhatIfTable refuses the
            // table.
            values.append(TryParseNumber(cell, number) ? QVariant(number) : QVariant());
        } else {
            values.append(cell);
        }
    }
    return ran(db, insertRow(table, values));
}

bool SetWhatIfMaxDif(
    const Db& db, const QString& table, const QString& type, const QString& name, const QString& maxDif)
{
    QVariant value;
    if (!cellValue(kWiMaxDif, maxDif, value))
        return false;
    SqlBuilder b;
    b.sql(QStringLiteral("UPDATE ")).name(table).sql(QStringLiteral(" SET MAXDIF=")).value(value);
    const ExecResult done = RunStatement(db, whereKey(b, type, name));
    return !done.error.failed() && done.rowsAffected > 0;
}

bool SaveToConfQIR(const QString& settingsPath, const QString& taskPath)
{
    if (!FileExists(settingsPath))
        return WriteLinesToFile(settingsPath, { taskPath });
    QStringList kept;
    // Dropping blank lines and tasks whose file is gone comes first, so they take none of the
    // places counted below.
    for (const QString& line : LoadWholeConfQIR(settingsPath))
        if (!line.trimmed().isEmpty() && FileExists(line))
            kept.append(line);
    if (kept.isEmpty())
        return WriteLinesToFile(settingsPath, { taskPath });
    int position = -1;
    for (int i = 0; i < kept.size() && position < 0; ++i)
        if (kept[i].compare(taskPath, Qt::CaseInsensitive) == 0)
            position = i;
    QStringList lines { taskPath };
    // Only the first five kept lines are looked at. With A to F kept, a new task X gives X A B C D
    // E, while C gives C A B D E.
    for (int i = 0; i <= std::min(4, int(kept.size()) - 1); ++i)
        if (i != position)
            lines.append(kept[i]);
    return WriteLinesToFile(settingsPath, lines);
}

QString LoadFromConfQIR(const QString& settingsPath)
{
    return LoadWholeConfQIR(settingsPath).value(0);
}

QStringList LoadWholeConfQIR(const QString& settingsPath)
{
    if (!FileExists(settingsPath))
        return {};
    QStringList lines = ReadLinesFromFile(settingsPath);
    // A lone empty line counts as an empty file.
    if (lines.size() == 1 && lines.first().isEmpty())
        return {};
    return lines;
}

}  // namespace voran
