/*
 * Turns a pixel position or a selection rectangle into the items it touches. CurrentHitScene()
 * gathers pointers to the open task's view and layout together with copied counts and margins, and
 * the tests read that scene instead of the globals. The point searches share FirstHit(), while the
 * border, corner and rectangle tests judge one given item, so looping over items is left to their
 * caller. A scene must be built anew after the view, the layout or the task changes, because its
 * counts and measured boxes do not follow.
 */
#include "ui/main/flowsheet/hit_tests.h"

#include "core/appinfo/appinfo.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/text_measure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace voran {

namespace {

bool Holds(const PixelRect& r, double x, double y)
{
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}

// The first item 1..count for which the test passes; 0 when none does.
template <typename Test>
int FirstHit(int count, Test&& passes)
{
    for (int i = 1; i <= count; ++i)
        if (passes(i))
            return i;
    return 0;
}

bool AnyCornerInside(const PixelRect& box, const PixelRect& area)
{
    return Holds(area, box.Left, box.Top) || Holds(area, box.Right, box.Top) || Holds(area, box.Left, box.Bottom) ||
           Holds(area, box.Right, box.Bottom);
}

struct Circle {
    double X = 0;
    double Y = 0;
    double Radius = 0;
};

// The radius takes one mean scale, while the centre goes through the separate X and Y transforms.
Circle ExchangerCircle(const HitScene& s, int exchanger)
{
    const FlowsheetView& v = *s.View;
    return {ScreenX(v, ValueAt(s.Layout->ExchangerX, exchanger)), ScreenY(v, ValueAt(s.Layout->ExchangerY, exchanger)),
            ValueAt(s.Layout->ExchangerRadius, exchanger) * MeanScale(v)};
}

// The boxes of items 1..count, each measured when it is first asked for; a
// scene lives for one mouse event, during which the view does not change.
std::function<PixelRect(int)> MeasuredOnce(int count, std::function<PixelRect(int)> measure)
{
    // One slot more than the count lets item numbers from 1 index directly. The shared pointer
    // makes copies of the scene fill and read the same cache.
    auto boxes = std::make_shared<std::vector<std::optional<PixelRect>>>(std::max(0, count) + 1);
    return [boxes, measure = std::move(measure)](int item) {
        // An item outside the slots is measured on every call and not kept.
        if (item < 0 || item >= int(boxes->size()))
            return measure(item);
        std::optional<PixelRect>& box = (*boxes)[size_t(item)];
        if (!box)
            box = measure(item);
        return *box;
    };
}

}  // namespace

HitScene CurrentHitScene(TextMeasurer& measurer)
{
    HitScene s;
    s.View = &gView;
    s.Layout = &gLayout;
    s.NodeCount = gTask.Nodes.Count;
    s.ExchangerCount = gTask.Exchangers.Count;
    s.StreamCount = gTask.Streams.Count;
    s.CommentCount = gTask.Comments.Count;
    s.HitMargin = gHitMargin;
    s.ExchangerMargin = gExchangerMargin;
    // The lambda holds the measurer by reference, so the measurer must outlive the scene.
    s.StreamLabelRect = MeasuredOnce(s.StreamCount, [&measurer](int stream) {
        return GetStreamLabelRect(gView, gLayout, measurer, stream, 0);
    });
    s.CommentRect = MeasuredOnce(s.CommentCount, [&measurer](int comment) {
        return GetCommentRect(gView, gLayout, measurer, comment, 0);
    });
    return s;
}

NodeHit FindNodeAt(const HitScene& s, double x, double y)
{
    NodeHit hit;
    hit.Edge = {false, x, y};
    hit.Node = FirstHit(s.NodeCount, [&](int n) { return Holds(GetNodeRect(*s.View, *s.Layout, n, 0), x, y); });
    if (hit.Node > 0)
        hit.Edge = SnapToNodeEdge(s, hit.Node, x, y);
    return hit;
}

