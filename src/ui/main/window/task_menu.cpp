// The Task menu of the main window: new, open, save, save as and delete,
// the recent tasks, the statistics program, and the save question that the
// task and calculation commands share.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/equations/item_picker.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The statistics program this window started, while it runs.
qint64 gStatisticsProcess = 0;

// Signal 0 delivers nothing and only tests whether the process can be signalled. The check for a
// positive pid comes first because kill treats zero and negative values as process groups, and
// zero here means that no program was started.
bool processRuns(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

}  // namespace

// The path comes from STATISTICS in the PROGRAMS section; a missing or blank entry falls back to
// the program in the root folder.
QString StatisticsProgramPath()
{
    QString path;
    ReadIniValue(ProgramConfigPath(), QStringLiteral("PROGRAMS"), QStringLiteral("STATISTICS"), path);
    path = path.trimmed();
    return path.isEmpty() ? gFolders.Root + QStringLiteral("Perlan.EXE") : path;
}

// Each argument is one KEY:value string. VORAN_TASK carries the task's folder only, without the
// task name.
QStringList StatisticsProgramArguments()
{
    return {QStringLiteral("VORAN_USER:") + gUser.Id, QStringLiteral("VORAN_LANG:") + QString::number(gUser.Language),
            QStringLiteral("VORAN_TASK:") + gTaskFile.Folder};
}

// Returns true only after a successful save, so callers can stop on false whether the user
// declined or the save failed. The saved copies gTaskSaved and gLayoutSaved are not assigned here;
// callers that need a new baseline copy them afterwards.
bool frmGUI::AskSaveTaskChanges()
{
    int option = 0;
    const QString prompt = GetText(808) + kCrLf + GetText(820) + kCrLf + kCrLf + GetText(789);
    if (AskOkNo(GetFormCaption(false, true), prompt, QString(), QString(), option) == 0)
        return false;
    // The measurement texts are refreshed only for option 1, and the backup is made only if that
    // refresh returns true. It must come before SaveTask, so that the .BAK file holds the task as
    // it was on disk.
    if (option == 1 && RefreshMeasurementTexts())
        BackupFile(gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension, QStringLiteral(".BAK"));
    // A save that fails is shown by the save itself; the task stays modified
    // and the command that asked does not go on.
    if (!SaveTask())
        return false;
    ShowMainStatus(QString());
    gAppState.TaskModified = false;
    gTask.Solved = 0;
    return true;
}

// Relies on TaskModified being current, which is why the menu commands recompute it with
// IsTaskModified first. Answering No also returns true and clears the flag: the changes are given
// up and the command goes on.
bool frmGUI::AskSaveBeforeLeavingTask()
{
    if (!gAppState.TaskModified)
        return true;
    const QString question = GetText(932) + kCrLf + GetText(448);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true)) == MsgAnswer::Yes) {
        // A task that could not be saved stays open as it is.
        if (!SaveTask())
            return false;
        ShowMainStatus(QString());
    }
    gAppState.TaskModified = false;
    return true;
}

// A consistent task passes without a question; an inconsistent one is saved only after an explicit
// Yes.
bool frmGUI::AskSaveInconsistentTask()
{
    if (IsTaskOK(QString(), QString()))
        return true;
    const QString prompt = GetText(775) + kCrLf + GetText(623);
    return MsgBox(prompt, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true), 1) == MsgAnswer::Yes;
}

// ShowValues and gPermanentBubbles are cleared together because ScreenCommandEnd derives the
// second from the first.
void frmGUI::ResetViewAfterOpen()
{
    gView.ScreenMode = 1;
    gView.ScrollBars = -1;
    gView.Gridlines = 0;
    gView.TrackedComponent = 0;
    gView.ShowValues = 0;
    gPermanentBubbles = 0;
    ResetViewValuesMenu();
    ShowMainStatus(QString());
}

