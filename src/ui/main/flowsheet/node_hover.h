#pragma once
// What the flowsheet shows while the pointer rests on an item. After a
// calculation, while values are not shown permanently, a node shows the
// bubble of its values and a stream the box of its values; a node without
// values that has an equipment symbol shows the symbol in a highlighted box
// instead of its name. Value boxes are overlays of the flowsheet widget that
// disappear without touching the drawing; the symbol look is drawn into the
// drawing and put back by drawing the flowsheet again.

#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <functional>

namespace voran {

class FlowsheetPainter;
class FlowsheetWidget;

struct NodeHoverState {
    int Node = 0;         // the node under the pointer, 0 over anything else
    int Stream = 0;       // the stream whose label is under the pointer
    bool Shown = false;   // a node is drawn in its symbol look
    bool Bubble = false;  // a box of values is shown
    bool Asked = false;   // the item under the pointer was asked for its values
};

// The node whose rectangle on the screen holds the point (pixels); where
// nodes overlap the lowest index wins; 0 when there is none.
int NodeUnderPointer(const FlowsheetView& v, const FlowsheetLayout& l, double x, double y);
// The stream whose label box holds the point; the lowest index wins; 0 when
// there is none.
int StreamUnderPointer(const FlowsheetView& v, const FlowsheetLayout& l, double x, double y);

// What one hover step may do on the surface.
struct HoverActions {
    // Shows the values of a node ('N') or stream ('S') in a temporary box;
    // true when a box is shown.
    std::function<bool(char kind, int item)> showValues;
    // Removes the box of values.
    std::function<void()> hideValues;
    // Draws a node in its symbol look.
    std::function<void(int node)> drawHover;
    // Puts the flowsheet back as it is drawn normally.
    std::function<void()> redraw;
};

// What the pointer at (x, y) changes. Nodes come before stream labels; an
// item is asked for its values once while the pointer stays on it, and what
// it showed is taken away when the pointer leaves it.
void FollowNodeHover(NodeHoverState& state, const FlowsheetView& v, const FlowsheetLayout& l, double x, double y,
                     const HoverActions& actions);
// The same without values: drawHover(node) draws a node in its symbol look,
// redraw() puts the flowsheet back.
void FollowNodeHover(NodeHoverState& state, const FlowsheetView& v, const FlowsheetLayout& l, double x, double y,
                     const std::function<void(int node)>& drawHover, const std::function<void()>& redraw);

// The same on the flowsheet widget with the open task (gTask, gView, gLayout).
void FollowNodeHover(NodeHoverState& state, FlowsheetWidget& widget, double x, double y);

// Draws the values of a node ('N') or a stream ('S') with the painter as a
// temporary box, as the values would be drawn while shown (the painter's
// view is changed to show them). Nothing while the task and its solved copy
// hold no results, while values are shown permanently, or while a route is
// drawn or an item of the hovered kind is moved or resized. True when a box
// was drawn.
bool ShowItemValuesOnHover(FlowsheetPainter& painter, char kind, int item);

}  // namespace voran
