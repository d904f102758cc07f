// The value queries of the historians that answer SQL: InSQL, the IP.21
// table Aggregates and the Ovation table function ProcessedData.

#include "core/platform/platform.h"
#include "core/util/util.h"
#include "sources/date_literals.h"
#include "sources/read_interval.h"
#include "sources/value_queries.h"
#include "sources/value_query_parts.h"

namespace voran {

using namespace value_query_parts;

namespace {

constexpr int kDailyPeriod = 1440;
constexpr double kOneSecond = 1.0 / 60.0;  // in minutes

// Pads to two digits but never cuts: 7 gives "07", 125 gives "125".
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The Ovation aggregate of a method; empty for a method it has none for.
QString ovationAggregate(const QString& method)
{
    const QString m = method.trimmed().toUpper();
    // LAST and an empty method share the time average; SqlReadOvationValue makes it a last value
    // by narrowing the interval to one second.
    if (m == QLatin1String("AVG") || m == QLatin1String("TAVG") || m == QLatin1String("LAST") || m.isEmpty())
        return QStringLiteral("OPH_TIMEAVERAGE");
    if (m == QLatin1String("MIN"))
        return QStringLiteral("OPH_MINIMUM");
    if (m == QLatin1String("MAX"))
        return QStringLiteral("OPH_MAXIMUM");
    if (m == QLatin1String("SUM"))
        return QStringLiteral("OPH_INTEGRATION");
    // The empty name makes SqlReadOvationValue refuse the read.
    return QString();
}

}  // namespace

// Builds one of two shapes: the newest single row before the interval's end, or an aggregate over
// the whole interval. The names of columns and table come from the source's settings, the tag from
// the read.
SourceQuery SqlReadInSqlValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    const SourceInterval interval = GetSourceInterval(s.STAMP, r.time, r.periodMinutes);
    b.sql(QStringLiteral("SELECT "));
    if (r.lastValue) {
        b.sql(QStringLiteral("TOP 1 ")).name(s.VCOL, "VCOL");
    } else {
        aggregate(b, s, r);
        b.sql(QStringLiteral("(")).name(s.VCOL, "VCOL").sql(QStringLiteral(")"));
    }
    b.sql(QStringLiteral(" FROM ")).name(s.VTAB, "VTAB").sql(QStringLiteral(" WHERE ")).name(s.QCOL, "QCOL");
    b.sql(QStringLiteral(">="));
    const QString quality = s.QVAL.trimmed();
    double x = 0;
    if (quality.isEmpty())
        b.refuse(missingSetting(s, QStringLiteral("names no quality value (QVAL), which every InSQL read compares with")));
    // A quality that reads as a number is compared as a number, anything else as quoted text: 192
    // stays bare, Good becomes a string.
    if (TryParseNumber(quality, x))
        b.number(x);
    else
        b.text(quality);
    b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    // A last value has no lower bound, so it may be older than the interval. For an aggregate the
    // interval includes its start and excludes its end, so a row stamped exactly at the end is not
    // counted.
    if (!r.lastValue) {
        dateTime(b.sql(QStringLiteral(">=")), s.SRC, interval.From);
        b.sql(QStringLiteral(" AND ")).name(s.DCOL, "DCOL");
    }
    dateTime(b.sql(QStringLiteral("<")), s.SRC, interval.To);
    b.sql(QStringLiteral(" AND ")).name(s.TCOL, "TCOL").sql(QStringLiteral("=")).text(r.tag);
    b.sql(QStringLiteral(" AND wwRetrievalMode='CYCLIC'"));
    // The descending order is what makes TOP 1 the latest row; without it the server could return
    // any matching one.
    if (r.lastValue)
        b.sql(QStringLiteral("  ORDER BY ")).name(s.DCOL, "DCOL").sql(QStringLiteral(" DESC"));
    return b.sql(QStringLiteral(" ")).build();
}

QString Ip21PeriodText(const ValueRead& read)
{
    if (read.lastValue)
        return QStringLiteral("00:01:00.0");
    // A full day has its own short form; the general form below would give "24:00:00.0".
    if (read.periodMinutes == kDailyPeriod)
        return QStringLiteral("24:00");
    // Hours and minutes are split from the total: 90 minutes give "01:30:00.0".
    return two(read.periodMinutes / 60) + QLatin1Char(':') + two(read.periodMinutes % 60) + QStringLiteral(":00.0");
}

SourceQuery SqlReadAggregateValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    // The window ends at the read's time and is as long as the period text says: a 60 minute read
    // at 08:00 covers 07:00 to 08:00, a last value 07:59 to 08:00. BETWEEN includes both ends.
    const double from = AddMinutes(r.time, r.lastValue ? -1.0 : -double(r.periodMinutes));
    b.sql(QStringLiteral("SELECT name,ts,avg FROM Aggregates WHERE name=")).text(r.tag);
    b.sql(QStringLiteral(" AND ts BETWEEN ")).text(FormatOracleDate(from));
    b.sql(QStringLiteral(" AND ")).text(FormatOracleDate(r.time));
    return b.sql(QStringLiteral(" AND period=") + Ip21PeriodText(r) + QStringLiteral("; ")).build();
}

SourceQuery SqlReadOvationValue(const SourceTableEntry& s, const ValueRead& r)
{
    SourceQueryBuilder b(s.SRC, s.ID);
    // The last-value flag overrides whatever function the read names.
    const QString method = r.lastValue ? QStringLiteral("LAST") : r.function.trimmed().toUpper();
    const QString aggregateName = ovationAggregate(method);
    if (aggregateName.isEmpty())
        return b.refuse(QStringLiteral("The method \"%1\" has no aggregate of the Ovation historian (AVG, TAVG, MIN, "
                                       "MAX, SUM, LAST).")
                            .arg(r.function))
            .build();
    QString error;
    const std::optional<double> end = LocalTimeToUtc(r.time, &error);
    const bool last = method == QLatin1String("LAST") || method.isEmpty();
    // A last value steps one second back from the end already in UTC. Other reads convert their
    // local start separately, so an interval across a clock change gets the right offset at each
    // end. If the end failed to convert, the start is not tried and error keeps the first reason.
    const std::optional<double> start =
        !end ? std::nullopt : last ? std::optional<double>(AddMinutes(*end, -kOneSecond))
                                   : LocalTimeToUtc(AddMinutes(r.time, -r.periodMinutes), &error);
    if (!end || !start)
        return b.refuse(error).build();
    b.sql(QStringLiteral("select F_VALUE from ProcessedData ("));
    dateTime(b, s.SRC, *start);
    b.sql(QStringLiteral(", "));
    dateTime(b, s.SRC, *end);
    // An interval count of 1 asks for the whole span as one value. The aggregate's name comes from
    // the fixed list above and goes in as plain SQL, while the tag is passed through text().
    b.sql(QStringLiteral(", IntervalCount, 1, PointNamesOnly, ") + aggregateName + QStringLiteral(", ")).text(r.tag);
    return b.sql(QStringLiteral(")")).build();
}

}  // namespace voran