// AskFileName writes its choice straight into gTaskFile, so the earlier value is kept first and
// put back when the dialog is cancelled, the name is blank or the load fails. Showing the opened
// task is left to the caller.
bool frmGUI::OpenTaskFile()
{
    if (!AskSaveBeforeLeavingTask())
        return false;
    const TaskFileSpec previous = gTaskFile;
    if (!AskFileName(2, GetText(31), GetText(626), QString(), QStringLiteral(".BDT"))) {
        gTaskFile = previous;
        refresh();
        return false;
    }
    if (gTaskFile.Name.trimmed().isEmpty()) {
        gTaskFile = previous;
        return false;
    }
    // Taken before OpenTask, so that the choice made in the file dialog holds whatever the load
    // does to gTaskFile.
    const bool restoreDefaults = gTaskFile.OptionFlag;
    ShowMainStatus(GetText(770));
    gCallerForm = this;
    const bool opened = OpenTask();
    if (opened) {
        MarkTaskViewOnlyWhenHeld();
        if (restoreDefaults)
            ApplyMeasurementTexts();
    } else {
        // The task that was open stays open, under its own name.
        gTaskFile = previous;
    }
    ResetViewAfterOpen();
    gAppState.TaskModified = false;
    refresh();
    return opened;
}

// Settles the file name, then lets CreateNewTask build the task. As in OpenTaskFile, the dialog
// overwrites gTaskFile, so each failure after it puts the previous value back.
bool frmGUI::NewTaskFile()
{
    if (!AskSaveBeforeLeavingTask())
        return false;
    const TaskFileSpec previous = gTaskFile;
    if (!AskFileName(1, GetText(795).toUpper(), GetText(625), QString(), QStringLiteral(".BDT"))) {
        gTaskFile = previous;
        return false;
    }
    refresh();
    // A Yes here only permits the replacement. The old files are deleted in CreateNewTask once the
    // new task is complete, so cancelling a later dialog still leaves them on disk.
    if (FileExists(gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension)) {
        const QString prompt = GetText(12) + QStringLiteral(" '") + gTaskFile.Name + QStringLiteral("' ") + GetText(426) +
                               kCrLf + GetText(162);
        if (MsgBox(prompt, MsgButtons::YesNo, MsgIcon::Question, GetText(167)) != MsgAnswer::Yes) {
            gTaskFile = previous;
            return false;
        }
    }
    if (!CreateNewTask(previous)) {
        gTaskFile = previous;
        ShowMainStatus(QString());
        return false;
    }
    // Dropped only on success, so that a failed attempt keeps the history state of the task that
    // stays open.
    gHistoryDb = HistoryDbState {};
    return true;
}

