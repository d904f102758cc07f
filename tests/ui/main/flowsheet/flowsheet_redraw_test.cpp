// The whole redraw: what covers what (by pixels), what is drawn from which
// record, the backgrounds, the extents, older layouts and the scroll ranges.
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "taskfile/legacy/legacy_readers.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Tests the flowsheet redraw, which takes its input from global state: the task model, layout,
// view and colours are filled first, then RedrawFlowsheet runs on a canvas. The result is read
// either as pixels of a painted image or as a list of recorded figures, and the redraw also writes
// the drawing's extents back into gView. Because the state is global, the fixture puts back the
// task name, queries and flags after each of its tests. The scroll ranges at the end need none of
// this and work on views of their own.
class FlowsheetRedraw : public ::testing::Test {
protected:
    // Without a task name the redraw returns with nothing drawn, so the fixture has to set one for
    // the figures to appear.
    void SetUp() override { gTaskFile.Name = QStringLiteral("TEST"); }
    void TearDown() override
    {
        gTaskFile.Name.clear();
        // Removes the test's lambdas, so that a later redraw does not ask them about its own
        // streams and nodes.
        gFlowsheetQueries = FlowsheetQueries{};
        gLegacyLayout = false;
        gAppState.TaskModified = false;
    }
};

// Two nodes, a stream from the first through an exchanger into the second,
// and a comment.
void BuildSmallFlowsheet(double scale)
{
    // The sizes come first: the arrays are indexed from 1 and must have room before an item is
    // written.
    test::StartFlowsheetTask(2, 1, scale);
    test::SetNodeRect(1, 50, 50, 150, 150);
    test::SetNodeRect(2, 250, 50, 350, 150);
    // The stream starts left of node 1, crosses it from x = 50 to 150, passes the exchanger's
    // centre at x = 200 and ends inside node 2. The overlaps let a test see which item lies on
    // top.
    test::SetRoute(1, {{20, 100}, {300, 100}});
    gTask.Master[1] = 1;
    gLayout.StreamLabelX[1] = 200;
    gLayout.StreamLabelY[1] = 40;
    gTask.Exchangers.Count = 1;
    ResizeExchangerArrays(1);
    gTask.Exchangers.Balancing[1] = 1;
    gLayout.ExchangerX[1] = 200;
    gLayout.ExchangerY[1] = 100;
    gLayout.ExchangerRadius[1] = 20;
    gTask.Comments.Count = 1;
    ResizeCommentArrays(1);
    gTask.Comments.Text[1] = QStringLiteral("Two nodes");
    gLayout.CommentX[1] = 200;
    gLayout.CommentY[1] = 180;
}

// Paints into a real image. Magenta goes in first, so a pixel that is still magenta was not
// touched by the redraw.
QImage Draw(bool clear = true, bool variantView = false, QSize size = QSize(800, 500))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    PainterCanvas canvas(p);
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    RedrawFlowsheet(painter, clear, variantView);
    return image;
}

// Same redraw, with the clearing on, but the figures are kept as a list for tests that ask what
// was drawn and in which order. The size decides what counts as visible.
RecordingCanvas Record(QSizeF size = QSizeF(800, 500))
{
    RecordingCanvas canvas(size);
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    RedrawFlowsheet(painter, true);
    return canvas;
}

// The four extents as one value. The defaulted comparison is exact, with no tolerance.
struct Extents {
    double MinX, MinY, MaxX, MaxY;
    bool operator==(const Extents&) const = default;
};
Extents ExtentsOf(const FlowsheetView& v)
{
    return {v.MinX, v.MinY, v.MaxX, v.MaxY};
}

}  // namespace

TEST_F(FlowsheetRedraw, ExchangersCoverStreamsAndStreamsCoverNodes)
{
    // At scale 2 a layout point doubles: pixel (240, 200) is layout (120, 100), on the stream
    // within node 1, and (240, 150) is (120, 75), in the node but off the stream. The exchanger's
    // centre is at pixel (400, 200) with a radius of 40, so 30 pixels to its left is still inside.
    BuildSmallFlowsheet(2);
    gCfg.EColor = WinRgb(255, 128, 0);
    const QImage image = Draw();
    // On the stream inside the first node: the stream's colour.
    EXPECT_EQ(image.pixelColor(240, 200), WinToQColor(gCfg.SColorM));
    // Off the stream inside the node: the node's colour.
    EXPECT_EQ(image.pixelColor(240, 150), WinToQColor(gCfg.NColor));
    // Inside the exchanger's ring, where the stream runs under it.
    EXPECT_EQ(image.pixelColor(400 - 30, 200), WinToQColor(gCfg.EColor));
    // The background around everything.
    EXPECT_EQ(image.pixelColor(700, 450), WinToQColor(gCfg.BColor));
}

