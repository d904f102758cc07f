#include "history/history_store.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_period_writer.h"
#include "history/history_rows.h"
#include "history/history_variables.h"

namespace voran {

bool TaskHistPeriod(HistPeriodWrite& period, StoredPeriod stored)
{
    bool ok = false;
    period = HistPeriodWrite {};
    period.start = HistPeriodStart(gTask.BalanceEnd, ok);
    period.minutes = gTask.BalancingPeriod;
    period.replace = stored == StoredPeriod::Replace;
    return ok && period.minutes > 0;
}

bool SaveHistRows(const HistRows& rows, StoredPeriod stored)
{
    HistPeriodWrite period;
    return TaskHistPeriod(period, stored) && WriteHistoryPeriod(period, rows);
}

bool SaveHistRec(bool measuredOnly, StoredPeriod stored)
{
    if (!measuredOnly && gTask.Solved != -1)
        return false;
    // Filled again in place for each store: a run of many periods of the
    // task keeps the list's memory and the texts that stay the same.
    static HistRows rows;
    CollectHistoryRows(measuredOnly, rows);
    return SaveHistRows(rows, stored);
}

bool SaveTaskToHistory(StatusPanels* form, bool measuredOnly, StoredPeriod stored)
{
    BusyPointer busy;
    // Only a window shows the status text.
    if (form)
        ShowStatusText(form, GetText(604) + QLatin1Char(' ') + FormatBalanceInterval(gTask.BalanceEnd) +
                                 QStringLiteral(" ..."),
                       1);
    bool saved = CreateOrOpenHistoryDb() && SaveHistRec(measuredOnly, stored);
    // A store that met damage in the task's own file: the closing rebuilds
    // the file, and the period goes into the rebuilt one.
    const QString file = gHistoryDb.Path;
    if (!saved && !IsSharedHistory() && !file.isEmpty() && DamageReported(file)) {
        CloseHistoryDb(false);
        saved = !DamageReported(file) && CreateOrOpenHistoryDb() && SaveHistRec(measuredOnly, stored);
    }
    if (form)
        ShowStatusText(form, QString(), 1);
    return saved;
}

}  // namespace voran
