// The variant view of the main window: entered from Calculation >
// Variants..., it hides the Program, Task and Calculation menus and shows the
// Variants menu, whose two run submenus calculate the held variant (the
// second after importing the measured values of a period into the base
// task). Leaving brings back the base task with its solution.
#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "scenarios/scenarios.h"
#include "scenarios/ui/variants_dialog.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"

#include <QAction>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const char kTag[] = "tag";

// The held variant of the task takes that of another task record.
void holdVariantOf(const TaskModel& other)
{
    gTask.Variant.Id = other.Variant.Id;
    gTask.Variant.Description = other.Variant.Description;
    gTask.Variant.Param = other.Variant.Param;
}

}  // namespace

bool frmGUI::BeginVariantWork()
{
    if (!IsTaskOK(gRunFiles.RunLog, QString())) {
        ShowError(GetText(775) + kCrLf + GetText(422), GetFormCaption(false, true));
        refresh();
        return false;
    }
    gVariantMerged = gTask;
    gVariantLoaded = gTask;
    SaveSolutionSnapshot();
    gGuiMode = GuiModeVariant;
    gGuiAction = ActVariantParameters;
    CheckVariantVariables(gTask);
    UpdateVariantMenu();
    return true;
}

void frmGUI::ShowOpenedVariant()
{
    if (gTask.Variant.Id != gVariantResult.Variant.Id)
        gTask.Solved = 0;
    gVariantResult.Variant.Id = gTask.Variant.Id;
    gVariantResult.Variant.Description = gTask.Variant.Description;
    gVariantResult.Variant.Param = gTask.Variant.Param;
    setWindowTitle(GetFormCaption(true, true));
    RefreshMenuStates();
    UpdateVariantMenu();
    area_->redraw();
}

void frmGUI::EnterVariantView()
{
    if (!BeginVariantWork())
        return;
    mnuVariants_Click(0);
    CloseVariantsDb();
    if (!gVariantMode) {
        // No variant was opened: the base view stays, and nothing of the
        // view is kept. The flowsheet is drawn once the mode is the base
        // view's again, so that nothing of the view's drawing stays.
        gGuiMode = GuiModeNone;
        gGuiAction = ActNone;
        ClearSolutionSnapshots();
        RefreshMenuStates();
        area_->redraw();
    }
}

void frmGUI::mnuVariants_Click(int index)
{
    // Only Open is reached outside the view (from Calculation > Variants...);
    // the other commands work on the view's held variant and base task.
    if (index != 0 && !gVariantMode && gGuiMode != GuiModeVariant)
        return;
    const TaskModel copy = gTask;
    const int count = GetVariantCount();
    QAction* top = menuArray(QStringLiteral("mnuGUI")).at(menu::kVariants);
    switch (index) {
    case 0: {
        if (gVariantMode)
            variants::SwitchVariantData(ProgramTaskRecords(), this, gTask.Variant.Id);
        holdVariantOf(gVariantResult);
        gCancelled = true;
        messages().showModal(QStringLiteral("frmVari"));
        if (!gCancelled) {
            ShowOpenedVariant();
        } else if (!gVariantMode) {
            // Outside the view the caller draws the flowsheet once it has
            // left the view's mode.
            gTask = copy;
            return;
        } else if (!IsVariantStored(gTask.Variant.Id)) {
            // The variant shown was deleted: the view ends with the base
            // task, and nothing is saved under the deleted number.
            gTask.Variant.Id = 0;
            LeaveVariantView();
        }
        break;
    }
    case 1: {
        holdVariantOf(gVariantResult);
        variants::SwitchVariantData(ProgramTaskRecords(), this, gTask.Variant.Id);
        const int now = GetVariantCount();
        UpdateVariantRunMenu(now, 3);
        UpdateVariantRunMenu(now, 4);
        // A saved variant is shown unsolved.
        area_->redraw();
        break;
    }
    case 2: {
        holdVariantOf(gVariantResult);
        const bool made = variants::SaveAsNewVariant(ProgramTaskRecords(), this, gTask.Variant.Id);
        const int now = GetVariantCount();
        UpdateVariantRunMenu(now, 3);
        UpdateVariantRunMenu(now, 4);
        if (made) {
            gVariantResult.Variant.Id = gTask.Variant.Id;
            gVariantResult.Variant.Description = gTask.Variant.Description;
        }
        setWindowTitle(GetFormCaption(true, true));
        area_->redraw();
        break;
    }
    case 3:
    case 4:
        // Opening a run submenu: its Run and its analyses follow the
        // variants there are; the submenu opened last is the one Run uses.
        UpdateVariantRunMenu(count, index);
        if (count > 0)
            top->setProperty(kTag, QString::number(index));
        else
            Beep();
        return;
    case 6:
        variants::EditVariantExport(gTask, gTask.Variant.Id);
        break;
    case 8:
        LeaveVariantView();
        break;
    default:
        return;
    }
    RefreshMenuStates();
    UpdateVariantMenu();
    CloseVariantsDb();
}

