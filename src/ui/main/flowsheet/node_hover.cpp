/*
 * Decides what appears while the pointer rests on an item and takes it away again when the pointer
 * leaves. The general FollowNodeHover finds the item, compares it with the state kept between
 * calls and acts through callbacks; the other two overloads only supply those callbacks. On the
 * widget, the request for values ends in ShowItemValuesOnHover, which draws with the painter it is
 * given and reports whether a box came out. The caller has to pass the same state object each
 * time, or old boxes would not be removed.
 */
#include "ui/main/flowsheet/node_hover.h"

#include "core/config/config.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/gui_state.h"
#include "ui/main/flowsheet/hit_tests.h"

namespace voran {

namespace {

// While a route is drawn or changed, or an item of the hovered kind is moved
// or resized, the pointer belongs to that work.
bool HoverBelongsToWork(char kind)
{
    const int a = gGuiAction;
    // The actions for drawing a route form runs of numbers, one for each segment allowed: with
    // FractMax at 5 they go from ActNew to ActNew + 4.
    const int fractions = gCfg.FractMax;
    if (gGuiMode == GuiModeStreams
        && ((a >= ActNew && a <= ActNew - 1 + fractions) || a == ActRouteSelect
            || (a >= ActRouteStart && a <= ActRouteStart - 1 + fractions) || a == ActReverse))
        return true;
    // Only the kind of item that the current mode moves is held back, so stream values may still
    // show while a node is moved.
    const bool movedKind = (kind == 'S' && gGuiMode == GuiModeStreams) || (kind == 'N' && gGuiMode == GuiModeNodes);
    if ((a == ActMove || a == ActMoveDrag) && movedKind)
        return true;
    return a == ActResize && kind == 'N' && gGuiMode == GuiModeNodes;
}

}  // namespace

int NodeUnderPointer(const FlowsheetView& v, const FlowsheetLayout& l, double x, double y)
{
    // Without a positive scale pixels cannot be matched to the layout, so nothing counts as hit.
    if (v.ScaleX <= 0 || v.ScaleY <= 0)
        return 0;
    HitScene scene;
    scene.View = &v;
    scene.Layout = &l;
    scene.NodeCount = gTask.Nodes.Count;
    return FindNodeAt(scene, x, y).Node;
}

int StreamUnderPointer(const FlowsheetView& v, const FlowsheetLayout& l, double x, double y)
{
    if (v.ScaleX <= 0 || v.ScaleY <= 0)
        return 0;
    TextMeasurer& m = FlowsheetTextMeasurer();
    HitScene scene;
    scene.View = &v;
    scene.Layout = &l;
    scene.StreamCount = gTask.Streams.Count;
    // The label boxes are measured on demand. The function refers to the parameters and the
    // measurer, which is enough because the scene is used only within this call.
    scene.StreamLabelRect = [&](int stream) { return GetStreamLabelRect(v, l, m, stream, 0); };
    return FindStreamLabelAt(scene, x, y);
}

void FollowNodeHover(NodeHoverState& state, const FlowsheetView& v, const FlowsheetLayout& l, double x, double y,
                     const HoverActions& actions)
{
    const int node = NodeUnderPointer(v, l, x, y);
    // Labels are not searched when a node was found, so at most one of the two numbers is above 0.
    const int stream = node > 0 ? 0 : StreamUnderPointer(v, l, x, y);
    // Moving straight from one item onto another puts the first one back
    // before the second shows anything, so that one item at a time shows.
    if (node != state.Node || stream != state.Stream) {
        // The two looks are undone differently: the symbol look is part of the drawing and needs a
        // redraw, the bubble is just hidden. Both tests read the old state and so come before its
        // reset.
        if (state.Shown && actions.redraw)
            actions.redraw();
        if (state.Bubble && actions.hideValues)
            actions.hideValues();
        state = NodeHoverState{};
        state.Node = node;
        state.Stream = stream;
    }
    if ((node == 0 && stream == 0) || state.Asked)
        return;
    // Set before the question is put, so an item without values is not asked again at every small
    // movement of the pointer.
    state.Asked = true;
    if (actions.showValues)
        state.Bubble = actions.showValues(node > 0 ? 'N' : 'S', node > 0 ? node : stream);
    // The symbol look is the second choice, for a node that showed no values and has a symbol
    // number of 1 or more.
    if (node > 0 && !state.Bubble && ValueAt(gTask.Nodes.Symbol, node) >= 1 && actions.drawHover) {
        actions.drawHover(node);
        state.Shown = true;
    }
}

void FollowNodeHover(NodeHoverState& state, const FlowsheetView& v, const FlowsheetLayout& l, double x, double y,
                     const std::function<void(int node)>& drawHover, const std::function<void()>& redraw)
{
    // The first two actions are left empty, so Bubble stays false and a node with a symbol goes
    // straight to its symbol look.
    FollowNodeHover(state, v, l, x, y, HoverActions{{}, {}, drawHover, redraw});
}

void FollowNodeHover(NodeHoverState& state, FlowsheetWidget& widget, double x, double y)
{
    HoverActions actions;
    actions.showValues = [&widget](char kind, int item) {
        return widget.showBubble([kind, item](FlowsheetPainter& p) { return ShowItemValuesOnHover(p, kind, item); });
    };
    actions.hideValues = [&widget] { widget.hideBubble(); };
    actions.drawHover = [&widget](int node) {
        widget.draw([node](FlowsheetPainter& p) {
            p.view().NodeHover = -1;
            p.DrawNode(node);
        });
    };
    actions.redraw = [&widget] { widget.redraw(); };
    FollowNodeHover(state, gView, gLayout, x, y, actions);
}

bool ShowItemValuesOnHover(FlowsheetPainter& painter, char kind, int item)
{
    FlowsheetView& v = painter.view();
    if (gTask.Solved == 0 || gTaskSolved.Solved == 0 || v.ShowValues != 0 || item <= 0)
        return false;
    if (HoverBelongsToWork(kind))
        return false;
    // The drawing reads the task and its solved copy and changes neither.
    painter.setValueBox({});
    // The box was emptied just before, so a rectangle left by an earlier drawing cannot be taken
    // for a new one. The view keeps this setting after the return.
    v.ShowValues = -1;
    if (kind == 'N') {
        if (item > gTask.Nodes.Count)
            return false;
        return painter.DrawNode(item);
    }
    if (kind == 'S') {
        // The painter may draw from a model other than gTask, so the number has to exist in both.
        if (item > painter.model().Streams.Count || item > gTask.Streams.Count)
            return false;
        if (v.TrackedComponent != 0 && IsNearZero(gStreamComponentFlow.At(item, 0)))
            return false;
        // A marked stream would have its label box filled with the background colour by
        // DrawLabelBox.
        gStreamMarked = 0;
        painter.DrawStrm(item);
        const PixelRect& box = painter.valueBox();
        // Success is read from the rectangle recorded while drawing: one without width or height
        // means that no box was drawn.
        return box.Right > box.Left && box.Bottom > box.Top;
    }
    return false;
}

}  // namespace voran
