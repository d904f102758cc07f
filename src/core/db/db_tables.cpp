/*
 * Moves rows between a table, or a simple SELECT on one, and a row table in memory, for database
 * files, workbooks and dBASE folders. RstLoadSave finds the file and opens it; workbooks and dBASE
 * files are first loaded into a memory database, so that one SQL route serves all three kinds. A
 * save runs through SaveArrayToRecordset and, for the two foreign kinds, then writes the file back
 * using the layout or file list gathered while loading. The connection functions at the end are a
 * separate route for reading, whose failures go to the debug log.
 */
#include "core/db/db_tables.h"

#include "core/db/db_access.h"
#include "core/db/db_report.h"
#include "core/db/file_tables.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace voran {

namespace {

// The table may already be filled in while ok is false, so test ok before using the other fields.
struct SourceParts {
    QString table;
    QStringList columns;
    QString rest;  // WHERE and ORDER BY of the source
    bool ok = false;
};

// Group 1 is the column list, group 2 the table, and group 3 the WHERE or ORDER BY part with its
// leading space, so it can be put straight behind a table name. An alias after the table does not
// match. The dot also matches line breaks, so a statement may span lines.
const QRegularExpression& selectPattern()
{
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+([A-Za-z_]\\w*)(\\s+(?:WHERE|ORDER\\s+BY)\\b.*)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    return select;
}

// The database is needed to expand "*" into column names. Each name must pass IsPlainIdentifier,
// because it becomes a target in UPDATE and INSERT, where a computed column could not stand.
SourceParts parseSource(const Db& db, const QString& source)
{
    SourceParts p;
    const QRegularExpression& select = selectPattern();
    QString columns = QStringLiteral("*");
    if (IsPlainIdentifier(source.trimmed())) {
        p.table = source.trimmed();
    } else {
        const auto m = select.match(source);
        if (!m.hasMatch())
            return p;
        columns = m.captured(1).trimmed();
        p.table = m.captured(2);
        p.rest = m.captured(3);
    }
    if (columns == QLatin1String("*")) {
        p.columns = ReadRecordsetColumn(
            OpenRecordset(db, SqlStatement(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {p.table})),
            QStringLiteral("name"));
    } else {
        for (const QString& c : columns.split(QLatin1Char(',')))
            p.columns.append(c.trimmed());
    }
    p.ok = !p.columns.isEmpty();
    for (const QString& c : p.columns)
        p.ok = p.ok && IsPlainIdentifier(c);
    return p;
}

// A short row is filled up: value(f) past the end gives an empty string, which becomes Null like
// any empty cell. Cells beyond count are ignored.
QVariantList cellsOf(const QStringList& row, int count)
{
    QVariantList values;
    for (int f = 0; f < count; ++f) {
        const QString cell = row.value(f);
        values.append(cell.isEmpty() ? QVariant() : QVariant(cell));
    }
    return values;
}

}  // namespace

// The column list is not checked, so a table can be named here although parseSource refuses the
// source. Without a match the capture is empty.
QString SourceTableName(const QString& source)
{
    if (IsPlainIdentifier(source.trimmed()))
        return source.trimmed();
    return selectPattern().match(source).captured(2);
}