void frmGUI::LeaveVariantView()
{
    variants::SwitchVariantData(ProgramTaskRecords(), this, gTask.Variant.Id);
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
    gVariantMode = false;
    RestoreSolutionSnapshot();
    gVariantResult = TaskModel {};
    menuArray(QStringLiteral("mnuGUI")).at(menu::kVariants)->setProperty(kTag, QString());
    for (const char* name : {"mnuVariSolver", "mnuVariSolver2"})
        menuArray(QLatin1String(name)).at(0)->setProperty(kTag, QStringLiteral("0"));
    gTask.Variant.Id = 0;
    gTask.Variant.Description.clear();
    gTask.Variant.Param = 0;
    CloseVariantsDb();
    setWindowTitle(GetFormCaption(true, true));
    area_->redraw();
}

ImportOutcome frmGUI::ImportToBaseTask()
{
    gTask = gSnapTask;
    return SingleImport();
}

void frmGUI::RunVariant()
{
    holdVariantOf(gVariantResult);
    variants::SwitchVariantData(ProgramTaskRecords(), this, gTask.Variant.Id);
    if (!IsSolverStarted())
        return;
    const int which = menuArray(QStringLiteral("mnuGUI")).at(menu::kVariants)->property(kTag).toString().toInt();
    if (which != 3 && which != 4) {
        Beep();
        return;
    }
    const QString folder = gTaskFile.Folder;
    const QString name = gTaskFile.Name;
    area_->redraw();
    setWindowTitle(GetFormCaption(true, true));
    refresh();
    SetResultFileNames(folder, name);
    DeleteReportFiles(folder);
    const QString statusText = panelCaption(1);
    ShowMainStatus(GetText(1013));
    gCallerForm = this;
    const QString log = gRunFiles.InteractiveLog;
    gRunFiles.RunLog = log;
    WriteErrorsWarnings(log, true, QString());

    const int keptMode = gGuiMode;
    gGuiMode = GuiModeViewOnly;
    gRunFiles = gRunFilesVariant;
    gRunFiles.RunLog = log;

    const TaskModel held = gTask;
    TaskModel snapshot;
    if (which == 4) {
        snapshot = gSnapTask;
        const int heldId = gTask.Variant.Id;
        const bool modified = gAppState.TaskModified;
        // Only values that were imported and taken are calculated: a
        // stopped or failed import ends the command with everything as it was.
        if (ImportToBaseTask() != ImportOutcome::Applied) {
            gAppState.TaskModified = modified;
            gTask = held;
            gSnapTask = snapshot;
            SetResultFileNames(folder, name);
            gGuiMode = keptMode;
            ShowMainStatus(statusText);
            RefreshMenuStates();
            return;
        }
        gAppState.TaskModified = modified;
        gTask.Variant.Id = heldId;
        gSnapTask = gTask;
    }
    // A calculation that keeps no result leaves the held variant as it was.
    gVariantResult = held;
    qint64 fileBytes = 0;
    SingleRun(fileBytes);
    if (which == 4)
        gSnapTask = snapshot;

    SetResultFileNames(folder, name);
    gGuiMode = keptMode;
    gTask = gVariantResult;
    area_->redraw();
    ShowMainStatus(statusText);
    if (FileLength(log) > fileBytes)
        BrowseTextFile(log);
    for (const char* run : {"mnuVariSolver", "mnuVariSolver2"})
        menuArray(QLatin1String(run)).at(0)->setProperty(kTag, QStringLiteral("0"));
    // Only a run that solved the variant offers its analyses (a solution of
    // the base task from before the view does not count).
    if (gTaskSolved.Solved != 0 && gTask.Solved != 0)
        menuArray(which == 3 ? QStringLiteral("mnuVariSolver") : QStringLiteral("mnuVariSolver2"))
            .at(0)
            ->setProperty(kTag, QString::number(which));
    RefreshMenuStates();
}

void frmGUI::mnuVariSolver_Click(int which, int index)
{
    // Both run submenus act alike but for Run, which takes the submenu from
    // the tag of the one opened last.
    Q_UNUSED(which);
    if (!gVariantMode)
        return;
    QAction* item = menuArray(QStringLiteral("mnuSolver")).at(index);
    switch (index) {
    case 0:
        RunVariant();
        return;
    case menu::kCalcResults:
        BrowseTextFile(gRunFilesVariant.ResultListing);
        break;
    case menu::kCalcWarnings:
        // The task's own warnings file, not the variant's.
        BrowseTextFile(gRunFiles.Warnings);
        break;
    default:
        if (index >= menu::kCalcClassification && index <= 13 && !RunSolverAnalysis(index))
            NotAvailableYet(item ? item->text() : QString());
        break;
    }
    RefreshMenuStates();
}

}  // namespace voran
