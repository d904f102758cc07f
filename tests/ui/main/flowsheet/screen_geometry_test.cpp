// The arithmetic of the screen commands and of block moves: scroll bar
// ranges, the scroll step, the zoom rectangle, the way back to normal size,
// the items inside a selection rectangle and the move of a block with the
// routes of its streams.
#include "flowsheet_fixture.h"

#include "core/appinfo/fixed_words.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "ui/main/flowsheet/area_geometry.h"
#include "ui/main/flowsheet/screen_geometry.h"
#include "ui/main/flowsheet/text_measure.h"

#include <gtest/gtest.h>

using namespace voran;

TEST(ScrollSettings, RangesPagesAndValuesFollowTheViewAndTheDrawing)
{
    struct Case {
        const char* what;
        int mode;
        double scale, normal, maxX, origin;
        ScrollBarSetting expected;
    };
    const Case cases[] = {
        {"normal size: four screens to scroll over", 1, 1, 1, 700, 0, {0, 3200, 800, 200, 0}},
        {"zoomed twice: what is shown shrinks", 2, 2, 1, 700, 120, {0, 3600, 900, 225, 120}},
        {"a drawing beyond the working area grows the range", 1, 1, 1, 4500, 10, {0, 3700, 925, 231, 10}},
        {"match one screen does not grow it", 0, 0.25, 1, 4500, 0, {0, 800, 200, 50, 0}},
        {"never below four units a screen", 0, 0.1, 1, 700, 0, {0, 16, 4, 1, 0}},
        {"the value is held within the range", 1, 1, 1, 700, 5000, {0, 3200, 800, 200, 3200}},
        {"a negative origin shows as 0", 1, 1, 1, 700, -3, {0, 3200, 800, 200, 0}},
    };
    for (const Case& c : cases) {
        FlowsheetView v;
        v.AreaScreens = 5;
        v.ScreenMode = qint16(c.mode);
        v.ScaleX = v.ScaleY = c.scale;
        v.NormalScaleX = v.NormalScaleY = c.normal;
        v.MaxX = c.maxX;
        v.OriginX = c.origin;
        EXPECT_EQ(HorizontalScrollSetting(v), c.expected) << c.what;
    }
    FlowsheetView v;
    v.AreaScreens = 5;
    v.ScreenMode = 1;
    v.ScaleX = v.ScaleY = v.NormalScaleX = v.NormalScaleY = 1.35;
    v.MaxY = 2900;
    v.OriginY = 77.6;
    EXPECT_EQ(VerticalScrollSetting(v), (ScrollBarSetting{0, 2400, 600, 150, 78}));
    // Without a scale there is nothing to scroll.
    EXPECT_EQ(HorizontalScrollSetting(FlowsheetView{}), ScrollBarSetting{});
}

TEST(ScrollSettings, AStepMovesTheOriginByTheDifferenceAndNeverBelowZero)
{
    EXPECT_DOUBLE_EQ(ScrolledOrigin(150.4, 160, 150), 160.4);
    EXPECT_DOUBLE_EQ(ScrolledOrigin(150.4, 140, 150), 140.4);
    EXPECT_DOUBLE_EQ(ScrolledOrigin(10, 0, 40), 0);
}

namespace {

// Normal size at scale 1 over a working area of 5 screens, a drawing up to
// x 700, and an available area of 1000 x 750 pixels.
FlowsheetView NormalView()
{
    FlowsheetView v;
    v.AreaScreens = 5;
    v.AspectRatio = 0.75;
    v.ScreenMode = 1;
    v.ScaleX = v.ScaleY = v.NormalScaleX = v.NormalScaleY = 1;
    v.FitScale = 0.5;
    v.WorkScale = 0.25;
    v.MaxX = 700;
    v.MaxY = 500;
    return v;
}

const AvailableArea kArea{1000, 750};

}  // namespace

TEST(ZoomRectangle, FillsTheAreaFromItsTopLeftCorner)
{
    FlowsheetView v = NormalView();
    v.OriginX = 20;
    PixelRect r{100, 100, 300, 250};
    ASSERT_TRUE(ZoomToRectangle(v, r, kArea));
    EXPECT_DOUBLE_EQ(v.OriginX, 120);
    EXPECT_DOUBLE_EQ(v.OriginY, 100);
    EXPECT_DOUBLE_EQ(v.ScaleX, 5);
    EXPECT_DOUBLE_EQ(v.ScaleY, 5);
    EXPECT_EQ(v.ScreenMode, 2);
    EXPECT_EQ(v.ScrollBars, -1);
}

TEST(ZoomRectangle, ATinyRectangleZoomsTo81UnitsAcross)
{
    FlowsheetView v = NormalView();
    PixelRect r{100, 100, 110, 107.5};
    ASSERT_TRUE(ZoomToRectangle(v, r, kArea));
    EXPECT_DOUBLE_EQ(r.width(), 81);
    EXPECT_DOUBLE_EQ(r.height(), 81 * 0.75);
    EXPECT_NEAR(kArea.Width / v.ScaleX, 81, 1e-9);
}

