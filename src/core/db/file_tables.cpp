/*
 * Moves tables between files (workbooks, dBASE files, Access databases) and the memory database a
 * Db holds. There are two routes in: loading keeps values close to how the file has them so that
 * they can be saved back, while staging retypes, renames and compares without regard to case for
 * statements to run on. On both routes the whole table is gathered as rows first, and storeTable
 * then creates and fills it in one transaction. Saving needs an earlier load, since it finds the
 * tables by the name taken from the path or kept in the WorkbookLayout, and it reads them in rowid
 * order so that rows go back in their old sequence. A failure is told by a false result, with the
 * reason in the DbError where the caller passed one.
 */
#include "core/db/file_tables.h"

#include "core/db/access_reader.h"
#include "core/db/dbase_fields.h"
#include "core/db/sqlite_connection.h"

#include "core/platform/cipher.h"
#include "core/platform/paths.h"
#include "core/platform/text_codec.h"
#include "core/util/number_parse.h"
#include "core/util/number_text.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xlsx_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <freexl.h>
#include <shapefil.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace voran {

namespace {

// The result is false whatever is passed, so callers can write "return fail(...)" or "test ||
// fail(...)" and both record the reason and give up in one expression. A null error is allowed;
// the reason is then dropped.
bool fail(DbError* error, int number, const QString& description)
{
    if (error)
        *error = DbError{number, description};
    return false;
}

// Any name, quoted for the memory database (its names come from files, never
// from a statement).
QString quoted(const QString& name)
{
    QString q = name;
    // A quote inside the name is doubled, as SQL asks: a sheet called 5" pipes becomes "5""
    // pipes". Left single, it would end the name early and the rest would be read as SQL.
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Chooses the SQLite storage class from the variant's own type, so a number stays a number and a
// text of digits stays a text. The index counts from 1, as SQLite counts parameters, not from 0
// like the row lists.
bool bindSqlite(sqlite3_stmt* statement, int index, const QVariant& v)
{
    if (v.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, v.toDouble()) == SQLITE_OK;
    default: {
        // Any other type goes in as Qt's own text for it, which for a truth value is "true" and
        // for a date-time the ISO form. Callers that want "True" or "2024-03-05 00:00:00" must
        // convert the cell before it gets here, as stagedCell and typedCell do.
        const QByteArray text = v.toString().toUtf8();
        // The byte array dies with this block but the statement is stepped later, so SQLite has to
        // take its own copy (SQLITE_TRANSIENT).
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

// Inserts the rows through one prepared statement: straight through SQLite
// where the connection is SQLite (many times faster for large tables), else
// through Qt SQL.
bool insertRows(const QSqlDatabase& db, const QString& insert, int columns, const QList<QVariantList>& rows,
                QString& why)
{
    // Opens no transaction of its own: storeTable holds one around the call, which undoes the rows
    // already inserted when a later one fails and spares a commit for each row.
    if (sqlite3* sqlite = SqliteConnectionOf(db)) {
        sqlite3_stmt* statement = nullptr;
        // The length is given in bytes, two for each UTF-16 unit.
        if (sqlite3_prepare16_v2(sqlite, insert.utf16(), int(insert.size() * 2), &statement, nullptr) != SQLITE_OK) {
            why = QString::fromUtf8(sqlite3_errmsg(sqlite));
            return false;
        }
        bool ok = true;
        for (const QVariantList& row : rows) {
            // A row may be shorter than the table: value(i) gives an invalid variant past its end,
            // which is bound as NULL. Because each column is bound anew for each row, nothing of
            // the row before remains, although sqlite3_reset by itself keeps the old bindings.
            for (int i = 0; ok && i < columns; ++i)
                ok = bindSqlite(statement, i + 1, row.value(i));
            ok = ok && sqlite3_step(statement) == SQLITE_DONE;
            if (!ok) {
                // The message is fetched before the statement is finalized, since it belongs to
                // the connection's latest call and a later call may replace it.
                why = QString::fromUtf8(sqlite3_errmsg(sqlite));
                break;
            }
            // A statement that has been stepped must be reset before it can be bound again for the
            // next row.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        return ok;
    }
    QSqlQuery query(db);
    query.prepare(insert);
    for (const QVariantList& row : rows) {
        // Qt counts positions from 0 here, unlike bindSqlite. Missing cells at the end of a short
        // row are bound as invalid variants, so they become NULL on this path too.
        for (int i = 0; i < columns; ++i)
            query.bindValue(i, row.value(i));
        if (!query.exec()) {
            why = query.lastError().text();
            return false;
        }
    }
    return true;
}

// How a table is made: texts compared without regard to case, as the old
// file engine compared them (the tables a source statement runs on).
enum class TextComparison { Exact, NoCase };

// Collation FOLDED: texts compared by their case folding, beyond ASCII too
// ("čerpadlo" equals "ČERPADLO"). The texts come as SQLite keeps them (UTF-8);
// as long as both are ASCII they are compared in place, from the first
// other character on as folded texts (the same order either way).
int compareFolded(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int n = std::min(lengthA, lengthB);
    int i = 0;
    for (; i < n; ++i) {
        unsigned char cx = x[i], cy = y[i];
        // One test covers both sides: the OR has its high bit set if either byte is part of a
        // character beyond ASCII. All bytes before i were ASCII, so i is the start of a character
        // in both texts and decoding can begin there.
        if ((cx | cy) & 0x80)
            break;
        if (cx >= 'A' && cx <= 'Z')
            cx = static_cast<unsigned char>(cx + 32);
        if (cy >= 'A' && cy <= 'Z')
            cy = static_cast<unsigned char>(cy + 32);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    // One text is the beginning of the other, or they are equal. "Pump" against "PUMPE" gets here
    // with n = 4 and equal letters, and the shorter one sorts first (4 < 5 gives -1).
    if (i == n)
        return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
    // SQLite passes lengths and promises no closing zero byte, so the remaining lengths are given
    // explicitly.
    const QString left = QString::fromUtf8(reinterpret_cast<const char*>(x + i), lengthA - i);
    const QString right = QString::fromUtf8(reinterpret_cast<const char*>(y + i), lengthB - i);
    return left.compare(right, Qt::CaseInsensitive);
}

// The collation of a table's text columns; FOLDED where the connection
// can hold it, else SQLite's NOCASE (ASCII only).
QString noCaseCollation(const QSqlDatabase& db)
{
    // The collation is registered on this connection only, while its name is written into the
    // table's definition. A connection that compares these columns needs the same registration,
    // and compareFolded must keep one consistent order, because SQLite sorts and builds indexes by
    // it.
    sqlite3* sqlite = SqliteConnectionOf(db);
    if (sqlite && sqlite3_create_collation_v2(sqlite, "FOLDED", SQLITE_UTF8, nullptr, compareFolded,
                                              nullptr) == SQLITE_OK)
        return QStringLiteral("FOLDED");
    return QStringLiteral("NOCASE");
}

// Creates the table and fills it with the rows, in one transaction: a
// failure leaves no table behind.
bool storeTable(const Db& memory, const QString& table, const QStringList& columns,
                const QList<QVariantList>& rows, DbError* error, TextComparison comparison = TextComparison::Exact)
{
    QSqlDatabase db = memory.connection();
    const QString collation =
        comparison == TextComparison::NoCase ? QStringLiteral(" COLLATE ") + noCaseCollation(db) : QString();
    QStringList names, marks;
    for (const QString& c : columns) {
        // Columns are declared without a type, so SQLite applies no conversion and each value
        // keeps the class it was bound with: the text "4711" is not turned into a number.
        names.append(quoted(c) + collation);
        marks.append(QStringLiteral("?"));
    }
    // SQLite does not nest transactions, so the caller must not have one open on this connection.
    if (!db.transaction())
        return fail(error, dberr::kInvalidArgument, db.lastError().text());
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TABLE ") + quoted(table) + QStringLiteral(" (") +
                    names.join(QLatin1Char(',')) + QLatin1Char(')'))) {
        // The reason is taken before the rollback. SQLite's CREATE TABLE takes part in the
        // transaction, so the rollbacks here and below remove the table as well as its rows.
        const QString why = query.lastError().text();
        db.rollback();
        return fail(error, dberr::kTableExists, why);
    }
    // Releases the CREATE statement before the inserts and the commit, so that it does not stay
    // active on the connection.
    query.finish();
    const QString insert = QStringLiteral("INSERT INTO ") + quoted(table) + QStringLiteral(" VALUES(") +
                           marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QString why;
    if (!insertRows(db, insert, int(columns.size()), rows, why)) {
        db.rollback();
        return fail(error, dberr::kInvalidArgument, why);
    }
    if (db.commit())
        return true;
    // The rollback is a further call on the same connection and may replace its last error, so the
    // text is saved first.
    why = db.lastError().text();
    db.rollback();
    return fail(error, dberr::kInvalidArgument, why);
}

// Column names: the given ones, "F" and the column's number where a name is
// empty or repeated.
QStringList columnNames(const QStringList& given)
{
    QStringList names;
    for (int i = 0; i < given.size(); ++i) {
        QString name = given[i].trimmed();
        bool repeated = false;
        // Each name is compared with those already chosen, without regard to case, because SQLite
        // treats "Tag" and "TAG" as one column. Given "Tag", "" and "tag", the result is "Tag",
        // "F2", "F3": the number is the column's position, not a count of the replaced names.
        for (const QString& n : names)
            repeated = repeated || n.compare(name, Qt::CaseInsensitive) == 0;
        names.append(name.isEmpty() || repeated ? QStringLiteral("F%1").arg(i + 1) : name);
    }
    return names;
}

// The cell's value is a union, so the type decides which member may be read. Dates and times come
// from the library as texts and are kept as such on the loading route; stagedCellValue reads them
// as date-times instead. Empty cells and unlisted types become an invalid variant, stored as NULL.
QVariant cellValue(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return QVariant();
    }
}

// Fifteen significant digits hide the rounding noise of a double: 4711.0 gives "4711" and
// 0.30000000000000004 gives "0.3". Used for captions and for numbers that end up in a text column.
QString cellText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Stores a sheet's rows as a table (the first row naming the columns) and
// the view that names it as the old engine did ("Units$").
bool storeSheet(const Db& memory, const QString& sheet, QList<QVariantList> table, int width, DbError* error,
                WorkbookLayout* layout)
{
    QStringList header;
    // At least one column is made even for an empty sheet, since a table cannot be created without
    // any. The empty caption then becomes "F1" in columnNames.
    for (int c = 0; c < std::max(width, 1); ++c)
        header.append(table.isEmpty() ? QString() : cellText(table.first().value(c)));
    // The caption row is taken out of this function's own copy of the rows, so the caller's list
    // keeps it.
    if (!table.isEmpty())
        table.removeFirst();
    if (!storeTable(memory, sheet, columnNames(header), table, error))
        return false;
    QSqlQuery view(memory.connection());
    if (!view.exec(QStringLiteral("CREATE VIEW ") + quoted(sheet + QLatin1Char('$')) + QStringLiteral(" AS SELECT * FROM ") +
                   quoted(sheet)))
        return fail(error, dberr::kTableExists, view.lastError().text());
    // The layout gets a sheet only after its table and view both exist. It keeps the captions as
    // the sheet had them, not the names made from them, so that a caption that was empty can be
    // written back empty by SaveWorkbookTables.
    if (layout) {
        layout->sheets.append(sheet);
        layout->captions.append(header);
    }
    return true;
}

// Sheets are stored one after another, each in its own transaction, so when a later sheet fails
// the ones before it stay in the memory database.
bool loadXlsxTables(const QString& path, const Db& memory, DbError* error, WorkbookLayout* layout)
{
    QList<XlsxSheet> sheets;
    QString why;
    if (!ReadXlsxWorkbook(path, sheets, &why))
        return fail(error, dberr::kUnrecognizedFormat, why);
    for (XlsxSheet& sheet : sheets) {
        int width = 0;
        for (QVariantList& row : sheet.rows) {
            // Rows may differ in length; the longest one sets the width, and columns beyond the
            // caption row get names of the "F" kind.
            width = std::max(width, int(row.size()));
            for (QVariant& v : row) {
                // Truth values are turned into text here because bindSqlite would otherwise write
                // Qt's lower-case "true" and "false".
                if (v.typeId() == QMetaType::Bool)
                    v = ValueText(v);
            }
        }
        if (!storeSheet(memory, sheet.name, sheet.rows, width, error, layout))
            return false;
    }
    return true;
}

// A value as the workbook receives it: a text in the program's own number
// form goes in as that number.
QVariant workbookValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    double x = 0;
    // The text must come back unchanged from its number. A code such as "007", read as 7 and
    // printed as "7", differs from its source and stays a text, so its leading zeros are kept.
    return TryParseNumber(text, x) && CStrNumber(x) == text ? QVariant(x) : value;
}

// The active sheet is a state of the open book: freexl_get_cell_value takes no sheet number, so
// the selection must come before the dimensions and the cells. One unreadable cell fails the whole
// sheet before any table is made.
bool loadSheet(const void* book, unsigned short index, const Db& memory, DbError* error, WorkbookLayout* layout)
{
    const char* rawName = nullptr;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_get_worksheet_name(book, index, &rawName) != FREEXL_OK ||
        freexl_select_active_worksheet(book, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(book, &rows, &cols) != FREEXL_OK)
        return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("The workbook's sheets cannot be read."));
    const QString sheet = QString::fromUtf8(rawName ? rawName : "");
    QList<QVariantList> table;
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book, r, c, &cell) != FREEXL_OK)
                return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("A cell of sheet %1 cannot be read.").arg(sheet));
            row.append(cellValue(cell));
        }
        table.append(row);
    }
    return storeSheet(memory, sheet, table, cols, error, layout);
}

