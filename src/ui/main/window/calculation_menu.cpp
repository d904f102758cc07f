// The Calculation menu of the main window: the checks before a run, the
// interactive calculation with its run log, and the files it leaves.
#include "analysis/analysis.h"
#include "analysis/ui/pinch_dialog.h"
#include "core/core.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "reports/reports.h"
#include "scenarios/ui/monte_carlo_dialog.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"

#include <QAction>
#include <QFile>
#include <QPushButton>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool variantResultHeld()
{
    return gVariantResult.Variant.Id > 0;
}

}  // namespace

bool frmGUI::IsSolverStarted()
{
    // The solver settings dialog proposes the balances the task asks for and
    // lets the user change them. Where it is not part of the program, the
    // run takes the proposal as it is, as a batch run does.
    if (!findModalForm(QStringLiteral("frmSolver"))) {
        PrepareSolverSettings(gTask.Variant.Id, gTask.Components.Count > 1 ? 1 : 0, true);
        return true;
    }
    const EditContext kept = gEdit;
    gEdit.CaptionPrefix = gTaskFile.Name;
    gCancelled = false;
    const bool shown = messages().showModal(QStringLiteral("frmSolver"));
    gEdit = kept;
    return shown && !gCancelled;
}

void frmGUI::SingleRun(qint64& fileBytes)
{
    WriteDebugLog({QStringLiteral("SingleRun - in")});
    gTaskModifiedSaved = gAppState.TaskModified;
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    setWindowTitle(GetFormCaption(true, true));
    refresh();
    ShowMainStatus(GetText(1013));
    fileBytes = FileLength(gRunFiles.RunLog);
    if (gTask.Variant.Id > 0) {
        ShowMainStatus(GetText(2058) + QStringLiteral(": ") + GetText(1013));
        const VariantCalculation& variant = variantCalculation();
        if (variant.calculate && variant.calculate(gTask.Variant.Id, this) && variant.offerExport)
            variant.offerExport(this);
    } else {
        const int code = RunBase(gCallerForm, &gGridData);
        gGuiAction = ActNone;
        if (gGuiMode != GuiModeViewOnly)
            gGuiMode = GuiModeNone;
        if (code == 0) {
            // Results alone are no change of the task.
            gTaskSaved.Solved = gTask.Solved;
            gTaskSaved.InternalUnits = gTask.InternalUnits;
            QString label;
            if (IsBDTChanged(gTaskSaved, label)) {
                // The run changed the task itself (pre-processing functions):
                // it is saved, the file before the run kept as ".BAK". A
                // failed save is shown by the save and leaves the task marked.
                BackupFile(gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension, QStringLiteral(".BAK"));
                if (SaveTask())
                    gTaskSaved = gTask;
            }
        }
    }
    WriteDebugLog({QStringLiteral("SingleRun - out")});
}

void frmGUI::Calculate(StatusPanels* previousCaller)
{
    gVariantResult = TaskModel {};
    if (!IsSolverStarted()) {
        gCallerForm = previousCaller;
        return;
    }
    WriteErrorsWarnings(gRunFiles.RunLog, true, QString());
    // The run's results replace what the tracking window showed; the mode
    // from before tracking comes back with the window's closing.
    CloseTrackingWindow(false);
    qint64 fileBytes = 0;
    SingleRun(fileBytes);
    gGuiAction = ActNone;
    if (gGuiMode != GuiModeViewOnly)
        gGuiMode = GuiModeNone;
    UpdateCalculationMenu();
    ShowMainStatus(QString());
    area_->redraw();
    const QString log = gRunFiles.RunLog;
    if (!FileExists(log))
        return;
    // The unmeasured variables no measurement determines, with their uses.
    int errorCode = 0;
    BuildErrorsWarningsText(log, errorCode);
    if (FileLength(log) <= fileBytes)
        return;
    BrowseTextFile(log);
    // The first run that had something to say leaves its log as the task's
    // warnings file; later runs leave that file alone.
    if (!FileExists(gRunFiles.Warnings) && !CopyFileApi(log, gRunFiles.Warnings, true))
        Beep();
}

void frmGUI::SaveResultsToHistory()
{
    const TaskModel kept = gTask;
    gTask = gTaskResults;
    ConfirmSaveToHistory(this);
    gTask = kept;
}

