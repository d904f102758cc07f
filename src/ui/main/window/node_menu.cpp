// The Nodes menu of the main window: the node parameters through a click on
// a node, and the heat and reaction node editor for all nodes at once.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/captions.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "equations/checks/change_detection.h"
#include "taskfile/accessory_lists.h"
#include "taskfile/dialog_requests.h"
#include "taskfile/flowsheet_layout.h"
#include "taskfile/task_dialogs.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_window.h"

#include <QAction>

namespace voran {

namespace {

constexpr int kParameters = 4;
constexpr int kHeatNodes = 6;
constexpr int kReactors = 7;

bool IsViewMode()
{
    return gGuiMode == GuiModeViewOnly || gGuiMode == GuiModeVariant;
}

}  // namespace

void frmGUI::mnuNodes_Click(int index)
{
    QAction* a = menuArray(QStringLiteral("mnuNodes")).at(index);
    if (!a || a->isSeparator())
        return;
    if (index != kParameters && index != kHeatNodes && index != kReactors) {
        NotAvailableYet(a->text());
        return;
    }
    if (gTask.Nodes.Count == 0) {
        ShowError(GetText(452), GetFormCaption(false, true));
        return;
    }
    // The editing items do nothing in the view and variant modes.
    if (index != kParameters && IsViewMode())
        return;
    if (!IsViewMode())
        gGuiMode = GuiModeNodes;
    if (index == kParameters) {
        // The next click on a node opens its editor.
        gGuiAction = ActParameters;
        ShowCommandPrompt();
        area_->widget()->unsetCursor();
        return;
    }
    if (index == kHeatNodes) {
        if (gTask.Streams.Count == 0) {
            ShowError(GetText(453), GetFormCaption(false, true));
            return;
        }
        gEdit.Kind = 0;
        gEdit.GridKind = QStringLiteral("HNODE");
    } else {
        if (CheckAccessoryList(QStringLiteral("C")))
            return;
        gEdit.Kind = 1;
        gEdit.GridKind = QStringLiteral("RNODE");
    }
    if (!messages().showModal(QStringLiteral("frmNode2"))) {
        NotAvailableYet(a->text());
        return;
    }
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    area_->redraw();
    gGuiAction = ActNone;
    ShowCommandPrompt();
}

}  // namespace voran