// Copies the bytes up to the first zero byte; a null pointer counts as an empty text.
QString decodeText(const char* bytes)
{
    return DecodeFileText(QByteArray(bytes ? bytes : ""));
}

// Reads one field on the loading route, and numbers and truth values on the staging route too. A
// field the library reports as NULL ends here, before its blanks could be read as 0 or as an empty
// text.
QVariant dbaseValue(DBFHandle file, int record, int field, char type)
{
    if (DBFIsAttributeNULL(file, record, field))
        return QVariant();
    // The library returns a buffer it uses again at its next read, so the text is decoded into a
    // string of its own before the numeric read below.
    const QString text = decodeText(DBFReadStringAttribute(file, record, field)).trimmed();
    switch (type) {
    case 'N':
    case 'F': {
        const double x = DBFReadDoubleAttribute(file, record, field);
        // Whole numbers are stored as integers, so 12.0 becomes 12 while 12.5 stays a double. The
        // limit of 9e15 lies just under 2^53 (about 9.007e15), up to which a double holds whole
        // numbers exactly.
        if (std::floor(x) == x && std::fabs(x) < 9e15)
            return qlonglong(x);
        return x;
    }
    case 'L':
        // The question mark is dBASE's sign for a truth value not yet set and is treated as no
        // value. The empty test comes first, because at(0) needs a character.
        return text.isEmpty() || text == QLatin1String("?") ? QVariant()
               : QStringLiteral("TtYy").contains(text.at(0))  ? QVariant(QStringLiteral("True"))
                                                                : QVariant(QStringLiteral("False"));
    case 'D':
        // "20240305" becomes "2024-03-05". A text of another length is passed on as it stands;
        // writeDbaseValue takes the hyphens out again when saving.
        return text.size() == 8 ? QVariant(text.left(4) + QLatin1Char('-') + text.mid(4, 2) + QLatin1Char('-') + text.mid(6))
                                : QVariant(text);
    default:
        return text;
    }
}