void frmGUI::WriteResultWorkbook()
{
    const TaskModel kept = gTask;
    gTask = gTaskResults;
    SolverReportToExcel(this);
    gTask = kept;
}

void frmGUI::mnuSolverExport_Click(int index)
{
    const TaskModel kept = gTask;
    gTask = gTaskResults;
    if (index == menu::kExportPreview) {
        ShowExportPreview(this);
    } else if (index == menu::kExportRun) {
        if (gTask.BalanceEnd.isEmpty())
            ShowError(GetText(2087) + QLatin1Char(' ') + GetText(1206) + kCrLf + GetText(1507),
                      QStringLiteral("SaveToTarget"));
        else
            ConfirmExportAfterRun(this);
    }
    gTask = kept;
}

// The task's own report template: edited in the spreadsheet program (and,
// beside it, its post-processing functions in the equation editor), filled
// into the task's book, and the book shown.
void frmGUI::mnuSolverReport_Click(int index)
{
    if (index == menu::kReportEditTemplate || index == menu::kReportEditTemplateUde) {
        if (!CreateTaskReportTemplate())
            return;
        OpenExportedFile(TaskReportTemplatePath());
        if (index == menu::kReportEditTemplateUde)
            EditUserEquations(3);
    } else if (index == menu::kReportCreate) {
        setCursor(Qt::WaitCursor);
        const bool done = CreateTaskReport(gCodeCells);
        unsetCursor();
        if (done)
            OpenExportedFile(TaskReportBookPath());
        else
            Beep();
        UpdateCalculationMenu();
    } else if (index == menu::kReportView) {
        OpenExportedFile(TaskReportBookPath());
    }
}

void frmGUI::UpdateGuesses()
{
    const QString title = GetFormCaption(false, true);
    if (variantResultHeld()) {
        MsgBox(GetText(2077) + QStringLiteral("!") + kCrLf + GetText(422), MsgButtons::Ok, MsgIcon::Exclamation, title);
        return;
    }
    const QString question = GetText(2025) + QStringLiteral(" (N):") + kCrLf + GetText(2012);
    if (MsgBox(question, MsgButtons::OkCancel, MsgIcon::Question, title) != MsgAnswer::Ok)
        return;
    Table2D<QString> taken;
    Table2D<QString> rejected;
    TakeReconciledAsStartValues(taken, false, rejected);
    OfferImproperValuesEditor(rejected, gGridData);
    // The measured values that are not taken form a list of their own.
    Table2D<QString> notMeasured;
    AcceptReconciledAsMeasured(notMeasured);
    OfferImproperValuesEditor(notMeasured, gGridData);
    gTask.Solved = 0;
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    UpdateCalculationMenu();
    area_->redraw();
}

void frmGUI::restoreMeasurementTypes()
{
    SaveSolutionSnapshot();
    gCancelled = true;
    messages().showModal(QStringLiteral("frmEditTp"));
    if (gCancelled) {
        RestoreSolutionSnapshot();
    } else {
        SaveTask();
        for (const char* extension : {".RES", ".WRN"})
            QFile::remove(gTaskFile.Folder + gTaskFile.Name + QLatin1String(extension));
        gTask.Solved = 0;
        gTaskSaved = gTask;
        ClearSolutionSnapshots();
    }
    // The flowsheet keeps its drawing: the restored types need a new one.
    area_->redraw();
    refresh();
}

void frmGUI::RunEpanetNetwork()
{
    area_->computeExtents();
    const qint64 logBytes = FileLength(gRunFiles.RunLog);
    const EpanetFiles files = EpanetFilesOfTask();
    setCursor(Qt::WaitCursor);
    const bool read = RunEpanetExport({gView.MinX, gView.MinY, gView.MaxX, gView.MaxY});
    unsetCursor();
    if (read)
        BrowseTextFile(files.report);
    if (FileLength(gRunFiles.RunLog) > logBytes)
        BrowseTextFile(gRunFiles.RunLog);
    // EPANET's own window program has no Linux form: the input file opens
    // with the program the desktop gives its type.
    if (FileExists(files.input) &&
        MsgBox(GetText(9494).arg(files.input), MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true), 1) ==
            MsgAnswer::Yes &&
        !ShellOpenDocument(files.input))
        Beep();
}

