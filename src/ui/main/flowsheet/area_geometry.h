#pragma once
// The geometry of a block of the flowsheet: which nodes, exchangers and
// comments lie inside a selection rectangle, the routes of the streams of the
// selected nodes as they are when the block is taken up, and the move of the
// whole block by a shift in layout units. Plain code over the view, the
// layout and the task record; no window is needed.

#include "core/task/task.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/route_geometry.h"

#include <QList>

namespace voran {

// The items inside the rectangle, each list in ascending index order.
struct AreaSelection {
    QList<int> Nodes;
    QList<int> Exchangers;
    QList<int> Comments;

    bool isEmpty() const { return Nodes.isEmpty() && Exchangers.isEmpty() && Comments.isEmpty(); }
    bool operator==(const AreaSelection&) const = default;
};

// One stream's route as it was when the block was taken up, seen from one
// selected node (which of its ends lies there, whether it moves whole).
struct BlockRoute {
    int Stream = 0;
    bool Loaded = false;  // false for a stream without segments
    StreamRoute Route;

    bool operator==(const BlockRoute&) const = default;
};

// Per selected node (in the order of the node list), the routes of its
// streams in the order of the node's stream list.
using AreaRoutes = QList<QList<BlockRoute>>;

// The rubber rectangle with its corners ordered.
PixelRect GetAreaRectangle(double left, double top, double width, double height);

// The items whose test of the hit tests passes for the rectangle (ordered).
QList<int> ListNodesInArea(const HitScene& s, const PixelRect& area);
QList<int> ListExchangersInArea(const HitScene& s, const PixelRect& area);
QList<int> ListCommentsInArea(const HitScene& s, const PixelRect& area);

// The routes of every stream of every selected node. The node list is
// complete before any route is loaded, so that a stream between two selected
// nodes moves whole whichever of them comes first.
AreaRoutes ListBlockRoutes(const TaskModel& task, const FlowsheetLayout& layout, const QList<int>& nodes,
                           int hitMargin);

// The route with the block moved by (dx, dy) layout units: a route that moves
// whole is translated; otherwise its end at the node moves and the route
// follows it keeping its horizontal and vertical runs. False (the route as it
// was) when the route cannot take the shift.
bool ShiftBlockRoute(StreamRoute& route, double dx, double dy, int hitMargin);

// Moves every selected item by (dx, dy) layout units: each coordinate c
// becomes round(c + d), halves to even; a shift below half a unit moves
// nothing at all. The routes of the selected nodes' streams are stored from their
// shifted copies and their labels put on them again. False, with the layout
// unchanged, when a coordinate would leave the 16-bit range of the layout.
bool MoveBlock(FlowsheetLayout& layout, const AreaSelection& selection, const AreaRoutes& routes, double dx,
               double dy, int hitMargin);

}  // namespace voran