// Owns an open dBASE handle and closes it at the end of its scope. For a file being written the
// closing matters as much as the writes, because the library completes the header and the last
// record then.
struct DbaseFile {
    DBFHandle handle = nullptr;
    explicit DbaseFile(DBFHandle h) : handle(h) {}
    ~DbaseFile()
    {
        if (handle)
            DBFClose(handle);
    }
    // A copy would close the same handle a second time.
    DbaseFile(const DbaseFile&) = delete;
    DbaseFile& operator=(const DbaseFile&) = delete;
};

// The counterpart of dbaseValue: turns a table's value back into the form of the field's type.
// False means that the value does not suit the field or the library refused it, and SaveDbaseTable
// then gives up the whole file.
bool writeDbaseValue(DBFHandle file, int record, int field, char type, const QVariant& value)
{
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    // Null, empty and blank values are all written as the library's NULL for the field. This also
    // guarantees a first character for the at(0) below.
    if (text.isEmpty())
        return DBFWriteNULLAttribute(file, record, field);
    switch (type) {
    case 'N':
    case 'F': {
        double x = 0;
        return TryParseNumber(text, x) && DBFWriteDoubleAttribute(file, record, field, x);
    }
    case 'L': {
        // Takes "True", "1" and anything beginning with T or Y in either case; every other text is
        // written as false.
        const bool yes = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
                         QStringLiteral("TtYy").contains(text.at(0));
        return DBFWriteLogicalAttribute(file, record, field, yes ? 'T' : 'F');
    }
    case 'D': {
        QString digits = text;
        // "2024-03-05" gives the eight digits "20240305" and is written. With a time behind it the
        // length is no longer 8, so the value is refused rather than cut.
        digits.remove(QLatin1Char('-'));
        // The writer takes a date field's value as a number: its digits go in as they stand.
        return digits.size() == 8 && DBFWriteAttributeDirectly(file, record, field, digits.toLatin1().data());
    }
    default:
        return DBFWriteStringAttribute(file, record, field, ToCodePageBytes(text).constData());
    }
}

