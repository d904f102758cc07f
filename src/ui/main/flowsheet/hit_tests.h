#pragma once
// Which item of the flowsheet lies under a point, and which items lie inside
// a rectangle. Everything is compared in pixels of the drawing surface: the
// layout is taken through the view's transform first. The searches go from
// index 1 upwards and stop at the first item that passes, so where items
// overlap the lowest index wins. A stream is found only through its label
// box; the segments of its route are never hit.

#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <functional>

namespace voran {

class TextMeasurer;

// What the tests look at: the view, the layout, the item counts, the margins
// (layout units) and the boxes of stream labels and comments (pixels) as the
// drawing measures them.
struct HitScene {
    const FlowsheetView* View = nullptr;
    const FlowsheetLayout* Layout = nullptr;
    int NodeCount = 0;
    int ExchangerCount = 0;
    int StreamCount = 0;
    int CommentCount = 0;
    int HitMargin = 4;        // border band of nodes, resize corner
    int ExchangerMargin = 4;  // border ring of exchangers
    std::function<PixelRect(int stream)> StreamLabelRect;
    std::function<PixelRect(int comment)> CommentRect;
};

// The scene of the open task: gView, gLayout, the counts of gTask, gHitMargin
// and gExchangerMargin, and label boxes measured in the flowsheet font.
HitScene CurrentHitScene(TextMeasurer& measurer);

// A point on the border band of a node and where a stream end attached there
// meets the node's edge.
struct NodeEdge {
    bool OnBorder = false;
    double X = 0;  // the pointer when it is not on the band
    double Y = 0;
};

struct NodeHit {
    int Node = 0;  // 0 when no node holds the point
    NodeEdge Edge;
};

// The node whose rectangle holds the point (edges included), with its edge
// point; the edge point is the pointer when no node is hit.
NodeHit FindNodeAt(const HitScene& s, double x, double y);
// Whether the point lies on the node's border band (the margin, widened by
// half when it would be 2 pixels or less), and the point of the node's edge
// it snaps to: beside the band the pointer's y on the left or right edge,
// above or below it (corners too) the pointer's x on the top or bottom edge.
// Outside the band, and for a node that does not exist, the pointer itself.
NodeEdge SnapToNodeEdge(const HitScene& s, int node, double x, double y);
// The exchanger whose circle holds the point; 0 when none.
int FindExchangerAt(const HitScene& s, double x, double y);
// The stream whose label box holds the point; 0 when none.
int FindStreamLabelAt(const HitScene& s, double x, double y);
// The comment whose box holds the point; 0 when none.
int FindCommentAt(const HitScene& s, double x, double y);
// The square of twice the margin around the node's bottom-right corner; it
// reaches outside the node.
bool IsOnResizeCorner(const HitScene& s, int node, double x, double y);
// The ring of the exchanger margin just inside the circle (the circle itself
// included, the inner edge not).
bool IsOnExchangerBorder(const HitScene& s, int exchanger, double x, double y);

// The rectangle tests of the area selection; the rectangle is ordered
// (Left <= Right, Top <= Bottom) and its edges count as inside. A node or a
// comment is inside when one of its corners is; an exchanger when its centre
// is, or lies less than one radius outside.
bool NodeInRect(const HitScene& s, int node, const PixelRect& area);
bool ExchangerInRect(const HitScene& s, int exchanger, const PixelRect& area);
bool CommentInRect(const HitScene& s, int comment, const PixelRect& area);

}  // namespace voran
