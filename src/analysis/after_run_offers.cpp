#include "analysis/after_run_offers.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Puts the status maximum back on every way out of an offer.
class StatusMaxGuard {
public:
    StatusMaxGuard() : kept_(gSolver.STATUSMAX) {}
    ~StatusMaxGuard() { gSolver.STATUSMAX = kept_; }
    StatusMaxGuard(const StatusMaxGuard&) = delete;
    StatusMaxGuard& operator=(const StatusMaxGuard&) = delete;

private:
    double kept_;
};

// Results to offer: a solved task, a window that may change it, and the
// component balances when the task has several components.
bool resultsOffered()
{
    if (gTask.Solved != -1 || gGuiMode == GuiModeViewOnly)
        return false;
    return gSolver.ComponentBalance != 0 || gTask.Components.Count <= 1;
}

QString title()
{
    return GetFormCaption(false, true);
}

QString statusMaxLines()
{
    return QStringLiteral("This task has maximum status defined ( ") + CStrNumber(gSolver.STATUSMAX) +
        QStringLiteral(" )");
}

QString acceptOrIgnoreLines()
{
    return QStringLiteral("Yes  = accept it") + kCrLf + QStringLiteral("No  = ignore it");
}

}  // namespace

AfterRunOperations& afterRunOperations()
{
    static AfterRunOperations operations{
        [](StatusPanels* form) { return SaveTaskToHistory(form, false); },
        [](int mode) { return ShowHistoryDialog(mode); },
        [](StatusPanels* form) { return RunExport(form); },
        [](StatusPanels* form) { return RunExportPreview(form); },
        [](const QString& path) { return OpenWithDesktop(path); },
    };
    return operations;
}

void ConfirmSaveToHistory(StatusPanels* form)
{
    if (!resultsOffered() || !gHistoryDb.HistoryAvailable)
        return;
    const double qmin = GetQmin();
    QString text;
    if (!gTask.BalanceEnd.isEmpty())
        text += GetText(482) + QStringLiteral(": ") + FormatBalanceInterval(gTask.BalanceEnd) + kCrLf + kCrLf;
    if (qmin > 1)
        text += GetText(543) + QStringLiteral(" !") + kCrLf + kCrLf;
    text += GetText(1796) + QStringLiteral(": ") + GetHistoryDbName() + kCrLf + GetText(592);
    const MsgAnswer answer = MsgBox(text, MsgButtons::OkCancel, MsgIcon::Question, title(), qmin > 1 ? 1 : 0);
    if (answer == MsgAnswer::Ok) {
        if (!gTask.BalanceEnd.isEmpty()) {
            // Stored as credible: the status maximum is off for this one store.
            StatusMaxGuard guard;
            gSolver.STATUSMAX = 0;
            if (!afterRunOperations().saveToHistory(form))
                ShowError(GetText(405));
        } else {
            afterRunOperations().showHistoryDialog(0);
        }
    }
    CloseHistoryDb(false);
    gHistoryDb.HistoryAvailable = HistoryDbExists();
}

void ConfirmExportAfterRun(StatusPanels* form)
{
    if (!resultsOffered() || gTask.Target.isEmpty() || gTask.BalanceEnd.isEmpty())
        return;
    const double qmin = GetQmin();
    const QString question = GetText(587) + QLatin1Char(' ') + gTask.Target + QStringLiteral(" ?");
    QString text = GetText(482) + QStringLiteral(": ") + FormatBalanceInterval(gTask.BalanceEnd) + kCrLf +
        GetText(278) + QStringLiteral(": ") + CStrNumber(qmin) + kCrLf;
    StatusMaxGuard guard;
    if (gSolver.STATUSMAX != 0) {
        text += kCrLf + statusMaxLines() + kCrLf + acceptOrIgnoreLines() + kCrLf + kCrLf;
        int defaultButton = 0;
        if (qmin > 1) {
            text += kCrLf + GetText(543) + QStringLiteral("!") + kCrLf;
            defaultButton = 2;
        }
        text += question;
        const MsgAnswer answer = MsgBox(text, MsgButtons::YesNoCancel, MsgIcon::Question, title(), defaultButton);
        if (answer == MsgAnswer::Cancel)
            return;
        if (answer == MsgAnswer::No)
            gSolver.STATUSMAX = 0;
    } else {
        int defaultButton = 0;
        if (qmin > 1) {
            text += kCrLf + GetText(543) + QStringLiteral("!");
            defaultButton = 1;
        }
        text += kCrLf + question;
        if (MsgBox(text, MsgButtons::YesNo, MsgIcon::Question, title(), defaultButton) != MsgAnswer::Yes)
            return;
    }
    afterRunOperations().runExport(form);
}

void ShowExportPreview(StatusPanels* form)
{
    if (!resultsOffered() || gTask.Target.isEmpty())
        return;
    if (gTask.BalanceEnd.isEmpty()) {
        ShowError(GetText(2087) + QLatin1Char(' ') + GetText(1206));
        return;
    }
    bool written = false;
    {
        StatusMaxGuard guard;
        if (gSolver.STATUSMAX > 0) {
            const MsgAnswer answer =
                MsgBox(statusMaxLines() + kCrLf + kCrLf + acceptOrIgnoreLines(), MsgButtons::YesNoCancel,
                       MsgIcon::Question, QStringLiteral("Export-Preview"));
            if (answer == MsgAnswer::Cancel)
                return;
            if (answer == MsgAnswer::No)
                gSolver.STATUSMAX = 0;
        }
        written = afterRunOperations().runExportPreview(form);
    }
    if (written)
        afterRunOperations().openWorkbook(ExportPreviewPath());
}

}  // namespace voran
