// The write statements of the database targets. The dates and numbers are
// bound as the value queries bind them (value_query_parts.h), so a value
// written here is found again by the source's reader.

#include "exchange/export_statements.h"

#include "core/util/util.h"
#include "sources/sources.h"

#include <cmath>

namespace voran {

using namespace value_query_parts;

namespace {

// Composes the statements that store one value of one tag in an Oracle, SQL Server or MySQL table.
// Each builder turns the stamp into the export time and the period's start, picks the value column
// by the layout, and then fills a separate SourceQueryBuilder for each statement. The count and
// the statements chosen by it must address the same row, so within a set they use the same tag and
// date condition. The dialects differ in how a date is written, in what a missing value leads to
// and in which layouts they accept. No state is kept between calls.
void bind(SourceQueryBuilder& b, const ExportBoundValue& v)
{
    b.value(v.bound, v.literal);
}

// The literal decides, not the bound value: a quality left at its default has an empty literal and
// is not written, while a missing number has the literal "NULL" and is.
bool hasQuality(const ExportWrite& w)
{
    return !w.quality.literal.isEmpty();
}

// The date compared with DCOL: a date-time ('YYYY-MM-DD HH:NN:SS'), or for
// the one-row-per-day layout of SQL Server the day ('YYYY-MM-DD').
void sqlServerDate(SourceQueryBuilder& b, const SourceTableEntry& s, double exportTime)
{
    if (s.FMT == 0)
        dateTime(b, s.SRC, exportTime);
    else
        b.value(CalendarDate(exportTime), QuotedLiteral(FormatDateIso(exportTime)));
}

// Oracle's date of a row: To_date of the export time to the minute, or in
// the one-row-per-day layout the day of start (BASIS above 0) or the month
// number of start (BASIS 0).
void oracleDate(SourceQueryBuilder& b, const SourceTableEntry& s, double exportTime, double start)
{
    if (s.FMT == 0) {
        // The bound text and the mask must keep the same form: sixteen characters such as
        // "05.03.2024 14:30". Seconds of the export time are not stored, and the count and the
        // update compare at the minute too.
        b.sql(QStringLiteral("To_date(")).text(FormatDateTime16(exportTime)).sql(QStringLiteral(",'DD.MM.YYYY HH24:MI')"));
        return;
    }
    if (s.BASIS > 0) {
        b.sql(QStringLiteral("To_date(")).text(FormatDateDMY(start)).sql(QStringLiteral(",'DD.MM.YYYY')"));
        return;
    }
    // The month alone does not tell the year. The year is in the table's name, and the INSERT also
    // writes it into ROK.
    const int month = DatePartsOf(start).month;
    b.value(month, QString::number(month));
}

void oracleTable(SourceQueryBuilder& b, const SourceTableEntry& s, double start)
{
    b.name(s.SRV, "SRV").sql(QStringLiteral("."));
    if (s.FMT == 0)
        b.name(s.VTAB, "VTAB");
    else
        b.name(s.VTAB.trimmed() + QStringLiteral("_%1").arg(DatePartsOf(start).year, 4, 10, QLatin1Char('0')), "VTAB");
}

SourceQuery refusedWrite(const SourceTableEntry& s, const QString& why)
{
    return SourceQueryBuilder(s.SRC, s.ID).refuse(missingSetting(s, why)).build();
}

}  // namespace

ExportBoundValue ExportNumberValue(double value, bool missing)
{
    if (missing)
        return {NullValue(), QStringLiteral("NULL")};
    // A plant database gets the value as the program writes it, never the
    // noise of the last bits.
    const double written = WrittenValue(value);
    // Both forms come from the same number, so the log text shows what was bound.
    return {QVariant(written), ShortestNumberText(written)};
}

ExportBoundValue ExportTextValue(const QString& text, bool missing)
{
    const QString t = missing ? QString() : text;
    // A null text is turned into an empty one before binding, so a missing value is bound as an
    // empty text rather than a null one.
    return {QVariant(t.isNull() ? QStringLiteral("") : t), QuotedLiteral(t)};
}

double ExportTimeOf(int stamp, double t, int periodMinutes, double& start)
{
    const double period = periodMinutes / 1440.0;
    // Set before the branches, so the caller gets the start whatever the stamp. For t at 12:00 and
    // 60 minutes it is 11:00; stamp 0 then returns 11:00, stamp 1 returns 11:30 and any other
    // 12:00.
    start = t - period;
    if (stamp == 0)
        return start;
    if (stamp == 1)
        return t - period / 2.0;
    return t;
}

QString SqlServerTimeSlotColumn(double exportTime, int periodMinutes)
{
    const DateParts d = DatePartsOf(exportTime);
    int minute = d.minute;
    if (periodMinutes >= 60)
        minute = 0;
    else if (periodMinutes > 0)
        minute = minute / periodMinutes * periodMinutes;
    return QStringLiteral("T%1%2").arg(d.hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

ExportStatements SqlServerExportStatements(const SourceTableEntry& s, const QString& table, const ExportWrite& w)
{
    ExportStatements out;
    double start = 0;
    const double e = ExportTimeOf(s.STAMP, w.t, w.periodMinutes, start);
    const bool rows = s.FMT != 0;
    const QString valueColumn = rows ? SqlServerTimeSlotColumn(e, w.periodMinutes) : s.VCOL;
    // In the one-row-per-day layout a row holds the values of many times, so one quality column
    // could not belong to a single value; the quality is left out there.
    const bool quality = !rows && hasQuality(w);

    SourceQueryBuilder count(s.SRC, s.ID);
    count.sql(QStringLiteral("SELECT COUNT(*) FROM ")).name(table, "VTAB").sql(QStringLiteral(" WHERE "));
    count.name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(w.tag).sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    // Each builder call returns the builder itself, so a helper called on that result goes on
    // writing the same statement.
    sqlServerDate(count.sql(QStringLiteral("=")), s, e);
    out.count = count.build();

    SourceQueryBuilder update(s.SRC, s.ID);
    bracketed(update.sql(QStringLiteral("UPDATE ")), table, "VTAB");
    bracketed(update.sql(QStringLiteral(" SET ")), valueColumn, "VCOL");
    // Values are bound in the order they are appended, so value, quality, date and tag have to
    // follow the order of their question marks.
    bind(update.sql(QStringLiteral("=")), w.value);
    if (quality) {
        bracketed(update.sql(QStringLiteral(",")), s.QCOL, "QCOL");
        bind(update.sql(QStringLiteral("=")), w.quality);
    }
    bracketed(update.sql(QStringLiteral(" WHERE ")), s.DCOL, "DCOL");
    sqlServerDate(update.sql(QStringLiteral("=")), s, e);
    bracketed(update.sql(QStringLiteral(" AND ")), s.TCOL, "TCOL");
    update.sql(QStringLiteral("=")).text(w.tag);
    out.update = update.build();

    SourceQueryBuilder second(s.SRC, s.ID);
    // Deleting is possible only where a row holds a single value; in the other layout it would
    // take the day's other times with it. The UPDATE above has the same form whether the value is
    // missing or not.
    if (w.missing && !rows) {
        bracketed(second.sql(QStringLiteral("DELETE FROM ")), table, "VTAB");
        bracketed(second.sql(QStringLiteral(" WHERE ")), s.DCOL, "DCOL");
        sqlServerDate(second.sql(QStringLiteral("=")), s, e);
        bracketed(second.sql(QStringLiteral(" AND ")), s.TCOL, "TCOL");
        second.sql(QStringLiteral("=")).text(w.tag);
        out.secondIsDelete = true;
    } else {
        bracketed(second.sql(QStringLiteral("INSERT INTO ")), table, "VTAB");
        bracketed(second.sql(QStringLiteral(" (")), s.DCOL, "DCOL");
        bracketed(second.sql(QStringLiteral(",")), s.TCOL, "TCOL");
        bracketed(second.sql(QStringLiteral(",")), valueColumn, "VCOL");
        if (quality)
            bracketed(second.sql(QStringLiteral(",")), s.QCOL, "QCOL");
        sqlServerDate(second.sql(QStringLiteral(") VALUES(")), s, e);
        second.sql(QStringLiteral(",")).text(w.tag);
        bind(second.sql(QStringLiteral(",")), w.value);
        // The same test guards the column list above; changing only one of them would leave
        // columns and values unequal in number.
        if (quality)
            bind(second.sql(QStringLiteral(",")), w.quality);
        second.sql(QStringLiteral(")"));
        out.beep = w.missing;
    }
    out.second = second.build();
    return out;
}

ExportStatements OracleExportStatements(const SourceTableEntry& s, const ExportWrite& w)
{
    ExportStatements out;
    double start = 0;
    const double e = ExportTimeOf(s.STAMP, w.t, w.periodMinutes, start);
    const bool rows = s.FMT != 0;
    const QString valueColumn = rows ? FormatTimeColumnName(s, w.t, w.periodMinutes) : s.VCOL;
    const bool quality = !rows && hasQuality(w);
    // One condition serves the count, the DELETE and the UPDATE, so all of them find the same row.
    // It relies on start as well as on the export time, because oracleDate uses one or the other
    // by layout.
    const auto where = [&](SourceQueryBuilder& b) {
        b.sql(QStringLiteral(" WHERE ")).name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(w.tag);
        b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL").sql(QStringLiteral("="));
        oracleDate(b, s, e, start);
    };

    SourceQueryBuilder count(s.SRC, s.ID);
    oracleTable(count.sql(QStringLiteral("SELECT COUNT(*) FROM ")), s, start);
    where(count);
    out.count = count.build();

    if (w.missing && !rows) {
        SourceQueryBuilder del(s.SRC, s.ID);
        oracleTable(del.sql(QStringLiteral("DELETE FROM ")), s, start);
        where(del);
        // Both places get the same DELETE, so the row goes whatever the count returns. The early
        // return leaves beep false.
        out.update = out.second = del.build();
        out.firstIsDelete = out.secondIsDelete = true;
        return out;
    }
    // A missing value gets this far only in the one-row-per-day layout, where w.value is stored in
    // its column and the row stays.
    out.beep = w.missing;

    SourceQueryBuilder update(s.SRC, s.ID);
    oracleTable(update.sql(QStringLiteral("UPDATE ")), s, start);
    update.sql(QStringLiteral(" SET ")).name(valueColumn, "VCOL");
    bind(update.sql(QStringLiteral("=")), w.value);
    if (quality) {
        update.sql(QStringLiteral(",")).name(s.QCOL, "QCOL");
        bind(update.sql(QStringLiteral(" =")), w.quality);
    }
    where(update);
    out.update = update.build();

    SourceQueryBuilder insert(s.SRC, s.ID);
    oracleTable(insert.sql(QStringLiteral("INSERT INTO ")), s, start);
    insert.sql(QStringLiteral(" ("));
    // This test and the one before the year's value below must stay the same, since ROK is the
    // first column and its value the first in the list.
    if (rows && s.BASIS == 0)
        insert.sql(QStringLiteral("ROK,"));
    insert.name(s.DCOL, "DCOL").sql(QStringLiteral(",")).name(s.TCOL, "TCOL").sql(QStringLiteral(","));
    insert.name(valueColumn, "VCOL");
    if (quality)
        insert.sql(QStringLiteral(",")).name(s.QCOL, "QCOL");
    if (rows)
        insert.sql(QStringLiteral(",STATUS"));
    insert.sql(QStringLiteral(") VALUES("));
    if (rows && s.BASIS == 0) {
        // Taken from start like the month and the table's year: a period starting on 31.12.2023
        // gives 2023 and month 12 in the table "_2023", even when it ends in 2024.
        const int year = DatePartsOf(start).year;
        insert.value(year, QString::number(year)).sql(QStringLiteral(","));
    }
    oracleDate(insert, s, e, start);
    insert.sql(QStringLiteral(",")).text(w.tag);
    bind(insert.sql(QStringLiteral(",")), w.value);
    if (quality)
        bind(insert.sql(QStringLiteral(",")), w.quality);
    // The fixed status accompanies a new row only; the UPDATE does not touch STATUS.
    if (rows)
        insert.sql(QStringLiteral(",'A'"));
    insert.sql(QStringLiteral(")"));
    out.second = insert.build();
    return out;
}

ExportStatements MySqlExportStatements(const SourceTableEntry& s, const ExportWrite& w)
{
    ExportStatements out;
    if (s.FMT != 0) {
        const SourceQuery refused =
            refusedWrite(s, QStringLiteral("keeps one row per tag and period, which a MySQL target is not written in"));
        // All three carry the refusal, so a caller meets it whichever statement it takes first;
        // insertIfAbsent stays empty.
        out.count = out.update = out.second = refused;
        return out;
    }
    double start = 0;
    const double e = ExportTimeOf(s.STAMP, w.t, w.periodMinutes, start);
    const auto where = [&](SourceQueryBuilder& b) {
        b.sql(QStringLiteral(" WHERE ")).name(s.DCOL, "DCOL").sql(QStringLiteral("="));
        dateTime(b, s.SRC, e);
        b.sql(QStringLiteral(" AND ")).name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(w.tag);
    };

    SourceQueryBuilder count(s.SRC, s.ID);
    count.sql(QStringLiteral("SELECT COUNT(*) FROM ")).name(s.VTAB, "VTAB");
    where(count);
    out.count = count.build();

    SourceQueryBuilder update(s.SRC, s.ID);
    update.sql(QStringLiteral("UPDATE ")).name(s.VTAB, "VTAB").sql(QStringLiteral(" SET ")).name(s.VCOL, "VCOL");
    bind(update.sql(QStringLiteral("=")), w.value);
    if (hasQuality(w)) {
        update.sql(QStringLiteral(",")).name(s.QCOL, "QCOL");
        bind(update.sql(QStringLiteral("=")), w.quality);
    }
    where(update);
    out.update = update.build();

    SourceQueryBuilder second(s.SRC, s.ID);
    // A missing value has no insertIfAbsent, so a caller has to look at whether it is empty before
    // using it.
    if (w.missing) {
        second.sql(QStringLiteral("DELETE FROM ")).name(s.VTAB, "VTAB");
        where(second);
        out.secondIsDelete = true;
    } else {
        second.sql(QStringLiteral("INSERT INTO ")).name(s.VTAB, "VTAB").sql(QStringLiteral(" ("));
        second.name(s.DCOL, "DCOL").sql(QStringLiteral(",")).name(s.TCOL, "TCOL").sql(QStringLiteral(","));
        second.name(s.VCOL, "VCOL").sql(QStringLiteral(") VALUES("));
        dateTime(second, s.SRC, e);
        second.sql(QStringLiteral(",")).text(w.tag);
        bind(second.sql(QStringLiteral(",")), w.value);
        second.sql(QStringLiteral(")"));

        SourceQueryBuilder once(s.SRC, s.ID);
        once.sql(QStringLiteral("INSERT INTO ")).name(s.VTAB, "VTAB").sql(QStringLiteral(" ("));
        once.name(s.DCOL, "DCOL").sql(QStringLiteral(",")).name(s.TCOL, "TCOL").sql(QStringLiteral(","));
        once.name(s.VCOL, "VCOL").sql(QStringLiteral(") SELECT "));
        dateTime(once, s.SRC, e);
        once.sql(QStringLiteral(",")).text(w.tag);
        bind(once.sql(QStringLiteral(",")), w.value);
        // Selecting constants from DUAL gives one row when no stored row matches and none
        // otherwise, so the number of changed rows, 1 or 0, tells whether the UPDATE is still
        // needed. Date and tag are bound twice, first as the new values and again in the
        // condition.
        once.sql(QStringLiteral(" FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM ")).name(s.VTAB, "VTAB");
        where(once);
        once.sql(QStringLiteral(")"));
        out.insertIfAbsent = once.build();
    }
    out.second = second.build();
    return out;
}

}  // namespace voran
