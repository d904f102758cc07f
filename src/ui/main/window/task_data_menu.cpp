// The Task menu's submenus that reach the task's data exchange: the import
// of one balancing period (which the user can stop), the cycle import, the
// editors of sources, import definitions, export targets and export
// configurations, the variable export listing, the history database, and the
// report and yield managers.
#include "analysis/analysis.h"
#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"
#include "ui/main/window/source_editors.h"

#include <QAction>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An editor of the whole task is opened for the first variable list that
// has entries; a task without variable lists cannot open it. False when the
// editor is not part of the program.
bool openForFirstKind(const QString& code, const QString& formName)
{
    if (code.isEmpty()) {
        ShowError(GetText(595) + kCrLf + GetText(596) + kCrLf + GetText(422), GetFormCaption(false, true));
        return true;
    }
    gEdit = EditContext {};
    gEdit.Kind = 0;
    gEdit.GridKind = code;
    return messages().showModal(formName);
}

}  // namespace

ImportOutcome frmGUI::SingleImport()
{
    QString chosen;
    if (!AskPicker(PickCode::MUM, QStringLiteral("1"), chosen))
        return ImportOutcome::Failed;
    const ImportOutcome outcome = ImportPeriodForUser(ProgramTaskRecords(), this, chosen.trimmed().toInt(),
                                                      gStopImport, gGridData,
                                                      [this](bool on) { LockMenusForImport(on); });
    ShowMainStatus(QString());
    return outcome;
}

void frmGUI::ExportVariables()
{
    QString chosen;
    if (!AskPicker(PickCode::ET, gTask.Target, chosen) || chosen.trimmed().isEmpty())
        return;
    // The listing is written for the chosen target; the task keeps its own.
    std::swap(gTask.Target, chosen);
    WriteDataReview(this, 1);
    std::swap(gTask.Target, chosen);
}

void frmGUI::mnuTaskImport_Click(int index)
{
    QAction* item = menuArray(QStringLiteral("mnuTaskImport")).at(index);
    if (!item || item->isSeparator())
        return;
    // The item's text, for the note when its window is not part of the program.
    const QString itemText = item->text();
    const GuiPair kept = CurrentGuiPair();
    switch (index) {
    case 0:
        gGuiAction = ActNone;
        gGuiMode = GuiModeNone;
        if (SingleImport() == ImportOutcome::Failed) {
            RefreshMenuStates();
            return;
        }
        setWindowTitle(GetFormCaption(true, true));
        area_->redraw();
        break;
    case 1:
        if (!IsTaskOK(QString(), QString())) {
            ShowError(GetText(775) + kCrLf + GetText(422), GetFormCaption(false, true));
            refresh();
            break;
        }
        gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
        if (gAppState.TaskModified) {
            if (!AskSaveTaskChanges())
                break;
            gTaskSaved = gTask;
            gLayoutSaved = gLayout;
        }
        if (!messages().showModal(QStringLiteral("frmImp2")))
            NotAvailableYet(itemText);
        setWindowTitle(GetFormCaption(true, true));
        break;
    case 3:
        if (!ShowSourcesEditor(this))
            NotAvailableYet(itemText);
        break;
    case 4:
        if (!openForFirstKind(GetFirstVariableKindCode(), QStringLiteral("frmImp")))
            NotAvailableYet(itemText);
        break;
    case 6:
        if (!ShowTargetsEditor(this))
            NotAvailableYet(itemText);
        break;
    case 7:
        if (!openForFirstKind(GetFirstVariableKind(), QStringLiteral("frmExp")))
            NotAvailableYet(itemText);
        break;
    case 9:
        ExportVariables();
        break;
    default:
        break;
    }
    RestoreGuiPair(kept);
    RefreshMenuStates();
}

