// Closing the main window: the save question of a modified task, the logout
// question of a user who logged in interactively, and the shutdown.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "solver/solver.h"
#include "startup/startup.h"
#include "taskfile/taskfile.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void frmGUI::closeEvent(QCloseEvent* event)
{
    // A window of a batch run was never prepared: it closes without questions
    // and leaves the run's application alone.
    if (closing_ || gAppState.unattended() || !prepared_) {
        event->accept();
        return;
    }
    // An import that runs is stopped first; the window stays until it has
    // ended and put the task back.
    if (QAction* stop = menuArray(QStringLiteral("mnuGUI")).at(menu::kStopImporting); stop && stop->isVisible()) {
        gStopImport = true;
        event->ignore();
        return;
    }
    if (!QueryUnload() || !Unload()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

bool frmGUI::QueryUnload()
{
    messages().setBusy(true);
    gCancelled = true;
    bool goOn = true;
    if (gGuiMode == GuiModeViewOnly) {
        // Nothing can have been changed: nothing is asked.
    } else if (gGuiMode == GuiModeVariant) {
        // Closing leaves the variant view instead.
        messages().setBusy(false);
        mnuSubmenu_Click(QStringLiteral("mnuVariants"), 8);
        return false;
    } else if (!gTaskFile.Name.trimmed().isEmpty()) {
        gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
        if (gAppState.TaskModified) {
            const QString caption = GetFormCaption(false, true);
            if (IsTaskOK(QString(), QString()))
                goOn = Form_QueryUnload_Save(true, caption,
                                             GetText(808) + kCrLf + GetText(448) + kCrLf + kCrLf + GetText(811));
            else
                goOn = Form_QueryUnload_Save(false, caption, GetText(775) + kCrLf + GetText(623));
        }
    }
    if (goOn) {
        gGuiMode = GuiModeNone;
        gGuiAction = ActNone;
        area_->resetView();
    }
    messages().setBusy(false);
    return goOn;
}

bool frmGUI::Form_QueryUnload_Save(bool taskOk, const QString& caption, const QString& message)
{
    bool save = false;
    int option = 0;
    if (taskOk && findModalForm(QStringLiteral("frmOkNo"))) {
        save = AskOkNo(caption, message, QString(), QString(), option) != 0;
    } else {
        // Without the question box of the dialogs the same question is a
        // plain Yes/No box (its option stays unticked).
        option = 0;
        save = MsgBox(message, MsgButtons::YesNo, MsgIcon::Question, caption) == MsgAnswer::Yes;
    }
    if (save) {
        if (option == 1 && RefreshMeasurementTexts())
            BackupFile(gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension, QStringLiteral(".BAK"));
        // A save that fails keeps the window, the task and its modified flag:
        // closing now would lose the changes.
        if (!SaveTask()) {
            messages().setBusy(false);
            return false;
        }
        ShowMainStatus(QString());
        gAppState.TaskModified = false;
        gCancelled = false;
        gTask.Solved = 0;
    } else {
        if (FileExists(gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension)) {
            if (MsgBox(GetText(448) + kCrLf + GetText(938), MsgButtons::YesNo, MsgIcon::Question, caption) !=
                MsgAnswer::Yes) {
                messages().setBusy(false);
                return false;
            }
            gTaskFile = gTaskFileSaved;
            gTask = gTaskSaved;
            gLayout = gLayoutSaved;
        }
    }
    gAppState.TaskModified = false;
    return true;
}

bool frmGUI::Unload()
{
    gTaskFileSaved = TaskFileSpec {};
    gTaskSaved = gTaskEmpty;
    gLayoutSaved = gLayoutEmpty;
    gTaskResults = gTaskEmpty;
    ResetTargets();
    CloseSourceConnections();
    if (!gUser.Id.trimmed().isEmpty()) {
        // A user handed over on the command line logs out with the caller;
        // one who logged in here is asked and the logout is recorded.
        const QString line = RawCommandLine(commandLine_).trimmed().toUpper();
        const QString id = gUser.Id.trimmed().toUpper();
        if (!line.contains(QStringLiteral("VORAN_USER:") + id) && !line.contains(QStringLiteral("/UN=") + id)) {
            if (MsgBox(GetText(933), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("VORAN")) != MsgAnswer::Yes)
                return false;
            WriteLoginLogbook(GetText(1656, 0) + QStringLiteral(": "));
            WriteLoginLogbook(GetText(1367, 0) + QStringLiteral(": "));
        }
    }
    SetMainStatusWindow(nullptr);
    ShutdownApplication();
    return true;
}

}  // namespace voran