// The column names of a staged table: as columnNames gives them, with "."
// written "#", as the old file engine named such columns.
QStringList stagedColumnNames(const QStringList& given)
{
    QStringList names = columnNames(given);
    for (QString& n : names)
        n = StagedColumnName(n);
    // The second pass is needed because the replacement can make two names equal: "No." and "No#"
    // both become "No#", and the later one is then renamed by its position, such as "F2".
    return columnNames(names);
}

// The one text form of dates on the staging route. With fixed widths and the year first, comparing
// or sorting the texts gives the order in time.
QString stagedDateTime(const QDateTime& dateTime)
{
    return dateTime.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

// A cell of a staged sheet: dates and times as date-time texts (a time alone
// on the old engine's day 0, 1899-12-30), truth values as True and False.
QVariant stagedCell(const QVariant& value)
{
    // Works on a single cell without looking at its column. It serves Access cells and captions,
    // while the cells below a sheet's captions go through typedCell.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return stagedDateTime(value.toDateTime());
    case QMetaType::Bool:
        return ValueText(value);
    default:
        return value;
    }
}

// A cell of an old workbook as it is staged: dates, date-times and times
// (which the library gives as texts; the value is a union) as date-times.
QVariant stagedCellValue(const FreeXL_CellValue& cell)
{
    // A function rather than a variable, so that the union's text pointer is read only in the
    // cases that hold one. For a number cell the same bytes are part of the number.
    const auto text = [&cell]() {
        return cell.value.text_value ? QString::fromLatin1(cell.value.text_value) : QString();
    };
    QDateTime at;
    switch (cell.type) {
    case FREEXL_CELL_DATE:
        // UTC is used throughout this route, so that no clock change of the local time zone can
        // shift an hour when seconds are added or the text is made.
        at = QDateTime(QDate::fromString(text(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0), Qt::UTC);
        break;
    case FREEXL_CELL_DATETIME:
        at = QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        at.setTimeSpec(Qt::UTC);
        break;
    case FREEXL_CELL_TIME:
        at = QDateTime(QDate(1899, 12, 30), QTime::fromString(text(), QStringLiteral("HH:mm:ss")), Qt::UTC);
        break;
    default:
        return cellValue(cell);
    }
    // A date that cannot be parsed leaves an invalid date-time, and the cell then keeps the text
    // it had.
    return at.isValid() ? QVariant(at) : QVariant(text());
}

// What a sheet's column holds, by the kind most of its cells have (a tie
// makes it a text column), as the old engine typed a sheet's columns.
enum class ColumnKind { Text, Number, Date };

// Everything that is neither a number nor a date-time counts as text, truth values included.
ColumnKind cellKind(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ColumnKind::Number;
    case QMetaType::QDateTime:
        return ColumnKind::Date;
    default:
        return ColumnKind::Text;
    }
}

// Counts one vote for each cell with a value; nulls and cells past the end of a short row do not
// vote. A column without any value is a text column.
ColumnKind columnKind(const QList<QVariantList>& rows, int column)
{
    int counts[3] = {0, 0, 0};
    for (const QVariantList& row : rows) {
        const QVariant& v = column < row.size() ? row[column] : QVariant();
        if (!v.isNull())
            ++counts[int(cellKind(v))];
    }
    // Numbers must outnumber texts but need only equal dates. With 2 texts, 3 numbers and 3 dates
    // the column is a number column; with 3 texts and 3 numbers it is a text column. The counts
    // are indexed by the order of ColumnKind, so that order must stay as it is.
    if (counts[1] > counts[0] && counts[1] >= counts[2])
        return ColumnKind::Number;
    if (counts[2] > counts[0] && counts[2] > counts[1])
        return ColumnKind::Date;
    return ColumnKind::Text;
}

