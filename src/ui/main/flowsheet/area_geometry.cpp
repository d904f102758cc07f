#include "ui/main/flowsheet/area_geometry.h"

#include "ui/main/flowsheet/screen_geometry.h"

#include <QSet>

#include <cmath>
#include <limits>
#include <optional>

namespace voran {

namespace {

QList<int> ItemsInArea(int count, const std::function<bool(int)>& inside)
{
    QList<int> list;
    for (int i = 1; i <= count; ++i)
        if (inside(i))
            list.push_back(i);
    return list;
}

bool IsZeroSegment(const QLineF& s)
{
    return std::nearbyint(s.dx()) == 0 && std::nearbyint(s.dy()) == 0;
}

// Segments of no rounded extent are dropped while more than one remains.
void RemoveZeroSegments(QList<QLineF>& segments)
{
    for (qsizetype k = 0; k < segments.size() && segments.size() > 1;) {
        if (IsZeroSegment(segments[k]))
            segments.removeAt(k);
        else
            ++k;
    }
}

// c + d rounded as a layout coordinate is stored; nothing when it leaves
// the 16-bit range.
std::optional<int> MovedCoordinate(double c, double d)
{
    const double r = std::nearbyint(c + d);
    if (std::isnan(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(r);
}

// Moves slot i of a coordinate list; false when it leaves the range.
bool MoveSlot(QList<int>& list, int i, double d)
{
    if (i < 0 || i >= list.size())
        return true;
    const std::optional<int> moved = MovedCoordinate(list[i], d);
    if (!moved)
        return false;
    list[i] = *moved;
    return true;
}

// Writes the route into the stream's segment slots, zeroing the slots beyond.
bool StoreRoute(FlowsheetLayout& l, int stream, const QList<QLineF>& segments)
{
    const int upper = l.SegmentX1.Upper2();
    if (stream < 0 || stream >= l.SegmentCount.size() || !l.SegmentX1.Contains(stream, int(segments.size())))
        return true;
    for (int k = 1; k <= upper; ++k) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (k <= segments.size()) {
            const QLineF& s = segments[k - 1];
            const auto a = MovedCoordinate(s.x1(), 0), b = MovedCoordinate(s.y1(), 0), c = MovedCoordinate(s.x2(), 0),
                       d = MovedCoordinate(s.y2(), 0);
            if (!a || !b || !c || !d)
                return false;
            x1 = *a, y1 = *b, x2 = *c, y2 = *d;
        }
        l.SegmentX1(stream, k) = x1;
        l.SegmentY1(stream, k) = y1;
        l.SegmentX2(stream, k) = x2;
        l.SegmentY2(stream, k) = y2;
    }
    l.SegmentCount[stream] = int(segments.size());
    return true;
}

}  // namespace

PixelRect GetAreaRectangle(double left, double top, double width, double height)
{
    return OrderedRect(left, top, width, height);
}

QList<int> ListNodesInArea(const HitScene& s, const PixelRect& area)
{
    return ItemsInArea(s.NodeCount, [&](int n) { return NodeInRect(s, n, area); });
}

QList<int> ListExchangersInArea(const HitScene& s, const PixelRect& area)
{
    return ItemsInArea(s.ExchangerCount, [&](int e) { return ExchangerInRect(s, e, area); });
}

QList<int> ListCommentsInArea(const HitScene& s, const PixelRect& area)
{
    return ItemsInArea(s.CommentCount, [&](int c) { return CommentInRect(s, c, area); });
}

BlockRoute LoadBlockRoute(const TaskModel& task, const FlowsheetLayout& layout, const QList<int>& nodes, int node,
                          int stream)
{
    BlockRoute r;
    r.Stream = stream;
    const int count = ValueAt(layout.SegmentCount, stream);
    if (count <= 0)
        return r;
    const int from = ValueAt(task.FromNode, stream);
    const int to = ValueAt(task.ToNode, stream);
    const int direction = ValueAt(layout.StreamDirection, stream);
    r.StartAtNode = (node == from && direction == 1) || (node == to && direction == -1);
    if (node == from || node == to) {
        const int other = node == from ? to : from;
        r.OpenEnd = other == 0;
        r.MovesWhole = r.OpenEnd || nodes.contains(other);
    }
    for (int k = 1; k <= count; ++k)
        r.Segments.push_back(QLineF(layout.SegmentX1.At(stream, k), layout.SegmentY1.At(stream, k),
                                    layout.SegmentX2.At(stream, k), layout.SegmentY2.At(stream, k)));
    RemoveZeroSegments(r.Segments);
    return r;
}

AreaRoutes ListBlockRoutes(const TaskModel& task, const FlowsheetLayout& layout, const QList<int>& nodes)
{
    AreaRoutes routes;
    for (int node : nodes) {
        QList<BlockRoute> list;
        const int count = ValueAt(task.Nodes.StreamCount, node);
        for (int k = 1; k <= count; ++k)
            list.push_back(LoadBlockRoute(task, layout, nodes, node, std::abs(task.Nodes.Streams.At(node, k))));
        routes.push_back(list);
    }
    return routes;
}

BlockRoute ShiftedBlockRoute(const BlockRoute& route, double dx, double dy)
{
    BlockRoute r = route;
    if (r.Segments.isEmpty())
        return r;
    const QPointF d(dx, dy);
    if (r.MovesWhole) {
        for (QLineF& s : r.Segments)
            s.translate(d);
    } else if (r.StartAtNode) {
        r.Segments.first().setP1(r.Segments.first().p1() + d);
    } else {
        r.Segments.last().setP2(r.Segments.last().p2() + d);
    }
    return r;
}

bool MoveBlock(FlowsheetLayout& layout, const AreaSelection& selection, const AreaRoutes& routes, double dx,
               double dy)
{
    FlowsheetLayout l = layout;
    QSet<int> labelsMoved;
    for (int n : selection.Nodes)
        if (!MoveSlot(l.NodeX1, n, dx) || !MoveSlot(l.NodeY1, n, dy) || !MoveSlot(l.NodeX2, n, dx) ||
            !MoveSlot(l.NodeY2, n, dy))
            return false;
    for (const QList<BlockRoute>& list : routes) {
        for (const BlockRoute& route : list) {
            if (route.Segments.isEmpty())
                continue;
            const BlockRoute moved = ShiftedBlockRoute(route, dx, dy);
            if (!StoreRoute(l, route.Stream, moved.Segments))
                return false;
            // A stream that moves whole takes its label along; a stream
            // joining two selected nodes is met twice but moved once.
            if (route.MovesWhole && !labelsMoved.contains(route.Stream)) {
                labelsMoved.insert(route.Stream);
                if (!MoveSlot(l.StreamLabelX, route.Stream, dx) || !MoveSlot(l.StreamLabelY, route.Stream, dy))
                    return false;
            }
        }
    }
    for (int e : selection.Exchangers)
        if (!MoveSlot(l.ExchangerX, e, dx) || !MoveSlot(l.ExchangerY, e, dy))
            return false;
    for (int c : selection.Comments)
        if (!MoveSlot(l.CommentX, c, dx) || !MoveSlot(l.CommentY, c, dy))
            return false;
    layout = l;
    return true;
}

}  // namespace voran