// Builds the new task in the global model, which the dialogs edit directly. Until the components
// are accepted, each failure goes through `restore`, which puts back the model, layout, file and
// modified flag and returns false.
bool frmGUI::CreateNewTask(const TaskFileSpec& previousFile)
{
    const bool modified = gAppState.TaskModified;
    // These are full copies, taken before ClearModel wipes the globals. gTaskFile already names
    // the new task by now, so the old name has to come in as previousFile.
    const TaskFileSpec chosen = gTaskFile;
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    auto restore = [&] {
        gAppState.TaskModified = modified;
        gTaskFile = previousFile;
        gTask = task;
        gLayout = layout;
        ShowMainStatus(QString());
        return false;
    };

    ClearModel();
    InitSolverVariables();
    gTask.BalanceEnd.clear();
    gTask.BalancingPeriod = 60;
    InitTaskUnits();
    // The accepted title is left in gNameDialog.Name, so it must be read before another name
    // dialog overwrites it.
    if (!CheckNewItemName(NameList::HD, 1, QString()))
        return restore();
    gTask.Title = gNameDialog.Name;
    // The units editor opens as for a new task.
    gEdit.GridKind = QStringLiteral("N");
    // Here the flag starts false, so frmUnits has to set it to cancel; closing the form without
    // touching it counts as acceptance.
    gCancelled = false;
    if (!messages().showModal(QStringLiteral("frmUnits")) || gCancelled || !EditComponents())
        return restore();
    // A task needs at least one component, even when the components editor itself was accepted.
    if (gTask.Components.Count < 1) {
        ShowError(GetText(451) + kCrLf + GetText(438));
        return restore();
    }
    // The chosen name is put back in case a dialog changed gTaskFile, since the deletions below
    // take their folder and name from it.
    gTaskFile = chosen;
    const QString folder = gTaskFile.Folder;
    const QString name = gTaskFile.Name;
    if (!ReadTaskConfig(TaskConfigPath(folder, name)))
        Beep();
    // Nothing of an earlier task of this name survives: its files and its
    // history go only now that the new task is complete.
    if (IsSharedHistory()) {
        // A shared history outlives the task's own files, so the entries under this name are
        // removed separately. From here on there is no way back through `restore`.
        CloseHistoryDb(true);
        gHistoryDb.ExistsAtOpen = HistoryDbExists();
        RemoveTaskHistory(name, true);
    }
    DeleteTaskFamily(folder, name);
    DeleteReportFiles(folder);
    GrowLayoutArrays(gCfg.IncidMax, gCfg.FractMax);
    SetResultFileNames(folder, name);
    CopyGlobalSettingsToTask();
    CreateDefaultWetnesses();
    gTask.Nodes.Id[0] = QStringLiteral("ENVIRON");
    return true;
}

// Keeps to one running copy: while the remembered process lives, the command does nothing. The
// program is started detached, so it goes on running after this window closes.
void frmGUI::StartStatisticsProgram()
{
    if (processRuns(gStatisticsProcess))
        return;
    const QString path = StatisticsProgramPath();
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("The program '") + path + QStringLiteral("' was not found."), MsgButtons::Ok,
               MsgIcon::Exclamation, GetFormCaption(false, true));
        return;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(path, StatisticsProgramArguments(), QString(), &pid)) {
        MsgBox(QStringLiteral("The program '") + path + QStringLiteral("' could not be started."), MsgButtons::Ok,
               MsgIcon::Exclamation, GetFormCaption(false, true));
        return;
    }
    // Stored only after a successful start; a failed one leaves the old value, and the next click
    // tries again.
    gStatisticsProcess = pid;
}

// The modified flag comes from comparing with the saved task, so choosing the stored target again
// does not by itself mark a change.
void frmGUI::ChooseExportTarget()
{
    const std::optional<SelectionRequest> chosen = PickItem(PickCode::ETStar, gTask.Target);
    if (!chosen)
        return;
    gTask.Target = chosen->Id.trimmed();
    SetExportTargetCaption();
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
}