void frmGUI::openWhatIfApplication()
{
    // The what-if application works on tasks of its own choosing and gives
    // back everything of the program it changed when it closes; the list of
    // recent tasks is read again, as it may have opened others.
    messages().showModal(QStringLiteral("frmQiR"));
    LoadRecentTasks(RecentTasksFile());
    SetMainMenuCaptions();
}

// The Monte-Carlo item of the Calculation menu.
constexpr int kCalcMonteCarlo = menu::kCalcUpdateGuesses + 1;

void frmGUI::mnuSolver_Click(int index)
{
    QAction* item = menuArray(QStringLiteral("mnuSolver")).at(index);
    if (!item || item->isSeparator())
        return;
    gTaskModifiedSaved = gAppState.TaskModified;
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    const QString folder = gTaskFile.Folder;
    if (gRunFiles.InteractiveLog.isEmpty())
        SetResultFileNames(folder, gTaskFile.Name);

    if (index == kCalcMonteCarlo) {
        // The analysis keeps its own run log and gives the task back as it was.
        gRunFiles.RunLog = gRunFiles.InteractiveLog;
        ShowMonteCarloDialog();
        return;
    }
    if (index == menu::kCalcPinch) {
        // The pinch analysis reads the task as it stands and changes nothing in it.
        gRunFiles.RunLog = gRunFiles.InteractiveLog;
        ShowPinchDialog();
        return;
    }
    if (index == menu::kCalcEpanet) {
        // The input file and the solver's files go into the task's folder.
        if (!Permitted(MayEditTask()))
            return;
        gRunFiles.RunLog = gRunFiles.InteractiveLog;
        RunEpanetNetwork();
        return;
    }
    if (index == menu::kCalcRestoreTypes) {
        restoreMeasurementTypes();
        return;
    }
    if (index == menu::kCalculate) {
        const QString log = gRunFiles.InteractiveLog;
        gRunFiles.RunLog = log;
        WriteErrorsWarnings(log, true, SpaceOutText(GetText(712)));
        if (!variantResultHeld()) {
            if (!IsTaskOK(log, QString())) {
                const QString message = GetText(775) + kCrLf + GetText(422);
                ShowError(message, GetFormCaption(false, true));
                AppendToLog(log, QStringList {QString(), message});
                BrowseTextFile(log);
                refresh();
                return;
            }
            SetResultFileNames(folder, gTaskFile.Name);
            DeleteReportFiles(folder);
            if (gAppState.TaskModified) {
                if (!Permitted(MayEditTask()) || !AskSaveTaskChanges())
                    return;
                gTaskSaved = gTask;
                gLayoutSaved = gLayout;
            }
        } else {
            // The held variant's results go: the base task comes back.
            gTask = gTaskSaved;
            gTask.Solved = 0;
            gVariantResult = TaskModel {};
            setWindowTitle(GetFormCaption(true, true));
            area_->redraw();
        }
    } else if (gAppState.TaskModified) {
        ShowError(GetText(808) + kCrLf + GetText(821));
        return;
    }
    if (gAppState.TaskModified)
        gTaskResults = TaskModel {};
    gRunFiles.RunLog = gRunFiles.InteractiveLog;
    WriteErrorsWarnings(gRunFiles.RunLog, true, QString());
    StatusPanels* const previousCaller = gCallerForm;
    gCallerForm = this;

    switch (index) {
    case menu::kCalculate:
        Calculate(previousCaller);
        break;
    case menu::kCalcResults:
        BrowseTextFile(gRunFiles.ResultListing);
        break;
    case menu::kCalcWarnings:
        BrowseTextFile(gRunFiles.Warnings);
        break;
    case menu::kCalcVariants:
        EnterVariantView();
        break;
    case menu::kCalcSimulation:
        RunSimulationCases();
        break;
    case menu::kCalcWhatIf:
        openWhatIfApplication();
        break;
    default:
        if (!RunSolverAnalysis(index))
            NotAvailableYet(item->text());
        break;
    }
    if (gAppState.TaskModified != gTaskModifiedSaved)
        RefreshMenuStates();
}

}  // namespace voran