// A cell as its column's kind holds it: a number column reads texts as
// numbers (a text that is none, such as "n/a", is no value, so aggregates
// pass over it); a text column writes numbers as texts (a tag typed as 4711
// is the tag "4711"); a date column takes dates and serial day numbers.
QVariant typedCell(const QVariant& v, ColumnKind kind)
{
    if (v.isNull())
        return v;
    // The kind of this one cell, which may differ from the kind its column was given by the
    // majority.
    const ColumnKind own = cellKind(v);
    switch (kind) {
    case ColumnKind::Number: {
        if (own == ColumnKind::Number)
            return v;
        double x = 0;
        // The type is checked besides the kind because a truth value also counts as text: in a
        // number column it becomes no value, not 1 or 0.
        return own == ColumnKind::Text && v.typeId() == QMetaType::QString && TryParseNumber(v.toString(), x)
                   ? QVariant(x)
                   : QVariant();
    }
    case ColumnKind::Date:
        if (own == ColumnKind::Date)
            return stagedDateTime(v.toDateTime());
        if (own == ColumnKind::Number) {
            // The serial number counts days from 1899-12-30, its fraction being the time of day.
            // 2.25 gives 194400 seconds, which is 1900-01-01 06:00:00. Rounding to whole seconds
            // absorbs the small error that fractions such as a third of a day carry.
            const qint64 seconds = qRound64(v.toDouble() * 86400.0);
            return stagedDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addSecs(seconds));
        }
        return QVariant();
    case ColumnKind::Text:
        break;
    }
    if (own == ColumnKind::Date)
        return stagedDateTime(v.toDateTime());
    if (own == ColumnKind::Number)
        return cellText(v);
    return v.typeId() == QMetaType::Bool ? QVariant(ValueText(v)) : v;
}

// A sheet's rows staged as `table`: the first row names the columns, and
// each column takes the kind most of its cells have.
bool stageRows(const Db& memory, const QString& table, QList<QVariantList> rows, DbError* error)
{
    // Starts from 1 so that a sheet without cells still yields a table with one column.
    int width = 1;
    for (const QVariantList& row : rows)
        width = std::max(width, int(row.size()));
    QStringList header;
    // The captions go through stagedCell first, so that a date used as a caption becomes the same
    // text as a date in a cell.
    for (int c = 0; c < width; ++c)
        header.append(rows.isEmpty() ? QString() : cellText(stagedCell(rows.first().value(c))));
    if (!rows.isEmpty())
        rows.removeFirst();
    // Must follow the removal of the caption row, whose texts would otherwise vote in columnKind
    // and could turn a short number column into a text column. Short rows are left short;
    // insertRows fills them with NULL.
    for (int c = 0; c < width; ++c) {
        const ColumnKind kind = columnKind(rows, c);
        for (QVariantList& row : rows)
            if (c < row.size())
                row[c] = typedCell(row[c], kind);
    }
    return storeTable(memory, table, stagedColumnNames(header), rows, error, TextComparison::NoCase);
}

// An xlsx package by its content (a zip file), whatever its name says: a
// workbook saved as xlsx but named .xls is read as what it is.
bool isXlsxPackage(const QString& path)
{
    QFile file(path);
    // The first four bytes are the signature of a zip entry. Only if the file cannot be opened
    // does the extension decide, and the reader chosen then meets the same file and reports the
    // error.
    if (file.open(QIODevice::ReadOnly))
        return file.read(4) == QByteArray("PK\x03\x04", 4);
    const QString ext = paths::extension(path).toUpper();
    return ext == QLatin1String(".XLSX") || ext == QLatin1String(".XLSM");
}

// An old binary workbook, closed when it goes out of scope.
struct OldWorkbook {
    // Closed by the destructor even when open fails, since the library may have set the handle by
    // then.
    const void* handle = nullptr;
    ~OldWorkbook()
    {
        if (handle)
            freexl_close(handle);
    }
    bool open(const QString& path, DbError* error)
    {
        if (freexl_open(QFile::encodeName(path).constData(), &handle) == FREEXL_OK)
            return true;
        return fail(error, dberr::kUnrecognizedFormat,
                    QStringLiteral("'%1' is no workbook that can be read, or it is damaged.").arg(path));
    }
    bool sheetNames(QStringList& names, DbError* error) const
    {
        unsigned int count = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("The workbook's sheets cannot be read."));
        // The names are gathered in the book's own order, so a position in this list is also the
        // sheet's number for the library; stageOldSheet relies on that.
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("The workbook's sheets cannot be read."));
            names.append(QString::fromUtf8(name ? name : ""));
        }
        return true;
    }
};

// Reads one sheet of the old binary format and hands it to stageRows, just as StageWorkbookSheet
// does for xlsx, so both formats share the typing of columns. The sheet is looked up by name
// without regard to case.
bool stageOldSheet(const QString& path, const QString& sheet, const Db& memory, const QString& table, DbError* error)
{
    OldWorkbook book;
    QStringList names;
    if (!book.open(path, error) || !book.sheetNames(names, error))
        return false;
    int index = -1;
    // The loop ends at the first match, so an earlier sheet wins.
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (names[i].compare(sheet, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        return fail(error, dberr::kNoSuchTable, QStringLiteral("The workbook '%1' has no sheet %2.").arg(path, sheet));
    unsigned int rows = 0;
    unsigned short cols = 0;
    // Selecting the sheet comes first, because the dimensions and cell reads that follow refer to
    // the active sheet.
    if (freexl_select_active_worksheet(book.handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle, &rows, &cols) != FREEXL_OK)
        return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("The workbook's sheets cannot be read."));
    QList<QVariantList> table_;
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book.handle, r, c, &cell) != FREEXL_OK)
                return fail(error, dberr::kUnrecognizedFormat,
                            QStringLiteral("A cell of sheet %1 cannot be read.").arg(names[index]));
            row.append(stagedCellValue(cell));
        }
        table_.append(row);
    }
    return stageRows(memory, table, table_, error);
}