TEST(ZoomRectangle, ARectangleBeyondTheWorkingAreaIsCutKeepingItsAspect)
{
    FlowsheetView v = NormalView();
    v.OriginX = 3800;
    // Layout x 3850 to 4150: the working area ends at 4000.
    PixelRect r{50, 10, 350, 235};
    ASSERT_TRUE(ZoomToRectangle(v, r, kArea));
    EXPECT_DOUBLE_EQ(r.Right, 200);
    EXPECT_DOUBLE_EQ(r.height(), 0.75 * r.width());
    EXPECT_NEAR(v.OriginX + kArea.Width / v.ScaleX, 4000, 1e-9);
    // A drawing beyond the working area moves the edge out to the drawing.
    v = NormalView();
    v.OriginX = 3800;
    v.MaxX = 4100;
    r = PixelRect{50, 10, 350, 235};
    ASSERT_TRUE(ZoomToRectangle(v, r, kArea));
    EXPECT_DOUBLE_EQ(r.Right, 300);
}

TEST(ZoomRectangle, AClickWithoutADragZoomsNothing)
{
    FlowsheetView v = NormalView();
    const FlowsheetView before = v;
    PixelRect r{100, 100, 100, 100};
    EXPECT_FALSE(ZoomToRectangle(v, r, kArea));
    EXPECT_EQ(v, before);
}

TEST(ZoomRectangle, TheScaleGrowsFromTheScaleOfTheScreenMode)
{
    const struct {
        int mode;
        double scale;
    } cases[] = {{0, 0.5}, {4, 0.25}, {1, 1}};
    for (const auto& c : cases) {
        FlowsheetView v = NormalView();
        v.ScreenMode = qint16(c.mode);
        v.ScaleX = v.ScaleY = c.scale;
        PixelRect r{0, 0, 200, 150};
        ASSERT_TRUE(ZoomToRectangle(v, r, kArea));
        EXPECT_DOUBLE_EQ(v.ScaleX, 5 * c.scale) << c.mode;
    }
}

TEST(NormalOrigin, CentresADrawingWiderThanTheWindowAndKeepsZeroOtherwise)
{
    FlowsheetView v = NormalView();
    v.ScaleX = v.ScaleY = 3;
    v.MinX = 100;
    v.MaxX = 1100;
    v.MinY = 50;
    v.MaxY = 400;
    EXPECT_TRUE(IsZoomedBeyondNormal(v));
    const LayoutPoint o = CentredNormalOrigin(v, kArea);
    EXPECT_DOUBLE_EQ(o.X, 100 - (1000 - 1000) / 2.0);
    EXPECT_DOUBLE_EQ(o.Y, 0);
    v.MaxX = 1200;
    EXPECT_DOUBLE_EQ(CentredNormalOrigin(v, kArea).X, 150);
    v.ScaleX = 1;
    EXPECT_FALSE(IsZoomedBeyondNormal(v));
}

// Three nodes in a row: 1 and 2 joined by stream 1 (a straight route), node 3
// far to the right joined to node 2 by stream 2, stream 3 from the
// environment into node 1; exchanger 1 between nodes 1 and 2; comment 1 above
// node 1. Scale 1.
class BlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(3, 3, 1);
        test::SetNodeRect(1, 100, 100, 200, 150);
        test::SetNodeRect(2, 300, 100, 400, 150);
        test::SetNodeRect(3, 700, 100, 800, 150);
        test::SetRoute(1, {{200, 125}, {300, 125}});
        gTask.FromNode[2] = 2;
        gTask.ToNode[2] = 3;
        test::SetRoute(2, {{400, 125}, {550, 125}, {550, 140}, {700, 140}});
        gTask.FromNode[3] = 0;
        gTask.ToNode[3] = 1;
        test::SetRoute(3, {{150, 20}, {150, 100}});
        for (int s = 1; s <= 3; ++s) {
            gLayout.StreamLabelX[s] = 10 * s;
            gLayout.StreamLabelY[s] = 20 * s;
        }
        test::SetExchangerCircle(1, 250, 200, 20);
        gTask.Comments.Count = 1;
        ResizeCommentArrays(1);
        gTask.Comments.Text[1] = QStringLiteral("Unit 4");
        gLayout.CommentX[1] = 150;
        gLayout.CommentY[1] = 60;
        BuildNodeIncidence();
    }
    AreaSelection Select(const PixelRect& r)
    {
        const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
        return {ListNodesInArea(scene, r), ListExchangersInArea(scene, r), ListCommentsInArea(scene, r)};
    }
    QList<QPoint> Route(int stream)
    {
        QList<QPoint> points{{gLayout.SegmentX1(stream, 1), gLayout.SegmentY1(stream, 1)}};
        for (int k = 1; k <= gLayout.SegmentCount[stream]; ++k)
            points.push_back({gLayout.SegmentX2(stream, k), gLayout.SegmentY2(stream, k)});
        return points;
    }
};

