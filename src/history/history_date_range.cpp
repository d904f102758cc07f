// The first and last balancing date stored in the task's history.
#include "history/history_dates.h"

#include "core/messages/message_service.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_selects.h"
#include "history/history_variables.h"

#include <cmath>

namespace voran {

namespace {

// The periods of the task's first variable stand for the task's stored
// periods; max or min of their dates.
SqlStatement SqlHistDate(const QString& aggregate, long firstVariable)
{
    return SqlStatement(QStringLiteral("SELECT ") + aggregate + QStringLiteral("(DTM) FROM ") +
                            HistTableName(QStringLiteral("HIST2")) + QStringLiteral(" WHERE CD=? AND IDX=?"),
                        {gTask.BalancingPeriod, qlonglong(firstVariable)});
}

long FirstHistVariable()
{
    const QString select = QStringLiteral("SELECT min(COUNT) FROM ") + HistTableName(QStringLiteral("HIST"));
    const SqlStatement statement = IsSharedHistory()
                                       ? SqlStatement(select + QStringLiteral(" WHERE TID=?"), {gHistoryDb.TaskId})
                                       : SqlStatement(select);
    return RetrieveHistoryValue(statement, false).toLong();
}

// The single value of an aggregate over the stored dates: ok false when
// the query gave no row; a null value when nothing is stored.
QVariant HistDateAggregate(const QString& aggregate, long firstVariable, bool& ok)
{
    int count = 0;
    const Recordset rs = OpenHistRecordset(SqlHistDate(aggregate, firstVariable), count);
    ok = rs.valid && count > 0 && rs.fieldCount() > 0;
    return ok ? rs.rows[0].value(0) : QVariant();
}

}  // namespace

bool GetHistoryDateRange(double& first, double& last)
{
    first = last = 0;
    if (!IsHistOpen()) {
        Beep();
        return false;
    }
    const long variable = FirstHistVariable();
    bool ok = false;
    const QVariant newest = HistDateAggregate(QStringLiteral("max"), variable, ok);
    if (!ok) {
        Beep();
        return false;
    }
    // Nothing stored yet: the last complete balancing period.
    last = GetLastIntervalEnd(0, NowDateTime());
    first = PrevIntervalTime(last);
    if (!newest.isNull()) {
        bool dateOk = false;
        last = HistDateOf(newest, dateOk);
        const QVariant oldest = HistDateAggregate(QStringLiteral("min"), variable, ok);
        if (ok)
            first = HistDateOf(oldest, dateOk);
        if (!ok || !dateOk) {
            first = last = 0;
            Beep();
            return false;
        }
    }
    first = std::floor(first);
    return true;
}

}  // namespace voran
