#include "sources/date_literals.h"

#include "core/util/util.h"

#include <array>

namespace voran {

namespace {

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString four(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString clockText(const DateParts& p)
{
    return two(p.hour) + QLatin1Char(':') + two(p.minute) + QLatin1Char(':') + two(p.second);
}

// The clock reading of t as seconds since 1970-01-01 00:00 on a clock without
// time zones.
qint64 clockSeconds(double t)
{
    return ClockDateTime(t).toSecsSinceEpoch();
}

double fromClockSeconds(qint64 seconds)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    const QDate d = dt.date();
    const QTime c = dt.time();
    return DateSerial(d.year(), d.month(), d.day()) + TimeSerial(c.hour(), c.minute(), c.second());
}

}  // namespace

QString FormatDateIso(double t)
{
    const DateParts p = DatePartsOf(t);
    return four(p.year) + QLatin1Char('-') + two(p.month) + QLatin1Char('-') + two(p.day);
}

QString FormatDateTimeSQL(double t)
{
    return FormatDateIso(t) + QLatin1Char(' ') + clockText(DatePartsOf(t));
}

QString FormatDateUS(double t)
{
    const DateParts p = DatePartsOf(t);
    return QString::number(p.month) + QLatin1Char('/') + QString::number(p.day) + QLatin1Char('/') + four(p.year);
}

QString FormatDateTimeSQL2(double t)
{
    return FormatDateUS(t) + QLatin1Char(' ') + clockText(DatePartsOf(t));
}

QString FormatOracleDate(double t)
{
    static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const DateParts p = DatePartsOf(t);
    const QString month = p.month >= 1 && p.month <= 12 ? QString::fromLatin1(kMonths[size_t(p.month - 1)]) : QString();
    return two(p.day) + QLatin1Char('-') + month + QLatin1Char('-') + two(p.year % 100) + QLatin1Char(' ') +
           two(p.hour) + QLatin1Char(':') + two(p.minute) + QStringLiteral(":00.0");
}

std::optional<double> LocalTimeToUtc(double t, QString* error)
{
    return LocalTimeToUtc(t, QTimeZone::systemTimeZone(), error);
}

std::optional<double> LocalTimeToUtc(double t, const QTimeZone& zone, QString* error)
{
    // A clock reading w is the instant u when w = u + offset(u). The offsets a
    // day before and a day after w are the only ones around it (zones change
    // their offset at most once within two days); each gives a candidate that
    // holds when the zone has that offset at the candidate itself.
    const qint64 w = clockSeconds(t);
    std::optional<qint64> found;
    for (const qint64 probe : {w - 86400, w + 86400}) {
        const int offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(probe, QTimeZone::utc()));
        const qint64 u = w - offset;
        if (zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(u, QTimeZone::utc())) != offset)
            continue;
        if (!found || u < *found)
            found = u;
    }
    if (!found) {
        if (error)
            *error = QStringLiteral("The time %1 does not exist in local time (daylight-saving change).")
                         .arg(FormatDateTimeText(t));
        return std::nullopt;
    }
    return fromClockSeconds(*found);
}

QDateTime ClockDateTime(double t)
{
    const DateParts p = DatePartsOf(t);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second), QTimeZone::utc());
}

QDate CalendarDate(double t)
{
    const DateParts p = DatePartsOf(t);
    return QDate(p.year, p.month, p.day);
}

}  // namespace voran
