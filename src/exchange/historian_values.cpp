/*
 * Reads and writes single tag values of laboratory, Ovation, IP.21 and InSQL sources, addressed by
 * their index in the shared table gSources. A read clears its output text first, and where it
 * queries a server it opens the source, builds the query from a PeriodValueRead and returns true
 * only for non-empty text. A server write has to pass its checks on the source and the tag before
 * a statement is sent, because parts of that statement are spliced in as text. The connection
 * lives in the source's slot, so the opening call must succeed before the slot's connection is
 * used. InSQL values can also go to a text file as one line each, which needs no connection.
 */
#include "exchange/historian_values.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/result_export.h"
#include "exchange/value_read_parts.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

#include <utility>

namespace voran {

namespace {

using namespace source_kind;

// The FMT setting at which the reads and writes that test for it beep and return false instead of
// querying or writing.
constexpr int kKaldorian = 1;

void beeps(int count)
{
    for (int k = 0; k < count; ++k)
        Beep();
}

// The first field of the first row; found when the retrieval delivered a value.
bool retrieve(int i, const SourceQuery& query, QString& valueText)
{
    // A retrieval that succeeds with an empty text still counts as no value, so callers need only
    // test the result.
    return RetrieveFirstField(i, query, valueText) && !valueText.isEmpty();
}

bool hasControlCharacter(const QString& text)
{
    // The category covers 0x7F and 0x80 to 0x9F as well as the codes below 0x20.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

}  // namespace

// A missing value becomes the bare SQL keyword NULL, so it must go into a statement without quotes
// around it.
QString Ip21ValueText(double value)
{
    return IsMissingValue(value) ? QStringLiteral("NULL") : StrNumber(value);
}

// ---- reads ------------------------------------------------------------------

bool ReadLimsValue(int i, const QString&, double, QString& valueText)
{
    valueText.clear();
    const SourceTableEntry* s = SourceEntryAt(i);
    if (s != nullptr && s->FMT == kKaldorian)
        beeps(3);
    return false;
}

// A request for the last value overrides the caller's method: with lastValue set, a method of
// "AVG" is replaced by "LAST".
bool ReadOphServerValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue,
    const QString& method, QString& valueText)
{
    valueText.clear();
    if (!IsReadableHistorianSource(i, 1))
        return false;
    return FetchOvationValue(i, tag, time, periodMinutes, lastValue ? QStringLiteral("LAST") : method, valueText);
}

bool FetchOvationValue(
    int i, const QString& tag, double time, int periodMinutes, const QString& method, QString& valueText)
{
    valueText.clear();
    // A blank tag is turned away before a connection is attempted, and gSources is indexed only
    // once the source has opened.
    if (tag.trimmed().isEmpty() || !OpenOvationSource(i))
        return false;
    const SourceTableEntry& s = gSources[i];
    if (s.FMT == kKaldorian) {
        Beep();
        return false;
    }
    // An empty method is what asks for the last value here: the emptiness test fills the argument
    // that the IP.21 and InSQL reads fill with lastValue. So " avg " goes on as "AVG" with the
    // flag off, and "" goes on with the flag on.
    const QString m = method.trimmed().toUpper();
    ValueRead r = PeriodValueRead(tag, time, periodMinutes, m.isEmpty(), m);
    return retrieve(i, SqlReadOvationValue(s, r), valueText);
}

bool ReadIP21ServerVal(int i, const QString& tag, double time, int periodMinutes, bool lastValue, QString& valueText)
{
    valueText.clear();
    QString message;
    // The connector's message is dropped; the caller learns only that there is no value.
    if (SourceEntryAt(i) == nullptr || !ConnectIP21Source(nullptr, i, message))
        return false;
    const SourceTableEntry& s = gSources[i];
    if (s.FMT == kKaldorian) {
        beeps(3);
        return false;
    }
    const SourceQuery query = SqlReadAggregateValue(s, PeriodValueRead(tag, time, periodMinutes, lastValue, QString()));
    DatabaseConnection* c = AsDatabase(s.Connection.get());
    // Without an SQL connection an empty Recordset stands in, so the null pointer is never used.
    const Recordset rs = c ? c->open(query.statement()) : Recordset {};
    if (!rs.valid) {
        WriteDebugLog({QString::number(rs.error.number) + QStringLiteral(" - ") + rs.error.description +
                       QStringLiteral(": ReadIP21ServerVal")});
        return false;
    }
    // No row is not logged as an error: the text stays empty and the function returns false at its
    // end.
    if (!rs.atBofAndEof()) {
        if (rs.fieldCount() < 3) {
            WriteDebugLog({QString::number(dberr::kItemNotFound) +
                           QStringLiteral(" - Item not found in this collection.: ReadIP21ServerVal")});
            return false;
        }
        // The value is the third field of the row, which is why fewer than three fields were
        // refused above. A null there leaves the text empty, and so ends as false.
        const QVariant& v = rs.rows.first().at(2);
        if (!v.isNull())
            valueText = ValueText(v).trimmed();
    }
    return !valueText.isEmpty();
}

bool ReadInSqlValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText)
{
    valueText.clear();
    // The order matters: a source that is not readable is never opened, and its slot is used only
    // after opening.
    if (!IsReadableHistorianSource(i, 3) || !OpenInSqlSource(i))
        return false;
    return retrieve(
        i, SqlReadInSqlValue(gSources[i], PeriodValueRead(tag, time, periodMinutes, lastValue, method)), valueText);
}

