// The view's transforms, scale set-ups, item rectangles, font sizes, extents
// and panning, all without a window.
#include "support/test_env.h"
#include "core/config/task_config.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

FlowsheetView ViewAt(double origin, double scale)
{
    FlowsheetView v;
    v.OriginX = v.OriginY = origin;
    v.ScaleX = v.ScaleY = scale;
    return v;
}

}  // namespace

TEST(FlowsheetView, TransformsBothWaysWithHalvesToEven)
{
    struct Case {
        double origin, scale, layout, pixel;  // layout -> pixel
        double backPixel;
        int backLayout;  // pixel -> stored layout
    };
    const Case cases[] = {
        {0, 1.5, 100, 150, 151, 101},      // 100.67
        {0, 2, 7, 14, 1, 0},               // 0.5 to the even 0
        {0, 2, 7, 14, 3, 2},               // 1.5 to 2
        {0, 2, 7, 14, 5, 2},               // 2.5 to 2, not 3
        {0, 2, 7, 14, -3, -2},             // -1.5 to -2
        {10.5, 1, 12, 1.5, 0, 10},         // 10.5 to 10
        {11.5, 1, 12, 0.5, 0, 12},         // 11.5 to 12
        {100, 0.25, 300, 50, 2, 108},      // 108 exactly
        {0, 1, 0, 0, 40000, 32767},        // held within 16 bits
        {0, 1, 0, 0, -40000, -32768},
    };
    for (const Case& c : cases) {
        const FlowsheetView v = ViewAt(c.origin, c.scale);
        EXPECT_DOUBLE_EQ(ScreenX(v, c.layout), c.pixel) << c.origin << " " << c.scale << " " << c.layout;
        EXPECT_DOUBLE_EQ(ScreenY(v, c.layout), c.pixel);
        EXPECT_EQ(LayoutX(v, c.backPixel), c.backLayout) << c.origin << " " << c.scale << " " << c.backPixel;
        EXPECT_EQ(LayoutY(v, c.backPixel), c.backLayout);
    }
    // A drag: the delta is added to the old position, then rounded.
    const FlowsheetView v = ViewAt(0, 2);
    EXPECT_EQ(MovedLayoutX(v, 100, 3), 102);  // 101.5
    EXPECT_EQ(MovedLayoutY(v, 100, 1), 100);  // 100.5
    EXPECT_EQ(ToLayoutUnit(std::nan("")), 0);
}

TEST(FlowsheetView, AvailableSizeComesFromTheScreenLessBarsAndFrame)
{
    WindowMetrics m;
    m.ScreenWidth = 1920;
    m.ScreenHeight = 1080;
    m.ClientWidth = 1904;
    m.ClientHeight = 1000;
    m.Maximised = true;
    m.VScrollWidth = 17;
    m.StatusBarHeight = 23;
    m.HScrollHeight = 17;
    m.VScrollHeight = m.ClientHeight - m.StatusBarHeight;
    FrameExtra extra;
    const AvailableArea a = GetAvailableArea(m, extra);
    EXPECT_DOUBLE_EQ(extra.Width, 16);
    EXPECT_DOUBLE_EQ(extra.Height, 80);
    EXPECT_DOUBLE_EQ(a.Width, 1920 - 17 - 16);
    EXPECT_DOUBLE_EQ(a.Height, 1080 - (23 + 17) - 80);
    // A restored window keeps the frame measured while maximised: the
    // drawing is sized for the screen, not for the window.
    m.Maximised = false;
    m.ClientWidth = 700;
    m.ClientHeight = 500;
    m.VScrollHeight = m.ClientHeight - m.StatusBarHeight;
    EXPECT_EQ(GetAvailableArea(m, extra).Width, a.Width);
    EXPECT_EQ(GetAvailableArea(m, extra).Height, a.Height);
}