NodeEdge SnapToNodeEdge(const HitScene& s, int node, double x, double y)
{
    NodeEdge edge{false, x, y};
    if (node < 0 || node > s.NodeCount)
        return edge;
    const FlowsheetView& v = *s.View;
    // A band of two pixels or less is too narrow to find: half as wide again.
    int d = s.HitMargin;
    // Only ScaleX decides. A margin of 4 at ScaleX 0.5 makes a band of 2 pixels, so d becomes 6
    // and the band 3 pixels.
    if (d * v.ScaleX <= 2)
        d = int(std::nearbyint(1.5 * d));
    const PixelRect inner = GetNodeRect(v, *s.Layout, node, d);
    if (Holds(inner, x, y))
        return edge;
    edge.OnBorder = true;
    const PixelRect outer = GetNodeRect(v, *s.Layout, node, 0);
    // Later rules win, so in a corner of the band the top or bottom edge
    // takes the point, at the pointer's x.
    if (x < inner.Left)
        edge = {true, outer.Left, y};
    if (x > inner.Right)
        edge = {true, outer.Right, y};
    if (y < inner.Top)
        edge = {true, x, outer.Top};
    if (y > inner.Bottom)
        edge = {true, x, outer.Bottom};
    return edge;
}

int FindExchangerAt(const HitScene& s, double x, double y)
{
    return FirstHit(s.ExchangerCount, [&](int e) {
        const Circle c = ExchangerCircle(s, e);
        return std::hypot(x - c.X, y - c.Y) <= c.Radius;
    });
}

int FindStreamLabelAt(const HitScene& s, double x, double y)
{
    // Calling an empty std::function throws, so a scene without label boxes simply finds no
    // stream.
    if (!s.StreamLabelRect)
        return 0;
    return FirstHit(s.StreamCount, [&](int stream) { return Holds(s.StreamLabelRect(stream), x, y); });
}

int FindCommentAt(const HitScene& s, double x, double y)
{
    if (!s.CommentRect)
        return 0;
    return FirstHit(s.CommentCount, [&](int comment) { return Holds(s.CommentRect(comment), x, y); });
}

bool IsOnResizeCorner(const HitScene& s, int node, double x, double y)
{
    const FlowsheetView& v = *s.View;
    const int m = s.HitMargin;
    // The margin is added in layout units before the transform, so the square grows and shrinks
    // with the zoom: a corner at 100 with margin 4 spans layout 96 to 104.
    const int right = ValueAt(s.Layout->NodeX2, node);
    const int bottom = ValueAt(s.Layout->NodeY2, node);
    return ScreenX(v, right - m) <= x && x <= ScreenX(v, right + m) && ScreenY(v, bottom - m) <= y &&
           y <= ScreenY(v, bottom + m);
}

bool IsOnExchangerBorder(const HitScene& s, int exchanger, double x, double y)
{
    const Circle c = ExchangerCircle(s, exchanger);
    const double r = std::hypot(x - c.X, y - c.Y);
    const double k = MeanScale(*s.View);
    // With radius 20, margin 4 and scale 1.5 the ring covers distances above 24 and up to 30
    // pixels. A margin larger than the radius makes the whole circle count as border.
    return (ValueAt(s.Layout->ExchangerRadius, exchanger) - s.ExchangerMargin) * k < r && r <= c.Radius;
}

bool NodeInRect(const HitScene& s, int node, const PixelRect& area)
{
    // Only corners are looked at, so a rectangle drawn wholly within a large node does not select
    // it.
    return AnyCornerInside(GetNodeRect(*s.View, *s.Layout, node, 0), area);
}

bool ExchangerInRect(const HitScene& s, int exchanger, const PixelRect& area)
{
    const Circle c = ExchangerCircle(s, exchanger);
    if (Holds(area, c.X, c.Y))
        return true;
    // The area is widened by the radius on each side, with the limits themselves excluded: for
    // Left 100 and radius 10 a centre at 91 passes and one at 90 does not. The test above still
    // accepts a centre on the edge when the radius is 0.
    return area.Left - c.Radius < c.X && c.X < area.Right + c.Radius && area.Top - c.Radius < c.Y &&
           c.Y < area.Bottom + c.Radius;
}

bool CommentInRect(const HitScene& s, int comment, const PixelRect& area)
{
    return s.CommentRect && AnyCornerInside(s.CommentRect(comment), area);
}

}  // namespace voran
