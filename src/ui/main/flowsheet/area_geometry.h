#pragma once
// The geometry of a block of the flowsheet: which nodes, exchangers and
// comments lie inside a selection rectangle, the routes of the streams of the
// selected nodes as they are when the block is taken up, and the move of the
// whole block by a shift in layout units. Plain code over the view, the
// layout and the task record; no window is needed.

#include "core/task/task_model.h"
#include "taskfile/flowsheet_layout.h"
#include "ui/main/flowsheet/hit_tests.h"

#include <QLineF>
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

// One stream's route as stored when the block was taken up (layout units),
// seen from one selected node: which of its ends lies at that node, and
// whether the route moves whole (its other end is the environment or another
// selected node).
struct BlockRoute {
    int Stream = 0;
    QList<QLineF> Segments;
    bool StartAtNode = false;  // the route's first point is the end at the node
    bool OpenEnd = false;      // the other end is the environment
    bool MovesWhole = false;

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

// The route of a stream as a selected node sees it (the node list must be
// complete, so that a stream between two selected nodes moves whole whichever
// of them comes first). A stream without segments gives an empty route; one
// of which the node is neither end neither moves whole nor has an open end.
BlockRoute LoadBlockRoute(const TaskModel& task, const FlowsheetLayout& layout, const QList<int>& nodes, int node,
                          int stream);
// The routes of every stream of every selected node.
AreaRoutes ListBlockRoutes(const TaskModel& task, const FlowsheetLayout& layout, const QList<int>& nodes);

// The route with the block moved by (dx, dy) layout units: a route that moves
// whole is translated; otherwise only its end at the node moves, and the
// segment at that end follows it.
BlockRoute ShiftedBlockRoute(const BlockRoute& route, double dx, double dy);

// Moves every selected item by (dx, dy) layout units: each coordinate c
// becomes round(c + d), halves to even, so a shift below half a unit moves
// nothing; the routes of the selected nodes' streams are stored from their
// shifted copies and the labels of streams that move whole go with them.
// False, with the layout unchanged, when a coordinate would leave the 16-bit
// range of the layout.
bool MoveBlock(FlowsheetLayout& layout, const AreaSelection& selection, const AreaRoutes& routes, double dx,
               double dy);

}  // namespace voran
