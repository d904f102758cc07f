#include "ui/main/flowsheet/node_hover.h"

#include "core/task/task_model.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"

namespace voran {

int NodeUnderPointer(const FlowsheetView& v, const FlowsheetLayout& l, double x, double y)
{
    if (v.ScaleX <= 0 || v.ScaleY <= 0)
        return 0;
    HitScene scene;
    scene.View = &v;
    scene.Layout = &l;
    scene.NodeCount = gTask.Nodes.Count;
    return FindNodeAt(scene, x, y).Node;
}

void FollowNodeHover(NodeHoverState& state, const FlowsheetView& v, const FlowsheetLayout& l, double x, double y,
                     const std::function<void(int node)>& drawHover, const std::function<void()>& redraw)
{
    const int node = NodeUnderPointer(v, l, x, y);
    // Moving straight from one node onto another puts the first one back
    // before the second shows its symbol, so that only one node at a time
    // shows the hover look.
    if (state.Shown && node != state.Node) {
        redraw();
        state.Shown = false;
    }
    state.Node = node;
    if (node > 0 && !state.Shown && ValueAt(gTask.Nodes.Symbol, node) >= 1) {
        drawHover(node);
        state.Shown = true;
    }
}

void FollowNodeHover(NodeHoverState& state, FlowsheetWidget& widget, double x, double y)
{
    FollowNodeHover(
        state, gView, gLayout, x, y,
        [&widget](int node) {
            widget.draw([node](FlowsheetPainter& p) {
                p.view().NodeHover = -1;
                p.DrawNode(node);
            });
        },
        [&widget] { widget.redraw(); });
}

}  // namespace voran
