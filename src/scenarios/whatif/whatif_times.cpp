/*
 * Works out which balance times a what-if window can offer, as doubles counted in days with the
 * fraction as the time of day. DefBalTimes asks IsMaxTimestamp for the newest timestamp in the
 * source; that connects the source, tries up to three statements from narrow to broad and counts
 * the periods to look back. The result is aligned to the balance period and continued backwards
 * into a list. The present time comes from WhatIfNow, so a replaced clock moves the whole search,
 * and 0 stands for no time.
 */
#include "scenarios/whatif/whatif_times.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "sources/sources.h"

#include <QDateTime>

#include <cmath>

namespace voran {

namespace {

// The clock lives in a function-local static, which is built at first use; while it is empty,
// WhatIfNow takes the system time.
WhatIfClock& clockSlot()
{
    static WhatIfClock clock;
    return clock;
}

// The hour (with its fraction) that starts the plant day; 0 when the task
// gives none.
double startHourOf(const QString& startingHour)
{
    double hour = 0;
    if (!TryParseNumber(startingHour.trimmed(), hour) || hour < 0 || hour >= 24)
        return 0;
    return hour;
}

double dayOf(const DateParts& p)
{
    return DateSerial(p.year, p.month, p.day);
}

// The connection of source `sourceId` as a database; nullptr when the source
// is not registered, does not open or is no database.
DatabaseConnection* sourceDatabase(const QString& sourceId, int& kind)
{
    bool opened = false;
    const int i = ConnectWhatIfSource(sourceId, opened);
    if (i <= 0 || !opened)
        return nullptr;
    kind = gSources[i].SRC;
    return AsDatabase(gSources[i].Connection.get());
}

}  // namespace

// Returns the clock that was set, so that a caller can put it back afterwards.
WhatIfClock SetWhatIfClock(WhatIfClock clock)
{
    WhatIfClock previous = std::move(clockSlot());
    clockSlot() = std::move(clock);
    return previous;
}

double WhatIfNow()
{
    return clockSlot() ? clockSlot()() : NowDateTime();
}

QString FormatListTime(double t)
{
    return FormatDateTimeSQL(t);
}

bool ParseListTime(const QString& text, double& t)
{
    t = StampValueTime(text.trimmed());
    return t != 0;
}

double AlignToInterval(double t, int periodMinutes, const QString& startingHour)
{
    if (t == 0)
        return 0;
    const DateParts p = DatePartsOf(t);
    const double day = dayOf(p);
    const int minuteOfDay = p.hour * 60 + p.minute;
    // Periods up to an hour count from the full hour: 10:37 with 15 gives 15 * (37 / 15) = 30,
    // thus 10:30. The seconds are dropped.
    if (periodMinutes >= 1 && periodMinutes <= 60)
        return AddMinutes(day, p.hour * 60 + periodMinutes * (p.minute / periodMinutes));
    if (periodMinutes <= 0)
        return AddMinutes(day, minuteOfDay);
    // Longer periods: whole periods from the plant day's starting hour.
    const double startMinute = std::round(startHourOf(startingHour) * 60);
    const double sinceStart = minuteOfDay - startMinute;
    // floor and not a cast, so that times before the starting hour fall into the previous plant
    // day. For 03:20, start 6 and period 1440: 200 - 360 = -160, k = -1, and 360 - 1440 leads to
    // 06:00 of the day before.
    const double k = std::floor(sinceStart / periodMinutes);
    return AddMinutes(day, startMinute + k * periodMinutes);
}

int CountIntervals(double from, double& to, int periodMinutes)
{
    if (periodMinutes <= 0)
        return -1;
    if (periodMinutes <= 60) {
        const DateParts f = DatePartsOf(from);
        // A range from midnight to the same midnight means the whole day, and the caller's end is
        // moved on by a day too. With a period of 15 that makes 96 intervals.
        if (f.hour == 0 && f.minute == 0 && f.second == 0 && std::abs(to - from) < 1.0 / 86400)
            to = from + 1;
    }
    const double minutes = std::round((to - from) * 1440.0);
    return int(std::lround(minutes / periodMinutes));
}

double LookBackStart(double now, int periodMinutes)
{
    const DateParts p = DatePartsOf(now);
    // Goes back the given hours but not past midnight: at 04:30 with 6 hours the start is 00:30.
    const auto sameDay = [&](int hours) { return AddMinutes(now, -60.0 * std::min(hours, p.hour)); };
    switch (periodMinutes) {
    case 5:
    case 6: return sameDay(6);
    case 10:
    case 15: return sameDay(12);
    case 30:
    case 60: return now - 1;
    case 1440: return now - 14;
    default: return AddMinutes(now, -60);
    }
}

int ConnectWhatIfSource(const QString& sourceId, bool& opened)
{
    opened = false;
    const int i = FindSourceIndex(sourceId);
    if (i <= 0)
        return 0;
    SourceTableEntry& s = gSources[i];
    opened = s.Connection.isOpen();
    if (!opened) {
        // The statement of the tag list is not used.
        TagListStatement unused;
        QString message;
        // Called to get the connection open; it counts as open when either the call or the
        // connection itself says so.
        opened = BuildTagListSql(i, WhatIfNow(), unused, message) || s.Connection.isOpen();
    }
    return i;
}

FirstRowDialect FirstRowDialectOfKind(int sourceKind)
{
    return sourceKind == source_kind::kSqlServer ? FirstRowDialect::Top : FirstRowDialect::Limit;
}

SqlStatement TimestampStatement(FirstRowDialect dialect, StampQuery query, const QString& table, double since,
                                const QString& tagOrPrefix)
{
    SqlBuilder b;
    const bool first = query == StampQuery::FirstTag;
    // MAX gives one row even when nothing matches, with Null as its value, while the first-row
    // form gives no row then. IsMaxTimestamp copes with both.
    if (first)
        b.sql(dialect == FirstRowDialect::Top ? QStringLiteral("SELECT TOP 1 timestmp") : QStringLiteral("SELECT timestmp"));
    else
        b.sql(QStringLiteral("SELECT MAX(timestmp) AS timestmp"));
    // A MySQL server reads double quotes as a text and knows no schema DBO:
    // there the table of the source's own database is named in its quotes.
    const QString name = table.trimmed();
    if (dialect == FirstRowDialect::Top)
        b.sql(QStringLiteral(" FROM DBO.")).name(name);
    else if (IsPlainIdentifier(name))
        b.sql(QStringLiteral(" FROM `") + name + QLatin1Char('`'));
    else
        b.sql(QStringLiteral(" FROM ")).name(name);  // refuses the statement
    b.sql(QStringLiteral(" WHERE timestmp >= ")).value(ClockDateTime(since));
    if (first)
        b.sql(QStringLiteral(" AND tagname = ")).value(tagOrPrefix);
    else if (query == StampQuery::Prefix)
        b.sql(QStringLiteral(" AND tagname LIKE ")).value(tagOrPrefix + QLatin1Char('%'));
    if (first) {
        b.sql(QStringLiteral(" ORDER BY timestmp DESC"));
        if (dialect == FirstRowDialect::Limit)
            b.sql(QStringLiteral(" LIMIT 1"));
    }
    return b.build();
}

double StampValueTime(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime at = value.toDateTime();
        if (!at.isValid())
            return 0;
        return DateSerial(at.date().year(), at.date().month(), at.date().day())
               + TimeSerial(at.time().hour(), at.time().minute(), at.time().second());
    }
    QString text = value.toString().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return 0;
    // The clock reading itself: zone letters and fractions of a second dropped.
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    if (text.endsWith(QLatin1Char('Z')))
        text.chop(1);
    // Searched from position 10, behind the date, so a time of 07:08:09.250 is cut to 07:08:09. A
    // text in another form fails the parse below and gives 0.
    const qsizetype dot = text.indexOf(QLatin1Char('.'), 10);
    if (dot > 0)
        text.truncate(dot);
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        return 0;
    return DateSerial(at.date().year(), at.date().month(), at.date().day())
           + TimeSerial(at.time().hour(), at.time().minute(), at.time().second());
}

