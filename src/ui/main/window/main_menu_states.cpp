// The enabled, visible and checked states of the main window's menus. They
// are recomputed from the task, the user, the access mode and the view each
// time, never stored.
#include "core/core.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/menu_item_enabled.h"
#include "ui/main/window/main_window.h"
#include "ui/main/window/tracking_panel.h"

#include <QAction>
#include <QMenu>

namespace voran {

namespace {

// A name made of blanks counts as no task, because it is trimmed before the test.
bool taskOpen()
{
    return !gTaskFile.Name.trimmed().isEmpty();
}

bool taskSolved()
{
    return gTask.Solved != 0;
}

// The variant mode passes this test, unlike editableInView, so the Calculation items that use it
// depend there on their other conditions alone.
bool editable()
{
    return gGuiMode != GuiModeViewOnly;
}

// The stricter test for the edit menus: the variant mode fails it as well as the view-only mode.
bool editableInView()
{
    return gGuiMode != GuiModeViewOnly && gGuiMode != GuiModeVariant;
}

// The variants of the task in its variants database.
int variantCount()
{
    return GetVariantCount();
}

// The last run left out the component balances of a task with several components.
bool componentsLeftOut()
{
    // The balance flag matters from two components up: with 3 components and ComponentBalance 0
    // this is true, with 1 component it is false whatever the flag says.
    return gTask.Components.Count > 1 && gSolver.ComponentBalance == 0;
}

// A null item is passed over, so the callers can run through fixed index ranges without testing
// first.
void enableItem(MenuArray& array, int index, bool on)
{
    if (QAction* a = array.at(index))
        SetMenuItemEnabled(a, on);
}

void showItem(MenuArray& array, int index, bool on)
{
    if (QAction* a = array.at(index))
        a->setVisible(on);
}

// The extension brings its own dot: a task named Plant with ".XLT" gives Plant.XLT in the task's
// folder.
QString taskFile(const QString& extension)
{
    return paths::join(gTaskFile.Folder, gTaskFile.Name + extension);
}

}  // namespace

// Sets the top-level menus first and then the items of the Program, Task, Calculation and Variants
// menus. The items of the edit menus are left to UpdateEditMenus, which mnuGUI_Click runs when a
// top-level menu opens.
void frmGUI::RefreshMenuStates()
{
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    const bool viewOnly = gGuiMode == GuiModeViewOnly;
    menuArray(QStringLiteral("mnuProgram")).menu->menuAction()->setVisible(!gVariantMode);
    showItem(top, menu::kTask, !gVariantMode);
    showItem(top, menu::kFlowsheet, true);
    // Viewing only hides the edit menus. In the variant view they stay visible but grey until a
    // variant is loaded: Variant.Id 0 disables them, 1 or more enables them.
    for (int i = menu::kNodes; i <= menu::kOptions; ++i) {
        showItem(top, i, !viewOnly);
        enableItem(top, i, !viewOnly && (!gVariantMode || gTask.Variant.Id >= 1));
    }
    // Comments lies inside the range of the loop above, which has just shown it for the variant
    // view too, so this line must come after the loop.
    showItem(top, menu::kComments, !viewOnly && !gVariantMode);
    showItem(top, menu::kCalculation, !gVariantMode);
    showItem(top, menu::kVariants, gVariantMode);
    // The pop-up menu and the three stop items are hidden here whatever the mode; the stop items
    // appear through the LockMenusFor methods.
    for (int i : {menu::kInterrupt, menu::kPopup, menu::kStopImporting, menu::kStopMoving})
        showItem(top, i, false);
    // The flowsheet's pop-up menu follows the edit menus, so that a task
    // shown for viewing only does not leave it closed for the next task.
    enableItem(top, menu::kPopup, !viewOnly && (!gVariantMode || gTask.Variant.Id >= 1));
    UpdateProgramMenu();
    UpdateTaskMenu();
    UpdateCalculationMenu();
    UpdateVariantMenu();
    ShowMainStatus(QString());
}

void frmGUI::UpdateProgramMenu()
{
    MenuArray& program = menuArray(QStringLiteral("mnuProgram"));
    enableItem(program, 0, true);
    enableItem(program, 1, true);
    enableItem(program, 2, !gUser.Id.isEmpty());
    enableItem(program, 3, MayOpenAdministration());
    MenuArray& admin = menuArray(QStringLiteral("mnuProgramAdmin"));
    // The split between items 0 to 13 and items 15 and 16 follows the rights that
    // mnuProgramAdmin_Click checks again when an item is chosen. A change of rights has to be made
    // in both places.
    for (int i = 0; i <= 13; ++i)
        enableItem(admin, i, MayAdministerProgramData());
    enableItem(admin, 15, MayChangeProgramLimits());
    enableItem(admin, 16, MayChangeProgramLimits());
}

// Starts by giving every item the same state from the access mode, then corrects single items. The
// order matters, since the first loop overwrites whatever was set before it.
void frmGUI::UpdateTaskMenu()
{
    const bool history = HistoryDbExists();
    MenuArray& task = menuArray(QStringLiteral("mnuTask"));
    const bool viewOnly = gGuiMode == GuiModeViewOnly;
    for (QAction* a : task.items)
        a->setEnabled(!viewOnly);
    // The opening screen hides Exit; an open task offers it.
    showItem(task, menu::kTaskExit, taskOpen());
    // For viewing only, just Open, the recent tasks and Exit come back. The early return leaves
    // the import and history submenus as they were, which has no effect while the items that open
    // them are disabled.
    if (viewOnly) {
        enableItem(task, 1, true);
        for (int i = menu::kTaskRecentFirst; i <= menu::kTaskRecentLast; ++i)
            enableItem(task, i, true);
        enableItem(task, menu::kTaskExit, true);
        return;
    }
    enableItem(task, menu::kTaskImport, true);
    UpdateImportMenu();
    enableItem(task, menu::kTaskExportTarget, true);
    UpdateHistoryMenu();
    enableItem(task, menu::kTaskHistory, true);
    enableItem(task, menu::kTaskReports, true);
    // These four items need an existing history database, so they override the general state set
    // at the top.
    for (int i : {menu::kTaskYields, menu::kTaskViewInExcel, menu::kTaskViewTrends, menu::kTaskStatistics})
        enableItem(task, i, history);
}

void frmGUI::UpdateImportMenu()
{
    MenuArray& import = menuArray(QStringLiteral("mnuTaskImport"));
    for (int i : {0, 1, 3})
        enableItem(import, i, true);
    // Adds up the variables of all kinds, so one stream or one temperature is enough to open items
    // 4, 6 and 7; with a sum of 0 they are disabled.
    const int variables = gTask.Streams.Count + gTask.Temperatures.Count + gTask.Pressures.Count +
                          gTask.Wetnesses.Count + gTask.EnergyCount + gTask.Auxiliaries.Count;
    for (int i : {4, 6, 7})
        enableItem(import, i, variables > 0);
}

// Two facts decide here: whether a history database exists, and whether the task names one in
// HistoryDtb. Item 0 needs neither to be the case, item 3 needs at least one, and item 4 needs an
// existing database that is not named there.
void frmGUI::UpdateHistoryMenu()
{
    const bool exists = HistoryDbExists();
    const bool shared = !gTaskData.HistoryDtb.trimmed().isEmpty();
    MenuArray& history = menuArray(QStringLiteral("mnuTaskHistory"));
    enableItem(history, 0, taskOpen() && !shared && !exists);
    enableItem(history, 1, exists && taskSolved());
    enableItem(history, 2, exists);
    enableItem(history, 3, exists || shared);
    enableItem(history, 4, exists && !shared);
    enableItem(history, 6, exists && !gUser.Id.isEmpty());
}

// Besides the task and its solution, the states depend on files on disk, which are looked up at
// each call. Run it again after a calculation or analysis has changed the task, as
// RunSolverAnalysis arranges for accepted eliminations.
void frmGUI::UpdateCalculationMenu()
{
    const bool history = HistoryDbExists();
    const bool solved = taskSolved();
    MenuArray& calc = menuArray(QStringLiteral("mnuSolver"));
    enableItem(calc, 0, taskOpen());
    enableItem(calc, 2, FileExists(gRunFiles.ResultListing));
    enableItem(calc, 3, solved);
    MenuArray& report = menuArray(QStringLiteral("mnuSolverReport"));
    // The report items 2 to 4 need the task's own template next to the task file, and item 5 needs
    // the finished workbook there.
    const bool templateThere = FileExists(paths::workbookFile(taskFile(QStringLiteral(".XLT"))));
    for (int i : {2, 3, 4})
        enableItem(report, i, solved && templateThere);
    enableItem(report, 5, solved && FileExists(paths::workbookFile(taskFile(QStringLiteral(".XLS")))));
    // Items 4 and 5 pass results on to the history and the export target, so both are refused when
    // the last run left out component balances.
    enableItem(calc, 4, solved && editable() && history && !componentsLeftOut());
    enableItem(calc, 5, solved && editable() && !gTask.Target.trimmed().isEmpty() && !componentsLeftOut());
    enableItem(calc, 6, FileExists(gRunFiles.Warnings));
    // The analyses work on the task's own solution. As soon as a variant's result is held, its Id
    // is no longer 0 and they are disabled.
    const bool analyses = solved && gVariantResult.Variant.Id == 0;
    for (int i : {8, 9, 10, 11, 12, 13, 15, 16, 17})
        enableItem(calc, i, analyses);
    enableItem(calc, 19, analyses && editable());
    enableItem(calc, 20, analyses && editable());
    // These two items are hidden, not just greyed, for users other than the built-in
    // administrator.
    showItem(calc, 21, IsBuiltInAdministrator() && editable());
    showItem(calc, 22, IsBuiltInAdministrator() && editable());
    enableItem(calc, menu::kCalcEpanet, taskOpen() && editable());
}

void frmGUI::UpdateVariantMenu()
{
    const int count = variantCount();
    MenuArray& variants = menuArray(QStringLiteral("mnuVariants"));
    enableItem(variants, 1, gTask.Variant.Id >= 1);
    enableItem(variants, 2, gTask.Variant.Id >= 1);
    enableItem(variants, 3, count > 0);
    enableItem(variants, 4, count > 0);
    enableItem(variants, 6, count > 0 && !gTask.Target.trimmed().isEmpty());
}

// The value of which is the index in the Variants menu, 3 or 4, and selects the run submenu. A
// negative count asks the method to count the variants itself.
void frmGUI::UpdateVariantRunMenu(int count, int which)
{
    MenuArray& run = menuArray(which == 3 ? QStringLiteral("mnuVariSolver") : QStringLiteral("mnuVariSolver2"));
    if (count < 0)
        count = variantCount();
    enableItem(run, 0, count > 0);
    // The result items open only for the submenu whose run produced the held result. The tag of
    // its first item tells which: with tag 3 the items of mnuVariSolver open, while mnuVariSolver2
    // stays closed unless its own first item carries 4.
    const bool held = count > 0 && gVariantResult.Variant.Id > 0 && gTask.Variant.Id > 0 && gTaskSolved.Solved != 0 &&
                      run.at(0)->property("tag").toString() == QString::number(which);
    for (int i = 1; i <= run.upperBound(); ++i) {
        // The skipped ranges 3 to 5 and 14 to 19 are the ones BuildVariantRunMenus hides in these
        // submenus.
        if ((i >= 3 && i <= 5) || (i >= 14 && i <= 19) || run.at(i)->isSeparator())
            continue;
        enableItem(run, i, held);
    }
}

// Called from mnuGUI_Click, so the states follow the current counts, limits and mode when a menu
// opens. Many items are set twice: a general pass first, then the exceptions, and the exceptions
// must stay last.
void frmGUI::UpdateEditMenus()
{
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    // The visible stop items serve as the sign that an operation is running; no separate flag is
    // read. The LockMenusFor methods show and hide them.
    const bool busy = top.at(menu::kInterrupt)->isVisible() || top.at(menu::kStopImporting)->isVisible() ||
                      top.at(menu::kStopMoving)->isVisible();
    MenuArray& flowsheet = menuArray(QStringLiteral("mnuSystem"));
    for (int i = 0; i <= flowsheet.upperBound(); ++i)
        enableItem(flowsheet, i, !busy && !((i == 5 || i == 18) && gGuiMode == GuiModeVariant));
    // This enables the value items by the task's data alone, so the busy case below has to come
    // after it. The check marks survive a busy period, because that later step does not touch the
    // flags.
    UpdateViewValuesMenu();
    // While a stream is drawn, an import runs or a block moves, no Flowsheet
    // item runs, the values shown included.
    if (busy)
        for (int i = 10; i <= 16; ++i)
            enableItem(flowsheet, i, false);

    const bool edit = editableInView();
    // Item 0 adds an object and needs room below the limit; items 1 to last need an existing
    // object and the right to edit. The indexes in always need just an existing object. With a
    // limit of 100 and 100 nodes, item 0 is off and the others are on; for viewing only, just the
    // listed ones are on.
    const auto itemMenu = [&](const char* name, int count, int limit, int last, std::initializer_list<int> always) {
        MenuArray& m = menuArray(QLatin1String(name));
        enableItem(m, 0, edit && count < limit);
        for (int i = 1; i <= last; ++i)
            enableItem(m, i, edit && count > 0);
        for (int i : always)
            enableItem(m, i, count > 0);
    };
    itemMenu("mnuNodes", gTask.Nodes.Count, gLimits.MaxNodes, 16, {4, 9, 12, 14, 15, 16});
    itemMenu("mnuStreams", gTask.Streams.Count, gLimits.MaxStreams, 14, {6, 10, 12, 13, 14});
    itemMenu("mnuExchangers", gTask.Exchangers.Count, gLimits.MaxExchangers, 13, {4, 6, 9, 11, 12, 13});
    // Item 4 is in the list above that ignores the edit mode, so the variant view has to switch it
    // off afterwards.
    if (gVariantMode)
        enableItem(menuArray(QStringLiteral("mnuExchangers")), 4, false);

    MenuArray& comments = menuArray(QStringLiteral("mnuDesc"));
    enableItem(comments, 0, !gVariantMode);
    for (int i = 1; i <= comments.upperBound(); ++i)
        enableItem(comments, i, gTask.Comments.Count > 0 && !gVariantMode);

    // Lists that may be looked at without editing the task.
    const std::pair<int, bool> lists[] = {{3, gTask.Temperatures.Count > 0}, {4, gTask.Pressures.Count > 0},
                                          {5, gTask.Wetnesses.Count > 0},    {6, gTask.Roughnesses.Count > 0},
                                          {7, gTask.Auxiliaries.Count > 0}};
    // Without editing, a list can be opened if it has entries. The same pairs serve the pop-up
    // menu below with 5 added: temperatures are item 3 here and item 8 there, which
    // mnuSubmenu_Click turns back into 3.
    const bool equations = gTask.Equations.Count > 0;
    MenuArray& accessories = menuArray(QStringLiteral("mnuAccessories"));
    for (int i = 0; i <= accessories.upperBound(); ++i)
        enableItem(accessories, i, edit);
    if (!edit) {
        for (auto [i, filled] : lists)
            enableItem(accessories, i, filled);
        enableItem(accessories, 9, equations);
    }

    MenuArray& options = menuArray(QStringLiteral("mnuOptions"));
    for (int i = 0; i <= options.upperBound(); ++i)
        enableItem(options, i, true);
    for (int i : {1, 2, 3, 4, 10})
        enableItem(options, i, edit);

    MenuArray& popup = menuArray(QStringLiteral("mnuRM"));
    enableItem(popup, 0, edit && gTask.Nodes.Count < gLimits.MaxNodes);
    enableItem(popup, 1, edit && gTask.Streams.Count < gLimits.MaxStreams);
    enableItem(popup, 2, edit && gTask.Exchangers.Count < gLimits.MaxExchangers);
    for (int i = 3; i <= popup.upperBound(); ++i)
        enableItem(popup, i, edit);
    if (!edit) {
        for (auto [i, filled] : lists)
            enableItem(popup, i + 5, filled);
        for (int i : {14, 15, 16})
            enableItem(popup, i, equations);
    }
    // The pop-up's screen items change the view and not the task, so they are enabled again after
    // the general loop tied them to editing.
    for (int i = 18; i <= 22; ++i)
        enableItem(popup, i, true);
}

// Sets the items first and the flags from them: an item that is disabled loses its flag, so values
// that no longer exist are not left marked as shown.
void frmGUI::UpdateViewValuesMenu()
{
    MenuArray& flowsheet = menuArray(QStringLiteral("mnuSystem"));
    const bool values[] = {gTask.Streams.Count > 0, gTask.Temperatures.Count > 0, gTask.Pressures.Count > 0,
                           gTask.Wetnesses.Count > 0};
    for (int i = 0; i < 4; ++i)
        enableItem(flowsheet, 10 + i, values[i]);
    enableItem(flowsheet, 14, values[0] || values[1] || values[2] || values[3]);
    // Tracking a component needs a solved task with streams and components, outside the variant
    // view, and is not offered while its panel is open.
    enableItem(flowsheet, 16, gTask.Streams.Count > 0 && gTask.Components.Count > 0 && pctDesc1_->isHidden() &&
                              gGuiMode != GuiModeVariant && taskSolved());
    refresh();
    bool* flags[] = {&viewValues_.ShowFlows, &viewValues_.ShowTemperatures, &viewValues_.ShowPressures,
                     &viewValues_.ShowWetnesses, &viewValues_.ShowAllBrief};
    for (int i = 0; i < 5; ++i)
        if (!flowsheet.at(10 + i)->isEnabled())
            *flags[i] = false;
    // A hidden panel means that no component is tracked, which 0 stands for.
    if (pctDesc1_->isHidden())
        viewValues_.TrackedComponent = 0;
    ApplyViewValuesChecks();
}

void frmGUI::ApplyViewValuesChecks()
{
    MenuArray& flowsheet = menuArray(QStringLiteral("mnuSystem"));
    const bool flags[] = {viewValues_.ShowFlows, viewValues_.ShowTemperatures, viewValues_.ShowPressures,
                          viewValues_.ShowWetnesses, viewValues_.ShowAllBrief};
    for (int i = 0; i < 5; ++i) {
        // An action has to be checkable before its check mark counts, so this comes before
        // setChecked.
        flowsheet.at(10 + i)->setCheckable(true);
        flowsheet.at(10 + i)->setChecked(flags[i]);
    }
}

// The update comes first because it may reset TrackedComponent, which the new flag set then
// carries over. The check marks are applied again because the update drew them from the old flags.
void frmGUI::ResetViewValuesMenu()
{
    UpdateViewValuesMenu();
    viewValues_ = ViewValueFlags {false, false, false, false, false, viewValues_.TrackedComponent};
    ApplyViewValuesChecks();
}

void frmGUI::UpdateScreenMenuChecks()
{
    MenuArray& screen = menuArray(QStringLiteral("mnuSystemZoom"));
    MenuArray& popup = menuArray(QStringLiteral("mnuRM"));
    const int mode = area_->screenMode();
    // The index of a screen item is also its screen mode, and the pop-up repeats items 0 to 4 from
    // 18 on. Mode 1 therefore checks item 1 here and item 19 there.
    for (int i = 0; i <= 6; ++i) {
        QAction* a = screen.at(i);
        if (!a || a->isSeparator())
            continue;
        a->setCheckable(true);
        a->setChecked(i == mode);
        if (QAction* p = popup.at(18 + i); p && i <= 4) {
            p->setCheckable(true);
            p->setChecked(i == mode);
        }
    }
    // Item 2 disappears while its mode is active, and so does its copy in the pop-up.
    showItem(screen, 2, mode != 2);
    showItem(popup, 20, mode != 2);
    showItem(popup, 21, screen.at(3)->isVisible());
    enableItem(screen, 6, editableInView());
}

void frmGUI::ApplyAccessMode()
{
    if (gGuiMode == GuiModeFull || gGuiMode == GuiModeNodes || gGuiMode == GuiModeStreams)
        LockMenusForStreamDrawing(false);
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    // Disables the top-level menus up to the pop-up and then opens three again; the order of the
    // two loops is what leaves Task, Flowsheet and Calculation usable.
    if (gGuiMode == GuiModeViewOnly) {
        gGuiAction = ActViewParameters;
        for (int i = menu::kTask; i < menu::kStopImporting; ++i)
            enableItem(top, i, false);
        for (int i : {menu::kTask, menu::kFlowsheet, menu::kCalculation})
            enableItem(top, i, true);
        showItem(top, menu::kVariants, false);
        // The status line says why nothing can be edited.
        ShowCommandPrompt();
    }
    MenuArray& options = menuArray(QStringLiteral("mnuOptions"));
    for (int i : {6, 7, 8})
        options.at(i)->setCheckable(true);
    options.at(6)->setChecked(area_->scrollBars());
    options.at(7)->setChecked(gView.Gridlines != 0);
    options.at(8)->setChecked(gView.ShowValues != 0);
    // The switch is kept as -1 for on and 0 for off.
    gPermanentBubbles = gView.ShowValues != 0 ? -1 : 0;
}

// Unlocking enables the nine menus from Task to Calculation without looking at the mode;
// RefreshMenuStates sets the finer states. Showing the Interrupt item also makes UpdateEditMenus
// treat the window as busy.
void frmGUI::LockMenusForStreamDrawing(bool on)
{
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    for (int i = menu::kTask; i <= menu::kCalculation; ++i)
        enableItem(top, i, !on);
    showItem(top, menu::kInterrupt, on);
}

void frmGUI::LockMenusForMoving(bool on)
{
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    for (int i = menu::kTask; i <= menu::kCalculation; ++i)
        enableItem(top, i, !on);
    showItem(top, menu::kStopMoving, on);
}

void frmGUI::LockMenusForImport(bool on)
{
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    for (int i = menu::kTask; i <= menu::kCalculation; ++i)
        enableItem(top, i, !on);
    // An import from the variant view, and closing the program, wait too:
    // only Stop importing is offered.
    enableItem(top, menu::kVariants, !on);
    menuArray(QStringLiteral("mnuProgram")).menu->menuAction()->setEnabled(!on);
    showItem(top, menu::kStopImporting, on);
}

}  // namespace voran
