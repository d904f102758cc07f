#pragma once
// How a stream's route follows a node that is dragged or resized, or a block
// of items that is moved. One route is loaded from the layout into a working
// record in doubles, its moving end is shifted along the route so that
// horizontal and vertical runs stay horizontal and vertical (a segment gives
// way down to LMin, then passes the rest of the shift on), and the corrected
// route is written back rounded to layout units (halves to the even
// neighbour). Plain arithmetic on the records passed in: no window, no
// global state.
//
// Segment arrays are indexed 1..SegCount; slot 0 is unused.

#include "core/task/task.h"

#include <QList>

namespace voran {

struct StreamRoute {
    int SegCount = 0;
    int Direction = 1;        // copy of the stream's direction (1: the route starts at the from-node)
    bool StartAtNode = false;  // the route's first point is the end that moves (else its last point)
    bool OpenEnd = false;      // the end that stays is the environment
    bool MovesWhole = false;   // both ends move: the route is translated
    QList<double> X1, Y1, X2, Y2;
    QList<double> DX, DY;
    QList<bool> Vertical, Horizontal, Oblique;

    bool operator==(const StreamRoute&) const = default;
};

// The stream's two end nodes (0 is the environment).
struct StreamEnds {
    int From = 0;
    int To = 0;
};

// The shortest length a segment is shrunk to while it takes up a shift.
double RouteLMin(int hitMargin);

void ResizeRoute(StreamRoute& r, int n);
// Segments k+1.. move down one place (only while two or more are left).
void RemoveRouteSegment(StreamRoute& r, int k);
// Removes every segment whose rounded extents are both 0 while more than one
// segment remains.
void RemoveZeroSegments(StreamRoute& r);
double FirstNonZeroDX(const StreamRoute& r);
double FirstNonZeroDY(const StreamRoute& r);
// The three flags of segment k from its rounded extents.
void SetSegmentFlags(StreamRoute& r, int k);

// The route of a stream for the drag or resize of `node`; false (nothing
// loaded) for a stream without segments. A route between two nodes gets a
// free piece at its moving end (InsertRouteJog).
bool LoadRoute(StreamRoute& r, const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream,
               int hitMargin);
// The same for the move of a block of nodes: a stream whose other end is in
// the block (or is the environment) moves whole.
bool LoadBlockRoute(StreamRoute& r, const FlowsheetLayout& layout, const StreamEnds& ends,
                    const QList<int>& blockNodes, int node, int stream, int hitMargin);
// Writes the route back (zero segments removed first); slots beyond
// SegCount become 0. The direction and the label are left as they are.
void TakeSFrac(StreamRoute& r, FlowsheetLayout& layout, int stream);

// The route reduced to at most three segments: first, connector, last.
void SimplifyRoute(StreamRoute& r);
// A straight route cut at the middle of its moving-end segment with a free
// piece LMin long in the segment's own sense.
void InsertRouteJog(StreamRoute& r, int hitMargin);
// The route turned round: its points, its order, StartAtNode and Direction.
void ReverseRoute(StreamRoute& r);

// The first point moved by `shift` along one axis, propagated along the
// route. False when the route cannot take it (an index outside the route).
bool ShiftRouteStartX(StreamRoute& r, double shift, int hitMargin);
bool ShiftRouteStartY(StreamRoute& r, double shift, int hitMargin);
// The moving end put on a point (each acts only for its own end of a route
// between two nodes). False when the correction failed; MoveRouteEnd then
// still hands the route back in its own order.
bool MoveRouteStart(StreamRoute& r, double x, double y, int hitMargin);
bool MoveRouteEnd(StreamRoute& r, double x, double y, int hitMargin);
// A route that moves whole translated by the travel of its moving end.
bool TranslateRoute(StreamRoute& r, double x1, double y1, double x2, double y2);
// The new first and last point applied: translated, or reshaped from the end
// that moves.
bool UpdateMovedRoute(StreamRoute& r, double x1, double y1, double x2, double y2, int hitMargin);

// The new first (x1, y1) and last (x2, y2) point of a route in layout units.
struct RouteEndPoints {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
};
// Whether the stream's end at the node is the route's first point.
bool RouteStartsAtNode(const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream);
// While the node is dragged by (dx, dy) layout units: its end moves with it.
RouteEndPoints GetDragEndPoints(const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream,
                                double dx, double dy);
// While the node's bottom-right corner is dragged by (dx, dy) layout units.
// True when the stream's end at the node has to move: ends on the right and
// bottom edges go with the corner, ends on the left and top edges are only
// held inside the edge.
bool GetResizeEndPoints(const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream, double dx,
                        double dy, int hitMargin, RouteEndPoints& out);
// A coordinate held inside the resized node, g layout units from its edges
// (the right edge moved by dx, the bottom edge by dy); moved is set when it
// had to change.
double ClampToNodeX(const FlowsheetLayout& layout, int node, double value, double dx, int g, bool& moved);
double ClampToNodeY(const FlowsheetLayout& layout, int node, double value, double dy, int g, bool& moved);

}  // namespace voran