// With 5 selected rows and 3 in the table, 3 are updated and 2 deleted; with 3 selected and 5 in
// the table, 3 are updated and 2 inserted. An empty table deletes each selected row.
bool SaveArrayToRecordset(const Db& db, const QString& source, const RowTable& table)
{
    const SourceParts p = parseSource(db, source);
    if (!db.isOpen() || !p.ok)
        return false;
    // The row ids are read before anything changes, so an update that alters a column used in
    // WHERE or ORDER BY cannot change which rows the later steps hit. The order of the ids decides
    // which row receives table row i.
    const Recordset ids = OpenRecordset(db, QStringLiteral("SELECT rowid FROM ") + QuotedIdentifier(p.table) + p.rest);
    if (!ids.valid)
        return false;
    // The size alone is not enough: the empty table that RstLoadSave sets up has one row with one
    // empty cell and would count as 1.
    const int rows = IsRowTableEmpty(table) ? 0 : int(table.size());
    const int n = std::min(rows, ids.recordCount());
    QStringList sets, marks;
    for (const QString& c : p.columns) {
        sets.append(QuotedIdentifier(c) + QStringLiteral("=?"));
        marks.append(QStringLiteral("?"));
    }
    const QString update = QStringLiteral("UPDATE ") + QuotedIdentifier(p.table) + QStringLiteral(" SET ") +
                           sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE rowid=?");
    // The list is copied because replaceInStrings edits in place, and the plain names in p.columns
    // must stay as they are.
    const QString insert = QStringLiteral("INSERT INTO ") + QuotedIdentifier(p.table) + QStringLiteral(" (") +
                           QStringList(p.columns).replaceInStrings(QRegularExpression(QStringLiteral("^(.*)$")),
                                                                   QStringLiteral("\"\\1\""))
                               .join(QLatin1Char(',')) +
                           QStringLiteral(") VALUES(") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QSqlDatabase connection = db.connection();
    if (!connection.transaction())
        return false;
    bool ok = true;
    for (int i = 0; ok && i < n; ++i) {
        QVariantList values = cellsOf(table[i], int(p.columns.size()));
        // The row id goes last, to match the closing "WHERE rowid=?" after one mark per column.
        values.append(ids.rows[i].value(0));
        ok = !RunStatement(db, SqlStatement(update, values)).error.failed();
    }
    for (int i = n; ok && i < ids.recordCount(); ++i)
        ok = !RunStatement(db, SqlStatement(QStringLiteral("DELETE FROM ") + QuotedIdentifier(p.table) +
                                                QStringLiteral(" WHERE rowid=?"),
                                            {ids.rows[i].value(0)}))
                  .error.failed();
    for (int i = n; ok && i < rows; ++i)
        ok = !RunStatement(db, SqlStatement(insert, cellsOf(table[i], int(p.columns.size())))).error.failed();
    // A commit that fails falls through to the rollback, so both kinds of failure end the
    // transaction the same way.
    if (ok && connection.commit())
        return true;
    connection.rollback();
    return false;
}

namespace {

// Text that is not a plain name runs as it stands, so a load can accept a SELECT that parseSource
// refuses for a save.
SqlStatement sourceStatement(const QString& source)
{
    return IsPlainIdentifier(source.trimmed()) ? SqlBuilder().sql(QStringLiteral("SELECT * FROM ")).name(source).build()
                                               : SqlStatement(source);
}

// Where a table of a file kind is read from and written to.
struct FileTablePlace {
    FileTableKind kind = FileTableKind::None;
    QString readFrom;   // the file the tables are loaded from
    QString writeTo;    // the file a save writes (a workbook is saved as xlsx)
    QStringList files;  // the dBASE files loaded
    // Filled by LoadWorkbookTables and passed on to SaveWorkbookTables, so it must come from the
    // same load as the memory database.
    WorkbookLayout layout;
};

// A workbook named ".XLS" is kept as the ".xlsx" of its base name: that file
// is read when it exists, else the old binary one.
FileTablePlace placeOf(const QString& folder, const QString& file)
{
    FileTablePlace place;
    place.kind = FileTableKindOf(file);
    place.readFrom = paths::resolve(paths::databaseFile(paths::join(folder, file)));
    place.writeTo = place.readFrom;
    if (place.kind == FileTableKind::Workbook) {
        place.writeTo = paths::resolve(paths::workbookFile(paths::join(folder, file)));
        if (QFileInfo::exists(place.writeTo))
            place.readFrom = place.writeTo;
    }
    return place;
}

// The memory database of a workbook (its sheets) or of a folder of dBASE files.
Db openFileTables(FileTablePlace& place, DbError& error)
{
    // The place is changed here: loading fills its layout or its file list, which saveFileTable
    // needs later. After a failed load the database is closed, so the caller can tell from isOpen
    // alone.
    Db memory = Db::openMemory(&error);
    const bool ok = memory.isOpen() && (place.kind == FileTableKind::Workbook
                                            ? LoadWorkbookTables(place.readFrom, memory, &error, &place.layout)
                                            : LoadDbaseFolder(paths::folderOf(place.readFrom), memory, &place.files, &error));
    if (!ok)
        memory.close();
    return memory;
}

// Rewrites the source's rows in the memory database and writes the changed
// workbook or dBASE file back.
bool saveFileTable(const FileTablePlace& place, const Db& memory, const QString& source, const RowTable& table,
                   DbError& error)
{
    if (!SaveArrayToRecordset(memory, source, table)) {
        // SaveArrayToRecordset returns no more than false, so a general error is set here for the
        // report.
        error = DbError{dberr::kInvalidArgument, QStringLiteral("The rows cannot be stored.")};
        return false;
    }
    if (place.kind == FileTableKind::Workbook)
        return SaveWorkbookTables(place.writeTo, memory, place.layout, &error);
    const QString name = SourceTableName(source);
    // Of all the files loaded from the folder, just the one whose table name matches the source is
    // written back.
    for (const QString& file : place.files) {
        if (FileTableName(file).compare(name, Qt::CaseInsensitive) == 0)
            return SaveDbaseTable(file, memory, &error);
    }
    error = DbError{dberr::kNoSuchTable, name};
    return false;
}

}  // namespace