// ---- writes -----------------------------------------------------------------

bool WriteLimsValue(int, int, const QString&, double, double)
{
    Beep();
    return false;
}

bool WriteOvationValue(int, int, const QString&, double, double)
{
    Beep();
    return false;
}

// Works in two steps: it reads the value stored for the tag at the export time, then updates that
// record or inserts a new one depending on what came back.
bool SaveIP21ServerVal(int sourceIndex, int, const QString& tag, double t, int periodMinutes, double value)
{
    const QString procedure = QStringLiteral("SaveIP21ServerVal");
    auto log = [&](const QString& text) { WriteDebugLog({procedure + text}); };
    QString message;
    if (SourceEntryAt(sourceIndex) == nullptr || !ConnectIP21Source(nullptr, sourceIndex, message))
        return false;
    const SourceTableEntry& s = gSources[sourceIndex];
    if (s.FMT == kKaldorian) {
        beeps(3);
        return false;
    }
    if (tag.trimmed().isEmpty() || hasControlCharacter(tag)) {
        // The tag names the table of the insert; such a name cannot be one.
        log(QStringLiteral(": the tag \"%1\" is refused: it is empty or holds a control character")
                .arg(QString(tag).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")), QStringLiteral("?"))));
        return false;
    }
    double start = 0;
    // The same time text serves the SELECT, the UPDATE and the INSERT, so all three refer to one
    // moment. The start that GetExportTime also delivers is not needed here.
    const QString d = FormatOracleDate(GetExportTime(sourceIndex, t, periodMinutes, start));
    const bool missing = IsMissingValue(value);
    // A null QVariant stands for a missing value; v carries the same value as text and is handed
    // to the builder beside it.
    const QVariant bound = missing ? QVariant() : QVariant(WrittenValue(value));
    const QString v = Ip21ValueText(value);

    SourceQueryBuilder select(kIp21, s.ID);
    select.sql(QStringLiteral("SELECT IP_TREND_VALUE FROM IP_AnalogDef WHERE NAME = ")).text(tag);
    select.sql(QStringLiteral(" AND IP_TREND_TIME = ")).text(d).sql(QStringLiteral(";"));
    const SourceQuery query = select.build();
    log(QStringLiteral(": SQL = ") + query.logText());
    log(QStringLiteral(": Reading value"));
    DatabaseConnection* c = AsDatabase(s.Connection.get());
    if (c == nullptr)
        return false;
    const Recordset rs = c->open(query.statement(), 1);
    if (!rs.valid) {
        log(QStringLiteral(": ") + QString::number(rs.error.number) + QStringLiteral(" - ") + rs.error.description);
        WriteDebugLog({QString::number(rs.error.number) + QStringLiteral(" - ") + rs.error.description +
                       QStringLiteral(": ") + procedure});
        return false;
    }
    // Stays empty when there is no row, no field or a null value.
    QString stored;
    if (!rs.atBofAndEof() && rs.fieldCount() > 0 && !rs.rows.first().at(0).isNull())
        stored = ValueText(rs.rows.first().at(0)).trimmed();
    log(QStringLiteral(": Value = ") + stored);
    double number = 0;
    // Only whether the stored text parses matters; the number itself is not used. A stored "12.5"
    // leads to the UPDATE, a text that is no number to the INSERT.
    const bool update = TryParseNumber(stored, number);

    SourceQueryBuilder dml(kIp21, s.ID);
    if (update) {
        dml.sql(QStringLiteral("UPDATE IP_AnalogDef SET IP_TREND_VALUE= ")).value(bound, v);
        dml.sql(QStringLiteral(", QSTATUS(IP_TREND_VALUE)= 'Good' WHERE NAME= ")).text(tag);
        // The SELECT asked for the exact time, while the UPDATE accepts timestamps from one unit
        // before to one unit after it, both ends included.
        dml.sql(QStringLiteral(" AND QTIMESTAMP(\"IP_TREND_VALUE\") BETWEEN CAST(")).text(d);
        dml.sql(QStringLiteral(" as timestamp)-1 AND CAST(")).text(d).sql(QStringLiteral(" as timestamp)+1;"));
    } else {
        QString table = tag;
        // A table name cannot be bound like a value, so it is spliced in as a quoted identifier
        // and its quotes are doubled: A"B becomes "A""B".
        table.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        dml.sql(QStringLiteral("INSERT INTO \"") + table +
                QStringLiteral("\" (IP_TREND_VALUE,IP_TREND_TIME,IP_TREND_QSTATUS) VALUES ("));
        dml.value(bound, v).sql(QStringLiteral(",")).text(d).sql(QStringLiteral(",'Good');"));
    }
    const SourceQuery statement = dml.build();
    log(QStringLiteral(": DML = ") + statement.logText());
    const ExecResult result = c->run(statement.statement());
    // A statement that runs without error but touches no row still counts as failed.
    const bool ok = !result.error.failed() && result.rowsAffected > 0;
    if (result.error.failed())
        WriteDebugLog({QString::number(result.error.number) + QStringLiteral(" - ") + result.error.description +
                       QStringLiteral(": ") + procedure});
    log(update ? (ok ? QStringLiteral(": Value updated") : QStringLiteral(": Updating failed"))
               : (ok ? QStringLiteral(": Value inserted") : QStringLiteral(": Inserting failed")));
    return ok;
}

bool WriteInSqlValue(int sourceIndex, int, const QString& tag, double t, int periodMinutes, double value)
{
    const SourceTableEntry* s = SourceEntryAt(sourceIndex);
    if (s == nullptr)
        return false;
    if (s->FMT == kKaldorian) {
        Beep();
        return false;
    }
    const QString procedure = QStringLiteral("WriteInSqlValue: data source ") + s->ID + QStringLiteral(": ");
    // The statement travels as a literal inside a literal: the tag cannot be
    // bound there, so a tag that could end either literal is refused.
    if (tag.trimmed().isEmpty() || tag.contains(QLatin1Char('\'')) || tag.contains(QLatin1Char('"')) ||
        hasControlCharacter(tag)) {
        WriteDebugLog({procedure + QStringLiteral("the tag \"%1\" is refused: a tag written to InSQL holds no quote "
                                                  "and no control character")
                                       .arg(tag)});
        return false;
    }
    // Both names are spliced into the statement too, so they are checked in the same trimmed form
    // in which they are used. The first one refused ends the write before the source is opened.
    for (const auto& [name, field] : {std::pair {s->VTAB.trimmed(), "VTAB"}, std::pair {s->VCOL.trimmed(), "VCOL"}}) {
        const QString why = CheckSourceName(kInSql, name, false);
        if (!why.isEmpty()) {
            WriteDebugLog({procedure + QLatin1String(field) + QStringLiteral(": ") + why});
            return false;
        }
    }
    if (!OpenInSqlSource(sourceIndex))
        return false;
    int quality = 0;
    int reserved = 0;
    GetResultStatus(quality, reserved);
    // The update covers the period from start up to but not including t: with t at 10:00 and 15
    // minutes, records from 09:45:00 to just before 10:00:00. A record at exactly t is left for
    // the following period.
    const double start = AddMinutes(t, -double(periodMinutes));
    const QString v = IsMissingValue(value) ? QStringLiteral("NULL") : StrNumber(value);
    // OpenQuery passes its quoted text on to the linked server, so the whole UPDATE sits between
    // single quotes and its own strings use double quotes.
    const QString text = QStringLiteral("SELECT * FROM OpenQuery(INSQL,'UPDATE ") + s->VTAB.trimmed() +
                         QStringLiteral(" SET ") + s->VCOL.trimmed() + QLatin1Char('=') + v +
                         QStringLiteral(", QUALITYDETAIL=") + QString::number(quality) +
                         QStringLiteral(" WHERE TAGNAME=\"") + tag + QStringLiteral("\" AND DATETIME>=\"") +
                         FormatDateTimeSQL2(start) + QStringLiteral("\" AND DATETIME<\"") + FormatDateTimeSQL2(t) +
                         QStringLiteral("\" ')");
    return Execute_INServer(gSources[sourceIndex].Connection.get(), SqlStatement(text), false);
}

QString InSqlTextStoreLine(const QString& tag, double start, double t, double value, int quality)
{
    // The bar inside the format splits each moment into a date field and a time field, so a line
    // has nine fields. Hours run from 00 to 23.
    const QString form = QStringLiteral("yyyy/MM/dd|hh:mm:ss");
    return tag + QStringLiteral("|2|") + ClockDateTime(start).toString(form) + QLatin1Char('|') +
           ClockDateTime(t).toString(form) + QStringLiteral("|0|") + FileNumberText(value) + QLatin1Char('|') +
           QString::number(quality);
}

bool WriteInSqlTextStoreLine(int sourceIndex, int, const QString& tag, double t, int periodMinutes, double value)
{
    const QString path = TextStoreWorkFileOfRun();
    // Unlike the SQL write, which sends NULL, a missing value adds no line here. An empty path
    // means there is no file to append to.
    if (SourceEntryAt(sourceIndex) == nullptr || path.isEmpty() || IsMissingValue(value))
        return false;
    int quality = 0;
    int reserved = 0;
    GetResultStatus(quality, reserved);
    const QString line = InSqlTextStoreLine(tag.trimmed(), AddMinutes(t, -double(periodMinutes)), t, value,
                                            quality) +
                         QStringLiteral("\r\n");
    // InSQL reads the file in the machine's ANSI code page.
    QStringEncoder encoder(LegacyCodePage().toLatin1().constData());
    // When the code page has no usable encoder, Latin-1 is used instead, which cannot carry
    // characters beyond its range.
    QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(line)) : line.toLatin1();
    QFile file(path);
    // Appending keeps the lines already written. The file is not opened in text mode, so the
    // line's own CR LF goes out unchanged.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(bytes) == bytes.size();
}

}  // namespace voran