void frmGUI::mnuTaskHistory_Click(int index)
{
    QAction* item = menuArray(QStringLiteral("mnuTaskHistory")).at(index);
    if (!item || item->isSeparator())
        return;
    gHistoryDb.HistoryAvailable = HistoryDbExists();
    const QString label = QStringLiteral(" '") + GetHistoryDbName() + QStringLiteral("' ");
    const QString ownFile = HistoryDbFile(gTaskFile.Folder, gTaskFile.Name);
    switch (index) {
    case 0:
        ShowMainStatus(GetText(600) + label + QStringLiteral("..."));
        if (CreateOrOpenHistoryDb())
            ShowInfo(GetText(1796) + QStringLiteral(": ") + kCrLf + ownFile + kCrLf + kCrLf + GetText(662) +
                         QStringLiteral(" !"),
                     GetFormCaption(false, false));
        else
            ShowError(GetText(791), GetFormCaption(false, true));
        ShowMainStatus(QString());
        UpdateTaskMenu();
        break;
    case 1:
        // Only a solved task has results to store.
        if (gHistoryDb.HistoryAvailable && gTask.Solved != 0)
            ShowHistoryDialog(0);
        else
            Beep();
        break;
    case 2:
        ShowHistoryDialog(1);
        break;
    case 3:
        DeleteTaskHistory();
        UpdateHistoryMenu();
        refresh();
        break;
    case 4:
        // The file is compacted only with every connection to it closed.
        CloseHistoryDb(true);
        RepairAndCompactDatabase(ownFile);
        break;
    case 6:
        gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
        if (gAppState.TaskModified) {
            if (!AskSaveTaskChanges())
                return;
            // What was saved is the task as last saved from now on.
            gTaskSaved = gTask;
            gLayoutSaved = gLayout;
        }
        if (!messages().showModal(QStringLiteral("frmGrp")))
            NotAvailableYet(item->text());
        break;
    default:
        break;
    }
    CloseHistoryDb(true);
    gHistoryDb.HistoryAvailable = HistoryDbExists();
    UpdateTaskMenu();
}

namespace {

// The report manager or the yields window, opened to create (item 0), to
// view (1) or to configure (3). Variables deleted since the last save must
// leave the history before either reads it: declining the save opens
// nothing. False when the form is not part of the program.
bool openManager(frmGUI& window, int index, const QString& formName, const QString& configureCode)
{
    if (gTask.DeletedVariables.size() > 1 && !window.AskSaveTaskChanges())
        return true;
    gEdit = EditContext {};
    gEdit.Kind = index == 0 ? 0 : index == 1 ? 1 : 2;
    if (gEdit.Kind == 2)
        gEdit.GridKind = configureCode;
    return messages().showModal(formName);
}

}  // namespace

void frmGUI::mnuTaskReports_Click(int index)
{
    QAction* item = menuArray(QStringLiteral("mnuTaskReports")).at(index);
    if (item && !item->isSeparator() && !openManager(*this, index, QStringLiteral("frmRep"), QString()))
        NotAvailableYet(item->text());
}

void frmGUI::mnuTaskYields_Click(int index)
{
    QAction* item = menuArray(QStringLiteral("mnuTaskYields")).at(index);
    if (item && !item->isSeparator() && !openManager(*this, index, QStringLiteral("frmYld"), QStringLiteral("N")))
        NotAvailableYet(item->text());
}

bool frmGUI::RunTaskDataMenuItem(const QString& array, int index)
{
    if (array == QLatin1String("mnuTaskImport"))
        mnuTaskImport_Click(index);
    else if (array == QLatin1String("mnuTaskHistory"))
        mnuTaskHistory_Click(index);
    else if (array == QLatin1String("mnuTaskReports"))
        mnuTaskReports_Click(index);
    else if (array == QLatin1String("mnuTaskYields"))
        mnuTaskYields_Click(index);
    else if (array == QLatin1String("mnuVariants"))
        mnuVariants_Click(index);
    else if (array == QLatin1String("mnuVariSolver"))
        mnuVariSolver_Click(3, index);
    else if (array == QLatin1String("mnuVariSolver2"))
        mnuVariSolver_Click(4, index);
    else
        return false;
    return true;
}

}  // namespace voran
