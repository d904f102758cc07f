/*
 * Converts between date-time doubles, calendar parts and text. Reading a double goes through
 * split(), which gives whole days and a rounded second, and DatePartsOf(), on whose parts the
 * formatters and the month and year helpers build. In the other direction the parsers cut a text
 * into fields, read them with leadingNumber() and assemble the value with DateSerial() and
 * TimeSerial(). No state is kept between calls, but the local-time functions depend on the
 * system's time zone.
 */
#include "core/util/date_text.h"

#include "core/util/number_parse.h"
#include "core/util/split_text.h"

#include <cmath>

namespace voran {

namespace {

// The Julian day of day 0; adding the whole days of a date-time gives the number QDate takes, so
// day 2 is 01.01.1900.
constexpr qint64 kEpochJulianDay = 2415019;  // 30.12.1899
constexpr qint64 kSecondsPerDay = 86400;

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString four(int n)
{
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

// Whole days and the second of the day of t. Before the epoch the fraction
// counts from the day towards the past, as the date-time doubles always did.
void split(double t, qint64& days, qint64& secondOfDay)
{
    // NaN and infinity have no integer value to convert to, so they are read as day 0, 00:00.
    if (!std::isfinite(t))
        t = 0;
    days = qint64(std::trunc(t));
    // The absolute value keeps the second of the day positive before the epoch too: -1.25 gives
    // day -1 and second 21600, which is 06:00 on 29.12.1899.
    secondOfDay = std::llround(std::fabs(t - std::trunc(t)) * kSecondsPerDay);
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at 00:00:00
    // and not an hour 24.
    if (secondOfDay >= kSecondsPerDay) {
        secondOfDay -= kSecondsPerDay;
        days += t < 0 ? -1 : 1;
    }
}

// The number formed by the leading digits of a field; blanks between digits are
// skipped, an empty field reads 0. Returns false when it does not fit 16 bits.
bool leadingNumber(const QString& field, int& value)
{
    qint64 n = 0;
    for (QChar c : field) {
        if (c == QLatin1Char(' '))
            continue;
        // The first other character ends the number without an error: "12x" reads 12 and "x" reads
        // 0.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        n = n * 10 + (c.unicode() - '0');
        // Tested after each digit, so a long run of digits cannot overflow n; value is then left
        // unchanged.
        if (n > 32767)
            return false;
    }
    value = int(n);
    return true;
}

QString fieldAt(const QStringList& parts, int i)
{
    // A missing field becomes an empty one, which leadingNumber reads as 0. The parsers count
    // their fields from 1.
    return i < parts.size() ? parts.at(i) : QString();
}

}  // namespace

DateParts DatePartsOf(double t)
{
    qint64 days = 0, sec = 0;
    split(t, days, sec);
    DateParts p;
    const QDate d = QDate::fromJulianDay(kEpochJulianDay + days);
    // For a day outside QDate's range year, month and day stay 0, while the time is still filled
    // in.
    if (d.isValid()) {
        p.year = d.year();
        p.month = d.month();
        p.day = d.day();
    }
    p.hour = int(sec / 3600);
    p.minute = int(sec % 3600 / 60);
    p.second = int(sec % 60);
    return p;
}

double DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    const int m0 = month - 1;
    // Division rounded down, since C++ rounds towards zero: month 0 gives m0 = -1 and carry -1, so
    // December of the year before; month 13 gives carry 1 and month 1.
    const int carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    year += carry;
    month = m0 - carry * 12 + 1;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return 0;
    // The day is added as an offset from the first of the month, so 31.02.2023 becomes 03.03.2023;
    // ParseDateText relies on this to detect impossible dates.
    return double(first.toJulianDay() - kEpochJulianDay + day - 1);
}

double TimeSerial(int hour, int minute, int second)
{
    // Widened to 64 bits before multiplying, so that large hours or minutes do not overflow an
    // int.
    return double(qint64(hour) * 3600 + qint64(minute) * 60 + second) / kSecondsPerDay;
}

QString FormatDateDMY(double t)
{
    const DateParts p = DatePartsOf(t);
    return two(p.day) + QLatin1Char('.') + two(p.month) + QLatin1Char('.') + four(p.year);
}

QString FormatDateTimeText(double t, bool use2400)
{
    DateParts p = DatePartsOf(t);
    // Tests the rounded parts, so a time that rounds to midnight is written as 24:00:00 as well.
    if (use2400 && p.hour == 0 && p.minute == 0 && p.second == 0) {
        const DateParts before = DatePartsOf(t - 1);
        p.year = before.year;
        p.month = before.month;
        p.day = before.day;
        p.hour = 24;
    }
    return two(p.day) + QLatin1Char('.') + two(p.month) + QLatin1Char('.') + four(p.year) + QLatin1Char(' ')
        + two(p.hour) + QLatin1Char(':') + two(p.minute) + QLatin1Char(':') + two(p.second);
}

QString FormatDateTime16(double t, bool use2400)
{
    // Cuts the seconds off without rounding: 12:34:59 is written 12:34.
    return FormatDateTimeText(t, use2400).left(16);
}

QString FormatTimeHMS(double t)
{
    const DateParts p = DatePartsOf(t);
    return two(p.hour) + QLatin1Char(':') + two(p.minute) + QLatin1Char(':') + two(p.second);
}

QString FormatHourMinute(double t, bool zeroMinutes)
{
    const DateParts p = DatePartsOf(t);
    return two(p.hour) + QLatin1Char(':') + (zeroMinutes ? QStringLiteral("00") : two(p.minute));
}

QString FormatDuration(double seconds)
{
    // Written as a negation so that NaN is caught along with negative values.
    if (!(seconds >= 0))
        return QStringLiteral("??:??:??");
    // The seconds within the minute choose the decimals, not the whole duration: 65.25 leaves
    // 5.25, so one decimal, 653 tenths and "00:01:05.3".
    const double rest = std::fmod(seconds, 60.0);
    int decimals = 0;
    if (rest >= 1 && rest < 10)
        decimals = 1;
    else if (rest >= 0.001 && rest < 1)
        decimals = 3;
    const qint64 scale = decimals == 0 ? 1 : (decimals == 1 ? 10 : 1000);
    // Rounded to the smallest shown unit before splitting, so 59.7 becomes 60 units and
    // "00:01:00".
    const qint64 units = std::llround(seconds * double(scale));
    const qint64 hours = units / (3600 * scale);
    const qint64 minutes = units / (60 * scale) % 60;
    const qint64 secUnits = units % (60 * scale);
    QString s = two(int(secUnits / scale));
    if (decimals > 0)
        s += QLatin1Char('.') + QString::number(secUnits % scale).rightJustified(decimals, QLatin1Char('0'));
    return QString::number(hours).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') + two(int(minutes))
        + QLatin1Char(':') + s;
}

double ParseDateText(const QString& text, bool& ok)
{
    ok = false;
    QString t = text;
    t.replace(QLatin1Char('-'), QLatin1Char('.'));
    const QStringList parts = SplitText(t, QStringLiteral("."));
    int a = 0, b = 0, c = 0;
    if (!leadingNumber(fieldAt(parts, 1), a) || !leadingNumber(fieldAt(parts, 2), b)
        || !leadingNumber(fieldAt(parts, 3), c))
        return 0;
    int day = a, month = b, year = c;
    // A first field of 100 or more can only be a year, so the outer fields change places:
    // 2024.03.05 is 5 March 2024.
    if (a >= 100) {
        year = a;
        day = c;
    }
    const double date = DateSerial(year, month, day);
    // Taking the built date apart again shows whether DateSerial had to carry: 31.02.2023 comes
    // back as day 3, month 3, and ok stays false.
    const DateParts p = DatePartsOf(date);
    ok = p.day == day && p.month == month && p.year == year;
    return date;
}

double ParseTimeText(const QString& text, bool& ok)
{
    QString t = text;
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    const QStringList parts = SplitText(t, QStringLiteral(":"));
    double hoursValue = 0;
    // Tests the whole hours field, as leadingNumber alone would accept trailing characters; the
    // hours used below still come from leadingNumber.
    ok = TryParseNumber(fieldAt(parts, 1), hoursValue);
    int hours = 0, minutes = 0;
    if (!leadingNumber(fieldAt(parts, 1), hours) || !leadingNumber(fieldAt(parts, 2), minutes)) {
        ok = false;
        return 0;
    }
    return TimeSerial(hours, minutes, 0);
}

double ParseDateTimeText(const QString& text, bool& ok)
{
    bool dateOk = false, timeOk = false;
    // The fields sit at fixed positions: the 11th character is skipped without being looked at.
    const double date = ParseDateText(text.left(10), dateOk);
    QString time = text.mid(11);
    if (time.isEmpty())
        time = QStringLiteral("0");
    const double t = ParseTimeText(time, timeOk);
    ok = dateOk && timeOk;
    // The sum is returned even when a part failed, so callers have to look at ok first.
    return date + t;
}

int DaysInMonth(double t)
{
    const DateParts p = DatePartsOf(t);
    // An invalid date, as from a day outside the calendar, gives 0.
    return QDate(p.year, p.month, 1).daysInMonth();
}

double FirstDayOfMonth(double t, double& day)
{
    const DateParts p = DatePartsOf(t);
    const double first = DateSerial(p.year, p.month, 1);
    // Keeps the time of day as a fraction: the 5th at 12:00 gives 5.5.
    day = t - first + 1;
    return first;
}

double FirstDayOfYear(double t, double& dayOfYear)
{
    const DateParts p = DatePartsOf(t);
    const double first = DateSerial(p.year, 1, 1);
    dayOfYear = t - first + 1;
    return first;
}

std::optional<QDateTime> ToLocalDateTime(double t, QString* error)
{
    const DateParts p = DatePartsOf(t);
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    const QDateTime dt(date, time, Qt::LocalTime);
    // For a time in the gap Qt may give an invalid value or one moved to a real time, so the
    // result is also compared with what was asked for.
    if (!date.isValid() || !dt.isValid() || dt.date() != date || dt.time() != time) {
        if (error)
            *error = QStringLiteral("The time %1 does not exist in local time (daylight-saving change).")
                         .arg(FormatDateTimeText(t));
        return std::nullopt;
    }
    return dt;
}

bool LocalEpochSeconds(double t, qint64& seconds)
{
    const std::optional<QDateTime> dt = ToLocalDateTime(t);
    if (!dt)
        return false;
    // Reached only for an existing local time; otherwise seconds keeps its former value.
    seconds = dt->toSecsSinceEpoch();
    return true;
}

double FromLocalDateTime(const QDateTime& dt)
{
    const QDateTime local = dt.toLocalTime();
    const qint64 days = local.date().toJulianDay() - kEpochJulianDay;
    const QTime time = local.time();
    const double fraction = TimeSerial(time.hour(), time.minute(), time.second());
    // Before the epoch the fraction counts towards the past (see split()).
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

double NowDateTime()
{
    return FromLocalDateTime(QDateTime::currentDateTime());
}

}  // namespace voran