NewestStamp IsMaxTimestamp(const TaskModel& task, const QString& sourceId, const QString& firstImportTag,
                           const QString& exportPrefix)
{
    NewestStamp result;
    const int period = task.BalancingPeriod;
    double now = AlignToInterval(WhatIfNow(), period, task.StartingHour);
    // CountIntervals returns -1 for a period of 0 or less, hence the lower bound. A period of 60
    // looks back one day and gives 24; a period of 480 looks back only an hour, which rounds to 0.
    result.count = std::max(0, CountIntervals(LookBackStart(now, period), now, period));
    const int target = FindTargetIndex(sourceId);
    int kind = 0;
    DatabaseConnection* db = sourceDatabase(sourceId, kind);
    if (target <= 0 || db == nullptr)
        return result;
    const QString table = gTargets[target].VTAB;
    const double since = now - 14;
    const FirstRowDialect dialect = FirstRowDialectOfKind(kind);
    QList<std::pair<StampQuery, QString>> queries;
    if (!firstImportTag.trimmed().isEmpty())
        queries.append({StampQuery::FirstTag, firstImportTag.trimmed()});
    if (!exportPrefix.trimmed().isEmpty())
        queries.append({StampQuery::Prefix, exportPrefix.trimmed()});
    queries.append({StampQuery::Any, QString()});
    // Goes from the narrowest query to the broadest. The first one with a usable time ends the
    // search, and a failed or empty one leads to the next.
    for (const auto& [query, tag] : queries) {
        result.tried.append(query);
        const Recordset rs = db->open(TimestampStatement(dialect, query, table, since, tag), 1);
        if (!rs.valid || rs.recordCount() == 0 || rs.fieldCount() == 0)
            continue;
        const double t = StampValueTime(rs.rows[0].value(0));
        if (t > 0) {
            result.found = true;
            result.maxDate = t;
            return result;
        }
    }
    return result;
}

QList<double> DefBalTimes(TaskModel& task, const QString& sourceId, const QString& firstImportTag,
                          const QString& exportPrefix)
{
    const NewestStamp stamp = IsMaxTimestamp(task, sourceId, firstImportTag, exportPrefix);
    const int period = task.BalancingPeriod;
    double newest = 0;
    int count = 0;
    if (stamp.found) {
        newest = stamp.maxDate;
        count = stamp.count;
    } else {
        // Without a timestamp count stays 0 and the list has one entry: the start of the last
        // imported period, or else the present time. The first case also changes BalanceStart in
        // the caller's task.
        newest = WhatIfNow();
        const QString start = FormatPrevIntervalTime(task.BalanceEnd);
        bool ok = false;
        const double t = start.isEmpty() ? 0 : ParseDateTimeText(start, ok);
        if (ok) {
            task.BalanceStart = start;
            newest = t;
        }
    }
    newest = AlignToInterval(newest, period, task.StartingHour);
    QList<double> times;
    // The upper bound is included: 10:30 with period 15 and count 2 gives 10:30, 10:15 and 10:00.
    for (int i = 0; i <= count; ++i)
        times.append(AddMinutes(newest, -double(i) * std::max(period, 1)));
    return times;
}

}  // namespace voran