// A field of a staged dBASE file: dates from their raw bytes, texts in the
// file's code page.
QVariant stagedDbaseValue(DBFHandle file, int record, int field, char type, const QString& codePage)
{
    // These types are taken from the record's raw bytes, because a 'T' field is binary and may
    // contain zero bytes, at which a C string would end.
    if (type == 'D' || type == 'T') {
        const char* tuple = DBFReadTuple(file, record);
        if (!tuple)
            return QVariant();
        // The tuple is the library's own buffer for the whole record. The field is cut out by its
        // offset and width and copied, so the value does not depend on later reads.
        return DbaseDateTimeValue(QByteArray(tuple + file->panFieldOffset[field], file->panFieldSize[field]), type);
    }
    if (type == 'N' || type == 'F' || type == 'L')
        return dbaseValue(file, record, field, type);
    if (DBFIsAttributeNULL(file, record, field))
        return QVariant();
    const char* text = DBFReadStringAttribute(file, record, field);
    return DecodeDbaseText(QByteArray(text ? text : ""), codePage).trimmed();
}

}  // namespace

// Judges by the extension alone, in either case, and does not open the file, so it also works on
// bare names from a folder listing.
FileTableKind FileTableKindOf(const QString& fileName)
{
    const QString ext = paths::extension(fileName).toUpper();
    if (ext == QLatin1String(".MDB") || ext == QLatin1String(".DB"))
        return FileTableKind::Database;
    if (ext == QLatin1String(".XLS") || ext == QLatin1String(".XLSX"))
        return FileTableKind::Workbook;
    if (ext == QLatin1String(".DBF"))
        return FileTableKind::DBase;
    return FileTableKind::None;
}

// Loading and saving both take the table's name from here; a change in one place only would keep
// SaveDbaseTable from finding what LoadDbaseTable stored.
QString FileTableName(const QString& path)
{
    return paths::baseName(path);
}

// Loads all sheets and, if a layout is given, notes them in it for SaveWorkbookTables. The reader
// is chosen by the extension here, whereas the staging functions look at the content.
bool LoadWorkbookTables(const QString& path, const Db& memory, DbError* error, WorkbookLayout* layout)
{
    if (paths::extension(path).compare(QLatin1String(".xlsx"), Qt::CaseInsensitive) == 0)
        return loadXlsxTables(path, memory, error, layout);
    const void* book = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &book) != FREEXL_OK) {
        // A failed open may still have allocated the handle, so it is closed here too.
        if (book)
            freexl_close(book);
        return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("Not a workbook of the older binary kind: %1").arg(path));
    }
    unsigned int sheets = 0;
    bool ok = freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK ||
              fail(error, dberr::kUnrecognizedFormat, QStringLiteral("The workbook's sheets cannot be read."));
    // Stops at the first sheet that fails but still reaches the close below.
    for (unsigned int i = 0; ok && i < sheets; ++i)
        ok = loadSheet(book, static_cast<unsigned short>(i), memory, error, layout);
    freexl_close(book);
    return ok;
}

// Stores the file as a table whose columns stand in the order of its fields. SaveDbaseTable
// depends on that order, since it writes by position and not by name.
bool LoadDbaseTable(const QString& path, const Db& memory, DbError* error)
{
    DbaseFile file(DBFOpen(QFile::encodeName(path).constData(), "rb"));
    if (!file.handle)
        return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("Not a dBASE file: %1").arg(path));
    const int fields = DBFGetFieldCount(file.handle);
    QStringList names;
    QByteArray types;
    for (int f = 0; f < fields; ++f) {
        // One byte more than the longest name the library returns, for the closing zero.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(file.handle, f, name, nullptr, nullptr);
        names.append(decodeText(name));
        types.append(DBFGetNativeFieldType(file.handle, f));
    }
    QList<QVariantList> rows;
    for (int r = 0; r < DBFGetRecordCount(file.handle); ++r) {
        // Records marked as deleted are passed over, so row numbers in the table can fall behind
        // record numbers in the file. A later save writes only the table's rows and so drops these
        // records for good.
        if (DBFIsRecordDeleted(file.handle, r))
            continue;
        QVariantList row;
        for (int f = 0; f < fields; ++f)
            row.append(dbaseValue(file.handle, r, f, types.at(f)));
        rows.append(row);
    }
    return storeTable(memory, FileTableName(path), columnNames(names), rows, error);
}

// Loads the folder's dBASE files in the order of their names and stops at the first that fails;
// tables loaded before it remain. The list receives full paths, which is what SaveDbaseTable
// expects, not table names.
bool LoadDbaseFolder(const QString& folder, const Db& memory, QStringList* tables, DbError* error)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (FileTableKindOf(name) != FileTableKind::DBase)
            continue;
        if (!LoadDbaseTable(dir.filePath(name), memory, error))
            return false;
        if (tables)
            tables->append(dir.filePath(name));
    }
    return true;
}

