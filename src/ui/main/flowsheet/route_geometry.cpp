/*
 * Keeps a stream's stored polyline attached when a node at one of its ends is dragged, resized or
 * moved with a block. LoadRoute or LoadBlockRoute must fill a StreamRoute first, because
 * StartAtNode, OpenEnd and MovesWhole decide what the later calls do. UpdateMovedRoute then takes
 * the new end points, such as those from GetDragEndPoints or GetResizeEndPoints, and either
 * translates the route or reshapes it one axis at a time. Reshaping is written for the first point
 * alone, so a route that moves at its last point is reversed, shifted and reversed back. TakeSFrac
 * finally stores the result in the layout.
 */
#include "ui/main/flowsheet/route_geometry.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <QPointF>

#include <cmath>
#include <utility>

namespace voran {

namespace {

// Rounding comes first, so an extent or shift of half a unit counts as none: 0.5 goes to the even
// 0, while 0.6 gives 1.
bool IsZero(double value)
{
    return RoundHalfEven(value) == 0;
}

int Sign(double value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

bool ValidSegment(const StreamRoute& r, int k)
{
    return k >= 1 && k <= r.SegCount && k < r.X1.size();
}

// The nine per-segment arrays have to travel together here, in SwapSegments and in ResizeRoute; an
// array added to StreamRoute must join all three. Indexes are not checked, so both slots must
// exist.
void CopySegment(StreamRoute& r, int to, int from)
{
    r.X1[to] = r.X1[from];
    r.Y1[to] = r.Y1[from];
    r.X2[to] = r.X2[from];
    r.Y2[to] = r.Y2[from];
    r.DX[to] = r.DX[from];
    r.DY[to] = r.DY[from];
    r.Vertical[to] = r.Vertical[from];
    r.Horizontal[to] = r.Horizontal[from];
    r.Oblique[to] = r.Oblique[from];
}

void SwapSegments(StreamRoute& r, int a, int b)
{
    std::swap(r.X1[a], r.X1[b]);
    std::swap(r.Y1[a], r.Y1[b]);
    std::swap(r.X2[a], r.X2[b]);
    std::swap(r.Y2[a], r.Y2[b]);
    std::swap(r.DX[a], r.DX[b]);
    std::swap(r.DY[a], r.DY[b]);
    std::swap(r.Vertical[a], r.Vertical[b]);
    std::swap(r.Horizontal[a], r.Horizontal[b]);
    std::swap(r.Oblique[a], r.Oblique[b]);
}

// The flags are left as they were; where they may change, SetSegmentFlags has to follow, since it
// reads these extents.
void RecomputeExtents(StreamRoute& r, int k)
{
    r.DX[k] = r.X2[k] - r.X1[k];
    r.DY[k] = r.Y2[k] - r.Y1[k];
}

// The layout's points of a stream's route: (x, y) of its first or last point.
QPointF StoredPoint(const FlowsheetLayout& l, int stream, bool first)
{
    if (first)
        return {double(l.SegmentX1.At(stream, 1)), double(l.SegmentY1.At(stream, 1))};
    const int n = ValueAt(l.SegmentCount, stream);
    return {double(l.SegmentX2.At(stream, n)), double(l.SegmentY2.At(stream, n))};
}

// The route's flags of the ends, shared by both loaders.
bool LoadSegments(StreamRoute& r, const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream)
{
    const int n = ValueAt(layout.SegmentCount, stream);
    if (n <= 0)
        return false;
    // Resets OpenEnd and MovesWhole from an earlier use of the record. It follows the count check,
    // so a failed load leaves r untouched.
    r = StreamRoute{};
    ResizeRoute(r, n);
    r.Direction = ValueAt(layout.StreamDirection, stream);
    r.StartAtNode = RouteStartsAtNode(layout, ends, node, stream);
    for (int k = 1; k <= n; ++k) {
        r.X1[k] = layout.SegmentX1.At(stream, k);
        r.Y1[k] = layout.SegmentY1.At(stream, k);
        r.X2[k] = layout.SegmentX2.At(stream, k);
        r.Y2[k] = layout.SegmentY2.At(stream, k);
        RecomputeExtents(r, k);
        SetSegmentFlags(r, k);
    }
    RemoveZeroSegments(r);
    return true;
}

// One axis of the route as the shift passes see it.
struct Axis {
    // References to the route's own lists: writing through them changes the route, and an Axis
    // must not outlive it.
    QList<double>& c1;
    QList<double>& c2;
    QList<double>& d;
    // Segments along the axis take up the shift, crossing ones are carried.
    bool parallel(const StreamRoute& r, int k) const { return (x ? r.Horizontal[k] : r.Vertical[k]) || r.Oblique[k]; }
    bool crossing(const StreamRoute& r, int k) const { return x ? r.Vertical[k] : r.Horizontal[k]; }
    void clearCrossing(StreamRoute& r, int k) const { (x ? r.Vertical[k] : r.Horizontal[k]) = false; }
    bool x;
};

// Walks along the route, handing the remaining shift s on until a segment absorbs it. With
// hitMargin 4, LMin is 8: a first horizontal segment from x 0 to 20 shifted by 15 can give up only
// 12, so it becomes 15 to 23 and s drops to 3. A vertical segment after it is carried to x 23, and
// the next long horizontal one gives up the last 3. The far point of the last segment is not
// written, which holds the fixed end in place.
bool ShiftRouteStart(StreamRoute& r, double s, int hitMargin, bool xAxis)
{
    if (!r.StartAtNode || IsZero(s))
        return true;
    const int n = r.SegCount;
    if (n < 1 || n >= r.X1.size())
        return false;
    const Axis a = xAxis ? Axis{r.X1, r.X2, r.DX, true} : Axis{r.Y1, r.Y2, r.DY, false};
    const double lMin = RouteLMin(hitMargin);
    // The sense of the route on this axis.
    const double c = xAxis ? FirstNonZeroDX(r) : FirstNonZeroDY(r);
    // Sigma is 1 or -1 and never 0, so d * sigma is a length measured along the sense. If the
    // route has no extent on this axis, Direction decides.
    const double sigma = r.Direction == 1 ? (c < 0 ? -1 : 1) : (c > 0 ? 1 : -1);

    a.c1[1] += s;
    if (n == 1)
        return true;
    for (int i = 1; i <= n; ++i) {
        const int p = i - 1;
        if (a.parallel(r, i)) {
            // t is positive when the start moves along the sense and eats length; slack is what
            // the segment can give before reaching LMin. A zero extent gets slack equal to t, so
            // it takes the whole shift and its far end stays put.
            const double t = s * sigma;
            const double slack = a.d[i] != 0 ? a.d[i] * sigma - lMin : t;
            if (a.d[i] * sigma < 0) {
                // Against the sense: the segment takes the whole shift.
                a.d[i] -= s;
                if (i > 1)
                    a.c1[i] = a.c2[p];
                s = 0;
            } else if (t <= slack) {
                a.d[i] -= s;
                if (i == n && i > 1) {
                    // The last segment keeps its far end.
                    a.d[i] = a.c2[i] - a.c2[p];
                    a.c1[i] = a.c2[p];
                } else if (i < n && i > 1) {
                    a.c1[i] = a.c2[p];
                }
                s = 0;
            } else {
                // The segment shrinks to LMin and passes the rest on.
                s = (t - slack) * sigma;
                // A segment already shorter than LMin is stretched here: with LMin 8, extent 2 and
                // shift 1, slack is -6, so the extent becomes 8 and 7 is passed on.
                a.d[i] = sigma * lMin;
                if (i == n) {
                    a.c1[i] = a.c2[i] - a.d[i];
                    if (i > 1 && a.c2[p] != a.c2[i]) {
                        if (n > 2) {
                            // The rebuilt connector closes the gap before the last segment, so
                            // nothing is left to pass on. The loop must end here, as n may no
                            // longer match SegCount.
                            SimplifyRoute(r);
                            return true;
                        }
                        // Two segments: the first is bent onto the new start
                        // of the last.
                        a.c2[1] = a.c1[2];
                        a.d[1] = a.c2[1] - a.c1[1];
                        r.Oblique[1] = true;
                        a.clearCrossing(r, 1);
                    }
                }
                if (i < n && i > 1)
                    a.c1[i] = a.c2[p];
                if (i == 1 && r.Oblique[1])
                    a.d[1] = a.c2[1] - a.c1[1];
            }
        } else if (a.crossing(r, i)) {
            if (i < n && i > 1) {
                a.c1[i] = a.c2[p];
            } else if (i == n && i > 1 && a.c2[p] != a.c2[i]) {
                if (n > 2) {
                    SimplifyRoute(r);
                    return true;
                }
                a.c1[2] = a.c2[1];
            }
            a.d[i] = 0;
        }
        if (i < n)
            a.c2[i] = a.c1[i] + a.d[i];
        if (s == 0)
            break;
    }
    return true;
}

}  // namespace

double RouteLMin(int hitMargin)
{
    return 2.0 * hitMargin;
}

// Each list gets n + 1 slots because slot 0 is unused. Shrinking cuts from the end, so callers
// move the segments they keep down first.
void ResizeRoute(StreamRoute& r, int n)
{
    n = std::max(n, 0);
    r.SegCount = n;
    for (QList<double>* a : {&r.X1, &r.Y1, &r.X2, &r.Y2, &r.DX, &r.DY})
        a->resize(n + 1);
    for (QList<bool>* a : {&r.Vertical, &r.Horizontal, &r.Oblique})
        a->resize(n + 1);
}

void RemoveRouteSegment(StreamRoute& r, int k)
{
    if (r.SegCount < 2 || !ValidSegment(r, k))
        return;
    for (int i = k; i < r.SegCount; ++i)
        CopySegment(r, i, i + 1);
    ResizeRoute(r, r.SegCount - 1);
}

void RemoveZeroSegments(StreamRoute& r)
{
    // After a removal k stays, because the next segment has moved into its place.
    for (int k = 1; k <= r.SegCount && r.SegCount > 1;) {
        if (IsZero(r.DX[k]) && IsZero(r.DY[k]))
            RemoveRouteSegment(r, k);
        else
            ++k;
    }
}

// The test is exact, unlike IsZero: an extent of 0.3 still sets the sense of the route.
double FirstNonZeroDX(const StreamRoute& r)
{
    for (int k = 1; k <= r.SegCount; ++k)
        if (r.DX[k] != 0)
            return r.DX[k];
    return 0;
}

double FirstNonZeroDY(const StreamRoute& r)
{
    for (int k = 1; k <= r.SegCount; ++k)
        if (r.DY[k] != 0)
            return r.DY[k];
    return 0;
}

// At most one flag ends up true: extents 40 and 0.4 give Horizontal, and two extents that round to
// 0 give none.
void SetSegmentFlags(StreamRoute& r, int k)
{
    if (!ValidSegment(r, k))
        return;
    const bool dx = !IsZero(r.DX[k]);
    const bool dy = !IsZero(r.DY[k]);
    r.Vertical[k] = !dx && dy;
    r.Horizontal[k] = dx && !dy;
    r.Oblique[k] = dx && dy;
}

// Direction 1 puts the from-node at the first point, any other value the to-node. A stream with
// both ends on the node gives true either way.
bool RouteStartsAtNode(const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream)
{
    const bool forward = ValueAt(layout.StreamDirection, stream) == 1;
    return (ends.From == node && forward) || (ends.To == node && !forward);
}

bool LoadRoute(StreamRoute& r, const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream,
               int hitMargin)
{
    if (!LoadSegments(r, layout, ends, node, stream))
        return false;
    r.OpenEnd = ends.From == 0 || ends.To == 0;
    r.MovesWhole = r.OpenEnd;
    if (!r.OpenEnd)
        InsertRouteJog(r, hitMargin);
    return true;
}

bool LoadBlockRoute(StreamRoute& r, const FlowsheetLayout& layout, const StreamEnds& ends,
                    const QList<int>& blockNodes, int node, int stream, int hitMargin)
{
    if (!LoadSegments(r, layout, ends, node, stream))
        return false;
    if (ends.From == node || ends.To == node) {
        const int other = ends.From == node ? ends.To : ends.From;
        r.OpenEnd = other == 0;
        // The search starts at 1 to skip slot 0, and a node not found gives -1, hence the test for
        // at least 1.
        r.MovesWhole = r.OpenEnd || blockNodes.indexOf(other, 1) >= 1;
    }
    if (!r.MovesWhole)
        InsertRouteJog(r, hitMargin);
    return true;
}

// Changes r as well as the layout: zero segments are dropped and a route that is too long is
// simplified before storing.
void TakeSFrac(StreamRoute& r, FlowsheetLayout& layout, int stream)
{
    RemoveZeroSegments(r);
    if (stream < 0 || stream >= layout.SegmentCount.size())
        return;
    // A route that outgrew the segments a stream may have (its free piece
    // added two) is stored as first, connector and last.
    if (r.SegCount > layout.SegmentX1.Upper2())
        SimplifyRoute(r);
    if (!layout.SegmentX1.Contains(stream, 0))
        return;
    layout.SegmentCount[stream] = r.SegCount;
    for (int k = 1; k <= layout.SegmentX1.Upper2(); ++k) {
        // Also guards the reads, since the route's lists may be shorter than the layout's row.
        const bool used = k <= r.SegCount;
        layout.SegmentX1(stream, k) = used ? ToLayoutUnit(r.X1[k]) : 0;
        layout.SegmentY1(stream, k) = used ? ToLayoutUnit(r.Y1[k]) : 0;
        layout.SegmentX2(stream, k) = used ? ToLayoutUnit(r.X2[k]) : 0;
        layout.SegmentY2(stream, k) = used ? ToLayoutUnit(r.Y2[k]) : 0;
    }
}

// For example, a first segment ending at (10, 0) and a last one starting at (40, 30) are joined by
// an oblique connector between those points. Two segments merge into one straight line from first
// to last point.
void SimplifyRoute(StreamRoute& r)
{
    const int n = r.SegCount;
    if (n == 2) {
        r.X2[1] = r.X2[2];
        r.Y2[1] = r.Y2[2];
        RecomputeExtents(r, 1);
        ResizeRoute(r, 1);
    } else if (n >= 3) {
        // Has to come before the connector is built, which ends where slot 3 starts.
        CopySegment(r, 3, n);
        RecomputeExtents(r, 3);
        r.X1[2] = r.X2[1];
        r.Y1[2] = r.Y2[1];
        r.X2[2] = r.X1[3];
        r.Y2[2] = r.Y1[3];
        RecomputeExtents(r, 2);
        ResizeRoute(r, 3);
    }
    for (int k = 1; k <= r.SegCount; ++k)
        SetSegmentFlags(r, k);
}

// With hitMargin 4, a horizontal segment from x 0 to 100 becomes 0 to 50, a free piece 50 to 58,
// and 58 to 100. If the start then moves from y 10 to 15, the first part is carried to 15 and the
// free piece runs from 15 back to 10, so the rest stays where it was.
void InsertRouteJog(StreamRoute& r, int hitMargin)
{
    const int n = r.SegCount;
    if (n < 1)
        return;
    const int a = r.StartAtNode ? 1 : n;
    if (r.Oblique[a])
        return;
    const bool horizontal = r.Horizontal[a];
    const bool vertical = r.Vertical[a];
    // A segment of no extent has nothing to split.
    if (!horizontal && !vertical)
        return;
    for (int k = 1; k <= n; ++k) {
        if (r.Oblique[k] || (horizontal && r.Vertical[k]) || (vertical && r.Horizontal[k]))
            return;
    }
    ResizeRoute(r, n + 2);
    // Copied from the top down so that no segment is overwritten before it has moved. Slot a keeps
    // its original, which becomes the first half.
    for (int k = n; k >= a; --k)
        CopySegment(r, k + 2, k);
    const int e = a, g = a + 1, f = a + 2;
    // On the segment's own axis: the first half, a piece of LMin in the
    // segment's sense, the rest.
    QList<double>& c1 = horizontal ? r.X1 : r.Y1;
    QList<double>& c2 = horizontal ? r.X2 : r.Y2;
    QList<double>& d = horizontal ? r.DX : r.DY;
    const double t = ToLayoutUnit(RouteLMin(hitMargin) * Sign(d[f]));
    c2[e] = c1[e] + d[e] * 0.5;
    c1[f] = c2[f] - d[f] * 0.5 + t;
    d[e] = d[e] * 0.5;
    d[f] = d[f] * 0.5 - t;
    r.X1[g] = r.X2[e];
    r.Y1[g] = r.Y2[e];
    r.X2[g] = r.X1[f];
    r.Y2[g] = r.Y1[f];
    if (horizontal) {
        r.DX[g] = t;
        r.DY[g] = r.Y2[g] - r.Y1[g];
    } else {
        r.DY[g] = t;
        r.DX[g] = r.X2[g] - r.X1[g];
    }
    // Set by hand, because SetSegmentFlags would see one zero extent and call the piece straight.
    // Oblique makes it take up shifts on both axes.
    r.Vertical[g] = false;
    r.Horizontal[g] = false;
    r.Oblique[g] = true;
}

// Extents change sign along with the swapped points, while the flags don't depend on sign. With
// Direction 1 or 0, a second call restores the route.
void ReverseRoute(StreamRoute& r)
{
    const int n = r.SegCount;
    for (int k = 1; k <= n; ++k) {
        std::swap(r.X1[k], r.X2[k]);
        std::swap(r.Y1[k], r.Y2[k]);
        r.DX[k] = -r.DX[k];
        r.DY[k] = -r.DY[k];
    }
    for (int i = 1; i <= n / 2; ++i)
        SwapSegments(r, i, n - i + 1);
    r.StartAtNode = !r.StartAtNode;
    r.Direction = r.Direction == 1 ? 0 : 1;
}

bool ShiftRouteStartX(StreamRoute& r, double shift, int hitMargin)
{
    return ShiftRouteStart(r, shift, hitMargin, true);
}

bool ShiftRouteStartY(StreamRoute& r, double shift, int hitMargin)
{
    return ShiftRouteStart(r, shift, hitMargin, false);
}

bool MoveRouteStart(StreamRoute& r, double x, double y, int hitMargin)
{
    if (!r.StartAtNode || r.OpenEnd || r.MovesWhole)
        return true;
    if (r.SegCount < 1)
        return false;
    const double dx = x - r.X1[1];
    const double dy = y - r.Y1[1];
    // A single segment simply pivots about its fixed far point; ShiftRouteStart would leave its
    // extent unchanged.
    if (r.SegCount == 1) {
        r.X1[1] += dx;
        r.Y1[1] += dy;
        RecomputeExtents(r, 1);
        return true;
    }
    return ShiftRouteStartX(r, dx, hitMargin) && ShiftRouteStartY(r, dy, hitMargin);
}

bool MoveRouteEnd(StreamRoute& r, double x, double y, int hitMargin)
{
    if (r.StartAtNode || r.OpenEnd || r.MovesWhole)
        return true;
    const int n = r.SegCount;
    if (n < 1)
        return false;
    const double dx = x - r.X2[n];
    const double dy = y - r.Y2[n];
    if (n == 1) {
        r.X2[1] += dx;
        r.Y2[1] += dy;
        RecomputeExtents(r, 1);
        return true;
    }
    // Turned round, the moving end is the first point and StartAtNode is true, as ShiftRouteStart
    // requires. The second reversal runs even when a shift failed.
    ReverseRoute(r);
    const bool ok = ShiftRouteStartX(r, dx, hitMargin) && ShiftRouteStartY(r, dy, hitMargin);
    ReverseRoute(r);
    return ok;
}

bool TranslateRoute(StreamRoute& r, double x1, double y1, double x2, double y2)
{
    if (!r.OpenEnd && !r.MovesWhole)
        return true;
    const int n = r.SegCount;
    if (n < 1)
        return false;
    // Only the moving end's point is used; the other pair is ignored. Extents stay valid because
    // both ends of each segment travel equally.
    const double ox = r.StartAtNode ? x1 - r.X1[1] : x2 - r.X2[n];
    const double oy = r.StartAtNode ? y1 - r.Y1[1] : y2 - r.Y2[n];
    for (int k = 1; k <= n; ++k) {
        r.X1[k] += ox;
        r.Y1[k] += oy;
        r.X2[k] += ox;
        r.Y2[k] += oy;
    }
    return true;
}

bool UpdateMovedRoute(StreamRoute& r, double x1, double y1, double x2, double y2, int hitMargin)
{
    if (r.OpenEnd || r.MovesWhole)
        return TranslateRoute(r, x1, y1, x2, y2);
    // Just one of the two acts, as they test StartAtNode in opposite ways; the other returns true.
    return MoveRouteStart(r, x1, y1, hitMargin) && MoveRouteEnd(r, x2, y2, hitMargin);
}

// Adds the travel to the points stored in the layout, so dx and dy must be measured from that
// stored position, not from the previous step.
RouteEndPoints GetDragEndPoints(const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream,
                                double dx, double dy)
{
    const QPointF first = StoredPoint(layout, stream, true);
    const QPointF last = StoredPoint(layout, stream, false);
    RouteEndPoints p{first.x(), first.y(), last.x(), last.y()};
    if (RouteStartsAtNode(layout, ends, node, stream)) {
        p.X1 += dx;
        p.Y1 += dy;
    } else {
        p.X2 += dx;
        p.Y2 += dy;
    }
    return p;
}

namespace {

// A coordinate held between low + g and high - g (high is the moved edge).
double ClampToSpan(double value, double low, double high, int g, bool& moved)
{
    // With low 100, high 160 and g 2, 101 becomes 102, 159 becomes 158 and 130 is returned as it
    // is. moved is only ever set, so the caller clears it and can share it between calls.
    if (RoundHalfEven(value) < low + g) {
        moved = true;
        return low + g;
    }
    if (RoundHalfEven(high) - g >= RoundHalfEven(value))
        return value;
    moved = true;
    return high - g;
}

}  // namespace

double ClampToNodeX(const FlowsheetLayout& layout, int node, double value, double dx, int g, bool& moved)
{
    return ClampToSpan(value, ValueAt(layout.NodeX1, node), ValueAt(layout.NodeX2, node) + dx, g, moved);
}

double ClampToNodeY(const FlowsheetLayout& layout, int node, double value, double dy, int g, bool& moved)
{
    return ClampToSpan(value, ValueAt(layout.NodeY1, node), ValueAt(layout.NodeY2, node) + dy, g, moved);
}

bool GetResizeEndPoints(const FlowsheetLayout& layout, const StreamEnds& ends, int node, int stream, double dx,
                        double dy, int hitMargin, RouteEndPoints& out)
{
    const bool atStart = RouteStartsAtNode(layout, ends, node, stream);
    const QPointF first = StoredPoint(layout, stream, true);
    const QPointF last = StoredPoint(layout, stream, false);
    out = RouteEndPoints{first.x(), first.y(), last.x(), last.y()};
    // References into out, so the changes below land in the result directly.
    double& ex = atStart ? out.X1 : out.X2;
    double& ey = atStart ? out.Y1 : out.Y2;
    const int g = int(RoundHalfEven(hitMargin / 2.0));
    bool moved = false;
    // Tested before the top edge, so an end near the top-left corner is treated as lying on the
    // left edge.
    if (std::abs(ex - ValueAt(layout.NodeX1, node)) < g) {
        // On the left edge: the end moves only when the node became too
        // short for it.
        ey = ClampToNodeY(layout, node, ey, dy, g, moved);
        return moved;
    }
    if (std::abs(ey - ValueAt(layout.NodeY1, node)) < g) {
        ex = ClampToNodeX(layout, node, ex, dx, g, moved);
        return moved;
    }
    // On the right or bottom edge the end goes with the corner. A coordinate
    // held at the far edge is put back onto that edge; one that stays inside
    // moves by the corner's travel and nothing more, so that ends never creep
    // away from where the user put them.
    const double rightG = ValueAt(layout.NodeX2, node) + dx - g;
    const double bottomG = ValueAt(layout.NodeY2, node) + dy - g;
    // For a right edge at 160 dragged by 10 with g 2, an end at 160 goes to 170, is held at 168
    // and gets the 2 back. The exact comparison works because rightG is computed the same way as
    // the clamp's limit.
    ex = ClampToNodeX(layout, node, ex + dx, dx, g, moved);
    if (ex == rightG)
        ex += g;
    ey = ClampToNodeY(layout, node, ey + dy, dy, g, moved);
    if (ey == bottomG)
        ey += g;
    return true;
}

}  // namespace voran