TEST_F(FlowsheetRedraw, WithNoTaskOpenNothingIsDrawnNotEvenCleared)
{
    BuildSmallFlowsheet(1);
    gTaskFile.Name.clear();
    // Marker values: with no task open, neither the redraw nor the extents computation may change
    // them.
    gView.MinX = 5;
    gView.MaxX = 7;
    EXPECT_TRUE(Record().isEmpty());
    const QImage image = Draw();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::magenta));
    ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
    EXPECT_EQ(ExtentsOf(gView), (Extents{5, 0, 7, 0}));
}

TEST_F(FlowsheetRedraw, AnEmptyTaskLeavesTheExtentsAtZero)
{
    test::StartFlowsheetTask(0, 0, 1.5);
    // Stale values that have to be reset even though there is no item to measure. MinX is spoiled
    // again below, so the separate computation has to do its own reset.
    gView.MinX = gView.MinY = gView.MaxX = gView.MaxY = 99;
    const RecordingCanvas canvas = Record();
    ASSERT_EQ(canvas.figures().size(), 1);  // the clearing
    EXPECT_EQ(ExtentsOf(gView), (Extents{0, 0, 0, 0}));
    gView.MinX = 99;
    ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
    EXPECT_EQ(ExtentsOf(gView), (Extents{0, 0, 0, 0}));
}

TEST_F(FlowsheetRedraw, ExtentsFromTheLayoutEqualThoseOfDrawingAlsoWhereItemsAreNotPainted)
{
    BuildSmallFlowsheet(1.5);
    // The route now leaves the first line, runs down the left side at x = 20 and returns from
    // below. The arrow's wing reaches 2 units further left, which gives 18.
    test::SetRoute(1, {{20, 100}, {20, 300}, {300, 300}, {300, 100}}, -1);
    const RecordingCanvas whole = Record();
    const Extents drawn = ExtentsOf(gView);
    EXPECT_NEAR(drawn.MinX, 18, 1e-9);  // the wing of the reversed, upward arrow
    // The same extents without a canvas. They must match to the last bit, so both ways have to
    // measure the items alike.
    ComputeFlowsheetExtents(gView, gLayout, FlowsheetTextMeasurer());
    EXPECT_EQ(ExtentsOf(gView), drawn);
    // A surface that shows only the top-left corner paints less and counts
    // every item all the same.
    gView.OriginX = 0;
    gView.OriginY = 0;
    // At scale 1.5, 60 pixels show 40 layout units from the origin. The exchanger starts at x =
    // 200 - 20 = 180 and is well outside.
    const RecordingCanvas corner = Record(QSizeF(60, 60));
    EXPECT_EQ(ExtentsOf(gView), drawn);
    EXPECT_LT(corner.figures().size(), whole.figures().size());
    EXPECT_TRUE(corner.figures(Figure::Kind::Ellipse).isEmpty());  // the exchanger is far away
}

TEST_F(FlowsheetRedraw, ASolvedTaskIsDrawnFromItsSolvedCopyWithoutCompanionStreams)
{
    BuildSmallFlowsheet(1);
    gTask.Stock[1] = 1;
    gTask.StockCount = 1;
    gTask.Solved = -1;
    gTask.Streams.CalculatedValue[1] = 5;
    // The copy is taken before the zero is set, so the live task keeps a flow of 5 and the solved
    // copy has 0. The mark colour can then come from the copy alone.
    gTaskSolved = gTask;
    // The run's companion stream of the stock stream, and a zero result.
    gTaskSolved.Streams.Count = 2;
    ResizeKeep(gTaskSolved.Streams.Name, 2);
    gTaskSolved.Streams.Name[2] = QStringLiteral("S1&PZ");
    gTaskSolved.Streams.CalculatedValue[1] = 0;
    gCfg.MarkColor = WinRgb(210, 210, 210);
    // Drawing from the solved copy must leave the live task exactly as it was.
    const TaskModel before = gTask;
    const RecordingCanvas canvas = Record();
    EXPECT_TRUE(gTask == before);
    int routes = 0;
    for (const Figure& f : canvas.figures(Figure::Kind::Line))
        if (f.stroke.Style == LineStyle::Dot) {
            ++routes;
            EXPECT_EQ(f.stroke.Colour, gCfg.MarkColor);  // the solved copy's zero flow
        }
    EXPECT_EQ(routes, 2);  // one segment of two pixels' width, the companion not at all
    for (const Figure& t : canvas.figures(Figure::Kind::Text))
        EXPECT_NE(t.text, QStringLiteral("S1&PZ"));
    // TearDown does not reset the solved copy, so the test has to empty it itself.
    gTaskSolved = gTaskEmpty;
}