// Writes the table into an empty copy of the present file and then puts the copy in its place, so
// the old file stays whole until the new one is complete. The old file must still exist, because
// the field types, widths and decimals come from it.
bool SaveDbaseTable(const QString& path, const Db& memory, DbError* error)
{
    // The writer gives every file it creates the extension ".dbf".
    const QString temporary = paths::folderOf(path) + QLatin1Char('.') + FileTableName(path) + QStringLiteral("~new.dbf");
    // The library can put a code-page file beside a table it creates. Its name follows the
    // temporary table's, so it has to be cleared away separately.
    const QString temporaryCodePage = paths::folderOf(path) + QLatin1Char('.') + FileTableName(path) + QStringLiteral("~new.cpg");
    QSqlQuery query(memory.connection());
    if (!query.exec(QStringLiteral("SELECT * FROM ") + quoted(FileTableName(path)) + QStringLiteral(" ORDER BY rowid")))
        return fail(error, dberr::kNoSuchTable, query.lastError().text());
    bool ok = true;
    {
        // This inner block closes both files before the rename. Renamed earlier, the new file
        // could still lack its final header and last record.
        DbaseFile old(DBFOpen(QFile::encodeName(path).constData(), "rb"));
        if (!old.handle)
            return fail(error, dberr::kUnrecognizedFormat, QStringLiteral("Not a dBASE file: %1").arg(path));
        DbaseFile out(DBFCloneEmpty(old.handle, QFile::encodeName(temporary).constData()));
        if (!out.handle)
            return fail(error, dberr::kCannotOpen, QStringLiteral("The file cannot be written: %1").arg(temporary));
        const int fields = DBFGetFieldCount(old.handle);
        // r numbers the new records from 0 without gaps, whatever the rowids are. The first value
        // that does not fit ends both loops, and the message counts rows from 1.
        for (int r = 0; ok && query.next(); ++r) {
            for (int f = 0; ok && f < fields; ++f)
                ok = writeDbaseValue(out.handle, r, f, DBFGetNativeFieldType(old.handle, f), query.value(f));
            if (!ok)
                fail(error, dberr::kFieldTooSmall, QStringLiteral("Row %1 does not fit the fields of %2.").arg(r + 1).arg(path));
        }
    }
    // Both names lie in one folder and so normally on one file system, where a rename needs no
    // copying of data.
    if (ok && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        ok = fail(error, dberr::kCannotOpen, QStringLiteral("The file cannot be replaced: %1").arg(path));
    if (!ok)
        QFile::remove(temporary);
    // Removed on success as well as on failure; a code-page file belonging to the original table
    // is not touched.
    QFile::remove(temporaryCodePage);
    return ok;
}

bool IsDbaseFieldName(const QString& name)
{
    // A letter followed by up to nine letters, digits or underscores: ten characters, because the
    // header keeps eleven bytes for a name including its closing zero. The expression is compiled
    // once and kept for later calls.
    static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,9}$"));
    return fieldName.match(name).hasMatch();
}