bool RstLoadSave(const QString& folder, const QString& file, const QString& source, RowTable& table, bool load)
{
    // Set before the first return, so a failed load does not leave the caller's earlier rows in
    // the table.
    if (load)
        table = RowTable{QStringList{QString()}};
    FileTablePlace place = placeOf(folder, file);
    // The test is on readFrom, since the .xlsx that a save writes may not exist yet. This return
    // gives false without a report, unlike the failures further down.
    if (place.kind == FileTableKind::None || !QFileInfo::exists(place.readFrom))
        return false;
    BusyPointer busy;
    DbError error;
    Db db = place.kind == FileTableKind::Database ? Db::openFile(place.readFrom, false, &error, load)
                                                  : openFileTables(place, error);
    bool ok = db.isOpen();
    // By now each file kind is a set of tables in db, so a load needs one branch, while a save
    // must tell a database file from one that has to be written back.
    if (ok && load) {
        const Recordset rs = OpenRecordset(db, sourceStatement(source));
        ok = rs.valid;
        error = rs.error;
        if (ok)
            table = RecordsetToArray(rs);
    } else if (ok && place.kind == FileTableKind::Database) {
        ok = SaveArrayToRecordset(db, source, table);
    } else if (ok) {
        ok = saveFileTable(place, db, source, table, error);
    }
    db.close();
    if (!ok)
        ReportDbFailure(QStringLiteral("RstLoadSave"), SqlStatement(source), error);
    return ok;
}

Db OpenJetAdoConnection(const QString& path, const QString& extendedProperties)
{
    if (!extendedProperties.trimmed().isEmpty())
        return Db();
    return Db::openConnectionFile(paths::databaseFile(path));
}

Recordset OpenRecordsetAdo(const SqlStatement& statement, const Db& connection)
{
    Recordset rs = OpenRecordset(connection, statement);
    if (!rs.valid)
        dbReport().debugLog(QStringLiteral("OpenRecordsetAdo:\r\nSQL \"") + statement.text + QStringLiteral("\"\r\nError \"") +
                            rs.error.description + QLatin1Char('"'));
    return rs;
}

// There is no status to return: a failure is seen in the debug log alone. The rows are gathered
// before the connection is closed.
VariantTable LoadAdoTable(const QString& path, const SqlStatement& statement)
{
    Db connection = OpenJetAdoConnection(path, QString());
    const VariantTable table = RecordsetToVariantArray(OpenRecordsetAdo(statement, connection));
    connection.close();
    return table;
}

}  // namespace voran