TEST_F(FlowsheetRedraw, ATrackedComponentGivesPaleGreenAndMarksStreamsWithoutIt)
{
    BuildSmallFlowsheet(1);
    gTask.Streams.Count = 2;
    ResizeStreamArrays(2);
    gTask.Streams.Name[2] = QStringLiteral("S2");
    gTask.Master[2] = 2;
    ResizeLayoutSegmentTables(2, gCfg.FractMax);
    test::SetRoute(2, {{20, 200}, {300, 200}});
    gTask.Solved = -1;
    // Both streams carry a total flow of 4, so the mark on stream 2 comes from the missing
    // component and not from a zero flow.
    gTask.Streams.CalculatedValue[1] = gTask.Streams.CalculatedValue[2] = 4;
    gView.TrackedComponent = 1;
    gCfg.MarkColor = WinRgb(210, 210, 210);
    // Stands in for the component results: stream 1 carries 2.5 of its 4, a share of 62.5 percent,
    // and stream 2 reports that it has none.
    gFlowsheetQueries.ComponentFlow = [](int s, double& flow, double& share) {
        flow = s == 1 ? 2.5 : 0;
        share = s == 1 ? 62.5 : 0;
        return s == 1;
    };
    const RecordingCanvas canvas = Record();
    // The clearing is the first figure, so its colour is the background's.
    EXPECT_EQ(canvas.figures().first().colour, WinRgb(233, 255, 233));
    QList<WinColor> routeColours;
    // Picks each route by its starting point, which at scale 1 equals the layout point. Other
    // lines, such as those of arrows, are left out, and the list keeps the drawing order.
    for (const Figure& f : canvas.figures(Figure::Kind::Line))
        if (f.points[0] == QPointF(20, 100) || f.points[0] == QPointF(20, 200))
            routeColours.append(f.stroke.Colour);
    EXPECT_EQ(routeColours, (QList<WinColor>{gCfg.SColorM, gCfg.MarkColor}));
    // The redraw stores what the query returned: index 0 holds the flow, index 1 the share.
    EXPECT_EQ(gStreamComponentFlow(1, 0), 2.5);
    EXPECT_EQ(gStreamComponentFlow(1, 1), 62.5);
    EXPECT_EQ(gStreamComponentFlow(2, 0), 0);
}

TEST_F(FlowsheetRedraw, TheVariantViewOnWhiteDrawsOnBlack)
{
    BuildSmallFlowsheet(1);
    gCfg.BColor = WinRgb(255, 255, 255);
    const QImage image = Draw(true, true);
    EXPECT_EQ(image.pixelColor(700, 450), QColor(Qt::black));
    // Without clearing, what is there stays.
    EXPECT_EQ(Draw(false).pixelColor(700, 450), QColor(Qt::magenta));
}

TEST_F(FlowsheetRedraw, GrossErrorFramesAroundNodesAndExchangers)
{
    BuildSmallFlowsheet(1);
    gFlowsheetQueries.NodeGrossError = [](int n) { return n == 2; };
    gFlowsheetQueries.ExchangerGrossError = [](int) { return true; };
    const RecordingCanvas canvas = Record();
    int nodeFrames = 0;
    for (const Figure& f : canvas.figures(Figure::Kind::Box))
        nodeFrames += f.stroke.Colour == AlarmColour(gCfg.BColor) && f.stroke.Width > 1;
    EXPECT_EQ(nodeFrames, 1);
    // The last ellipse is the frame, as it is drawn after the exchanger's own circle.
    const Figure ring = canvas.figures(Figure::Kind::Ellipse).last();
    EXPECT_EQ(ring.stroke.Colour, AlarmColour(gCfg.BColor));
}