TEST(FlowsheetView, ScaleSetUpsOfTheThreeScreenModes)
{
    const AvailableArea area{1600, 900};
    FlowsheetView v = ViewAt(37, 9);

    // Normal size: one screen of 800 x 600, limited here by the height.
    SetNormalScale(v, area);
    EXPECT_DOUBLE_EQ(v.NormalScaleX, 1.5);
    EXPECT_DOUBLE_EQ(v.NormalScaleY, 1.5);
    EXPECT_DOUBLE_EQ(v.ScaleX, 1.5);
    EXPECT_DOUBLE_EQ(v.ScaleY, 1.5);
    EXPECT_EQ(v.OriginX, 0);
    EXPECT_EQ(v.OriginY, 0);

    // Working area: five screens, or the drawing where it reaches further.
    v.AreaScreens = 5;
    v.MaxX = 3000;
    v.MaxY = 2000;
    SetWorkingAreaScale(v, area);
    EXPECT_DOUBLE_EQ(v.WorkScale, 0.3);  // min(1600 / 4000, 900 / 3000)
    v.MaxX = 6400;
    SetWorkingAreaScale(v, area);
    EXPECT_DOUBLE_EQ(v.WorkScale, 0.25);  // 1600 / 6400
    EXPECT_DOUBLE_EQ(v.ScaleY, 0.25);

    // Match one screen: the extents, with half the status bar's height added.
    v.MinX = 1000;
    v.MinY = 1000;
    v.MaxX = 4200;
    v.MaxY = 2776;
    SetFitScale(v, area, 48);
    EXPECT_DOUBLE_EQ(v.FitScale, 0.5);  // min(1600 / 3200, 900 / 1800)
    EXPECT_EQ(v.OriginX, 1000);
    EXPECT_EQ(v.OriginY, 1000);

    // An empty drawing fits as 800 x 600, whatever the status bar.
    StartExtents(v);
    EndExtents(v);
    EXPECT_EQ(v.MinX, 0);
    EXPECT_EQ(v.MaxY, 0);
    for (double statusBar : {0.0, 23.0}) {
        SetFitScale(v, area, statusBar);
        EXPECT_DOUBLE_EQ(v.FitScale, 1.5) << statusBar;
        EXPECT_EQ(v.OriginX, 0);
    }
    double w = -1;
    EXPECT_DOUBLE_EQ(ScaleForWidth(w, 1600), 2);
    EXPECT_EQ(w, 800);
}

TEST(FlowsheetView, FirstMaximiseSetsTheWorkingAreaAndAllThreeScales)
{
    FlowsheetView v;
    v.MinX = 1000;
    v.MinY = 1000;
    v.MaxX = 4600;
    v.MaxY = 4400;
    v.Gridlines = -1;
    SetFirstMaximiseView(v, AvailableArea{1600, 900}, 0);
    EXPECT_EQ(v.AreaScreens, 5);
    EXPECT_EQ(v.AspectRatio, 0.75);
    EXPECT_EQ(v.ScreenMode, 1);
    EXPECT_EQ(v.ScrollBars, -1);
    EXPECT_EQ(v.Gridlines, 0);
    EXPECT_DOUBLE_EQ(v.FitScale, 900.0 / 3400);
    EXPECT_DOUBLE_EQ(v.WorkScale, 900.0 / 4400);
    EXPECT_DOUBLE_EQ(v.NormalScaleX, 1.5);
    // Normal size comes last and is what is shown.
    EXPECT_DOUBLE_EQ(v.ScaleX, 1.5);
    EXPECT_EQ(v.OriginX, 0);
}

TEST(FlowsheetView, FontSizesFollowTheScaleWithinTheirLimits)
{
    EXPECT_FLOAT_EQ(ScaleFontSize(ViewAt(0, 1.5), 5), 22.5f);
    EXPECT_FLOAT_EQ(ScaleLabelFontSize(ViewAt(0, 1.5), 5), 12.0f);
    EXPECT_FLOAT_EQ(ScaleFontSize(ViewAt(0, 100), 5), 1080.0f);
    EXPECT_FLOAT_EQ(ScaleLabelFontSize(ViewAt(0, 0), 5), 0.01f);
}

TEST(FlowsheetView, ItemRectanglesInPixels)
{
    FlowsheetLayout l;
    l.NodeX1 = {0, 100};
    l.NodeY1 = {0, 200};
    l.NodeX2 = {0, 300};
    l.NodeY2 = {0, 260};
    const FlowsheetView v = ViewAt(50, 2);
    EXPECT_EQ(GetNodeRect(v, l, 1, 0), (PixelRect{100, 300, 500, 420}));
    EXPECT_EQ(GetNodeRect(v, l, 1, 4), (PixelRect{108, 308, 492, 412}));
    EXPECT_EQ(GetNodeRect(v, l, 1, -3), (PixelRect{94, 294, 506, 426}));
    l.PictureX1 = 50;
    l.PictureY1 = 60;
    l.PictureX2 = 70;
    l.PictureY2 = 80;
    EXPECT_EQ(GetPictureRect(v, l), (PixelRect{0, 20, 40, 60}));
}

