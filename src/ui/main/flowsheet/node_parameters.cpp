#include "ui/main/flowsheet/node_parameters.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_widget.h"

namespace voran {

void OpenNodeParameters(FlowsheetMouse& mouse)
{
    const int node = mouse.HitNode;
    if (node < 1 || node > gTask.Nodes.Count)
        return;
    mouse.widget().unsetCursor();
    if (!EditNode(gTask.Nodes.Id.at(node), node, gGuiMode))
        return;
    // The identifier, symbol or kind of the node may have changed.
    gAppState.TaskModified = true;
    mouse.widget().redraw();
}

}  // namespace voran
