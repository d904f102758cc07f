// The writers of the export targets by kind, and the end of an export.
//
// Database targets (Oracle, SQL Server, MySQL) count the stored rows of the
// tag and time on the connection the preparation opened, then update or
// insert (MySQL inserts unless the row is stored, then updates when it added
// none: one statement for a new row); a missing value deletes the row where
// the layout allows it. A value
// counts as written when its statement ran and, for an INSERT, added the row:
// an UPDATE that finds the row but leaves the same value, and a DELETE of a
// row that is not there, are no failures.
//
// File targets are changed in memory and written once by FinishExport: text
// files cell by cell (text_target_file.h), workbook sheets by their changed
// cells (styles and other sheets kept), dBASE files through their staged
// tables. A workbook sheet's staged row n is the sheet's row n below its
// header.

#include "exchange/result_export.h"

#include "core/core.h"
#include "exchange/export_run_state.h"
#include "exchange/export_statements.h"
#include "exchange/export_targets.h"
#include "exchange/historian_values.h"
#include "exchange/pi_values.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "exchange/source_reading.h"
#include "exchange/text_source_reading.h"

#include <QDir>
#include <QHash>

namespace voran {

namespace {

// Holds what an export keeps between its values, by source index: open files, staged tables and
// whether a failure was reported. Indexing it creates a missing state. Keep no reference into it
// across the insertion of another source, because the hash may move its values.
QHash<int, ExportTargetState>& states()
{
    static QHash<int, ExportTargetState> all;
    return all;
}

bool isNumericType(const QString& letter)
{
    // Case and blanks are ignored, so " n " is numeric; an empty letter is not, and such a column
    // is written as text.
    return letter.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
}

// The source entry as the target's statements see it: the target's own
// table in place of the source's.
SourceTableEntry targetView(int sourceIndex, int targetIndex)
{
    // Works on a copy, so the shared source entry keeps its own table. A blank table of the target
    // leaves the source's in place.
    SourceTableEntry s = gSources[sourceIndex];
    const QString table = gTargets[targetIndex].VTAB.trimmed();
    if (!table.isEmpty())
        s.VTAB = table;
    return s;
}

// Runs a changing statement on the connection: whether it ran, and the rows
// it changed. The first failure of an export is reported with the server's
// number and text; every failure goes to the debug log (the export logs and
// counts the value itself), so that a server gone away does not ask the user
// to confirm thousands of messages.
bool runCounted(DatabaseConnection* c, const SourceQuery& query, int& rows, bool& reported)
{
    // Cleared first, so that a refused or failed statement leaves no count from an earlier one.
    rows = 0;
    const SqlStatement statement = query.statement();
    // A refused query is logged and not sent to the server. It does not set reported, so a later
    // server error can still be shown to the user.
    if (query.isRefused()) {
        WriteDebugLog({QStringLiteral("WriteExportValue:"), query.refusal});
        return false;
    }
    const ExecResult result = c->run(statement);
    if (result.error.failed()) {
        WriteDebugLog({QStringLiteral("WriteExportValue:"), QStringLiteral("SQL \"") + query.logText() + QLatin1Char('"'),
                       QStringLiteral("Error \"") + result.error.description + QLatin1Char('"')});
        if (!reported)
            ReportServerError(c, QStringLiteral("Execute_Ora"), DbFailureExtra(statement),
                              ErrorInfo{result.error.number, result.error.description});
        // The flag lives in the source's export state, through the caller's reference, and so
        // holds for the following values too.
        reported = true;
        return false;
    }
    rows = result.rowsAffected;
    return true;
}

// The quality written beside a value of an Oracle or SQL Server target; the
// quality column's type is asked of the target.
ExportBoundValue serverQuality(int sourceIndex, const SourceTableEntry& s)
{
    // Both the quality column and its type must be set, otherwise an empty value is returned. This
    // test comes first and saves asking the target for the column's type.
    if (s.QCOL.trimmed().isEmpty() || s.QTP.trimmed().isEmpty())
        return {};
    const bool numeric = IsQualityColumnNumeric(sourceIndex);
    const QString literal = GetExportQualityValue(s, gSolver.STATUSMAX, GetQmin(), numeric);
    if (literal.isEmpty())
        return {};
    return {ExportQualityBoundValue(s, gSolver.STATUSMAX, GetQmin(), numeric), literal};
}

// The quality of a MySQL or dBASE target: QVAL when the run converged without
// a gross error, else none.
ExportBoundValue classQuality(const SourceTableEntry& s)
{
    int quality = 0;
    int reserved = 0;
    // Any result status other than 0 gives an empty quality, which the dBASE writer takes as a
    // sign to leave the column out of its UPDATE.
    if (s.QCOL.trimmed().isEmpty() || GetResultStatus(quality, reserved) != 0)
        return {};
    const QString value = s.QVAL.trimmed();
    if (isNumericType(s.QTP)) {
        double number = 0;
        // A QVAL that is not a number cannot go into a numeric column, so NULL is written instead.
        if (!TryParseNumber(value, number))
            return {NullValue(), QStringLiteral("NULL")};
        return {QVariant(number), value};
    }
    return {QVariant(value), QuotedLiteral(value)};
}

bool writeDatabaseValue(int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value)
{
    // The table comes from the target, the connection from the source. Without an open database
    // connection the value fails before any statement is built.
    const SourceTableEntry s = targetView(sourceIndex, targetIndex);
    DatabaseConnection* c = AsDatabase(gSources[sourceIndex].Connection.get());
    if (!c)
        return false;
    ExportWrite w;
    w.tag = tag;
    w.t = t;
    w.periodMinutes = periodMinutes;
    w.missing = IsMissingValue(value);
    // A numeric column takes the number itself. A text column takes a text fitted to the column,
    // and a value that does not fit fails here with nothing sent. A missing value skips the
    // fitting.
    if (isNumericType(s.VTP)) {
        w.value = ExportNumberValue(value, w.missing);
    } else {
        bool fits = true;
        QString text;
        if (!w.missing)
            text = FitToTargetColumn(sourceIndex, targetIndex, s.VTAB, s.VCOL, value, &fits);
        if (!fits)
            return false;
        w.value = ExportTextValue(text, w.missing);
    }
    ExportStatements st;
    // The statements differ by the kind of server, and so does the quality: Oracle and SQL Server
    // ask for the type of the quality column, while the default branch relies on the configured
    // type.
    switch (s.SRC) {
    case source_kind::kSqlServer:
        w.quality = serverQuality(sourceIndex, s);
        st = SqlServerExportStatements(s, s.VTAB, w);
        break;
    case source_kind::kOracle:
        w.quality = serverQuality(sourceIndex, s);
        st = OracleExportStatements(s, w);
        break;
    default:
        w.quality = classQuality(s);
        st = MySqlExportStatements(s, w);
        break;
    }
    // The count query stands for the whole set here: if it was refused, none of the other
    // statements is run.
    if (st.count.isRefused()) {
        Beep();
        WriteDebugLog({QStringLiteral("WriteExportValue:"), st.count.refusal});
        return false;
    }
    if (st.beep)
        Beep();
    // A reference into the stored state, so that one report covers all values of this export until
    // the state is dropped.
    bool& reported = states()[sourceIndex].reported;
    int rows = 0;
    // This first statement needs no count before it, and running without an error is enough: a
    // DELETE that finds no row has still done its work.
    if (st.firstIsDelete)
        return runCounted(c, st.update, rows, reported);
    // Saves a round trip for new rows: one INSERT that changes 1 row is the whole write, and only
    // a result of 0 rows leads to the UPDATE.
    if (!st.insertIfAbsent.isEmpty()) {
        if (!runCounted(c, st.insertIfAbsent, rows, reported))
            return false;
        // No row added: one of the tag and time is stored, and is updated.
        return rows > 0 || runCounted(c, st.update, rows, reported);
    }
    bool found = false;
    // The query reports its own error only while none has been reported. A count that is not found
    // or not a number fails the value and silences later reports.
    const QString count = RetrieveStrValue_ORA(c, st.count.statement(), !reported, found);
    double stored = 0;
    if (!found || !TryParseNumber(count, stored)) {
        reported = true;
        return false;
    }
    // A count of 1 or more leads to the UPDATE; at 0 the second statement runs, which is an INSERT
    // or a DELETE.
    if (stored > 0)
        return runCounted(c, st.update, rows, reported);
    if (!runCounted(c, st.second, rows, reported))
        return false;
    // An INSERT has to have added a row. A DELETE may have found none.
    return st.secondIsDelete || rows > 0;
}

// ---- Text targets ----------------------------------------------------------

TextTargetFile* textFile(int sourceIndex, const QString& table, double date, int periodMinutes)
{
    QString path;
    bool exists = false;
    // Determines the path for this table and date, and whether the file is there. Without a file
    // there is nothing to change and the value fails.
    EnsureTextTargetFile(sourceIndex, table, date, periodMinutes, path, exists);
    if (!exists)
        return nullptr;
    ExportTargetState& state = states()[sourceIndex];
    // Files are kept by path, so values for the same file change one copy in memory. A file that
    // fails to load is not kept, and the next value tries it again.
    auto it = state.textFiles.find(path);
    if (it == state.textFiles.end()) {
        TextTargetFile file;
        if (!file.load(path, TextFileSeparator(path)))
            return nullptr;
        it = state.textFiles.insert(path, file);
    }
    // The pointer leads into the hash of files and must be used before another file is inserted.
    return &it.value();
}

QString textValue(double value)
{
    // Text files have no NULL, so a missing value becomes an empty cell.
    return IsMissingValue(value) ? QString() : CStrNumber(value).trimmed();
}

bool writeTextValue(int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value)
{
    const SourceTableEntry s = targetView(sourceIndex, targetIndex);
    double start = 0;
    // A format other than 0 has one column for each time of day and is addressed by tag and
    // column; format 0 has a row for each tag and time.
    if (s.FMT != 0) {
        const double e = GetExportTime(sourceIndex, t, periodMinutes, start);
        const DateParts d = DatePartsOf(e);
        // Midnight is the last column (00:00:00) of the day that ends there.
        const bool midnight = d.hour == 0 && d.minute == 0 && d.second == 0;
        // At midnight the date falls on the following day. Going back half a day gives noon of the
        // day before, so the file of the day that ends is chosen.
        TextTargetFile* file = textFile(sourceIndex, s.VTAB, midnight ? e - 0.5 : e, periodMinutes);
        if (!file)
            return false;
        // The column name has two digits for hour and minute and fixed seconds: 8:05 becomes
        // "08:05:00". It has to match the file's header text.
        const QString column =
            QStringLiteral("%1:%2:00").arg(d.hour, 2, 10, QLatin1Char('0')).arg(d.minute, 2, 10, QLatin1Char('0'));
        return file->setDatedValue(tag, column, textValue(value));
    }
    // This layout dates its rows by the start that GetExportTime passes back, and not by its
    // return value, which the dated layout uses.
    GetExportTime(sourceIndex, t, periodMinutes, start);
    TextTargetFile* file = textFile(sourceIndex, s.VTAB, start, periodMinutes);
    if (!file)
        return false;
    return file->setCommonValue(s.TCOL, s.VCOL, tag, start, FormatDateTimeText(start, true), textValue(value));
}

// ---- Staged file targets (workbook sheets, dBASE files) --------------------

bool runStaged(const Db& memory, const SourceQuery& query, int& rows)
{
    // Works like runCounted on the tables in memory, but reports no error to the user; failures go
    // to the debug log only.
    rows = 0;
    if (query.isRefused()) {
        WriteDebugLog({QStringLiteral("WriteExportValue:"), query.refusal});
        return false;
    }
    const ExecResult result = RunStatement(memory, query.statement());
    if (result.error.failed()) {
        WriteDebugLog({QStringLiteral("WriteExportValue:"), QStringLiteral("SQL \"") + query.logText() + QLatin1Char('"'),
                       QStringLiteral("Error \"") + result.error.description + QLatin1Char('"')});
        return false;
    }
    rows = result.rowsAffected;
    return true;
}

void bracketedName(SourceQueryBuilder& b, const QString& name, const char* field)
{
    // The brackets let names with blanks or reserved words stand in a statement. The field is the
    // name of the setting the column or table came from.
    b.sql(QStringLiteral("[")).name(name, field, true).sql(QStringLiteral("]"));
}

// A dBASE file staged for the export: loaded on its first value.
StagedFileTarget* stagedDbase(int sourceIndex, const QString& path)
{
    StagedFileTarget& staged = states()[sourceIndex].staged;
    // One file is staged at a time for each source, and values for the same path share it.
    if (staged.memory.isOpen() && staged.path == path)
        return &staged;
    // Moving on to another file saves the changes of the previous one first, since the reset below
    // drops its table. A failed save is logged and the next file is still loaded.
    if (staged.memory.isOpen() && staged.changed) {
        DbError error;
        if (!SaveDbaseTable(staged.path, staged.memory, &error))
            WriteDebugLog({QStringLiteral("FinishExport: ") + error.description});
    }
    staged = StagedFileTarget{};
    DbError error;
    staged.memory = Db::openMemory(&error);
    if (!staged.memory.isOpen() || !LoadDbaseTable(path, staged.memory, &error)) {
        WriteDebugLog({QStringLiteral("WriteDbfValue: ") + path + QStringLiteral(": ") + error.description});
        // Reset again, so that a half-loaded table is not taken for a staged file by the next
        // value.
        staged = StagedFileTarget{};
        return nullptr;
    }
    staged.path = path;
    staged.table = FileTableName(path);
    return &staged;
}

bool writeDbfValue(int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value)
{
    const SourceTableEntry s = targetView(sourceIndex, targetIndex);
    double start = 0;
    const double e = GetExportTime(sourceIndex, t, periodMinutes, start);
    QString folder, file;
    // The folder and file are chosen by the start of the period, while the row's date further down
    // comes from e, the value returned by GetExportTime.
    GetDbaseTargetFile(s, s.VTAB, start, folder, file);
    const QString path = paths::resolve(QDir(paths::fromStored(folder)).filePath(file + QStringLiteral(".DBF")));
    StagedFileTarget* staged = stagedDbase(sourceIndex, path);
    if (!staged)
        return false;
    const bool missing = IsMissingValue(value);
    const ExportBoundValue v = isNumericType(s.VTP) ? ExportNumberValue(value, missing)
                                                    : ExportTextValue(CStrNumber(value).trimmed(), missing);
    const QString table = staged->table;
    int rows = 0;
    // In this layout a row holds one tag with a column for each time. A missing value therefore
    // overwrites a single cell; deleting the row would lose the tag's other times.
    if (s.FMT != 0) {
        if (missing)
            Beep();
        const QString column = FormatTimeColumnName(s, t, periodMinutes);
        SourceQueryBuilder update(source_kind::kDbf, s.ID);
        bracketedName(update.sql(QStringLiteral("UPDATE ")), table, "VTAB");
        bracketedName(update.sql(QStringLiteral(" SET ")), column, "VCOL");
        update.sql(QStringLiteral("=")).value(v.bound, v.literal);
        bracketedName(update.sql(QStringLiteral(" WHERE ")), s.TCOL, "TCOL");
        update.sql(QStringLiteral("=")).text(tag);
        if (!runStaged(staged->memory, update.build(), rows))
            return false;
        // No row has the tag yet, so one is added with the tag and this one time column filled.
        if (rows == 0) {
            SourceQueryBuilder insert(source_kind::kDbf, s.ID);
            bracketedName(insert.sql(QStringLiteral("INSERT INTO ")), table, "VTAB");
            bracketedName(insert.sql(QStringLiteral(" (")), s.TCOL, "TCOL");
            bracketedName(insert.sql(QStringLiteral(",")), column, "VCOL");
            insert.sql(QStringLiteral(") VALUES (")).text(tag).sql(QStringLiteral(","));
            insert.value(v.bound, v.literal).sql(QStringLiteral(")"));
            if (!runStaged(staged->memory, insert.build(), rows) || rows == 0)
                return false;
        }
        staged->changed = true;
        return true;
    }
    // Dates are compared and stored as text, so the search and the insertion must use this same
    // string, or the next export would not find the row.
    const QString date = FormatDateTimeSQL(e);
    // Shared by both forms of the first statement: a row is identified by its tag and date
    // together.
    const auto where = [&](SourceQueryBuilder& b) {
        bracketedName(b.sql(QStringLiteral(" WHERE ")), s.TCOL, "TCOL");
        b.sql(QStringLiteral("=")).text(tag);
        bracketedName(b.sql(QStringLiteral(" AND ")), s.DCOL, "DCOL");
        b.sql(QStringLiteral("=")).text(date);
    };
    const ExportBoundValue quality = classQuality(s);
    SourceQueryBuilder first(source_kind::kDbf, s.ID);
    if (missing) {
        bracketedName(first.sql(QStringLiteral("DELETE FROM ")), table, "VTAB");
    } else {
        bracketedName(first.sql(QStringLiteral("UPDATE ")), table, "VTAB");
        bracketedName(first.sql(QStringLiteral(" SET ")), s.VCOL, "VCOL");
        first.sql(QStringLiteral("=")).value(v.bound, v.literal);
        // The quality column is updated only when there is a quality to write; otherwise the
        // stored one stays.
        if (!quality.literal.isEmpty()) {
            bracketedName(first.sql(QStringLiteral(",")), s.QCOL, "QCOL");
            first.sql(QStringLiteral("=")).value(quality.bound, quality.literal);
        }
    }
    where(first);
    if (!runStaged(staged->memory, first.build(), rows))
        return false;
    // Keeps a change made by an earlier value; assigning rows > 0 alone would lose it and
    // FinishExport would skip the file.
    staged->changed = staged->changed || rows > 0;
    if (rows > 0)
        return true;
    // Reached when no row matched the tag and date. The columns are named as date, tag, value and
    // quality, and the values below have to follow in the same order.
    const bool withQuality = !s.QCOL.trimmed().isEmpty();
    SourceQueryBuilder insert(source_kind::kDbf, s.ID);
    bracketedName(insert.sql(QStringLiteral("INSERT INTO ")), table, "VTAB");
    bracketedName(insert.sql(QStringLiteral(" (")), s.DCOL, "DCOL");
    bracketedName(insert.sql(QStringLiteral(",")), s.TCOL, "TCOL");
    bracketedName(insert.sql(QStringLiteral(",")), s.VCOL, "VCOL");
    if (withQuality)
        bracketedName(insert.sql(QStringLiteral(",")), s.QCOL, "QCOL");
    insert.sql(QStringLiteral(") VALUES (")).text(date).sql(QStringLiteral(",")).text(tag).sql(QStringLiteral(","));
    insert.value(v.bound, v.literal);
    if (withQuality) {
        if (isNumericType(s.QTP))
            insert.sql(QStringLiteral(",")).value(0, QStringLiteral("0"));
        else
            insert.sql(QStringLiteral(",")).text(QString());
    }
    insert.sql(QStringLiteral(")"));
    if (!runStaged(staged->memory, insert.build(), rows) || rows == 0)
        return false;
    staged->changed = true;
    return true;
}

// A workbook target: its sheet staged on the first value.
StagedFileTarget* stagedWorkbook(int sourceIndex)
{
    ExportTargetState& state = states()[sourceIndex];
    StagedFileTarget& staged = state.staged;
    // The workbook's path, sheet and column names come from the export state, so they must be set
    // there before the first value is written.
    if (staged.memory.isOpen() && staged.path == state.workbook)
        return &staged;
    staged = StagedFileTarget{};
    DbError error;
    staged.memory = Db::openMemory(&error);
    // Loads the tables of the workbook into memory and its sheet names into layout, where the
    // target sheet is looked up below.
    if (!staged.memory.isOpen() || !LoadWorkbookTables(state.workbook, staged.memory, &error, &staged.layout)) {
        WriteDebugLog({QStringLiteral("WriteExcelValue: ") + state.workbook + QStringLiteral(": ") + error.description});
        staged = StagedFileTarget{};
        return nullptr;
    }
    staged.path = state.workbook;
    QString sheet = state.sheet.trimmed();
    // A sheet may be named with a trailing dollar sign, as in "Sheet1$"; the sign is dropped
    // before comparing with "Sheet1".
    if (sheet.endsWith(QLatin1Char('$')))
        sheet.chop(1);
    // The comparison ignores case, but the table takes the sheet's own spelling, which later
    // statements and the saving use.
    for (const QString& name : std::as_const(staged.layout.sheets))
        if (name.compare(sheet, Qt::CaseInsensitive) == 0)
            staged.table = name;
    // Without the sheet the stage is dropped, so the next value loads the workbook again and fails
    // the same way instead of using a stage without a table.
    if (staged.table.isEmpty()) {
        staged = StagedFileTarget{};
        return nullptr;
    }
    return &staged;
}

// The position of a column of the staged sheet (its column in the sheet);
// -1 when it has none of the name.
int stagedColumn(const StagedFileTarget& staged, const QString& column)
{
    const Recordset rs = OpenRecordset(staged.memory, SqlStatement(QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                                                   {staged.table}));
    for (int i = 0; i < rs.rows.size(); ++i)
        if (rs.rows[i].value(0).toString().compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool writeExcelValue(int sourceIndex, const QString& tag, double t, int periodMinutes, double value)
{
    StagedFileTarget* staged = stagedWorkbook(sourceIndex);
    if (!staged)
        return false;
    const ExportTargetState& state = states()[sourceIndex];
    const SourceTableEntry& s = gSources[sourceIndex];
    double start = 0;
    const QString date = FormatDateTimeSQL(GetExportTime(sourceIndex, t, periodMinutes, start));
    const bool missing = IsMissingValue(value);
    // A missing value keeps this NULL and is written as an empty value; this writer deletes no
    // rows.
    ExportBoundValue v{NullValue(), QStringLiteral("NULL")};
    if (!missing) {
        // Single precision, as the workbook's cells were written before.
        const QString text = CStrSingle(float(value)).trimmed();
        double single = 0;
        // The bound number is read back from the text, so that the literal and the bound value
        // agree.
        TryParseNumber(text, single);
        v = {QVariant(single), text};
    }
    const auto where = [&](SourceQueryBuilder& b) {
        bracketedName(b.sql(QStringLiteral(" WHERE ")), state.dateColumn, "DCOL");
        b.sql(QStringLiteral("=")).text(date);
        bracketedName(b.sql(QStringLiteral(" AND ")), state.tagColumn, "TCOL");
        b.sql(QStringLiteral("=")).text(tag);
    };
    // The row numbers are fetched before the change, because the same cells have to be changed in
    // the workbook file: a rowid of 5 stands for the fifth row below the header.
    SourceQueryBuilder find(source_kind::kExcel, s.ID);
    bracketedName(find.sql(QStringLiteral("SELECT rowid FROM ")), staged->table, "VTAB");
    where(find);
    const SourceQuery findQuery = find.build();
    if (findQuery.isRefused()) {
        WriteDebugLog({QStringLiteral("WriteExcelValue:"), findQuery.refusal});
        return false;
    }
    const Recordset stored = OpenRecordset(staged->memory, findQuery.statement());
    if (!stored.valid)
        return false;
    // The three columns are checked before any statement changes the table, so a missing column
    // fails the value and leaves the stage as it was.
    const int dateAt = stagedColumn(*staged, state.dateColumn);
    const int tagAt = stagedColumn(*staged, state.tagColumn);
    const int valueAt = stagedColumn(*staged, state.valueColumn);
    if (dateAt < 0 || tagAt < 0 || valueAt < 0)
        return false;
    int rows = 0;
    // When the date and tag are stored more than once, the UPDATE changes each of these rows, and
    // each needs its own cell entry.
    if (!stored.rows.isEmpty()) {
        SourceQueryBuilder update(source_kind::kExcel, s.ID);
        bracketedName(update.sql(QStringLiteral("UPDATE ")), staged->table, "VTAB");
        bracketedName(update.sql(QStringLiteral(" SET ")), state.valueColumn, "VCOL");
        update.sql(QStringLiteral("=")).value(v.bound, v.literal);
        where(update);
        if (!runStaged(staged->memory, update.build(), rows))
            return false;
        // Only the value cell is noted; the date and tag of a found row are already in the sheet.
        for (const auto& row : stored.rows)
            staged->cells.append({row.value(0).toInt(), valueAt, v.bound});
    } else {
        SourceQueryBuilder insert(source_kind::kExcel, s.ID);
        bracketedName(insert.sql(QStringLiteral("INSERT INTO ")), staged->table, "VTAB");
        bracketedName(insert.sql(QStringLiteral(" (")), state.dateColumn, "DCOL");
        bracketedName(insert.sql(QStringLiteral(",")), state.tagColumn, "TCOL");
        bracketedName(insert.sql(QStringLiteral(",")), state.valueColumn, "VCOL");
        insert.sql(QStringLiteral(") VALUES (")).text(date).sql(QStringLiteral(",")).text(tag);
        insert.sql(QStringLiteral(",")).value(v.bound, v.literal).sql(QStringLiteral(" )"));
        if (!runStaged(staged->memory, insert.build(), rows) || rows == 0)
            return false;
        // Has to follow the INSERT directly and on the same connection, since another insertion
        // would replace the number.
        const int row = RetrieveStrValue(staged->memory, SqlStatement(QStringLiteral("SELECT last_insert_rowid()")),
                                         false).toInt();
        // A new row is empty in the workbook file, so its date and tag are noted along with the
        // value.
        staged->cells.append({row, dateAt, QVariant(date)});
        staged->cells.append({row, tagAt, QVariant(tag)});
        staged->cells.append({row, valueAt, v.bound});
    }
    // Without this flag saveStaged would skip the file and the noted cells would be lost.
    staged->changed = true;
    return true;
}

void saveStaged(int sourceIndex, ExportTargetState& state)
{
    StagedFileTarget& staged = state.staged;
    // A stage that was only loaded is not written, which leaves the file on disk untouched.
    if (!staged.memory.isOpen() || !staged.changed)
        return;
    DbError error;
    QString why;
    // A workbook receives just the noted cells, while a dBASE file is written again from its table
    // in memory.
    const bool saved = gSources[sourceIndex].SRC == source_kind::kExcel
                           ? WriteXlsxCells(staged.path, staged.table, staged.cells, &why)
                           : SaveDbaseTable(staged.path, staged.memory, &error);
    // Only the workbook writer fills why. For dBASE it stays empty and the text of the database
    // error is reported instead.
    if (!saved)
        AppendReportToRunLog(GetText(9881).arg(staged.path, why.isEmpty() ? error.description : why));
}

}  // namespace

ExportTargetState& ExportStateOf(int sourceIndex)
{
    // Creates an empty state when the source has none yet.
    return states()[sourceIndex];
}

void DropExportState(int sourceIndex)
{
    // Discards the state without saving, including changed text files and staged tables; use
    // FinishExport to keep them.
    states().remove(sourceIndex);
}

bool WriteExportValue(
    int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value, bool useTextStore)
{
    // Sources and targets are counted from 1, so an index of 0 is refused like one above the
    // count.
    if (sourceIndex < 1 || sourceIndex > gSources.Count || targetIndex < 1 || targetIndex > gTargets.Count)
        return false;
    // The writer is chosen by the target's kind, while writeDatabaseValue and saveStaged go by the
    // source's SRC. The two have to agree for one export.
    switch (gTargets[targetIndex].Kind) {
    case source_kind::kOracle:
    case source_kind::kSqlServer:
    case source_kind::kMySql:
        return writeDatabaseValue(sourceIndex, targetIndex, tag, t, periodMinutes, value);
    case source_kind::kExcel:
        return writeExcelValue(sourceIndex, tag, t, periodMinutes, value);
    case source_kind::kDbf:
        return writeDbfValue(sourceIndex, targetIndex, tag, t, periodMinutes, value);
    case source_kind::kText:
        return writeTextValue(sourceIndex, targetIndex, tag, t, periodMinutes, value);
    case source_kind::kPi: {
        // Each writer does nothing unless its interface is the configured one.
        bool ok = WritePiValue(sourceIndex, targetIndex, tag, t, periodMinutes, value);
        // Receives the result of the first writer, so the order of these two calls matters.
        WritePiSdkValue(sourceIndex, targetIndex, tag, t, periodMinutes, value, ok);
        return ok;
    }
    case source_kind::kPhd:
        return WritePhdValue(sourceIndex, tag, t, periodMinutes, value);
    case source_kind::kOpcHda:
        return WriteOpcValue(
            sourceIndex, tag, t, periodMinutes, value, OpcWriteQuality(gSolver.SolvedFlag == -1, GetQmin()));
    case source_kind::kInSql:
        // The text store exists for this kind alone; the other branches ignore useTextStore.
        return useTextStore ? WriteInSqlTextStoreLine(sourceIndex, targetIndex, tag, t, periodMinutes, value)
                            : WriteInSqlValue(sourceIndex, targetIndex, tag, t, periodMinutes, value);
    case source_kind::kIp21:
        return SaveIP21ServerVal(sourceIndex, targetIndex, tag, t, periodMinutes, value);
    case source_kind::kLims:
        return WriteLimsValue(sourceIndex, targetIndex, tag, t, value);
    case source_kind::kOvation:
        return WriteOvationValue(sourceIndex, targetIndex, tag, t, value);
    default:
        // Access targets are refused by their preparation.
        Beep();
        return false;
    }
}

void FinishExport(int sourceIndex)
{
    // Looks the state up without creating one, so finishing a source that wrote no files is
    // harmless and goes on to the connection.
    auto it = states().find(sourceIndex);
    if (it != states().end()) {
        // A file that cannot be saved is reported in the run log and the remaining files are still
        // saved.
        for (TextTargetFile& file : it->textFiles) {
            QString why;
            if (!file.save(&why))
                AppendReportToRunLog(GetText(9881).arg(file.path(), why));
        }
        // The index is checked first because saving reads the source's kind from gSources.
        if (sourceIndex >= 1 && sourceIndex <= gSources.Count)
            saveStaged(sourceIndex, *it);
        // Must come after the saving, since it destroys the files and tables held in memory. The
        // next export of this source starts with a fresh state and may report a failure again.
        states().erase(it);
    }
    if (sourceIndex >= 1 && sourceIndex <= gSources.Count) {
        // Releases the connection once the last value is written, so a later export has to be
        // prepared anew.
        gSources[sourceIndex].Connection.reset();
        // The text readers parse the files written here again.
        if (gSources[sourceIndex].SRC == source_kind::kText)
            ForgetTextSourceFiles();
    }
}

}  // namespace voran
