/*
 * Holds the current request of the history dialog and one remembered request each for modes 2 and
 * 3. A caller fills gHistRequest, merging brings back the earlier choices, and remembering copies
 * the finished request for next time. Showing the dialog does neither, so callers do both around
 * it.
 */
#include "history/hist_setup_request.h"

#include "core/messages/messages.h"
#include "history/history_db.h"
#include "history/history_variables.h"

namespace voran {

HistSetupRequest gHistRequest;
HistSetupRequest gHistReportLast;
HistSetupRequest gHistTrendLast;

namespace {

HistSetupRequest* RememberedOfMode(int mode)
{
    if (mode == 2)
        return &gHistReportLast;
    if (mode == 3)
        return &gHistTrendLast;
    return nullptr;
}

}  // namespace

void MergeRememberedHistRequest()
{
    HistSetupRequest* last = RememberedOfMode(gHistRequest.Mode);
    if (!last)
        return;
    // Only these four fields survive from the caller; the rest come from the remembered record, so
    // before anything is remembered a preset QuantityKind or ItemIndex falls back to 0.
    last->Mode = gHistRequest.Mode;
    last->Since = gHistRequest.Since;
    last->Till = gHistRequest.Till;
    last->StatusLimit = gHistRequest.StatusLimit;
    gHistRequest = *last;
}

void RememberHistRequest()
{
    if (HistSetupRequest* last = RememberedOfMode(gHistRequest.Mode))
        *last = gHistRequest;
}

void ForgetRememberedHistRequests()
{
    gHistReportLast = HistSetupRequest {};
    gHistTrendLast = HistSetupRequest {};
}

bool ShowHistoryDialog(int mode)
{
    const QString name = GetHistoryDbName();
    if (mode >= 1 && mode <= 3 && !IsHistoryNotEmpty()) {
        MsgBox(GetText(1796) + QStringLiteral(": ") + name + QStringLiteral("\r\n") + GetText(9463), MsgButtons::Ok,
               MsgIcon::Exclamation, GetFormCaption(false, true));
        ShowMainStatus(QString());
        return false;
    }
    if (mode == 0 && !CreateOrOpenHistoryDb()) {
        ShowError(GetText(791), GetFormCaption(false, true));
        return false;
    }
    ShowMainStatus(GetText(602) + QStringLiteral(" '") + name + QStringLiteral("' ..."));
    gHistRequest.Mode = mode;
    // Cleared before the dialog runs, since a flag left over from earlier would make an accepted
    // dialog count as cancelled.
    gCancelled = false;
    const bool shown = messages().showModal(QStringLiteral("frmHist"));
    ShowMainStatus(QString());
    if (!shown)
        return false;
    return !gCancelled;
}

}  // namespace voran
