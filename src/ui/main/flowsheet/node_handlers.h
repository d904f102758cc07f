#pragma once
// Nodes with the mouse in node mode: a new node is placed by dragging its
// rectangle, a node is moved by dragging it and resized by dragging its
// bottom-right corner (the streams attached to it follow), and a click
// renames, deletes, edits or inspects it. Changes of the task need the
// permission to edit it; a refusal beeps and changes nothing.

#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/route_geometry.h"

#include <QList>

namespace voran {

// The routes of the streams of the node being dragged or resized as the last
// drag step corrected them, one slot per stream of the node (slot 0 unused),
// and which of them follow the node.
extern QList<StreamRoute> gMovedRoutes;
extern QList<bool> gMovedRouteUsed;

class NodeEditHandlers : public FlowsheetItemHandlers {
public:
    void NodeDown(FlowsheetMouse& mouse, const MouseInput& in) override;
    void NodeMove(FlowsheetMouse& mouse, int node, const MouseInput& in) override;
    void NodeUp(FlowsheetMouse& mouse, const MouseInput& in) override;

private:
    void NodeMoveBeg(FlowsheetMouse& mouse, int action, int node);
    void NodeMoveEnd(FlowsheetMouse& mouse, int node, double dx, double dy, bool store);
    void NewNodeUp(FlowsheetMouse& mouse);
    void MoveUp(FlowsheetMouse& mouse, int action);
    void ClickCommand(FlowsheetMouse& mouse, const MouseInput& at);
};

// The routes of the node's streams corrected for a drag (action 701) or a
// resize (800) by (dx, dy) layout units: gMovedRoutes and gMovedRouteUsed.
// A route that cannot take the correction beeps and stays as it was last.
void FollowNodeStreams(int action, int node, double dx, double dy);

// Removes a node with everything in the task that refers to it, and shows
// the flowsheet without it.
void DelNode(FlowsheetWidget& widget, int node);

}  // namespace voran
