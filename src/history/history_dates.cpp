#include "history/history_dates.h"

#include "core/platform/platform.h"
#include "core/util/util.h"

#include <QDateTime>

namespace voran {

QVariant HistDateValue(double t)
{
    const DateParts p = DatePartsOf(t);
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(p.year, 4, 10, QLatin1Char('0'))
        .arg(p.month, 2, 10, QLatin1Char('0'))
        .arg(p.day, 2, 10, QLatin1Char('0'))
        .arg(p.hour, 2, 10, QLatin1Char('0'))
        .arg(p.minute, 2, 10, QLatin1Char('0'))
        .arg(p.second, 2, 10, QLatin1Char('0'));
}

namespace {

// "yyyy-mm-dd hh:nn:ss" exactly, with a valid date and time.
bool FullDateTimeText(const QString& text, double& t)
{
    if (text.size() != 19)
        return false;
    static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int i : kDigits)
        if (!text.at(i).isDigit() || text.at(i).unicode() > '9')
            return false;
    if (text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u' ' || text.at(13) != u':' || text.at(16) != u':')
        return false;
    const auto number = [&text](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i)
            n = n * 10 + (text.at(i).unicode() - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return false;
    t = DateSerial(year, month, day) + TimeSerial(hour, minute, second);
    return true;
}

double NaiveDateTime(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime tm = dt.time();
    return DateSerial(d.year(), d.month(), d.day()) + TimeSerial(tm.hour(), tm.minute(), tm.second());
}

}  // namespace

double HistDateOf(const QVariant& value, bool& ok)
{
    ok = false;
    // A server's timestamp is taken by its clock reading, as it was stored.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const QDateTime dt = value.toDateTime();
        ok = dt.isValid();
        return ok ? NaiveDateTime(dt) : 0;
    }
    // "yyyy-mm-dd hh:nn:ss" (a "T" may stand for the blank, seconds and time
    // may be missing); date and time apart, so that no clock change refuses it.
    const QString text = value.toString().trimmed();
    // The form the history writes, read digit by digit: a long read meets it
    // once per stored period.
    if (double t = 0; FullDateTimeText(text, t)) {
        ok = true;
        return t;
    }
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return 0;
    QTime tm(0, 0);
    const QString rest = text.mid(11, 8);
    if (text.size() > 10) {
        tm = QTime::fromString(rest, rest.size() > 5 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        if (!tm.isValid() || (text.at(10) != u' ' && text.at(10) != u'T'))
            return 0;
    }
    ok = true;
    return DateSerial(d.year(), d.month(), d.day()) + TimeSerial(tm.hour(), tm.minute(), tm.second());
}

double HistPeriodStart(const QString& balanceEnd, bool& ok)
{
    const double end = ParseDateTimeText(balanceEnd.trimmed().left(16), ok);
    return ok ? PrevIntervalTime(end) : 0;
}

}  // namespace voran
