// The first and last balancing date stored in the task's history.
#include "history/history_dates.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_queries.h"
#include "history/history_selects.h"
#include "history/history_variables.h"

#include <cmath>

namespace voran {

namespace {

// The single value of a date selection: ok false when it gave no row; a
// null value when nothing is stored.
QVariant HistDateAggregate(const SqlStatement& statement, bool& ok)
{
    int count = 0;
    const Recordset rs = OpenHistRecordset(statement, count);
    // Keeps a selection that gave no row (ok false) apart from a row whose value is null (ok
    // true), which callers read as an empty history.
    ok = rs.valid && count > 0 && rs.fieldCount() > 0;
    return ok ? rs.rows[0].value(0) : QVariant();
}

}  // namespace

QString LastStoredHistoryPeriod()
{
    if (!HistoryHandle().isOpen())
        return QString();
    bool ok = false;
    const QVariant newest = HistDateAggregate(SqlLastHistDate(), ok);
    if (!ok || newest.isNull())
        return QString();
    bool dateOk = false;
    const double t = HistDateOf(newest, dateOk);
    // Going through a number gives one text form: "2024-03-05T06:00" becomes "2024-03-05
    // 06:00:00". A value that cannot be read as a date is returned as stored.
    return dateOk ? HistDateValue(t).toString() : newest.toString().trimmed();
}

// Unlike GetHistoryDateRange it never beeps, treats an empty history as failure and keeps the time
// of day of the first period.
bool GetStoredPeriodRange(double& first, double& last)
{
    first = last = 0;
    if (!IsHistOpen())
        return false;
    bool ok = false, firstOk = false, lastOk = false;
    const QVariant newest = HistDateAggregate(SqlLastHistDate(), ok);
    if (!ok || newest.isNull())
        return false;
    const QVariant oldest = HistDateAggregate(SqlFirstHistDate(), ok);
    if (!ok || oldest.isNull())
        return false;
    last = HistDateOf(newest, lastOk);
    first = HistDateOf(oldest, firstOk);
    if (firstOk && lastOk)
        return true;
    // One of the two may have been read, so both are reset and no caller sees half a range.
    first = last = 0;
    return false;
}

bool GetHistoryDateRange(double& first, double& last)
{
    first = last = 0;
    if (!IsHistOpen()) {
        Beep();
        return false;
    }
    bool ok = false;
    const QVariant newest = HistDateAggregate(SqlLastHistDate(), ok);
    if (!ok) {
        Beep();
        return false;
    }
    // Nothing stored yet: the last complete balancing period.
    last = GetLastIntervalEnd(0, NowDateTime());
    // Both defaults stand only while nothing is stored; a stored date replaces them below.
    first = PrevIntervalTime(last);
    if (!newest.isNull()) {
        bool dateOk = false;
        last = HistDateOf(newest, dateOk);
        const QVariant oldest = HistDateAggregate(SqlFirstHistDate(), ok);
        if (ok)
            first = HistDateOf(oldest, dateOk);
        if (!ok || !dateOk) {
            first = last = 0;
            Beep();
            return false;
        }
    }
    // Drops the time of day, the fraction of the number, so 45000.25 becomes 45000 and the range
    // starts at midnight; last keeps its time.
    first = std::floor(first);
    return true;
}

}  // namespace voran
