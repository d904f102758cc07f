// Which item lies under a point, and which items lie inside a rectangle.
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/text_measure.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Two overlapping nodes, an exchanger and a stream whose route runs below
// its label, at a scale.
HitScene Scene(double scale)
{
    test::StartFlowsheetTask(2, 1, scale);
    test::SetNodeRect(1, 0, 0, 100, 100);
    test::SetNodeRect(2, 50, 50, 150, 150);
    test::SetExchangerCircle(1, 200, 200, 20);
    test::SetRoute(1, {{0, 400}, {500, 400}});
    gLayout.StreamLabelX[1] = 300;
    gLayout.StreamLabelY[1] = 300;
    return CurrentHitScene(FlowsheetTextMeasurer());
}

}  // namespace

TEST(HitTests, PointsFindTheLowestIndexAndEdgesCountAsInside)
{
    const HitScene s = Scene(1);
    struct Case {
        double x, y;
        int node;
    } const cases[] = {
        {75, 75, 1},    // both nodes hold it: the lower index
        {120, 120, 2},  // only the second
        {100, 30, 1},   // on the first node's right edge
        {0, 0, 1},      // its top-left corner
        {150, 150, 2},  // the second's bottom-right corner
        {150.5, 150, 0},
        {-0.5, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNodeAt(s, c.x, c.y).Node, c.node) << c.x << ", " << c.y;
}

TEST(HitTests, BorderBandWidensWhenItWouldBeTwoPixelsOrLess)
{
    struct Case {
        double scale, x, y;
        bool onBorder;
        double edgeX, edgeY;
    } const cases[] = {
        // Margin 4 at scale 0.5 is 2 pixels: the band becomes 6 units (3 pixels).
        {0.5, 2.5, 25, true, 0, 25},
        {0.5, 3, 25, false, 3, 25},  // the inner edge belongs to the inside
        {0.5, 47.5, 25, true, 50, 25},
        {0.5, 25, 47.2, true, 25, 50},
        // At scale 1 the band is the margin of 4 units.
        {1, 3.5, 50, true, 0, 50},
        {1, 4, 50, false, 4, 50},
        // In a corner of the band the top or bottom edge wins, at the pointer's x.
        {1, 1, 2, true, 1, 0},
        {1, 2, 1, true, 2, 0},
        {1, 99, 98, true, 99, 100},
    };
    for (const Case& c : cases) {
        const HitScene s = Scene(c.scale);
        const NodeEdge edge = SnapToNodeEdge(s, 1, c.x, c.y);
        EXPECT_EQ(edge.OnBorder, c.onBorder) << c.scale << ": " << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(edge.X, c.edgeX) << c.scale << ": " << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(edge.Y, c.edgeY) << c.scale << ": " << c.x << ", " << c.y;
    }
    // FindNodeAt hands the snapped point on; off the band it is the pointer.
    const HitScene s = Scene(1);
    const NodeHit hit = FindNodeAt(s, 30, 2);
    EXPECT_EQ(hit.Node, 1);
    EXPECT_TRUE(hit.Edge.OnBorder);
    EXPECT_DOUBLE_EQ(hit.Edge.Y, 0);
    const NodeHit miss = FindNodeAt(s, 300, 2);
    EXPECT_FALSE(miss.Edge.OnBorder);
    EXPECT_DOUBLE_EQ(miss.Edge.X, 300);
    // A node that does not exist has no band.
    EXPECT_FALSE(SnapToNodeEdge(s, 3, 1, 1).OnBorder);
    EXPECT_FALSE(SnapToNodeEdge(s, -1, 1, 1).OnBorder);
}

TEST(HitTests, ExchangerCircleAndBorderRing)
{
    const HitScene s = Scene(1);
    struct Case {
        double x, y;
        int found;
        bool onBorder;
    } const cases[] = {
        {200, 200, 1, false},    // the centre is inside, not on the ring
        {220, 200, 1, true},     // a point on the circle is on the ring
        {216.5, 200, 1, true},   // within the ring of 4 units
        {216, 200, 1, false},    // the ring's inner edge is not on it
        {200, 180, 1, true},
        {221, 200, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindExchangerAt(s, c.x, c.y), c.found) << c.x << ", " << c.y;
        EXPECT_EQ(IsOnExchangerBorder(s, 1, c.x, c.y), c.onBorder) << c.x << ", " << c.y;
    }
}

TEST(HitTests, ResizeCornerReachesOutsideTheNode)
{
    const HitScene s = Scene(1);
    // A square of twice the margin (4) around the corner (150, 150).
    EXPECT_EQ(FindNodeAt(s, 153, 153).Node, 0);
    EXPECT_TRUE(IsOnResizeCorner(s, 2, 153, 153));
    EXPECT_TRUE(IsOnResizeCorner(s, 2, 146, 146));
    EXPECT_TRUE(IsOnResizeCorner(s, 2, 154, 146));
    EXPECT_FALSE(IsOnResizeCorner(s, 2, 155, 150));
    EXPECT_FALSE(IsOnResizeCorner(s, 2, 145.5, 150));
}

TEST(HitTests, StreamsAreFoundByTheirLabelsOnly)
{
    const HitScene s = Scene(1);
    const PixelRect label = s.StreamLabelRect(1);
    ASSERT_GT(label.width(), 0);
    EXPECT_EQ(FindStreamLabelAt(s, 300, 300), 1);
    EXPECT_EQ(FindStreamLabelAt(s, label.Left, label.Bottom), 1);
    // On the route, away from the label.
    EXPECT_EQ(FindStreamLabelAt(s, 100, 400), 0);
    // Overlapping boxes: the lower index.
    HitScene boxes = s;
    boxes.StreamCount = 2;
    boxes.StreamLabelRect = [](int stream) {
        return stream == 1 ? PixelRect{300, 300, 340, 310} : PixelRect{330, 305, 360, 315};
    };
    EXPECT_EQ(FindStreamLabelAt(boxes, 335, 307), 1);
    EXPECT_EQ(FindStreamLabelAt(boxes, 345, 307), 2);
    boxes.CommentCount = 2;
    boxes.CommentRect = boxes.StreamLabelRect;
    EXPECT_EQ(FindCommentAt(boxes, 335, 307), 1);
    EXPECT_EQ(FindCommentAt(boxes, 361, 307), 0);
}

TEST(HitTests, RectangleTests)
{
    HitScene s = Scene(1);
    s.CommentCount = 1;
    s.CommentRect = [](int) { return PixelRect{10, 10, 30, 20}; };
    struct Case {
        const char* what;
        PixelRect area;
        bool node, exchanger, comment;
    } const cases[] = {
        {"one node corner inside", {90, 90, 300, 300}, true, true, false},
        {"inside every item, no corner", {12, 12, 14, 14}, false, false, false},
        {"a corner on the rectangle's edge", {100, 100, 120, 120}, true, false, false},
        // The exchanger's centre (200, 200) lies within one radius (20) of the rectangle.
        {"centre within one radius", {210, 150, 300, 300}, false, true, false},
        {"centre one radius away", {220, 150, 300, 300}, false, false, false},
        {"centre on the rectangle's edge", {200, 0, 300, 200}, false, true, false},
        {"comment corner inside", {25, 15, 40, 40}, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NodeInRect(s, 1, c.area), c.node) << c.what;
        EXPECT_EQ(ExchangerInRect(s, 1, c.area), c.exchanger) << c.what;
        EXPECT_EQ(CommentInRect(s, 1, c.area), c.comment) << c.what;
    }
}