// Routes a click on the Task menu. The recent tasks occupy a range of indices and are handled
// before the switch; items without a case end in the "not available" note, except separators.
void frmGUI::mnuTask_Click(int index)
{
    HistoryDbExists();
    if (index >= menu::kTaskRecentFirst && index <= menu::kTaskRecentLast) {
        OpenRecentTask(index - menu::kTaskRecentFirst);
        return;
    }
    QAction* item = menuArray(QStringLiteral("mnuTask")).at(index);
    switch (index) {
    // Both editors are looked up before any question is asked, since CreateNewTask could not
    // finish without them.
    case menu::kTaskNew:
        // A new task is described in the units and components editors.
        if (!findModalForm(QStringLiteral("frmUnits")) || !findModalForm(QStringLiteral("frmComp"))) {
            NotAvailableYet(item ? item->text() : QString());
            return;
        }
        if (mTaskShown)
            gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
        if (NewTaskFile()) {
            // The background picture is cleared only after success; a failed attempt keeps the one
            // in the restored layout.
            gLayout.PictureName.clear();
            gLayout.PictureX1 = gLayout.PictureY1 = gLayout.PictureX2 = gLayout.PictureY2 = 0;
            ShowLoadedTask();
        }
        return;
    case menu::kTaskOpen:
        if (mTaskShown && !gTaskFile.Name.isEmpty())
            gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
        if (OpenTaskFile()) {
            // Closed only once another task has really been opened, so a cancelled or failed open
            // leaves the tracking window alone.
            CloseTrackingWindow(false);
            ShowLoadedTask();
        }
        return;
    case menu::kTaskSave:
        if (!Permitted(MayEditTask()) || !AskSaveInconsistentTask())
            return;
        if (!SaveTask())
            return;
        ShowMainStatus(QString());
        gAppState.TaskModified = false;
        // Solved is reset before the copies are taken, so the baseline matches the task in memory
        // and the next IsTaskModified does not see this reset as a change.
        gTask.Solved = 0;
        gTaskSaved = gTask;
        gLayoutSaved = gLayout;
        return;
    case menu::kTaskSaveAs:
        if (!Permitted(MayEditTask()) || !AskSaveInconsistentTask())
            return;
        SaveTaskAs();
        return;
    case menu::kTaskDelete:
        if (AskFileName(32, GetText(374), GetText(621), QString(), QStringLiteral(".BDT")))
            ShowMainStatus(QString());
        return;
    case menu::kTaskExportTarget:
        ChooseExportTarget();
        return;
    case menu::kTaskViewInExcel:
    case menu::kTaskViewTrends:
        // Variables deleted since the last save must leave the history first.
        if (gTask.DeletedVariables.size() > 1 && !AskSaveTaskChanges())
            return;
        ShowHistoryDialog(index == menu::kTaskViewInExcel ? 2 : 3);
        CloseHistoryDb(true);
        HistoryDbExists();
        return;
    case menu::kTaskStatistics:
        // Variables deleted since the last save must leave the history first.
        if (gTask.DeletedVariables.size() > 1 && !AskSaveTaskChanges())
            return;
        StartStatisticsProgram();
        return;
    case menu::kTaskExit:
        // Qt sends the window a close event, whose handler can still refuse, so the program may go
        // on after this call.
        close();
        return;
    default:
        if (item && !item->isSeparator())
            NotAvailableYet(item->text());
        return;
    }
}

// Opens a listed task without the file dialog. A missing file is reported before the save
// question, so the user is not asked to give up changes for a task that cannot be opened.
void frmGUI::OpenRecentTask(int entry)
{
    if (entry < 0 || entry >= gRecent.Count)
        return;
    const QString folder = gRecent.Folders.value(entry);
    const QString file = gRecent.Names.value(entry);
    const QString path = folder + file;
    if (!FileExists(path)) {
        ShowError(GetText(459) + QStringLiteral("\r\n") + path);
        return;
    }
    if (mTaskShown && !gTaskFile.Name.isEmpty()) {
        gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
        if (!AskSaveBeforeLeavingTask())
            return;
    }
    const TaskFileSpec previous = gTaskFile;
    // Only the last dot separates the extension: "A.B.BDT" gives the name "A.B" and the extension
    // ".BDT". QFileInfo returns the suffix without its dot, so the dot is added back.
    const QFileInfo info(file);
    gTaskFile.Folder = folder;
    gTaskFile.Name = info.completeBaseName();
    gTaskFile.Extension = QLatin1Char('.') + info.suffix();
    ShowMainStatus(GetText(770));
    if (OpenTask()) {
        // A task that a batch run holds is shown, but nothing of it can change.
        MarkTaskViewOnlyWhenHeld();
        CloseTrackingWindow(false);
        // The view is reset before ShowLoadedTask, so the task is first shown with the default
        // view. On failure the current view is kept.
        ResetViewAfterOpen();
        ShowLoadedTask();
    } else {
        // The task that was open stays open, under its own name.
        gTaskFile = previous;
    }
    ShowMainStatus(QString());
    gAppState.TaskModified = false;
}

}  // namespace voran
