#include "history/rebuild_row_keys.h"

#include <QDateTime>
#include <QTimeZone>
#include <QMap>

namespace voran {

namespace {

constexpr int kMinutesOfDay = 1440;

QDateTime startOf(const QVariant& value)
{
    QDateTime start = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    start.setTimeZone(QTimeZone::utc());
    return start;
}

// The minute of the day of a start, modulo a length that divides a day; -1
// for a length that does not (a week, a month: no step is checked).
int phaseOf(const QDateTime& start, int minutes)
{
    if (minutes <= 0 || kMinutesOfDay % minutes != 0)
        return -1;
    return (start.time().hour() * 60 + start.time().minute()) % minutes;
}

}  // namespace

void RebuildRowKeys::learn(const QStringList& columns, const QList<QVariantList>& periodRows)
{
    const qsizetype date = columns.indexOf(QStringLiteral("DTM"));
    const qsizetype length = columns.indexOf(QStringLiteral("CD"));
    QHash<int, QMap<int, int>> counts;
    for (const QVariantList& row : periodRows) {
        const QDateTime start = startOf(row.value(date));
        const int minutes = row.value(length).toInt();
        const int phase = start.isValid() && start.time().second() == 0 ? phaseOf(start, minutes) : -1;
        if (phase >= 0)
            ++counts[minutes][phase];
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        int best = -1, most = 0;
        for (auto p = it->cbegin(); p != it->cend(); ++p)
            if (p.value() > most) {
                most = p.value();
                best = p.key();
            }
        phases_.insert(it.key(), best);
    }
}

bool RebuildRowKeys::sound(bool periodRow, const QStringList& columns, const QVariantList& row, QString& why) const
{
    // The changes of HIST5 hold the time of a change, any second.
    const QVariant date = row.value(columns.indexOf(QStringLiteral("DTM")));
    const QDateTime start = startOf(date);
    if (!start.isValid()) {
        why = QStringLiteral("the date '%1' is no date").arg(date.toString());
        return false;
    }
    if (!periodRow)
        return true;
    const QVariant length = row.value(columns.indexOf(QStringLiteral("CD")));
    bool ok = false;
    const int minutes = length.toInt(&ok);
    if (!ok || minutes <= 0) {
        why = QStringLiteral("the period length '%1' is no length").arg(length.toString());
        return false;
    }
    const int phase = phaseOf(start, minutes);
    if (start.time().second() != 0 || (phase >= 0 && phases_.contains(minutes) && phases_.value(minutes) != phase)) {
        why = QStringLiteral("the period start %1 is out of step with the other periods of %2 minutes")
                  .arg(date.toString())
                  .arg(minutes);
        return false;
    }
    return true;
}

}  // namespace voran
