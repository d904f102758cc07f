// The layout routines behind the mouse handlers: the background picture's
// box, a stream label's place, turning a reversed route round, a new
// exchanger's circle, and abandoning a route being drawn.
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/task_dialogs.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// One row of the table: the picture's own size, pw by ph, and the width and height expected after
// fitting it into a box of 800 x 600.
struct PictureCase {
    double pw, ph;
    int width, height;
};

class FitPicture : public ::testing::TestWithParam<PictureCase> {};

}  // namespace

TEST_P(FitPicture, KeepsTheProportionsInsideTheDefaultBox)
{
    const PictureCase& c = GetParam();
    FlowsheetLayout l;
    // The corner lies off the origin, so the size has to be added to it: a right edge of 800
    // instead of 810 would give a width of 790.
    l.PictureX1 = 10;
    l.PictureY1 = 20;
    FitPictureRect(l, c.pw, c.ph, 800, 600);
    EXPECT_EQ(l.PictureX2 - l.PictureX1, c.width);
    EXPECT_EQ(l.PictureY2 - l.PictureY1, c.height);
}

// The smaller of the two factors decides. For 1000 x 500 they are 0.8 and 1.2, giving 800 x 400;
// for 500 x 1000 they are 1.6 and 0.6, giving 300 x 600. The third picture has the size of the box
// and stays as it is.
INSTANTIATE_TEST_SUITE_P(Table, FitPicture,
                         ::testing::Values(PictureCase{1000, 500, 800, 400}, PictureCase{500, 1000, 300, 600},
                                           PictureCase{800, 600, 800, 600}));

TEST(LayoutEdits, ABoxWithoutSizeIsTheDefaultBox)
{
    FlowsheetLayout l;
    // Zero and negative box sizes are both replaced by the default of 800 x 600, so the 1000 x 500
    // picture is again scaled by 0.8.
    FitPictureRect(l, 1000, 500, 0, -3);
    EXPECT_EQ(l.PictureX2, 800);
    EXPECT_EQ(l.PictureY2, 400);
}

TEST(LayoutEdits, TheLabelGoesOnTheMiddleSegment)
{
    test::StartFlowsheetTask(2, 2, 1);
    test::SetRoute(1, {{0, 0}, {100, 0}, {100, 50}, {200, 50}, {200, 100}});
    test::SetRoute(2, {{0, 0}, {100, 0}, {100, 51}, {200, 51}});
    for (int s : {1, 2}) {
        // Zero asks the routine to choose the segment, and it reports its choice through the same
        // variable. Of four segments and of three it takes the second.
        int k = 0;
        LabelPos_Strm(gLayout, s, k);
        EXPECT_EQ(k, 2) << "stream " << s;
    }
    // Segment 2 of route 1 runs from (100, 0) to (100, 50), so its midpoint is (100, 25).
    EXPECT_EQ(QPoint(gLayout.StreamLabelX[1], gLayout.StreamLabelY[1]), QPoint(100, 25));
    // 25.5 goes to the even neighbour.
    EXPECT_EQ(QPoint(gLayout.StreamLabelX[2], gLayout.StreamLabelY[2]), QPoint(100, 26));
    // A segment given by the caller is used as it is: the third runs from (100, 50) to (200, 50),
    // and the label moves to (150, 50).
    int k = 3;
    LabelPos_Strm(gLayout, 1, k);
    EXPECT_EQ(QPoint(gLayout.StreamLabelX[1], gLayout.StreamLabelY[1]), QPoint(150, 50));
}

TEST(LayoutEdits, AReversedRouteIsTurnedToRunForward)
{
    test::StartFlowsheetTask(2, 1, 1);
    // A-B, B-C, C-D with direction -1.
    test::SetRoute(1, {{0, 0}, {100, 0}, {100, 50}, {200, 50}}, -1);
    // Turning the route round needs two swaps: the order of the segments and the two ends of each.
    // The former last segment C-D becomes the first, as D-C.
    NormaliseStreamDirection(gLayout, 1);
    EXPECT_EQ(gLayout.StreamDirection[1], 1);
    // The expected list counts from 0 and the segments from 1, hence the k - 1 below.
    const QList<QList<int>> want = {{200, 50, 100, 50}, {100, 50, 100, 0}, {100, 0, 0, 0}};
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ((QList<int>{gLayout.SegmentX1(1, k), gLayout.SegmentY1(1, k), gLayout.SegmentX2(1, k),
                              gLayout.SegmentY2(1, k)}),
                  want[k - 1])
            << "segment " << k;
    // A forward route stays as it is.
    const FlowsheetLayout before = gLayout;
    NormaliseStreamDirection(gLayout, 1);
    EXPECT_EQ(gLayout, before);
}

// Starts a task at scale 1.25 and scripts the two dialogs a new exchanger passes through, the name
// and then the editor. The outcome of both travels back through the global gCancelled.
class NewExchangerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(2, 1, 1.25);
        widget.resize(600, 400);
        widget.show();
        test::recorder().clear();
        test::recorder().onModal(QStringLiteral("frmName"), [] {
            gNameDialog.Name = QStringLiteral("E7");
            gCancelled = false;
        });
        // The flag is read when the editor opens, not when the handler is registered, so a test
        // can still change acceptEditor after SetUp.
        test::recorder().onModal(QStringLiteral("frmExch"), [this] { gCancelled = !acceptEditor; });
        // The centre where the rubber circle was pressed.
        gRubberBox.Left = 100;
        gRubberBox.Top = 200;
        // Starts out cleared, so that the tests can tell whether StartNewExch itself marked the
        // task as modified.
        gAppState.TaskModified = false;
    }

    FlowsheetWidget widget;
    bool acceptEditor = true;
};

