// Shifting and scaling the schema, the picture or both, and the ranges of
// the layout dialog's scroll bars.
#include "ui/main/flowsheet/layout_move.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// A small schema with one item of each kind and a picture. Its values are the starting point for
// the numbers expected in the tests, so changing one here changes the results there.
struct Scene {
    TaskModel task;
    FlowsheetLayout layout;
    FlowsheetView view;

    Scene()
    {
        task.Nodes.Count = 1;
        task.Streams.Count = 1;
        task.Exchangers.Count = 1;
        task.Comments.Count = 1;
        // The layout arrays are used from index 1; entry 0 is a filler. The counts in the task say
        // how many entries are real.
        layout.NodeX1 = {0, 100};
        layout.NodeY1 = {0, 50};
        layout.NodeX2 = {0, 200};
        layout.NodeY2 = {0, 150};
        layout.ExchangerX = {0, 300};
        layout.ExchangerY = {0, 310};
        layout.ExchangerRadius = {0, 20};
        layout.StreamLabelX = {0, 250};
        layout.StreamLabelY = {0, 90};
        layout.SegmentCount = {0, 1};
        layout.SegmentX1 = Table2D<int>(2, 3);
        layout.SegmentY1 = Table2D<int>(2, 3);
        layout.SegmentX2 = Table2D<int>(2, 3);
        layout.SegmentY2 = Table2D<int>(2, 3);
        layout.SegmentX1(1, 1) = 200;
        layout.SegmentY1(1, 1) = 100;
        layout.SegmentX2(1, 1) = 400;
        layout.SegmentY2(1, 1) = 100;
        layout.CommentX = {0, 500};
        layout.CommentY = {0, 40};
        layout.PictureName = QStringLiteral("Plant");
        layout.PictureX1 = 10;
        layout.PictureY1 = 20;
        layout.PictureX2 = 610;
        layout.PictureY2 = 420;
        view.AreaScreens = 5;
        // The extents enclose the items: 100 is the node's left edge, 500 and 40 are the comment's
        // position, and 330 is the exchanger's centre at 310 plus its radius of 20.
        view.MinX = 100;
        view.MinY = 40;
        view.MaxX = 500;
        view.MaxY = 330;
        view.WorkScale = view.ScaleX = view.ScaleY = 0.5;
    }
};

}  // namespace

TEST(LayoutMove, SchemaMovesEveryItemAndTheExtentsButNotThePicture)
{
    Scene s;
    // The item coordinates are whole numbers and the extents are not. The node goes from 100 to
    // 110 and from 150 to 144, while the extents keep the fractions: 110.4 and 324.4.
    ASSERT_TRUE(MoveSchema(s.layout, s.view, s.task, LayoutSchema, 10.4, -5.6));
    EXPECT_EQ(s.layout.NodeX1[1], 110);
    EXPECT_EQ(s.layout.NodeY2[1], 144);
    EXPECT_EQ(s.layout.SegmentX2(1, 1), 410);
    EXPECT_EQ(s.layout.SegmentY1(1, 1), 94);
    EXPECT_EQ(s.layout.ExchangerX[1], 310);
    // A shift changes positions and leaves sizes alone, so the radius stays 20.
    EXPECT_EQ(s.layout.ExchangerRadius[1], 20);
    EXPECT_EQ(s.layout.StreamLabelY[1], 84);
    EXPECT_EQ(s.layout.CommentX[1], 510);
    EXPECT_EQ(s.layout.PictureX1, 10);
    EXPECT_DOUBLE_EQ(s.view.MinX, 110.4);
    EXPECT_DOUBLE_EQ(s.view.MaxY, 324.4);
}

TEST(LayoutMove, ImageMovesThePictureOnlyAndLeavesTheExtents)
{
    Scene s;
    const FlowsheetView before = s.view;
    const FlowsheetLayout old = s.layout;
    ASSERT_TRUE(MoveSchema(s.layout, s.view, s.task, LayoutImage, 30, 40));
    EXPECT_EQ(s.view, before);
    EXPECT_EQ(s.layout.PictureX1, 40);
    EXPECT_EQ(s.layout.PictureY2, 460);
    EXPECT_EQ(s.layout.NodeX1, old.NodeX1);

    // This move starts from the result of the first: the picture goes from 40 back to 0, and the
    // node, untouched so far, from 100 to 60.
    ASSERT_TRUE(MoveSchema(s.layout, s.view, s.task, LayoutBoth, -40, 0));
    EXPECT_EQ(s.layout.PictureX1, 0);
    EXPECT_EQ(s.layout.NodeX1[1], 60);
}

