// The value queries of sources that keep one row per tag and day (per tag and
// file for DBF) with one value column per time of day.

#include "core/platform/platform.h"
#include "core/util/util.h"
#include "sources/date_literals.h"
#include "sources/dated_names.h"
#include "sources/source_kinds.h"
#include "sources/value_queries.h"
#include "sources/value_query_parts.h"

namespace voran {

using namespace value_query_parts;

namespace {

constexpr int kDailyPeriod = 1440;

// The start of the period that ends at the data time.
double periodStart(const ValueRead& r)
{
    return AddMinutes(r.time, -r.periodMinutes);
}

// The column (or with wholePeriod the columns) of a row: the time column of
// the data time, or every time column of the row for a basis above 0.
QString rowColumns(const SourceTableEntry& s, const ValueRead& r)
{
    if (r.wholePeriod && s.BASIS > 0)
        return BuildTimeColumnList(s.SRC, s.BASIS, periodStart(r));
    return FormatTimeColumnName(s, r.time, r.periodMinutes);
}

// Refuses a statement without a column to select.
bool haveColumns(SourceQueryBuilder& b, const SourceTableEntry& s, const QString& columns)
{
    if (!columns.isEmpty())
        return true;
    b.refuse(missingSetting(s, QStringLiteral("has no time column for its basis %1").arg(s.BASIS)));
    return false;
}

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The month of the period's start, the row of a daily table.
void monthValue(SourceQueryBuilder& b, const ValueRead& r)
{
    const int month = DatePartsOf(periodStart(r)).month;
    b.value(month, QString::number(month));
}

}  // namespace

SourceQuery SqlReadSqlServerTimeColumnValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    // Values stamped at the end of their period sit in the slot of the data
    // time, the others in the slot of the period's start.
    const double at = s.STAMP == 2 ? r.time : periodStart(r);
    QString columns;
    if (r.wholePeriod && s.BASIS > 0) {
        columns = BuildTimeSlotList(s.SRC, s.BASIS);
    } else {
        const DateParts p = DatePartsOf(at);
        const int minute = 60 * p.hour + (r.periodMinutes > 0 ? r.periodMinutes * (p.minute / r.periodMinutes) : p.minute);
        columns = QLatin1Char('T') + two(minute / 60) + two(minute % 60);
    }
    if (!haveColumns(b, s, columns))
        return b.build();
    b.sql(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM "));
    bracketed(b, s.VTAB, "VTAB");
    b.sql(QStringLiteral(" WHERE "));
    simpleQuality(b, s);
    bracketed(b, s.TCOL, "TCOL");
    b.sql(QStringLiteral("=")).text(r.tag).sql(QStringLiteral(" AND "));
    bracketed(b, s.DCOL, "DCOL");
    b.sql(QStringLiteral("=")).value(CalendarDate(at), QuotedLiteral(FormatDateIso(at)));
    return b.sql(QStringLiteral("  ")).build();
}

SourceQuery SqlReadOracleTimeColumnValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    const double p = periodStart(r);
    const QString columns = rowColumns(s, r);
    if (!haveColumns(b, s, columns))
        return b.build();
    b.sql(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ")).name(s.SRV, "SRV").sql(QStringLiteral("."));
    b.name(s.VTAB, "VTAB").sql(QStringLiteral("_") + QString::number(DatePartsOf(p).year).rightJustified(4, QLatin1Char('0')));
    b.sql(QStringLiteral(" WHERE "));
    simpleQuality(b, s);
    b.name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag).sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    if (s.BASIS > 0) {
        b.sql(QStringLiteral("=To_date(")).text(FormatDateDMY(p)).sql(QStringLiteral(",'DD.MM.YYYY') "));
    } else {
        b.sql(QStringLiteral("="));
        monthValue(b, r);
    }
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlReadJetTimeColumnValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    const double p = periodStart(r);
    const QString columns = rowColumns(s, r);
    if (!haveColumns(b, s, columns))
        return b.build();
    b.sql(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ")).name(s.VTAB, "VTAB");
    b.sql(QStringLiteral(" WHERE "));
    simpleQuality(b, s);
    b.name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag).sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    b.sql(QStringLiteral("="));
    if (s.BASIS == 0)
        monthValue(b, r);
    else if (r.periodMinutes == kDailyPeriod)
        b.value(CalendarDate(p), QLatin1Char('#') + FormatDateUS(p) + QLatin1Char('#'));
    else
        dateTime(b, s.SRC, p);
    // The list of a whole period cannot stand in one "is not null" test; the
    // reader skips the empty cells of the row.
    if (!(r.wholePeriod && s.BASIS > 0))
        b.sql(QStringLiteral(" AND ") + columns + QStringLiteral(" is not null"));
    return b.sql(QStringLiteral(" ")).build();
}

SourceQuery SqlReadDbfTimeColumnValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    const QString file = FormatDbfFileName(s.VTAB.trimmed().mid(1, 1), periodStart(r));
    if (file.isEmpty())
        return b.refuse(missingSetting(s, QStringLiteral("names no dated table: the second character of its table "
                                                         "\"%1\" is none of D, H, P and M")
                                              .arg(s.VTAB.trimmed())))
            .build();
    const QString columns = rowColumns(s, r);
    if (!haveColumns(b, s, columns))
        return b.build();
    b.sql(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + file + QStringLiteral(" WHERE "));
    b.name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag);
    return b.sql(QStringLiteral(" ")).build();
}

}  // namespace voran