TEST(FlowsheetView, LabelAndCommentBoxesAreCentredOnTheStoredPoint)
{
    test::StartEmptyTask();
    ResizeStreamArrays(2);
    ResizeCommentArrays(1);
    gTask.Streams.Count = 2;
    gTask.Streams.Name[1] = "S";
    gTask.Streams.Name[2] = "A RATHER LONG STREAM NAME";
    gTask.Comments.Count = 1;
    gTask.Comments.Text[1] = "Feed from the tank farm";
    gTaskSizes.FStrm = 5;
    gTaskSizes.FCom = 5;
    FlowsheetLayout l;
    l.StreamLabelX = {0, 400, 400};
    l.StreamLabelY = {0, 300, 300};
    l.CommentX = {0, 100};
    l.CommentY = {0, 50};
    const FlowsheetView v = ViewAt(0, 1.5);
    TextMeasurer m;

    const PixelRect shortBox = GetStreamLabelRect(v, l, m, 1, 0);
    const PixelRect longBox = GetStreamLabelRect(v, l, m, 2, 0);
    EXPECT_GT(longBox.width(), 5 * shortBox.width());
    for (const PixelRect& r : {shortBox, longBox}) {
        EXPECT_DOUBLE_EQ((r.Left + r.Right) / 2, 600);
        EXPECT_DOUBLE_EQ((r.Top + r.Bottom) / 2, 450);
    }
    // Measured at the label size (FStrm + 3) x scale = 12.
    EXPECT_EQ(shortBox.width(), m.measure("S", 12).width());
    EXPECT_EQ(shortBox.height(), m.measure("S", 12).height());
    // A shrink of 4 units moves every side in by 2 units, 3 pixels.
    const PixelRect shrunk = GetStreamLabelRect(v, l, m, 2, 4);
    EXPECT_DOUBLE_EQ(shrunk.Left, longBox.Left + 3);
    EXPECT_DOUBLE_EQ(shrunk.Bottom, longBox.Bottom - 3);

    // Comments are measured at (2 x FCom + 3) x scale = 19.5.
    const PixelRect c = GetCommentRect(v, l, m, 1, 0);
    EXPECT_DOUBLE_EQ((c.Left + c.Right) / 2, 150);
    EXPECT_DOUBLE_EQ((c.Top + c.Bottom) / 2, 75);
    EXPECT_EQ(c.width(), m.measure("Feed from the tank farm", 19.5).width());
}

TEST(FlowsheetView, ExtentsGrowOnlyByTheirOwnCorner)
{
    FlowsheetView v;
    StartExtents(v);
    ExtendExtents(v, 100, 200, 300, 400);
    // A reversed segment: its end cannot lower the minima.
    ExtendExtents(v, 500, 600, 50, 60);
    EXPECT_EQ(v.MinX, 100);
    EXPECT_EQ(v.MinY, 200);
    EXPECT_EQ(v.MaxX, 300);
    EXPECT_EQ(v.MaxY, 400);
    ExtendExtents(v, -20, -30, 0, 0);
    EndExtents(v);
    EXPECT_EQ(v.MinX, 0);
    EXPECT_EQ(v.MinY, 0);
}

TEST(FlowsheetView, PanningMovesFourTimesThePointerWithinTheScrollRange)
{
    FlowsheetView v = ViewAt(0, 2);
    v.OriginX = 50;
    v.OriginY = 50;
    PanState pan;
    GUI_MoveScreen(v, pan, 100, 100, 1000, 1000);  // the first step only takes the pointer
    EXPECT_EQ(v.OriginX, 50);
    EXPECT_TRUE(pan.Dragging);
    GUI_MoveScreen(v, pan, 110, 100, 1000, 1000);
    EXPECT_DOUBLE_EQ(v.OriginX, 30);
    EXPECT_DOUBLE_EQ(v.OriginY, 50);
    GUI_MoveScreen(v, pan, 130, 100, 1000, 1000);
    EXPECT_EQ(v.OriginX, 0);  // never below 0
    GUI_MoveScreen(v, pan, 130, -400, 1000, 900);
    EXPECT_EQ(v.OriginY, 900);  // never beyond the scroll maximum
}
