/*
 * Reads one tag value from the registered source i by passing the request to the reader of the
 * source's kind. For the database and file kinds a ValueRead is made first, then the reader opens
 * the source, builds the statement for its layout (FMT) and runs it; text files and historians get
 * the arguments directly. A statement yields either its first field or, in row mode, a row that
 * AggregateRow reduces to one value. The readers share the table gSources and index it unchecked,
 * so they depend on ReadSourceValue having tested i.
 */
#include "exchange/source_reading.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/historian_values.h"
#include "exchange/pi_values.h"
#include "exchange/text_source_reading.h"
#include "exchange/value_read_parts.h"
#include "sources/sources.h"
#include "core/db/db.h"

namespace voran {

namespace {

using namespace source_kind;

// The read of a period as the value queries take it.
ValueRead readOf(
    int i, const QString& tag, double time, int periodMinutes, bool lastValue, bool rowMode, const QString& method)
{
    ValueRead r = PeriodValueRead(tag, time, periodMinutes, lastValue, method);
    // Set after PeriodValueRead, because row mode is decided by the caller's layout test and not
    // by the period.
    r.wholePeriod = rowMode;
    const SourceTableEntry& s = gSources[i];
    // Only the full quality condition of the common layout asks the column's type.
    const bool fullQuality = s.FMT != 1 && (s.SRC == kOracle || s.SRC == kSqlServer || s.SRC == kAccess);
    // The type query is spared unless quality column, type and value are all filled in; with one
    // of them blank the flag keeps what PeriodValueRead gave it.
    if (fullQuality && !s.QCOL.trimmed().isEmpty() && !s.QTP.trimmed().isEmpty() && !s.QVAL.trimmed().isEmpty())
        r.qualityNumeric = IsQualityColumnNumeric(i);
    return r;
}

// A statement of the source, run for one value or, in row mode, for a row.
bool runRead(int i, const SourceQuery& query, const ValueRead& r, const QString& method, QString& valueText,
             QStringList& values)
{
    // Row mode hands the whole first row to AggregateRow, which also fills `values`. Otherwise
    // only the first field counts and `values` stays as the caller cleared it.
    if (r.wholePeriod)
        return AggregateRow(i, query, r.lastValue, method, valueText, values);
    return RetrieveFirstField(i, query, valueText);
}

// Only the layout with time columns (FMT 1) goes through runRead. The common layout can skip it,
// since ReadSourceValue turns row mode off for every other format.
bool readOracle(int i, const ValueRead& r, const QString& method, QString& valueText, QStringList& values)
{
    if (!OpenOracleSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    if (s.FMT == 1)
        return runRead(i, SqlReadOracleTimeColumnValue(s, r), r, method, valueText, values);
    return RetrieveFirstField(i, SqlReadOracleValue(s, r), valueText);
}

bool readSqlServer(int i, ValueRead r, QString& valueText)
{
    if (!OpenAdoSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    if (s.FMT == 1) {
        // `r` is a copy, so the flag can be cleared here. The result is taken with
        // RetrieveFirstField, and a statement for a whole row would lose all columns but its
        // first.
        r.wholePeriod = false;
        return RetrieveFirstField(i, SqlReadSqlServerTimeColumnValue(s, r), valueText);
    }
    return RetrieveFirstField(i, SqlReadSqlServerValue(s, r), valueText);
}

// The same split as in readOracle, with Jet statements. They run on the tables that OpenMdbSource
// stages, so the opening has to come first.
bool readAccess(int i, const ValueRead& r, const QString& method, QString& valueText, QStringList& values)
{
    if (!OpenMdbSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    if (s.FMT == 1)
        return runRead(i, SqlReadJetTimeColumnValue(s, r), r, method, valueText, values);
    return RetrieveFirstField(i, SqlReadJetValue(s, r), valueText);
}

// The staged column of a sheet whose heading is the tag (without regard to
// case); empty when the sheet has none.
QString sheetColumnOf(int i, const QString& tag)
{
    const SourceTableEntry& s = gSources[i];
    QStringList columns;
    QString why;
    // The sheet is looked up with a closing "$": a VTAB of "Data" is searched as "Data$".
    if (!ListFileSourceColumns(s.Connection.get(), EnsureTrailingChar(s.VTAB.trimmed(), QStringLiteral("$")), columns,
                               why)) {
        LogSourceRead(s, why);
        return QString();
    }
    // The columns carry their staged names, so the tag goes through the same conversion before the
    // comparison; a plain tag would miss a heading that staging has changed.
    const QString wanted = StagedColumnName(tag.trimmed());
    for (const QString& column : columns)
        if (column.compare(wanted, Qt::CaseInsensitive) == 0)
            return column;
    return QString();
}

bool readExcel(int i, ValueRead r, QString& valueText)
{
    if (!OpenExcelSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    r.wholePeriod = false;
    if (s.FMT != 1)
        return RetrieveFirstField(i, SqlReadExcelRowValue(s, r), valueText);
    // With one column per tag the tag is a column name and not a cell value, so the column must be
    // known before the statement is built. A tag without a column is logged and reads as not
    // found.
    r.tagColumn = sheetColumnOf(i, r.tag);
    if (r.tagColumn.isEmpty()) {
        LogSourceRead(s, QStringLiteral("the sheet has no column headed \"%1\"").arg(r.tag));
        return false;
    }
    return RetrieveFirstField(i, SqlReadExcelColumnValue(s, r), valueText);
}

bool readDbf(int i, const ValueRead& r, const QString& method, QString& valueText, QStringList& values)
{
    const SourceTableEntry& s = gSources[i];
    // The dated folder belongs to the start of the period: for 1440 minutes ending on 02.01. at
    // 00:00 it is the folder of 01.01. The table letter is the second character of VTAB, so "XD1"
    // gives "D".
    const QString folder = s.FMT == 1 ? FormatKaldorianFileName(s.VTAB.trimmed().mid(1, 1), s.CNN,
                                                                AddMinutes(r.time, -r.periodMinutes))
                                      : s.CNN;
    if (folder.isEmpty()) {
        LogSourceRead(s, QStringLiteral("the folder \"%1\" holds no dated folders (no component \"T\")").arg(s.CNN));
        return false;
    }
    // The folder is passed in because in the dated layout it changes with the period, so the
    // entry's CNN alone does not tell which one to open.
    if (!OpenDbfSource(i, folder))
        return false;
    if (s.FMT == 1)
        return runRead(i, SqlReadDbfTimeColumnValue(s, r), r, method, valueText, values);
    return RetrieveFirstField(i, SqlReadDbfTableValue(s, r), valueText);
}

bool readMySql(int i, const ValueRead& r, QString& valueText)
{
    const SourceTableEntry& s = gSources[i];
    if (s.FMT == 1) {
        // MySQL sources are read in the common layout only.
        Beep();
        LogSourceRead(s, QStringLiteral("MySQL sources are not read in the layout of one row per tag and period"));
        return false;
    }
    // Opened only after the layout was accepted, so a refused read makes no connection.
    if (!OpenMySqlSource(i))
        return false;
    return RetrieveFirstField(i, SqlReadMySqlValue(s, r), valueText);
}

}  // namespace

bool ReadSourceValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, bool rowMode,
    const QString& method, QString& valueText, QStringList& values)
{
    // Cleared ahead of the checks, so that a bad index or a blank tag cannot leave the value of an
    // earlier call behind.
    valueText.clear();
    values.clear();
    SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr || tag.trimmed().isEmpty())
        return false;
    // Row mode needs time columns to read across, so the request is dropped without a message for
    // other layouts. SQL Server, Excel and MySQL below get false in any case.
    const bool rows = rowMode && s->FMT == 1;
    switch (s->SRC) {
    case kOracle:
        return readOracle(i, readOf(i, tag, time, periodMinutes, lastValue, rows, method), method, valueText, values);
    case kSqlServer:
        return readSqlServer(i, readOf(i, tag, time, periodMinutes, lastValue, false, method), valueText);
    case kAccess:
        return readAccess(i, readOf(i, tag, time, periodMinutes, lastValue, rows, method), method, valueText, values);
    case kExcel:
        return readExcel(i, readOf(i, tag, time, periodMinutes, lastValue, false, method), valueText);
    case kDbf:
        return readDbf(i, readOf(i, tag, time, periodMinutes, lastValue, rows, method), method, valueText, values);
    case kText:
        return s->FMT == 1 ? ReadKaldorianTextValue(i, tag, time, periodMinutes, valueText)
                           : ReadTextSourceValue(i, tag, time, periodMinutes, valueText);
    case kMySql:
        return readMySql(i, readOf(i, tag, time, periodMinutes, lastValue, false, method), valueText);
    case kInSql:
        return ReadInSqlValue(i, tag, time, periodMinutes, lastValue, method, valueText);
    case kIp21:
        return ReadIP21ServerVal(i, tag, time, periodMinutes, lastValue, valueText);
    case kLims: return ReadLimsValue(i, tag, time, valueText);
    case kOvation:
        return ReadOphServerValue(i, tag, time, periodMinutes, lastValue, method, valueText);
    case kPi: {
        // Each reader returns at once unless its interface is the configured one.
        bool found = ReadPiApiValue(i, tag, time, periodMinutes, lastValue, method, valueText);
        ReadPiSdkValue(i, tag, time, periodMinutes, lastValue, method, valueText, found);
        return found;
    }
    case kPhd:
        return ReadPhdServerValue(i, tag, time, periodMinutes, lastValue, method, valueText);
    case kOpcHda:
        return ReadOpcServerValue(i, tag, time, periodMinutes, lastValue, method, valueText);
    default: {
        // A kind with a refusal text of its own logs that; any other kind without a reader gets
        // the general sentence with its name.
        const QString refusal = SourceKindRefusal(s->SRC);
        LogSourceRead(*s, refusal.isEmpty() ? QStringLiteral("values of data sources of the kind %1 are not read in this "
                                                       "build")
                                            .arg(GetSourceKindText(s->SRC))
                                      : refusal);
        return false;
    }
    }
}

bool ReadSourceValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText)
{
    // The row is needed only to satisfy the longer overload; without row mode it comes back empty
    // and is dropped.
    QStringList values;
    return ReadSourceValue(i, tag, time, periodMinutes, lastValue, false, method, valueText, values);
}

bool AggregateRow(int i, const SourceQuery& query, bool lastValue, const QString& method, QString& valueText,
                  QStringList& values)
{
    valueText.clear();
    values.clear();
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return false;
    if (query.isRefused()) {
        LogSourceRead(*s, query.refusal);
        return false;
    }
    bool ok = false;
    // Only one row is fetched, and its cells arrive as text. `ok` tells a failed statement here
    // and is used again below for the result of the aggregate.
    values = RetrieveRowValues_ORA(s->Connection.get(), query.statement(), false, ok);
    if (!ok)
        return false;
    QVariantList row;
    for (const QString& v : values)
        row.append(v);
    // A blank method means the average and " min " becomes "MIN". The cells 10, 20 and 30 thus
    // give 20 with a blank method; with the last-value flag the method is left empty and the
    // result is 30.
    const QString m = method.trimmed().toUpper();
    valueText = AggregateNumbers(0, lastValue ? QString() : (m.isEmpty() ? QStringLiteral("AVG") : m), lastValue,
                                 row, ok)
                    .trimmed();
    // An aggregate that succeeds but leaves blank text counts as not found.
    return ok && !valueText.isEmpty();
}

bool IsQualityColumnNumeric(int i)
{
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s == nullptr)
        return true;
    // Without a database connection the column cannot be asked about, and the answer falls back to
    // numeric, as at every early return here.
    DatabaseConnection* c = AsDatabase(s->Connection.get());
    if (c == nullptr)
        return true;
    if (s->SRC == kAccess) {
        // The staged table of an Access source knows the type of its stored values.
        const Recordset rs = c->open(SqlProbeTargetColumn(kAccess, QString(), s->VTAB, s->QCOL).statement(), 1);
        if (!rs.valid || rs.atBofAndEof() || rs.fieldCount() == 0)
            return true;
        const QVariant v = rs.rows[0].at(0);
        if (v.isNull())
            return true;
        // Text and byte arrays are the two stored types that count as not numeric; the first
        // stored value decides for the whole column.
        const int type = v.metaType().id();
        return type != QMetaType::QString && type != QMetaType::QByteArray;
    }
    const SourceQuery q = SqlSelectColumnType(s->SRC, s->VTAB.trimmed(), s->QCOL.trimmed());
    if (q.isEmpty() || q.isRefused())
        return true;
    QString type;
    ReadScalar(s->Connection.get(), q.statement(), type);
    // The result of ReadScalar is not looked at: a type that is still empty counts as numeric. A
    // type that was delivered counts only if it is NUMBER, in any case.
    return type.isEmpty() || type.compare(QLatin1String("NUMBER"), Qt::CaseInsensitive) == 0;
}

}  // namespace voran
