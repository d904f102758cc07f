/*
 * Works out what the history dialog may offer and carries out a store. The store turns the chosen
 * start into a period end, counts the rows already held there, asks the user, and hands the period
 * to the save through gTask.BalanceEnd. That shared field holds the chosen period only during the
 * save, unless the task had none of its own.
 */
#include "history/hist_setup_actions.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/hist_date_lists.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_queries.h"
#include "history/history_store.h"
#include "history/history_variables.h"

#include <algorithm>
#include <cmath>

namespace voran {

std::array<bool, kHistKindCount> EnabledHistKinds()
{
    std::array<bool, kHistKindCount> enabled {};
    for (int kind = 0; kind < kHistKindCount; ++kind)
        enabled[size_t(kind)] = kind == 15 ? gTask.Nodes.Count > 0 : CountHistItems(kind) > 0;
    enabled[1] = enabled[1] && gTask.Components.Count > 1;
    return enabled;
}

void ClampHistRequestDates(HistSetupRequest& request)
{
    // Days begin at index 1, so a list of one element holds no day and leaves the request alone.
    if (gHistDates.Dates.size() < 2)
        return;
    const double first = gHistDates.Dates.at(1);
    const double last = gHistDates.Dates.last();
    if (request.Since <= 0 || request.Since < first)
        request.Since = first;
    if (request.Till <= 0 || request.Till > last)
        request.Till = last;
}

HistStoreOutcome StoreSolutionForPeriod(const QString& periodStart, StatusPanels* form)
{
    bool ok = false;
    const double start = ParseDateTimeText(periodStart, ok);
    // The length test also refuses a text that parses but lacks the full 16 characters, such as a
    // date of 10.
    if (!ok || periodStart.trimmed().size() != 16) {
        ShowError(GetText(495) + QStringLiteral("\r\n") + GetText(494));
        return HistStoreOutcome::InvalidPeriod;
    }
    const QString startText = FormatDateTime16(start);
    const QString endText = FormatNextIntervalTime(startText);
    // This comes before the question, so the adopted period stays even when the user declines.
    if (gTask.BalanceEnd.trimmed().isEmpty()) {
        gTask.BalanceEnd = endText;
        gTask.BalanceStart = startText;
    }
    bool found = false;
    const int stored = IsHistOpen() ? RetrieveHistoryValue(SqlCountPeriodRows(start), false, &found).toInt() : 0;
    CloseHistoryDb(false);
    const QString question = GetText(482) + QStringLiteral(": ") + FormatBalanceInterval(endText) +
                             QStringLiteral("\r\n\r\n") + GetText(1796) + QStringLiteral(": ") + GetHistoryDbName() +
                             QStringLiteral("\r\n") + GetText(stored > 0 ? 608 : 606);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true)) != MsgAnswer::Yes)
        return HistStoreOutcome::Declined;

    // The task's own period comes back however the store ends.
    struct PeriodEndBack {
        // Copied when the object is made, so it must stand before the assignment below; the
        // destructor covers both returns that follow.
        QString end = gTask.BalanceEnd;
        ~PeriodEndBack() { gTask.BalanceEnd = end; }
    } back;
    gTask.BalanceEnd = endText;
    // The count taken before the question picks the mode: 3 rows give Replace, while 0 rows or a
    // closed history give Update.
    if (!SaveTaskToHistory(form, false, stored > 0 ? StoredPeriod::Replace : StoredPeriod::Update)) {
        ShowError(GetText(405));
        return HistStoreOutcome::Failed;
    }
    // The dialog closes after the store: the user is told that it happened.
    ShowInfo(GetText(482) + QStringLiteral(": ") + FormatBalanceInterval(endText) + QStringLiteral("\r\n") +
                 GetText(9312),
             GetFormCaption(false, true));
    return HistStoreOutcome::Stored;
}

bool ConfirmPeriodRemoval()
{
    return MsgBox(GetText(594) + QStringLiteral("\r\n") + GetText(598), MsgButtons::YesNo, MsgIcon::Question,
                  GetFormCaption(false, true) + QStringLiteral(" [") + GetText(1796) + QLatin1Char(']')) ==
           MsgAnswer::Yes;
}

}  // namespace voran
