#pragma once
// The hover look of a node: while the pointer rests on a node that has an
// equipment symbol, the node shows the symbol in a highlighted box instead of
// its name; when the pointer leaves it, the flowsheet is drawn again and the
// node shows its name.

#include "taskfile/flowsheet_layout.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <functional>

namespace voran {

class FlowsheetWidget;

struct NodeHoverState {
    int Node = 0;        // the node under the pointer, 0 over anything else
    bool Shown = false;  // a node is drawn in its hover look
};

// The node whose rectangle on the screen holds the point (pixels); where
// nodes overlap the lowest index wins; 0 when there is none.
int NodeUnderPointer(const FlowsheetView& v, const FlowsheetLayout& l, double x, double y);

// What the pointer at (x, y) changes: drawHover(node) draws a node in its
// hover look, redraw() puts the flowsheet back as it is drawn normally.
void FollowNodeHover(NodeHoverState& state, const FlowsheetView& v, const FlowsheetLayout& l, double x, double y,
                     const std::function<void(int node)>& drawHover, const std::function<void()>& redraw);

// The same on the flowsheet widget with the open task (gTask, gView, gLayout).
void FollowNodeHover(NodeHoverState& state, FlowsheetWidget& widget, double x, double y);

}  // namespace voran
