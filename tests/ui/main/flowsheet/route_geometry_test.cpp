// How a stream's route follows a dragged or resized node: tables of routes
// before and after, in layout units, without a window.
#include "core/task/flowsheet_layout.h"
#include "core/task/table.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/route_geometry.h"

#include <QList>
#include <QPoint>

#include <gtest/gtest.h>

using namespace voran;

namespace {

constexpr int kMargin = 4;  // LMin 8

using Points = QList<QPoint>;

// A layout of one stream (number 1) along the points, nodes 1 and 2 (and
// 3) as given.
FlowsheetLayout RouteLayout(const Points& points, int direction = 1)
{
    FlowsheetLayout l;
    l.NodeX1 = l.NodeY1 = l.NodeX2 = l.NodeY2 = QList<int>(4, 0);
    l.SegmentCount = l.StreamDirection = l.StreamLabelX = l.StreamLabelY = QList<int>(2, 0);
    for (Table2D<int>* t : {&l.SegmentX1, &l.SegmentY1, &l.SegmentX2, &l.SegmentY2})
        t->Recreate(1, 10);
    const int n = int(points.size()) - 1;
    l.SegmentCount[1] = n;
    l.StreamDirection[1] = direction;
    for (int k = 1; k <= n; ++k) {
        l.SegmentX1(1, k) = points[k - 1].x();
        l.SegmentY1(1, k) = points[k - 1].y();
        l.SegmentX2(1, k) = points[k].x();
        l.SegmentY2(1, k) = points[k].y();
    }
    return l;
}

void SetNode(FlowsheetLayout& l, int node, int left, int top, int right, int bottom)
{
    l.NodeX1[node] = left;
    l.NodeY1[node] = top;
    l.NodeX2[node] = right;
    l.NodeY2[node] = bottom;
}

// The stored route of stream 1 as its points.
Points StoredPoints(const FlowsheetLayout& l)
{
    Points p;
    const int n = l.SegmentCount[1];
    for (int k = 1; k <= n; ++k) {
        if (k == 1)
            p << QPoint(l.SegmentX1(1, k), l.SegmentY1(1, k));
        EXPECT_EQ(QPoint(l.SegmentX1(1, k), l.SegmentY1(1, k)), p.last()) << "segment " << k << " is not joined";
        p << QPoint(l.SegmentX2(1, k), l.SegmentY2(1, k));
    }
    return p;
}

// The route as a list of its segments (x1, y1, x2, y2), rounded.
QList<QList<int>> Segments(const StreamRoute& r)
{
    QList<QList<int>> out;
    for (int k = 1; k <= r.SegCount; ++k)
        out << QList<int>{ToLayoutUnit(r.X1[k]), ToLayoutUnit(r.Y1[k]), ToLayoutUnit(r.X2[k]), ToLayoutUnit(r.Y2[k])};
    return out;
}

// One drag of `node` by (dx, dy) as the node handler does it: loaded from
// the layout, the ends moved, written back.
void Drag(FlowsheetLayout& l, const StreamEnds& ends, int node, double dx, double dy)
{
    StreamRoute r;
    ASSERT_TRUE(LoadRoute(r, l, ends, node, 1, kMargin));
    const RouteEndPoints p = GetDragEndPoints(l, ends, node, 1, dx, dy);
    ASSERT_TRUE(UpdateMovedRoute(r, p.X1, p.Y1, p.X2, p.Y2, kMargin));
    TakeSFrac(r, l, 1);
}

}  // namespace

// A straight route from node 1 to node 2 whose end node moves.
struct StraightDragCase {
    const char* name;
    double dx, dy;
    Points after;
};

class StraightRouteDrag : public ::testing::TestWithParam<StraightDragCase> {};

