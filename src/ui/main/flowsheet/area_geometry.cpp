#include "ui/main/flowsheet/area_geometry.h"

#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/flowsheet/screen_geometry.h"

#include <cmath>
#include <cstdlib>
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

bool InLayoutRange(double c)
{
    const double r = std::nearbyint(c);
    return !std::isnan(r) && r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max();
}

// Moves slot i of a coordinate list by d, rounded; false when it leaves the
// 16-bit range.
bool MoveSlot(QList<int>& list, int i, double d)
{
    if (i < 0 || i >= list.size())
        return true;
    if (!InLayoutRange(list[i] + d))
        return false;
    list[i] = int(std::nearbyint(list[i] + d));
    return true;
}

bool RouteInLayoutRange(const StreamRoute& r)
{
    for (int k = 1; k <= r.SegCount; ++k)
        if (!InLayoutRange(r.X1[k]) || !InLayoutRange(r.Y1[k]) || !InLayoutRange(r.X2[k]) || !InLayoutRange(r.Y2[k]))
            return false;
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

AreaRoutes ListBlockRoutes(const TaskModel& task, const FlowsheetLayout& layout, const QList<int>& nodes,
                           int hitMargin)
{
    // The route geometry searches the block from index 1.
    QList<int> block{0};
    block += nodes;
    AreaRoutes routes;
    for (int node : nodes) {
        QList<BlockRoute> list;
        const int count = ValueAt(task.Nodes.StreamCount, node);
        for (int k = 1; k <= count; ++k) {
            BlockRoute r;
            r.Stream = std::abs(task.Nodes.Streams.At(node, k));
            const StreamEnds ends{ValueAt(task.FromNode, r.Stream), ValueAt(task.ToNode, r.Stream)};
            r.Loaded = LoadBlockRoute(r.Route, layout, ends, block, node, r.Stream, hitMargin);
            list.push_back(r);
        }
        routes.push_back(list);
    }
    return routes;
}

bool ShiftBlockRoute(StreamRoute& route, double dx, double dy, int hitMargin)
{
    if (route.SegCount < 1)
        return true;
    StreamRoute r = route;
    const int n = r.SegCount;
    if (!UpdateMovedRoute(r, r.X1[1] + dx, r.Y1[1] + dy, r.X2[n] + dx, r.Y2[n] + dy, hitMargin))
        return false;
    route = r;
    return true;
}

bool MoveBlock(FlowsheetLayout& layout, const AreaSelection& selection, const AreaRoutes& routes, double dx,
               double dy, int hitMargin)
{
    // No coordinate would change: routes and labels stay as they are too.
    if (std::abs(dx) < 0.5 && std::abs(dy) < 0.5)
        return true;
    FlowsheetLayout l = layout;
    for (int n : selection.Nodes)
        if (!MoveSlot(l.NodeX1, n, dx) || !MoveSlot(l.NodeY1, n, dy) || !MoveSlot(l.NodeX2, n, dx) ||
            !MoveSlot(l.NodeY2, n, dy))
            return false;
    for (const QList<BlockRoute>& list : routes) {
        for (const BlockRoute& block : list) {
            if (!block.Loaded)
                continue;
            // A route that cannot follow keeps the shape it had.
            StreamRoute moved = block.Route;
            ShiftBlockRoute(moved, dx, dy, hitMargin);
            if (!RouteInLayoutRange(moved))
                return false;
            TakeSFrac(moved, l, block.Stream);
            int segment = 0;
            LabelPos_Strm(l, block.Stream, segment);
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
