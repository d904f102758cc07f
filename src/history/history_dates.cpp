#include "history/history_dates.h"

#include "core/platform/balance_intervals.h"
#include "core/util/date_text.h"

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

double NaiveDateTime(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime tm = dt.time();
    return DateSerial(d.year(), d.month(), d.day()) + TimeSerial(tm.hour(), tm.minute(), tm.second());
}

// The digits of text[at..at+count) as a number; -1 when one is no digit.
int Digits(QStringView text, int at, int count)
{
    int n = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The form the program stores, "yyyy-mm-dd hh:nn:ss", read without the
// general parser (lists of stored periods read thousands of them).
bool StoredForm(QStringView text, double& t)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' ||
        text[16] != u':')
        return false;
    const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), sec = Digits(text, 17, 2);
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, sec))
        return false;
    t = DateSerial(y, mo, d) + TimeSerial(h, mi, sec);
    return true;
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
    double stored = 0;
    if (StoredForm(text, stored)) {
        ok = true;
        return stored;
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
