// The Nodes menu: each command chooses what the next click on the flowsheet
// does to a node (node mode and the pending action), after checking that the
// task has room for a new node or has nodes to work on.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "taskfile/taskfile.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"
#include "ui/main/window/flowsheet_area.h"
#include "ui/main/window/item_find.h"
#include "ui/main/window/main_window.h"

#include <QAction>
#include <QWidget>

#include <optional>

namespace voran {

namespace {

// Items that change the task, which the view-only and variant modes leave
// alone: New, Move/Resize, Rename, Delete, Heat nodes, Reactors, Imports,
// Exports.
bool IsEditingItem(int index)
{
    return (index >= 0 && index <= 3) || index == 6 || index == 7 || index == 10 || index == 11;
}

constexpr int kHeatNodes = 6;
constexpr int kReactors = 7;
constexpr int kListOf = 14;
constexpr int kFind = 15;

struct NodeCommand {
    int action;
    std::optional<Qt::CursorShape> pointer;  // none: the pointer stays
};

std::optional<NodeCommand> CommandOfItem(int index)
{
    switch (index) {
    case 0:
        return NodeCommand{ActNew, Qt::CrossCursor};
    case 1:
        return NodeCommand{ActMove, std::nullopt};
    case 2:
        return NodeCommand{ActRename, Qt::ArrowCursor};
    case 3:
        return NodeCommand{ActDelete, Qt::ArrowCursor};
    case 4:
        return NodeCommand{ActParameters, Qt::ArrowCursor};
    case 9:
        return NodeCommand{ActBalance, Qt::ArrowCursor};
    case 10:
        return NodeCommand{ActImports, Qt::ArrowCursor};
    case 11:
        return NodeCommand{ActExports, Qt::ArrowCursor};
    case 12:
        return NodeCommand{ActTrends, Qt::ArrowCursor};
    default:
        return std::nullopt;
    }
}

}  // namespace

// Nodes > Heat nodes and Reactors: the heat and reaction node editor for all
// nodes at once.
void frmGUI::OpenHeatOrReactionNodes(bool heatNodes, const QString& caption)
{
    gGuiMode = GuiModeNodes;
    if (heatNodes) {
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
        NotAvailableYet(caption);
        return;
    }
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    area_->redraw();
    gGuiAction = ActNone;
    ShowCommandPrompt();
}

void frmGUI::mnuNodes_Click(int index)
{
    QAction* a = menuArray(QStringLiteral("mnuNodes")).at(index);
    if (!a || a->isSeparator())
        return;
    const QString title = GetFormCaption(false, true);
    if (index == 0 && gTask.Nodes.Count >= gLimits.MaxNodes) {
        ShowError(TaskText(319) + QStringLiteral(" (%1)").arg(gLimits.MaxNodes), title);
        return;
    }
    if (index != 0 && gTask.Nodes.Count <= 0) {
        ShowError(TaskText(452), title);
        return;
    }
    const bool viewing = gGuiMode == GuiModeViewOnly || gGuiMode == GuiModeVariant;
    if (viewing && IsEditingItem(index))
        return;
    // The menus mirror the user's rights; the command asks them itself.
    if (IsEditingItem(index) && !Permitted(MayEditTask()))
        return;
    if (index == kHeatNodes || index == kReactors) {
        OpenHeatOrReactionNodes(index == kHeatNodes, a->text());
        return;
    }
    if (index == kListOf || index == kFind) {
        if (!viewing)
            gGuiMode = GuiModeNodes;
        if (index == kFind) {
            FindAndMark(Kind::N, area_->mouse());
        } else {
            gGuiAction = ActParameters;
            EditListOf(Kind::N, area_->mouse());
        }
        return;
    }
    const std::optional<NodeCommand> command = CommandOfItem(index);
    // New and Parameters open the node editor, which a build may not have.
    const bool needsEditor = index == 0 || index == 4;
    if (!command || (needsEditor && !findModalForm(QStringLiteral("frmNode")))) {
        NotAvailableYet(a->text());
        return;
    }
    if (!viewing)
        gGuiMode = GuiModeNodes;
    gGuiAction = command->action;
    ShowCommandPrompt();
    if (command->pointer)
        area_->widget()->setCursor(*command->pointer);
}

}  // namespace voran