TEST_F(BlockTest, ARectangleSelectsTheSameItemsWhicheverWayItWasDragged)
{
    // From (90, 40) to (410, 280), dragged from each of its four corners.
    const double w = 320, h = 240;
    const PixelRect drags[] = {GetAreaRectangle(90, 40, w, h), GetAreaRectangle(410, 280, -w, -h),
                               GetAreaRectangle(410, 40, -w, h), GetAreaRectangle(90, 280, w, -h)};
    for (const PixelRect& r : drags) {
        EXPECT_EQ(r, (PixelRect{90, 40, 410, 280}));
        EXPECT_EQ(Select(r), (AreaSelection{{1, 2}, {1}, {1}}));
    }
    // A corner is enough; a node that covers the rectangle is not inside it.
    EXPECT_EQ(Select(PixelRect{390, 140, 500, 300}).Nodes, QList<int>{2});
    EXPECT_TRUE(Select(PixelRect{720, 110, 780, 140}).Nodes.isEmpty());
    EXPECT_TRUE(Select(PixelRect{900, 400, 1000, 500}).isEmpty());
}

TEST_F(BlockTest, RoutesKnowTheirEndAtTheNodeAndWhetherTheyMoveWhole)
{
    const AreaRoutes routes = ListBlockRoutes(gTask, gLayout, {1, 2}, gHitMargin);
    ASSERT_EQ(routes.size(), 2);
    // Node 1: stream 1 (to node 2, selected) and stream 3 (from the environment).
    ASSERT_EQ(routes[0].size(), 2);
    EXPECT_EQ(routes[0][0].Stream, 1);
    EXPECT_TRUE(routes[0][0].Route.StartAtNode);
    EXPECT_TRUE(routes[0][0].Route.MovesWhole);
    EXPECT_FALSE(routes[0][0].Route.OpenEnd);
    EXPECT_EQ(routes[0][1].Stream, 3);
    EXPECT_TRUE(routes[0][1].Route.OpenEnd);
    EXPECT_TRUE(routes[0][1].Route.MovesWhole);
    EXPECT_FALSE(routes[0][1].Route.StartAtNode);
    // Node 2: stream 1 again, the same way, and stream 2 to node 3 outside.
    ASSERT_EQ(routes[1].size(), 2);
    EXPECT_TRUE(routes[1][0].Route.MovesWhole);
    EXPECT_EQ(routes[1][1].Stream, 2);
    EXPECT_TRUE(routes[1][1].Route.StartAtNode);
    EXPECT_FALSE(routes[1][1].Route.MovesWhole);
}

TEST_F(BlockTest, AMovedBlockTakesItsRoutesAndKeepsTheFarEndsOutside)
{
    const AreaSelection selection = Select(GetAreaRectangle(90, 40, 320, 240));
    const AreaRoutes routes = ListBlockRoutes(gTask, gLayout, selection.Nodes, gHitMargin);
    ASSERT_TRUE(MoveBlock(gLayout, selection, routes, 30.4, -20.6, gHitMargin));
    EXPECT_EQ(gLayout.NodeX1[1], 130);
    EXPECT_EQ(gLayout.NodeY1[1], 79);
    EXPECT_EQ(gLayout.NodeX2[2], 430);
    EXPECT_EQ(gLayout.NodeY2[2], 129);
    EXPECT_EQ(gLayout.NodeX1[3], 700);  // outside
    // The stream between the two selected nodes moves unchanged, its label
    // on its middle.
    EXPECT_EQ(Route(1), (QList<QPoint>{{230, 104}, {330, 104}}));
    EXPECT_EQ(gLayout.StreamLabelX[1], 280);
    EXPECT_EQ(gLayout.StreamLabelY[1], 104);
    // The stream from the environment moves whole.
    EXPECT_EQ(Route(3), (QList<QPoint>{{180, -1}, {180, 79}}));
    // The stream to node 3 starts at the moved node and keeps its far end,
    // its runs still horizontal or vertical.
    const QList<QPoint> r2 = Route(2);
    EXPECT_EQ(r2.first(), QPoint(430, 104));
    EXPECT_EQ(r2.last(), QPoint(700, 140));
    EXPECT_EQ(r2[1].y(), 104);  // the first run stays horizontal
    EXPECT_EQ(gLayout.ExchangerX[1], 280);
    EXPECT_EQ(gLayout.ExchangerY[1], 179);
    EXPECT_EQ(gLayout.CommentX[1], 180);
    EXPECT_EQ(gLayout.CommentY[1], 39);
}

TEST_F(BlockTest, LessThanHalfAUnitMovesNothingAndTheRangeIsKept)
{
    const AreaSelection selection = Select(GetAreaRectangle(90, 40, 320, 240));
    const AreaRoutes routes = ListBlockRoutes(gTask, gLayout, selection.Nodes, gHitMargin);
    const FlowsheetLayout before = gLayout;
    // Four pixels at a scale of 10: 0.4 units.
    ASSERT_TRUE(MoveBlock(gLayout, selection, routes, 4 / 10.0, -4 / 10.0, gHitMargin));
    EXPECT_TRUE(gLayout == before);
    // A move that would take a coordinate beyond 32767 changes nothing.
    EXPECT_FALSE(MoveBlock(gLayout, selection, routes, 32500, 0, gHitMargin));
    EXPECT_TRUE(gLayout == before);
}