TEST_F(FlowsheetRedraw, AnOlderLayoutIsConvertedOnceInMemoryAndMarksTheTaskModified)
{
    BuildSmallFlowsheet(1.5);
    const QString folder = test::freshFolder(QStringLiteral("legacy_layout"));
    gTaskFile.Folder = folder;
    // The name is appended directly, so the folder text has to end with a separator. The file lets
    // the test notice any write during the conversion.
    QFile file(folder + QStringLiteral("TEST.BDT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an older task file\r\n");
    file.close();
    // Corners as the older files stored them.
    gLayout.StreamLabelX[1] = 100;
    gLayout.StreamLabelY[1] = 30;
    gLayout.CommentX[1] = 120;
    gLayout.CommentY[1] = 170;
    gLegacyLayout = true;
    // Cleared first, so that a set flag afterwards can only come from the conversion.
    gAppState.TaskModified = false;

    TextMeasurer m;
    // Repeats the conversion in its two steps: shift the corner by half the difference between the
    // present and the older text size, then add half the present size to reach the centre. With x
    // = 100, scale 1.5 and widths of 30 now and 24 then, that is 100 - 2 = 98, then 98 + 10 = 108.
    // Each step goes through ToLayoutUnit, so a shortened formula could round differently.
    const auto expected = [&](const QString& text, double size, int x, double scale, bool across) {
        const QSizeF now = m.measure(text, size);
        const QSizeF then = m.measure(text, 2 * ScaleLabelFontSize(gView, 2));
        const double w0 = across ? now.width() : now.height();
        const double w1 = across ? then.width() : then.height();
        return ToLayoutUnit(ToLayoutUnit(x - (w0 - w1) / scale / 2) + w0 / scale / 2);
    };
    const double label = ScaleLabelFontSize(gView, gTaskSizes.FStrm);
    const double comment = ScaleLabelFontSize(gView, 2.0 * gTaskSizes.FCom);
    const int labelX = expected(QStringLiteral("S1"), label, 100, 1.5, true);
    const int labelY = expected(QStringLiteral("S1"), label, 30, 1.5, false);
    const int commentX = expected(QStringLiteral("Two nodes"), comment, 120, 1.5, true);
    const int commentY = expected(QStringLiteral("Two nodes"), comment, 170, 1.5, false);

    Record();
    EXPECT_EQ(gLayout.StreamLabelX[1], labelX);
    EXPECT_EQ(gLayout.StreamLabelY[1], labelY);
    EXPECT_EQ(gLayout.CommentX[1], commentX);
    EXPECT_EQ(gLayout.CommentY[1], commentY);
    EXPECT_GT(labelX, 100);  // the corner moved to the centre
    EXPECT_GT(commentX, 120);
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_FALSE(gLegacyLayout);

    // A second redraw must not convert again, or the texts would move by another half width each
    // time.
    const FlowsheetLayout converted = gLayout;
    Record();
    EXPECT_TRUE(gLayout == converted);
    // Nothing was written: the older file is as it was and alone.
    EXPECT_EQ(test::readFile(folder + QStringLiteral("TEST.BDT")), QByteArray("an older task file\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("TEST.BDT")});
}

TEST(FlowsheetScrolls, RangesCoverTheWorkingAreaAndTheDrawingAndHoldTheOrigin)
{
    struct Case {
        int mode;
        double scale, origin, minX, maxX, surface;
        // In order: lowest and highest position, large step (the units shown), small step (an
        // eighth of that), current position, and whether the bar is needed.
        ScrollSpan expected;
    };
    const Case cases[] = {
        // Normal size over a working area of 5 screens: 4000 units, 1000 shown.
        {1, 1, 0, 100, 700, 1000, {0, 3000, 1000, 125, 0, false}},
        // A drawing reaching beyond the working area extends the range.
        {1, 1, 500, 100, 5000, 1000, {0, 4000, 1000, 125, 500, true}},
        // Match one screen: only the drawing counts; fitted, nothing is needed.
        {0, 0.25, 100, 100, 4100, 1000, {0, 100, 4000, 500, 100, false}},
        // The same drawing in a window half as wide needs the bar.
        {0, 0.25, 100, 100, 4100, 500, {0, 2100, 2000, 250, 100, true}},
    };
    // The highest position is the far end less the units shown: 4000 - 1000 = 3000 in the first
    // case, 4100 - 500 / 0.25 = 2100 in the last. The bar is needed when part of the drawing lies
    // outside the view, so the first case needs none although its range is not empty.
    for (const Case& c : cases) {
        FlowsheetView v;
        v.AreaScreens = 5;
        v.ScreenMode = qint16(c.mode);
        v.ScaleX = v.ScaleY = c.scale;
        v.OriginX = c.origin;
        v.MinX = c.minX;
        v.MaxX = c.maxX;
        EXPECT_EQ(HorizontalScrollSpan(v, c.surface), c.expected) << c.mode << " " << c.maxX << " " << c.surface;
    }
    FlowsheetView v;
    v.AreaScreens = 5;
    v.ScreenMode = 1;
    v.ScaleX = v.ScaleY = 2;
    v.OriginY = 10;
    v.MaxY = 400;
    // 600 pixels at scale 2 show 300 units. Five screens of 600 units make 3000, less 300 gives
    // 2700, and an eighth of 300 is 37.5, rounded to 38. From origin 10 the view ends at 310,
    // short of the drawing's 400, so the bar is needed.
    EXPECT_EQ(VerticalScrollSpan(v, 600), (ScrollSpan{0, 2700, 300, 38, 10, true}));
}
