#include "ui/main/window/program_start.h"

#include "analysis/analysis.h"
#include "analysis/ui/pinch_dialog.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "exchange/ui/export_configuration_dialog.h"
#include "history/history.h"
#include "history/ui/group_window.h"
#include "history/ui/trend_point_operations.h"
#include "history/ui/trend_window.h"
#include "history/ui/type_change_editor.h"
#include "properties/ui/h2o_calculator_window.h"
#include "properties/ui/heat_transfer_unit_dialog.h"
#include "properties/ui/property_call_dialogs.h"
#include "refdata/ui/reference_forms.h"
#include "reports/ui/production_window.h"
#include "reports/ui/report_manager_window.h"
#include "scenarios/ui/elimination_window.h"
#include "scenarios/ui/monte_carlo_dialog.h"
#include "scenarios/ui/simulation_groups_dialog.h"
#include "scenarios/ui/variants_dialog.h"
#include "scenarios/ui/whatif_table_forms.h"
#include "scenarios/ui/whatif_window.h"
#include "solver/ui/solver_settings_dialog.h"
#include "sources/ui/data_source_editor.h"
#include "sources/ui/export_target_editor.h"
#include "startup/startup.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_forms.h"
#include "ui/editors/variable_list_editor.h"
#include "ui/equations/item_picker.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/user_equation_editor.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/qt_message_service.h"
#include "ui/main/shared_dialogs.h"
#include "ui/main/window/main_window.h"

#include <QApplication>

namespace voran {

namespace {

void refreshAfterTaskProcedure(TaskRefresh what)
{
    frmGUI* w = MainWindow();
    if (!w)
        return;
    w->UpdateTaskMenu();
    if (what == TaskRefresh::SavedAs) {
        w->UpdateCalculationMenu();
        w->setWindowTitle(GetFormCaption(true, true));
    }
}

void showRecentTasksAgain()
{
    if (frmGUI* w = MainWindow())
        w->SetMainMenuCaptions();
}

void returnToOpeningScreen()
{
    if (frmGUI* w = MainWindow()) {
        w->Opening_Form_Set(true, false);
        w->setWindowTitle(GetProgramCaption(true));
    }
}

}  // namespace

void registerProgramForms()
{
    registerModalForm(QStringLiteral("frmH2O"), [] { ShowSteamCalculator(MainWindow()); });
    registerPropertyCallForms();
    registerHtcUnitForm();
    registerSharedDialogs();
    registerReportForms();
    registerSolverForms();
    registerAnalysisForms();
    registerEliminationForm();
    registerMonteCarloForm();
    registerSimulationForm();
    registerVariantForms();
    registerHistoryForms();
    registerGroupEditorForm();
    registerExchangeForms();
    registerSourceForms();
    registerTargetEditorForms();
    registerReferenceEditorForms();
    registerErrorManagementForms();
    registerWhatIfTableForms();
    registerWhatIfWindow();
    // The flowsheet marks the suspects of the last solution's gross errors.
    gFlowsheetQueries.NodeGrossError = HasNodeGrossError;
    gFlowsheetQueries.ExchangerGrossError = HasExchangerGrossError;
    gFlowsheetQueries.StreamGrossError = HasStreamGrossError;
    // The component buttons track one component's reconciled flow.
    gFlowsheetQueries.ComponentFlow = [](int stream, double& flow, double& share) {
        return GetStreamComponentFlow(stream, gView.TrackedComponent, flow, share, BalanceValues::Reconciled);
    };
    // Nodes show their imbalance record of the task's balancing period.
    gFlowsheetQueries.NodeImbalance = [](int node, QStringList& record) {
        record = EmptyHistInfo();
        return LoadImbalanceInfo(gTask.BalanceEnd, node, record);
    };
    // A repair of a trend point shows its task in the main window.
    RepairMainWindow& repair = repairMainWindow();
    repair.caption = [] {
        const frmGUI* w = MainWindow();
        return w ? w->windowTitle() : QString();
    };
    repair.setCaption = [](const QString& caption) {
        if (frmGUI* w = MainWindow())
            w->setWindowTitle(caption);
    };
    repair.showTask = [] {
        if (frmGUI* w = MainWindow()) {
            w->UpdateCalculationMenu();
            w->flowsheet().redraw();
        }
    };
    registerPickerForms();
    registerEditorForms();
    registerEquationEditorForms();
    // The gross-error command offers the elimination of the suspects found.
    grossErrorWindows().showElimination = ShowGrossErrorElimination;
    // The gross-error analysis asks for its level through the picker.
    grossErrorWindows().pickLevel = [](const QString& current) -> std::optional<QString> {
        const std::optional<SelectionRequest> answer = PickItem(PickCode::GE, current);
        return answer ? std::optional<QString>(answer->Id) : std::nullopt;
    };
    // The propagation of errors and the parametric sensitivity choose their
    // computed variable there; the last choice is offered again.
    propagationWindows().pickComputedVariable =
        [](const QString& kind) -> std::optional<PropagationWindows::Choice> {
        const PickCode code = ParsePickCode(kind);
        const QString current = gSelection.Code == code ? gSelection.Id : QString();
        const std::optional<SelectionRequest> answer = PickItem(code, current);
        if (!answer)
            return std::nullopt;
        return PropagationWindows::Choice {answer->Id, answer->ItemIndex};
    };
    propagationWindows().computedVariables = [] {
        StringTable table = EmptyStringTable(3);
        ListComputedVariables(table);
        if (!IsEmptyTable(table))
            FilterComputedVariables(table);
        return table;
    };
}

bool ShowMainWindow(bool loginProcessOwner)
{
    InstallQtMessageService();
    registerProgramForms();
    SetTaskRefreshHandler(refreshAfterTaskProcedure);
    SetRecentTasksChangedHandler(showRecentTasksAgain);
    SetCurrentTaskDeletedHandler(returnToOpeningScreen);

    auto* window = new frmGUI;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->FormLoad()) {
        delete window;
        return false;
    }
    // The process owner is logged in when a user of that name exists.
    if (loginProcessOwner)
        AutoLogin(window);
    LoadRecentTasks(RecentTasksFile());
    window->show();
    window->Activate();
    return true;
}

void InstallMainWindow()
{
    ProgramWindows& windows = programWindows();
    windows.showMainWindow = [](bool loginProcessOwner) { return ShowMainWindow(loginProcessOwner); };
    windows.showWhatIfWindow = [] {
        InstallQtMessageService();
        registerProgramForms();
        return ShowWhatIfApplication();
    };
    windows.showReportManager = [] {
        InstallQtMessageService();
        registerProgramForms();
        return ShowReportManagerView();
    };
    windows.prepareModalForms = [] {
        InstallQtMessageService();
        registerProgramForms();
    };
    windows.makeWindowApplication = [](int& argc, char** argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(argc, argv);
    };
}

}  // namespace voran