TEST_F(NewExchangerTest, IsAsLargeAsItsRubberCircle)
{
    // The radius is the distance from the pressed centre (100, 200) to this point: 30 across and
    // 40 down make 50.
    StartNewExch(widget, 130, 240);  // 50 pixels from the centre
    ASSERT_EQ(gTask.Exchangers.Count, 1);
    EXPECT_EQ(gTask.Exchangers.Id[1], QStringLiteral("E7"));
    EXPECT_EQ(gTask.Exchangers.TubePasses[1], 1);
    EXPECT_EQ(gLayout.ExchangerRadius[1], 50);
    // The centre is converted from pixels to layout units by the scale: 100 / 1.25 = 80 and 200 /
    // 1.25 = 160.
    EXPECT_EQ(gLayout.ExchangerX[1], 80);
    EXPECT_EQ(gLayout.ExchangerY[1], 160);
    EXPECT_TRUE(gAppState.TaskModified);

    // Drawn with the radius of the rubber circle: 50 x 1.25 pixels.
    RecordingCanvas canvas;
    FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
    painter.DrawExchangerCircle(1);
    const QList<Figure> circles = canvas.figures(Figure::Kind::Ellipse);
    ASSERT_FALSE(circles.isEmpty());
    // The first two points of a recorded ellipse are opposite corners of its box, so half the
    // width is the radius.
    const QRectF box(circles.first().points.at(0), circles.first().points.at(1));
    EXPECT_DOUBLE_EQ(box.width() / 2, 62.5);
}

TEST_F(NewExchangerTest, ASmallCircleGetsThreeMargins)
{
    // Offsets of 3 and 4 make a distance of 5, which is below the least radius and is raised to
    // it.
    StartNewExch(widget, 103, 204);  // 5 pixels
    ASSERT_EQ(gTask.Exchangers.Count, 1);
    EXPECT_EQ(gLayout.ExchangerRadius[1], 3 * gExchangerMargin);
}

TEST_F(NewExchangerTest, ACancelledEditorChangesNothing)
{
    // The name dialog is still accepted and the editor then cancels, so the comparison covers
    // whatever was prepared between the two.
    acceptEditor = false;
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    StartNewExch(widget, 130, 240);
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    EXPECT_FALSE(gAppState.TaskModified);
}

// The outcome depends on what was being drawn. Action 103, a later segment of a new stream, goes
// back to ActNew so that the stream can be started again; action 402, part of a route change, ends
// in the full view. A node move is no route and keeps its mode and action.
TEST_F(NewExchangerTest, InterruptingARouteKeepsANewStreamPendingAndEndsARouteChange)
{
    struct Case {
        int mode, action;
        int wantMode, wantAction;
    };
    for (const Case& c : {Case{GuiModeStreams, 103, GuiModeStreams, ActNew},
                          Case{GuiModeStreams, ActNew, GuiModeStreams, ActNew},
                          Case{GuiModeStreams, 402, GuiModeFull, ActNone},
                          Case{GuiModeNodes, ActMove, GuiModeNodes, ActMove}}) {
        gGuiMode = c.mode;
        gGuiAction = c.action;
        // The segment is marked as used again for each case, because cancelling clears the mark,
        // even in the node case where the mode stays.
        gStreamSegments[1] = StreamSegmentRecord{1, 2, 3, 4, true};
        CancelStreamDrawing(widget.mouse());
        EXPECT_EQ(gGuiMode, c.wantMode) << c.action;
        EXPECT_EQ(gGuiAction, c.wantAction) << c.action;
        EXPECT_FALSE(gStreamSegments[1].Used);
    }
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
}

TEST(LayoutEdits, TheStreamEndHandleSitsInsideTheNodeBorder)
{
    test::StartFlowsheetTask(1, 0, 2);
    test::SetNodeRect(1, 100, 100, 200, 150);
    RecordingCanvas canvas;
    RecordingCanvas overlay;
    FlowsheetPainter painter(canvas, gView, gLayout, FlowsheetTextMeasurer());
    painter.setOverlay(&overlay, {});
    // On the right edge at (400, 250) pixels: e = 8, F = 4; the handle is
    // moved in by F and spans 8 pixels, widened by N = 4 on every side.
    DrawStreamEndHandle(painter, 400, 250, 1, true, gHitMargin);
    const QList<Figure> boxes = canvas.figures(Figure::Kind::Box);
    // The handle consists of two boxes: the filled one first, then its outline.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].fill.Colour, WinColor(0x00FF00));
    EXPECT_EQ(boxes[0].fill.Style, FillStyle::Solid);
    // Horizontally the centre moves in from 400 to 396; 4 pixels for half the handle and 4 for the
    // margin give 388 to 404. Vertically nothing is moved in, so 250 plus and minus 8 gives 242 to
    // 258.
    EXPECT_EQ(boxes[0].points.at(0), QPointF(388, 242));
    EXPECT_EQ(boxes[0].points.at(1), QPointF(404, 258));
    EXPECT_EQ(boxes[1].stroke.Colour, gOutlineColour);
    EXPECT_TRUE(overlay.isEmpty());
    // Not persistent: on the overlay only.
    DrawStreamEndHandle(painter, 200, 220, 1, false, gHitMargin);
    // The canvas still holds the two boxes of the first call, so an unchanged count means that the
    // second call added nothing to it.
    EXPECT_EQ(canvas.figures(Figure::Kind::Box).size(), 2);
    EXPECT_EQ(overlay.figures(Figure::Kind::Box).size(), 2);
}