TEST_P(StraightRouteDrag, FollowsTheEndNode)
{
    const StraightDragCase& c = GetParam();
    FlowsheetLayout l = RouteLayout({{100, 300}, {300, 300}});
    Drag(l, {1, 2}, 2, c.dx, c.dy);
    EXPECT_EQ(StoredPoints(l), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StraightRouteDrag,
    ::testing::Values(
        // The half at the fixed node stays, the half at the moving node
        // rises with it, the free piece (LMin long) becomes the connector.
        StraightDragCase{"Rises100", 0, -100, {{100, 300}, {200, 300}, {208, 200}, {300, 200}}},
        // Along the route the moving segment gives way first ...
        StraightDragCase{"Back50", -50, 0, {{100, 300}, {200, 300}, {208, 300}, {250, 300}}},
        // ... down to LMin; the free piece keeps LMin and the rest of the
        // shift goes to the segment at the fixed node.
        StraightDragCase{"Back150", -150, 0, {{100, 300}, {134, 300}, {142, 300}, {150, 300}}},
        // Away from the fixed node the moving segment grows.
        StraightDragCase{"Forward40", 40, 0, {{100, 300}, {200, 300}, {208, 300}, {340, 300}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouteGeometry, TheLabelOfTheRisenRouteSitsOnItsConnector)
{
    // Checked through the route itself: the connector runs from (200, 300)
    // to (208, 200), whose middle is (204, 250).
    FlowsheetLayout l = RouteLayout({{100, 300}, {300, 300}});
    Drag(l, {1, 2}, 2, 0, -100);
    EXPECT_EQ((l.SegmentX1(1, 2) + l.SegmentX2(1, 2)) / 2, 204);
    EXPECT_EQ((l.SegmentY1(1, 2) + l.SegmentY2(1, 2)) / 2, 250);
}

TEST(RouteGeometry, AnLWhoseLastSegmentCannotReachItsJointBendsItsFirstSegment)
{
    // From node 1 at (300, 300) up, then left to node 2; node 1 moves far
    // left, beyond the far end of the horizontal run.
    FlowsheetLayout l = RouteLayout({{300, 300}, {300, 100}, {100, 100}});
    StreamRoute r;
    ASSERT_TRUE(LoadRoute(r, l, {1, 2}, 1, 1, kMargin));
    EXPECT_TRUE(r.StartAtNode);
    EXPECT_EQ(r.SegCount, 2);  // an L gets no free piece
    ASSERT_TRUE(MoveRouteStart(r, 50, 300, kMargin));
    // The last segment shrinks to LMin; the first becomes oblique and ends
    // where the last now starts.
    EXPECT_EQ(Segments(r), (QList<QList<int>>{{50, 300, 108, 100}, {108, 100, 100, 100}}));
    EXPECT_TRUE(r.Oblique[1]);
    EXPECT_FALSE(r.Vertical[1]);
}

TEST(RouteGeometry, ALongerRouteInTheSameSituationIsRebuiltAsThreeSegments)
{
    FlowsheetLayout l = RouteLayout({{300, 400}, {300, 300}, {200, 300}, {200, 200}, {100, 200}});
    StreamRoute r;
    ASSERT_TRUE(LoadRoute(r, l, {1, 2}, 1, 1, kMargin));
    ASSERT_TRUE(MoveRouteStart(r, 0, 400, kMargin));
    // First, connector, last.
    EXPECT_EQ(Segments(r), (QList<QList<int>>{{0, 400, 0, 300}, {0, 300, 108, 200}, {108, 200, 100, 200}}));
    EXPECT_TRUE(r.Vertical[1]);
    EXPECT_TRUE(r.Oblique[2]);
    EXPECT_TRUE(r.Horizontal[3]);
}

TEST(RouteGeometry, AStreamFromTheEnvironmentMovesWhole)
{
    FlowsheetLayout l = RouteLayout({{100, 100}, {200, 100}, {200, 300}});
    Drag(l, {0, 2}, 2, 30, -20);
    EXPECT_EQ(StoredPoints(l), (Points{{130, 80}, {230, 80}, {230, 280}}));
}

TEST(RouteGeometry, AReversedRouteFollowsItsToNodeAtItsFirstPoint)
{
    // Direction -1: the route runs from the to-node (2) to the from-node (1).
    FlowsheetLayout l = RouteLayout({{300, 300}, {100, 300}}, -1);
    EXPECT_TRUE(RouteStartsAtNode(l, {1, 2}, 2, 1));
    EXPECT_FALSE(RouteStartsAtNode(l, {1, 2}, 1, 1));
    const RouteEndPoints to = GetDragEndPoints(l, {1, 2}, 2, 1, 0, -100);
    EXPECT_EQ(QPointF(to.X1, to.Y1), QPointF(300, 200));
    EXPECT_EQ(QPointF(to.X2, to.Y2), QPointF(100, 300));
    const RouteEndPoints from = GetDragEndPoints(l, {1, 2}, 1, 1, 0, -100);
    EXPECT_EQ(QPointF(from.X1, from.Y1), QPointF(300, 300));
    EXPECT_EQ(QPointF(from.X2, from.Y2), QPointF(100, 200));

    // Dragging the to-node shapes the route at its first point, and the
    // direction stays as it was.
    Drag(l, {1, 2}, 2, 0, -100);
    EXPECT_EQ(StoredPoints(l), (Points{{300, 200}, {200, 200}, {192, 300}, {100, 300}}));
    EXPECT_EQ(l.StreamDirection[1], -1);
}

// Resizing node 1 (100, 100)-(200, 200) by its bottom-right corner.
struct ResizeCase {
    const char* name;
    QPoint end;  // the stream's end at the node (the route's first point)
    double dx, dy;
    bool moves;
    QPoint newEnd;
};

class ResizeEnds : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeEnds, FollowTheEdgeRules)
{
    const ResizeCase& c = GetParam();
    FlowsheetLayout l = RouteLayout({c.end, {500, 500}});
    SetNode(l, 1, 100, 100, 200, 200);
    RouteEndPoints p;
    EXPECT_EQ(GetResizeEndPoints(l, {1, 2}, 1, 1, c.dx, c.dy, kMargin, p), c.moves);
    EXPECT_EQ(QPointF(p.X1, p.Y1), QPointF(c.newEnd));
    EXPECT_EQ(QPointF(p.X2, p.Y2), QPointF(500, 500));  // the other end as stored
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResizeEnds,
    ::testing::Values(
        // Left edge: untouched while the node stays tall enough ...
        ResizeCase{"LeftStays", {100, 150}, 30, -20, false, {100, 150}},
        // ... held inside once it is too short.
        ResizeCase{"LeftHeld", {100, 150}, 0, -70, true, {100, 128}},
        // Right edge: goes with the corner.
        ResizeCase{"RightFollows", {200, 150}, 50, 0, true, {250, 150}},
        ResizeCase{"RightSlides", {200, 150}, 50, 20, true, {250, 170}},
        // Top edge: untouched while wide enough, else pulled to 2 units
        // inside the new right edge.
        ResizeCase{"TopStays", {150, 100}, -20, 0, false, {150, 100}},
        ResizeCase{"TopPulled", {150, 100}, -70, 0, true, {128, 100}},
        // Bottom edge: goes with the corner.
        ResizeCase{"BottomFollows", {150, 200}, 0, 30, true, {150, 230}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouteGeometry, RemovingZeroSegmentsKeepsOneSegment)
{
    StreamRoute r;
    ResizeRoute(r, 3);
    for (int k = 1; k <= 3; ++k) {
        r.X1[k] = r.X2[k] = 50;
        r.Y1[k] = r.Y2[k] = 60;
    }
    RemoveZeroSegments(r);
    EXPECT_EQ(r.SegCount, 1);

    // Two zero segments in a row both go; a tiny one that rounds to 0 too.
    FlowsheetLayout l = RouteLayout({{0, 0}, {0, 0}, {0, 0}, {100, 0}});
    StreamRoute s;
    ASSERT_TRUE(LoadRoute(s, l, {0, 2}, 2, 1, kMargin));
    EXPECT_EQ(Segments(s), (QList<QList<int>>{{0, 0, 100, 0}}));
}

TEST(RouteGeometry, TakeSFracZeroesTheSlotsBeyondTheRoute)
{
    FlowsheetLayout l = RouteLayout({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {30, 20}});
    StreamRoute r;
    ResizeRoute(r, 2);
    r.X1[1] = 0.5;  // halves go to the even neighbour
    r.Y1[1] = 1.5;
    r.X2[1] = 40;
    r.Y2[1] = 2;
    r.X1[2] = 40;
    r.Y1[2] = 2;
    r.X2[2] = 40;
    r.Y2[2] = 50.5;
    for (int k = 1; k <= 2; ++k) {
        r.DX[k] = r.X2[k] - r.X1[k];
        r.DY[k] = r.Y2[k] - r.Y1[k];
    }
    TakeSFrac(r, l, 1);
    EXPECT_EQ(l.SegmentCount[1], 2);
    EXPECT_EQ(StoredPoints(l), (Points{{0, 2}, {40, 2}, {40, 50}}));
    for (int k = 3; k <= l.SegmentX1.Upper2(); ++k) {
        EXPECT_EQ(l.SegmentX1(1, k), 0) << k;
        EXPECT_EQ(l.SegmentY1(1, k), 0) << k;
        EXPECT_EQ(l.SegmentX2(1, k), 0) << k;
        EXPECT_EQ(l.SegmentY2(1, k), 0) << k;
    }
}

TEST(RouteGeometry, InABlockMoveAStreamInsideTheBlockMovesWholeAndOneLeavingItIsReshaped)
{
    FlowsheetLayout l = RouteLayout({{100, 300}, {300, 300}});
    StreamRoute inside, leaving;
    ASSERT_TRUE(LoadBlockRoute(inside, l, {1, 2}, {0, 1, 2}, 2, 1, kMargin));
    EXPECT_TRUE(inside.MovesWhole);
    EXPECT_EQ(inside.SegCount, 1);
    ASSERT_TRUE(UpdateMovedRoute(inside, 100, 250, 300, 250, kMargin));
    EXPECT_EQ(Segments(inside), (QList<QList<int>>{{100, 250, 300, 250}}));

    ASSERT_TRUE(LoadBlockRoute(leaving, l, {1, 2}, {0, 2}, 2, 1, kMargin));
    EXPECT_FALSE(leaving.MovesWhole);
    ASSERT_TRUE(UpdateMovedRoute(leaving, 100, 300, 300, 200, kMargin));
    EXPECT_EQ(Segments(leaving),
              (QList<QList<int>>{{100, 300, 200, 300}, {200, 300, 208, 200}, {208, 200, 300, 200}}));
}

TEST(RouteGeometry, ReversingTwiceGivesTheRouteBack)
{
    FlowsheetLayout l = RouteLayout({{0, 0}, {100, 0}, {100, 50}});
    StreamRoute r;
    ASSERT_TRUE(LoadRoute(r, l, {1, 2}, 2, 1, kMargin));
    const StreamRoute before = r;
    ReverseRoute(r);
    EXPECT_EQ(Segments(r), (QList<QList<int>>{{100, 50, 100, 0}, {100, 0, 0, 0}}));
    EXPECT_TRUE(r.StartAtNode);
    ReverseRoute(r);
    EXPECT_EQ(Segments(r), Segments(before));
    EXPECT_EQ(r.StartAtNode, before.StartAtNode);
}

TEST(RouteGeometry, ARouteLongerThanTheLayoutAllowsIsStoredAsThreeSegments)
{
    // The layout of the test holds 10 segments per stream; a straight route
    // of 9 segments gets a free piece at its moving end and would have 11.
    Points points;
    for (int i = 0; i <= 9; ++i)
        points << QPoint(100 + 20 * i, 300);
    FlowsheetLayout l = RouteLayout(points);
    Drag(l, {1, 2}, 2, 0, -50);
    const Points stored = StoredPoints(l);
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored.first(), QPoint(100, 300));
    EXPECT_EQ(stored.last(), QPoint(280, 250));
    EXPECT_EQ(l.SegmentX1(1, 4), 0);
}
