// The menu handlers of the main window, one per menu array, each with the
// index of the chosen item. Commands whose work comes with later parts of
// the program say that they are not available yet.
#include "analysis/analysis.h"
#include "core/core.h"
#include "equations/equations.h"
#include "startup/startup.h"
#include "taskfile/taskfile.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_screen.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"
#include "ui/main/language/charset_fonts.h"
#include "ui/main/permissions.h"
#include "ui/main/pictures/image_library.h"
#include "ui/main/window/item_menus.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"
#include "ui/main/window/units_menu.h"
#include "ui/main/window/wording_menu.h"

#include <QAction>
#include <QFileInfo>

namespace voran {

void frmGUI::MenuItemClicked(const QString& array, int index)
{
    if (array == QLatin1String("mnuProgram"))
        mnuProgram_Click(index);
    else if (array == QLatin1String("mnuProgramAdmin"))
        mnuProgramAdmin_Click(index);
    else if (array == QLatin1String("mnuTask"))
        mnuTask_Click(index);
    else
        mnuSubmenu_Click(array, index);
}

void frmGUI::NotAvailableYet(const QString& command)
{
    QString what = command;
    what.remove(QLatin1Char('&'));
    while (what.endsWith(QLatin1Char('.')))
        what.chop(1);
    const QString title = gTaskFile.Name.isEmpty() || !mTaskShown ? GetProgramCaption(true) : GetFormCaption(false, true);
    ShowNotYetAvailable(what.trimmed(), title);
}

void frmGUI::mnuGUI_Click(int index)
{
    UpdateEditMenus();
    UpdateScreenMenuChecks();
    switch (index) {
    case menu::kTask:
        if (mTaskShown)
            UpdateTaskMenu();
        break;
    case menu::kFlowsheet:
        UpdateDataReviewMenu();
        break;
    case menu::kCalculation:
        UpdateCalculationMenu();
        break;
    case menu::kInterrupt:
        // Abandons the stream being drawn.
        LockMenusForStreamDrawing(false);
        if (FlowsheetMouse* mouse = area_->mouse())
            mouse->Interrupt();
        else
            gGuiAction = ActNone;
        area_->redraw();
        break;
    case menu::kStopImporting:
        gStopImport = true;
        Beep();
        refresh();
        break;
    case menu::kStopMoving:
        // The selected block is given up: nothing moves.
        if (FlowsheetScreen* screen = area_->screen()) {
            screen->StopMoving();
        } else {
            LockMenusForMoving(false);
            RestoreGuiPair(gSavedGuiState);
            area_->redraw();
        }
        break;
    default:
        break;
    }
}

void frmGUI::mnuProgram_Click(int index)
{
    switch (index) {
    case 0:
        // A login that cannot set up the user's workspace ends the program.
        if (!LoginUser(this)) {
            ShutdownApplication();
            EndProgram(1);
        }
        UpdateProgramMenu();
        // The windows take the font of the user now logged in.
        ApplyCharsetAll();
        if (mTaskShown && !gTaskFile.Name.isEmpty()) {
            gGuiMode = gTaskViewOnly ? GuiModeViewOnly : LimitEditModeByRights(GuiModeFull);
            RefreshMenuStates();
        }
        ShowUserTaskStatus(this);
        if (mTaskShown && !gTaskFile.Name.isEmpty())
            ShowCommandPrompt();
        break;
    case 1:
        ShowLanguageDialog();
        break;
    case 2:
        // The dialog stores the new password and writes its logbook line.
        if (gUser.Id.isEmpty()) {
            Beep();
            break;
        }
        gPasswordMode = 1;
        messages().showModal(QStringLiteral("frmPass"));
        gPasswordMode = 0;
        break;
    case 4:
        if (!messages().showModal(QStringLiteral("frmDocs")))
            NotAvailableYet(menuArray(QStringLiteral("mnuProgram")).at(index)->text());
        break;
    case 5:
        if (!messages().showModal(QStringLiteral("frmAbout")))
            NotAvailableYet(menuArray(QStringLiteral("mnuProgram")).at(index)->text());
        break;
    case 7:
        close();
        break;
    default:
        if (QAction* a = menuArray(QStringLiteral("mnuProgram")).at(index))
            NotAvailableYet(a->text());
        break;
    }
}

namespace {

// Administration > Carpet: the pictures of the images database.
constexpr int kAdminImages = 13;

}  // namespace

void frmGUI::mnuProgramAdmin_Click(int index)
{
    // The menu's state is only a mirror: a user without the rights who
    // reaches the command all the same is refused here.
    if (!Permitted(MayOpenAdministration()))
        return;
    const bool allowed = index >= 15 ? MayChangeProgramLimits() : MayAdministerProgramData();
    if (!Permitted(allowed))
        return;
    if (index == 0) {
        // Only the built-in administrator manages the users; the users file
        // is compacted after the dialog, changed or not.
        if (!Permitted(IsBuiltInAdministrator()))
            return;
        messages().showModal(QStringLiteral("frmUsers"));
        RepairAndCompactDatabase(UsersDatabasePath());
        return;
    }
    if (index == 15 || index == 16) {
        OpenSettings(index == 15 ? 0 : 1, false);
        return;
    }
    if (index == kAdminImages) {
        // The image library in its administration mode; the images file is
        // compacted after it, changed or not.
        gEdit = EditContext{};
        gEdit.Kind = 0;
        if (!messages().showModal(QStringLiteral("frmImag"))) {
            NotAvailableYet(menuArray(QStringLiteral("mnuProgramAdmin")).at(index)->text());
            return;
        }
        gEdit.Code.clear();
        RepairAndCompactDatabase(ImagesDatabasePath());
        return;
    }
    RunAdministrationEditor(index);
}

void frmGUI::mnuSubmenu_Click(const QString& array, int index)
{
    QAction* a = menuArray(array).at(index);
    if (!a || a->isSeparator())
        return;
    if (array == QLatin1String("mnuSolver")) {
        mnuSolver_Click(index);
        return;
    }
    if (array == QLatin1String("mnuSolverExport")) {
        mnuSolverExport_Click(index);
        return;
    }
    if (array == QLatin1String("mnuSolverReport") && index == 0) {
        WriteResultWorkbook();
        return;
    }
    if (array == QLatin1String("mnuSolverReport") && index >= menu::kReportEditTemplateUde) {
        mnuSolverReport_Click(index);
        return;
    }
    if (RunTaskDataMenuItem(array, index))
        return;
    if (array == QLatin1String("mnuOptions") && (index == 1 || index == 2)) {
        if (!Permitted(MayEditTask()))
            return;
        const bool accepted = OpenSettings(index == 1 ? 0 : 2, true);
        if (index == 1)
            SetMainMenuCaptions();
        else if (accepted)
            area_->redraw();
        return;
    }
    if (array == QLatin1String("mnuOptions") && index == 4) {
        if (!mTaskShown || !Permitted(MayEditTask()))
            return;
        const UnitChange change = ChangeTaskUnits();
        if (change == UnitChange::PeriodChanged || change == UnitChange::Converted)
            setWindowTitle(GetFormCaption(true, true));
        area_->redraw();
        return;
    }
    if (array == QLatin1String("mnuOptions")) {
        mnuOptions_Click(index);
        return;
    }
    if (array == QLatin1String("mnuAccessories")) {
        mnuAccessories_Click(index);
        return;
    }
    if (array == QLatin1String("mnuAccessoriesUE")) {
        mnuAccessoriesUE_Click(index);
        return;
    }
    if (array == QLatin1String("mnuSystemZoom")) {
        mnuSystemZoom_Click(index);
        return;
    }
    if (array == QLatin1String("mnuSystemPrint")) {
        mnuSystemPrint_Click(index);
        return;
    }
    if (array == QLatin1String("mnuSystem") && index == 4) {
        // Flowsheet > Layout.
        messages().showModal(QStringLiteral("frmMove"));
        area_->redraw();
        return;
    }
    if (array == QLatin1String("mnuSystem") && index == 3) {
        ScreenBackground();
        ScreenCommandEnd();
        return;
    }
    if (array == QLatin1String("mnuSystem")) {
        mnuSystem_Click(index);
        return;
    }
    // The pop-up menu repeats the Screen items 0 to 4.
    if (array == QLatin1String("mnuRM") && index >= 18 && index <= 22) {
        mnuSystemZoom_Click(index - 18);
        return;
    }
    if (RunWordingMenuItem(array, index, [this] { area_->redraw(); }, [this, a] { NotAvailableYet(a->text()); }))
        return;
    if (array == QLatin1String("mnuNodes")) {
        mnuNodes_Click(index);
        return;
    }
    if (array == QLatin1String("mnuRM") && index == 0) {
        mnuNodes_Click(0);
        return;
    }
    if (RunStreamMenuItem(array, index, area_->mouse()) || RunExchangerMenuItem(array, index, area_->mouse()) ||
        RunCommentMenuItem(array, index, area_->mouse()))
        return;
    if (array == QLatin1String("mnuSystemData") && index == 0) {
        ShowSystemDataListing();
        return;
    }
    // Detailed, comparison with another task, comparison with standard data.
    if (array == QLatin1String("mnuSystemData") && (index == 1 || index == 3 || index == 4)) {
        WriteDataReview(this, index == 1 ? 2 : index);
        return;
    }
    // The pop-up menu repeats the Accessories items 0 to 7 and the three
    // lists of user equations.
    if (array == QLatin1String("mnuRM") && index >= 5 && index <= 12) {
        mnuAccessories_Click(index - 5);
        return;
    }
    if (array == QLatin1String("mnuRM") && index >= 14 && index <= 16) {
        mnuAccessoriesUE_Click(2 * (index - 14));
        return;
    }
    NotAvailableYet(a->text());
}

void frmGUI::ShowSystemDataListing()
{
    if (!mTaskShown)
        return;
    const QString path = SystemDataListingPath();
    if (!path.isEmpty() && DTA_Save(path))
        BrowseTextFile(path);
}

bool frmGUI::RunSolverAnalysis(int index)
{
    // An elimination accepted in the gross-error command changes the task:
    // the flowsheet and the Calculation menu follow it.
    grossErrorWindows().refreshMainWindow = [this] {
        area_->redraw();
        UpdateCalculationMenu();
    };
    switch (index) {
    case menu::kCalcClassification:
        RunClassification();
        return true;
    case menu::kCalcGrossErrors:
        RunGErr(-1, gGridData);
        return true;
    case menu::kCalcSolvability:
        RunSolvability(gCallerForm);
        return true;
    case menu::kCalcNormalizedAdjustments:
        RunGErr(0, gGridData);
        return true;
    case menu::kCalcPropagation:
        RunErrorPropagation(gCallerForm);
        return true;
    case menu::kCalcSensitivity:
        RunParametricSensitivity();
        return true;
    case menu::kCalcSaveToHistory:
        SaveResultsToHistory();
        return true;
    case menu::kCalcUpdateGuesses:
        UpdateGuesses();
        return true;
    default:
        return false;
    }
}

}  // namespace voran