// All fields are checked before anything is written, so a bad definition leaves no file behind.
// The finished file then goes the same way as in SaveDbaseTable: temporary name, close, rename.
bool CreateDbaseFile(const QString& path, const QList<DbaseField>& fields, DbError* error)
{
    if (fields.isEmpty() || fields.size() > 255)
        return fail(error, dberr::kInvalidArgument, QStringLiteral("A dBASE file holds 1 to 255 fields: %1").arg(path));
    for (const DbaseField& f : fields)
        if (!IsDbaseFieldName(f.name) || (f.type != 'C' && f.type != 'N') || f.width < 1 || f.width > 254)
            return fail(error, dberr::kInvalidArgument, QStringLiteral("Not a dBASE field: %1").arg(f.name));
    const QString temporary = paths::folderOf(path) + QLatin1Char('.') + FileTableName(path) + QStringLiteral("~new.dbf");
    const QString temporaryCodePage = paths::folderOf(path) + QLatin1Char('.') + FileTableName(path) + QStringLiteral("~new.cpg");
    bool ok = true;
    {
        DbaseFile out(DBFCreate(QFile::encodeName(temporary).constData()));
        if (!out.handle)
            return fail(error, dberr::kCannotOpen, QStringLiteral("The file cannot be written: %1").arg(temporary));
        for (const DbaseField& f : fields) {
            // The library makes an 'N' field from both numeric kinds; the decimals tell which one
            // is passed. A text field is given 0 decimals whatever its definition says.
            const DBFFieldType type = f.type == 'N' ? (f.decimals > 0 ? FTDouble : FTInteger) : FTString;
            // DBFAddField returns the new field's position, or -1 on failure. Once one has failed,
            // the "ok &&" skips the rest.
            ok = ok && DBFAddField(out.handle, f.name.toUpper().toLatin1().constData(), type, f.width,
                                   f.type == 'N' ? f.decimals : 0) >= 0;
        }
        if (!ok)
            fail(error, dberr::kCannotOpen, QStringLiteral("The fields cannot be written: %1").arg(temporary));
    }
    // Reached after the block has closed the file, so the header is complete when the file gets
    // its real name.
    if (ok && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        ok = fail(error, dberr::kCannotOpen, QStringLiteral("The file cannot be created: %1").arg(path));
    if (!ok)
        QFile::remove(temporary);
    QFile::remove(temporaryCodePage);
    return ok;
}

// Builds all sheets in memory and writes the workbook once at the end, so a table that cannot be
// read stops the save before the writer is called.
bool SaveWorkbookTables(const QString& xlsxPath, const Db& memory, const WorkbookLayout& layout, DbError* error)
{
    QList<XlsxSheet> sheets;
    for (int i = 0; i < layout.sheets.size(); ++i) {
        XlsxSheet sheet{layout.sheets[i], {}};
        QVariantList captions;
        // The first row is made from the captions in the layout, not from the table's column
        // names. A column that was named "F2" for want of a caption gets an empty cell again.
        for (const QString& c : layout.captions.value(i))
            captions.append(c.isEmpty() ? QVariant() : QVariant(c));
        sheet.rows.append(captions);
        QSqlQuery query(memory.connection());
        // Reads the table itself, not the view whose name ends in "$": rowid gives the order of
        // insertion, and a view has none of its own.
        if (!query.exec(QStringLiteral("SELECT * FROM ") + quoted(sheet.name) + QStringLiteral(" ORDER BY rowid")))
            return fail(error, dberr::kNoSuchTable, query.lastError().text());
        const int fields = query.record().count();
        while (query.next()) {
            QVariantList row;
            for (int f = 0; f < fields; ++f)
                row.append(workbookValue(query.value(f)));
            sheet.rows.append(row);
        }
        sheets.append(sheet);
    }
    QString why;
    return WriteXlsxWorkbook(xlsxPath, sheets, &why) || fail(error, dberr::kCannotOpen, why);
}

// Public so that others can turn a caption into its staged name: " Flow max. " becomes "Flow
// max#". Repeated and empty names are not handled here but in stagedColumnNames, which knows a
// column's position.
QString StagedColumnName(const QString& header)
{
    QString name = header.trimmed();
    name.replace(QLatin1Char('.'), QLatin1Char('#'));
    return name;
}

// The list is emptied first, so names from an earlier call do not mix with these.
bool ListWorkbookSheets(const QString& path, QStringList& sheets, DbError* error)
{
    sheets.clear();
    if (isXlsxPackage(path)) {
        QString why;
        return ReadXlsxSheetNames(path, sheets, &why) || fail(error, dberr::kUnrecognizedFormat, why);
    }
    OldWorkbook book;
    return book.open(path, error) && book.sheetNames(sheets, error);
}

// Stages one sheet under a table name of the caller's choosing. Both formats end in stageRows and
// so follow the same rules for captions and column kinds.
bool StageWorkbookSheet(const QString& path, const QString& sheet, const Db& memory, const QString& table,
                        DbError* error)
{
    if (!isXlsxPackage(path))
        return stageOldSheet(path, sheet, memory, table, error);
    XlsxSheet cells;
    QString why;
    XlsxReadOptions options;
    // Asks for dates as date-times and not as plain serial numbers, because columnKind can only
    // recognise a date column by that type.
    options.datesAsDateTimes = true;
    // The reader reports its reason as text only, so the error number hangs on the words "has no
    // sheet" in it. If that message is reworded, this test must change with it.
    if (!ReadXlsxSheet(path, sheet, cells, &why, options))
        return fail(error,
                    why.contains(QLatin1String("has no sheet")) ? dberr::kNoSuchTable : dberr::kUnrecognizedFormat, why);
    return stageRows(memory, table, cells.rows, error);
}

// Differs from LoadDbaseTable in using the file's own code page, reading dates from raw bytes and
// comparing texts without regard to case. The table's name is the caller's, not the file's.
bool StageDbaseFile(const QString& path, const Db& memory, const QString& table, DbError* error)
{
    DbaseFile file(DBFOpen(QFile::encodeName(path).constData(), "rb"));
    if (!file.handle)
        return fail(error, dberr::kUnrecognizedFormat,
                    QStringLiteral("'%1' is no dBASE file, or it is damaged.").arg(path));
    // The size the header promises: a header of 97 bytes and 10 records of 20 bytes need 297. Each
    // factor is widened first, since 2,000,000 records of 1,500 bytes already pass the range of a
    // 32-bit int.
    const qint64 expected =
        qint64(file.handle->nHeaderLength) + qint64(file.handle->nRecords) * qint64(file.handle->nRecordLength);
    // Checked before any record is read, so a truncated file is reported as damaged instead of
    // giving a table with missing rows. A longer file passes, as an end mark may follow the last
    // record.
    if (QFileInfo(path).size() < expected)
        return fail(error, dberr::kUnrecognizedFormat,
                    QStringLiteral("The dBASE file '%1' is damaged: it ends before its last record.").arg(path));
    const char* codePageText = DBFGetCodePage(file.handle);
    // The code page is settled before the fields are listed, because their names are decoded with
    // it as well as their texts.
    const QString codePage = DbaseCodePageName(QString::fromLatin1(codePageText ? codePageText : ""));
    const int fields = DBFGetFieldCount(file.handle);
    QStringList names;
    QByteArray types;
    for (int f = 0; f < fields; ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(file.handle, f, name, nullptr, nullptr);
        names.append(DecodeDbaseText(QByteArray(name), codePage).trimmed());
        types.append(DBFGetNativeFieldType(file.handle, f));
    }
    QList<QVariantList> rows;
    rows.reserve(DBFGetRecordCount(file.handle));
    for (int r = 0; r < DBFGetRecordCount(file.handle); ++r) {
        if (DBFIsRecordDeleted(file.handle, r))
            continue;
        QVariantList row;
        row.reserve(fields);
        for (int f = 0; f < fields; ++f)
            row.append(stagedDbaseValue(file.handle, r, f, types.at(f), codePage));
        rows.append(row);
    }
    return storeTable(memory, table, stagedColumnNames(names), rows, error, TextComparison::NoCase);
}

// Access columns come with their values already typed by the reader, so there is no vote on column
// kinds as for sheets; only dates and truth values are brought to their staged text.
bool StageAccessTable(const QString& path, const QString& tableName, const Db& memory, const QString& table,
                      DbError* error)
{
    AccessFile file;
    QString why;
    if (!file.open(path, why))
        return fail(error, dberr::kUnrecognizedFormat, why);
    AccessTable rows;
    // A failed read has two meanings: if the file knows no table of that name, the caller is told
    // so; otherwise the table exists but its content cannot be read.
    if (!file.read(tableName, rows, why))
        return fail(error, file.tableNamed(tableName).isEmpty() ? dberr::kNoSuchTable : dberr::kUnrecognizedFormat,
                    why);
    // The cells are changed in place before storing, since bindSqlite would write date-times and
    // truth values in Qt's own text forms.
    for (QVariantList& row : rows.rows)
        for (QVariant& cell : row)
            cell = stagedCell(cell);
    return storeTable(memory, table, stagedColumnNames(rows.columns), rows.rows, error, TextComparison::NoCase);
}

}  // namespace voran