TEST(LayoutMove, ShiftOrScaleBeyondTheLayoutRangeChangesNothing)
{
    Scene s;
    // A second, freshly built scene serves as the reference, as both have the same starting
    // values.
    const Scene before;
    // The segment's right end would go from 400 to 32900. All items have to be checked before the
    // first is written, or a refusal would leave a half-moved layout.
    EXPECT_FALSE(MoveSchema(s.layout, s.view, s.task, LayoutSchema, 32500, 0));
    EXPECT_FALSE(ResizeSchema(s.layout, s.task, LayoutBoth, 200, 1));
    // The last argument is the old scale, by which the new one is divided, so zero has to be
    // refused.
    EXPECT_FALSE(ResizeSchema(s.layout, s.task, LayoutSchema, 1, 0));
    EXPECT_EQ(s.layout, before.layout);
    EXPECT_EQ(s.view, before.view);
}

TEST(LayoutMove, ResizeScalesCoordinatesAndRadii)
{
    Scene s;
    // The factor is the new scale over the old, 0.75 / 0.5 = 1.5: the node's edge goes from 200 to
    // 300, the radius from 20 to 30 and the segment's end from 400 to 600. The picture is not part
    // of this move.
    ASSERT_TRUE(ResizeSchema(s.layout, s.task, LayoutSchema, 0.75, 0.5));
    EXPECT_EQ(s.layout.NodeX2[1], 300);
    EXPECT_EQ(s.layout.ExchangerRadius[1], 30);
    EXPECT_EQ(s.layout.SegmentX2(1, 1), 600);
    EXPECT_EQ(s.layout.PictureX2, 610);
}

TEST(LayoutMove, MarginBarAndItsRefusal)
{
    // Working area 4000 units; the part from 100 to 500.
    const ScrollSetting bar = MarginScroll(4000, 100, 500);
    // The part is 400 units wide, so its left edge can go no further than 4000 - 400 = 3600.
    EXPECT_EQ(bar.Max, 3600);
    EXPECT_EQ(bar.Value, 100);
    EXPECT_EQ(bar.SmallChange, 60);
    EXPECT_EQ(bar.LargeChange, 300);
    EXPECT_TRUE(bar.Enabled);
    // A part as wide as the working area leaves no room to move, so the bar is disabled.
    EXPECT_FALSE(MarginScroll(500, 0, 500).Enabled);
    // The right edge would reach the end of the working area.
    EXPECT_TRUE(IsMarginMoveRefused(3600, 100, 500, 4000));
    // One unit less puts the right edge at 3599 + 400 = 3999, still inside the area.
    EXPECT_FALSE(IsMarginMoveRefused(3599, 100, 500, 4000));
    EXPECT_FALSE(IsMarginMoveRefused(50, 100, 500, 4000));
}

TEST(LayoutMove, ZoomBarStopsAtTwoThirdsOfTheOldScale)
{
    Scene s;
    const ScrollSetting zoom = ZoomScroll(s.layout, s.view, s.view, LayoutSchema, 0.3, AvailableArea{1000, 660});
    // The bar counts in thousandths of the scale: two thirds of the old scale 0.3 is 0.2, hence
    // 200. The current scale 0.5 gives the value 500.
    EXPECT_EQ(zoom.Min, 200);
    // 1000 / 500 = 2 and 660 / 330 = 2: the drawing fits at scale 2.
    EXPECT_EQ(zoom.Max, 2000);
    EXPECT_EQ(zoom.Value, 500);
    EXPECT_EQ(zoom.SmallChange, 25);
    const PartLimits limits = CalculateLimits(s.layout, s.view, LayoutImage, 0.25);
    // The limits are converted from the view's scale 0.5 to the given 0.25, which doubles them:
    // 610 becomes 1220 and the picture's top at 20 becomes 40.
    EXPECT_DOUBLE_EQ(limits.X2, 1220);
    EXPECT_DOUBLE_EQ(limits.Y1, 40);
}
