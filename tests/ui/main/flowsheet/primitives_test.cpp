// The shared figures of the flowsheet: checked as recorded geometry where the
// geometry is the point, and by pixels where colours on a background are.
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_widget.h"

#include <QFile>
#include <cstring>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Records what the painter draws as figures, one canvas for the lasting drawing and one for the
// overlay. The painter works on the global gView and gLayout, so a test sets those before it
// draws. The canvases and the measurer are declared before the painter because members are built
// in that order and the painter is constructed from them.
struct Recorder {
    RecordingCanvas canvas;
    RecordingCanvas overlay;
    TextMeasurer measurer;
    FlowsheetPainter painter{canvas, gView, gLayout, measurer};
    // The painter's refresh step here just empties the overlay. The lambda holds this, so a copied
    // Recorder would go on clearing the overlay of the one it was copied from.
    Recorder() { painter.setOverlay(&overlay, [this] { overlay.reset(); }); }
};

QColor PixelOf(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

}  // namespace

TEST(FlowsheetColours, WindowsColourValuesHaveRedInTheLowByte)
{
    // Red stays in the low byte, green moves up 8 bits and blue 16: 0x11 + 0x2200 + 0x330000 =
    // 0x332211.
    EXPECT_EQ(WinRgb(0x11, 0x22, 0x33), 0x332211);
    EXPECT_EQ(WinToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(WinToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(WinToQColor(0x00FFFF), QColor(255, 255, 0));  // yellow
    EXPECT_EQ(QColorToWin(QColor(0x11, 0x22, 0x33)), 0x332211);
    // QRgb holds red in the third byte: taken as a colour value it is blue.
    EXPECT_NE(WinToQColor(WinColor(qRgb(255, 0, 0) & 0xFFFFFF)), QColor(255, 0, 0));
    // The colour goes through a real pixel, so a swap of red and blue anywhere on the way would
    // show. The test sets no configuration itself and relies on the value gCfg.NColorH holds when
    // it runs.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(WinToQColor(gCfg.NColorH));  // &HC0E0FF: a pale orange
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0xFF, 0xE0, 0xC0));
}

// A mark must differ from the background but not from the other marks: on red, alarm and selection
// are both blue, and on blue, selection and open end are both green.
TEST(FlowsheetColours, MarkColoursSwitchOnABackgroundOfTheirOwnColour)
{
    struct Case {
        WinColor background, alarm, selection, openEnd, highlight;
    };
    const WinColor white = WinRgb(255, 255, 255), red = WinRgb(255, 0, 0), blue = WinRgb(0, 0, 255),
                   green = WinRgb(0, 255, 0), yellow = WinRgb(255, 255, 0);
    const Case cases[] = {
        {white, red, blue, green, yellow},
        {red, blue, blue, green, yellow},
        {blue, red, green, green, yellow},
        {green, red, blue, WinRgb(255, 0, 255), yellow},
        {yellow, red, blue, green, WinRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlarmColour(c.background), c.alarm) << c.background;
        EXPECT_EQ(SelectionColour(c.background), c.selection) << c.background;
        EXPECT_EQ(OpenEndColour(c.background, 3), c.openEnd) << c.background;
        EXPECT_EQ(HighlightColour(c.background, 3), c.highlight) << c.background;
        // A negative second argument gives the background colour itself, so a mark can be drawn
        // away by the same call that draws it.
        EXPECT_EQ(OpenEndColour(c.background, -3), c.background);
        EXPECT_EQ(HighlightColour(c.background, -3), c.background);
    }
}

// Three points make two segments, and a dashed segment 3 pixels wide becomes three lines, so six
// are expected: 0 to 2 for the first segment, 3 to 5 for the second.
TEST(FlowsheetPrimitives, AWideDashedStreamIsDrawnAsParallelOnePixelLines)
{
    test::StartFlowsheetTask(2, 1, 1.5);  // SThick 2 at scale 1.5: 3 pixels
    test::SetRoute(1, {{100, 100}, {300, 100}, {300, 200}});
    gTask.StreamColor[1] = WinRgb(0, 0, 255);
    Recorder r;
    r.painter.DrawStrmParts(1, LineStyle::Dash);
    const QList<Figure> lines = r.canvas.figures(Figure::Kind::Line);
    ASSERT_EQ(lines.size(), 6);
    // The offset is applied to x and y alike. That separates the lines of a horizontal segment by
    // their y and those of a vertical one by their x, without a case for the direction.
    const double offsets[] = {-1, 0, 1};
    for (int k = 0; k < 3; ++k) {
        const Figure& f = lines[k];
        EXPECT_EQ(f.stroke, (Stroke{WinRgb(0, 0, 255), 1, LineStyle::Dash}));
        EXPECT_EQ(f.points[0], QPointF(150 + offsets[k], 150 + offsets[k]));
        EXPECT_EQ(f.points[1], QPointF(450 + offsets[k], 150 + offsets[k]));
        EXPECT_EQ(lines[3 + k].points[1], QPointF(450 + offsets[k], 300 + offsets[k]));
    }
    // Solid: one line of the full width per segment.
    r.canvas.reset();
    r.painter.DrawStrmParts(1, LineStyle::Solid);
    ASSERT_EQ(r.canvas.figures().size(), 2);
    EXPECT_EQ(r.canvas.figures()[0].stroke, (Stroke{WinRgb(0, 0, 255), 3, LineStyle::Solid}));
    // The segments widen the drawn extents, start first and end second.
    EXPECT_EQ(gView.MaxX, 300);
    // The extents are kept in layout units: 200 here, although the same point is drawn at pixel
    // 300.
    EXPECT_EQ(gView.MaxY, 200);
    // Drawn away: in the background colour.
    r.canvas.reset();
    // The minus sign is a flag on the stream number; the route drawn is still that of stream 1.
    r.painter.DrawStrmParts(-1, LineStyle::Solid);
    EXPECT_EQ(r.canvas.figures()[0].stroke.Colour, gCfg.BColor);
}

TEST(FlowsheetPrimitives, ALongRouteRaisesTheSegmentLimitWithoutWritingTheConfiguration)
{
    test::StartFlowsheetTask(2, 1, 1);
    gCfg.FractMax = 2;
    test::SetRoute(1, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    // Other tests of the same program may have written the configuration:
    // the drawing must leave it as it found it.
    const bool configBefore = QFile::exists(ProgramConfigPath());
    // The text is kept as well as the file's existence, so that both a newly created file and a
    // rewritten one would be noticed.
    const QByteArray configText = configBefore ? test::readFile(ProgramConfigPath()) : QByteArray();
    Recorder r;
    r.painter.DrawStrmParts(1, LineStyle::Solid);
    EXPECT_EQ(r.canvas.figures().size(), 3);
    // Four points are three segments, one more than the limit of 2 set above. The limit must have
    // grown to 3 in memory, and the second dimension of the segment arrays must reach it too, or
    // the third segment would have no place.
    EXPECT_EQ(gCfg.FractMax, 3);
    EXPECT_GE(gLayout.SegmentX1.Upper2(), 3);
    EXPECT_EQ(QFile::exists(ProgramConfigPath()), configBefore);
    if (configBefore)
        EXPECT_EQ(test::readFile(ProgramConfigPath()), configText);
}

// Node number 0 stands for the environment. The flags first and last mean the ends of the stored
// route, not the stream's start and finish: with direction -1 the stream starts at the last point,
// so an inflow has its dot there.
TEST(FlowsheetPrimitives, OpenEndDotsOnlyWhereAStreamMeetsTheEnvironment)
{
    struct Case {
        int from, to, direction;
        bool first, last;
    };
    const Case cases[] = {
        {0, 2, 1, true, false},   // from the environment
        {1, 0, 1, false, true},   // to the environment
        {0, 2, -1, false, true},  // from the environment, drawn the other way
        {1, 0, -1, true, false},
        {1, 2, 1, false, false},
        {0, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        test::StartFlowsheetTask(2, 1, 2);
        test::SetRoute(1, {{10, 20}, {50, 20}, {50, 70}}, c.direction);
        gTask.FromNode[1] = c.from;
        gTask.ToNode[1] = c.to;
        Recorder r;
        r.painter.DrawOpenStreamEnds(1);
        QList<QPointF> centres;
        for (const Figure& f : r.canvas.figures(Figure::Kind::Ellipse)) {
            // An ellipse is recorded by two opposite corners of its bounding rectangle, so their
            // midpoint is the centre. At scale 2 a radius of 2 units gives a width of 2 x 2 x 2 =
            // 8 pixels.
            centres.append((f.points[0] + f.points[1]) / 2);
            EXPECT_EQ(f.points[1].x() - f.points[0].x(), 8);  // radius 2 units
            EXPECT_EQ(f.fill, (Fill{FillStyle::Solid, WinRgb(0, 255, 0)}));
        }
        // The lists are compared in order, so where both ends are open the dot at the first point
        // must be drawn before the one at the last.
        QList<QPointF> expected;
        if (c.first)
            expected.append(QPointF(20, 40));
        if (c.last)
            expected.append(QPointF(100, 140));
        EXPECT_EQ(centres, expected) << c.from << " " << c.to << " " << c.direction;
    }
}

TEST(FlowsheetPrimitives, PrintFrameOfEachPagePart)
{
    // Top, right, bottom, left: 'S' thick and solid, 'd' thin and dashed.
    const struct {
        // For the quarters the first digit is the row and the second the column. Part 12 is the
        // top right one: its top and right edges are solid, while the bottom and left edges, which
        // face other parts, are dashed. 0 and 1 have the whole frame solid, and 2 draws nothing.
        int position;
        const char* edges;
    } cases[] = {{0, "SSSS"}, {1, "SSSS"}, {11, "SddS"}, {12, "SSdd"}, {21, "ddSS"}, {22, "dSSd"}, {2, ""}};
    for (const auto& c : cases) {
        RecordingCanvas printer;
        // The numbers are left, top, width and height, so the right edge is at 500 + 4000 = 4500
        // and the bottom at 1000 + 3000 = 4000.
        DrawPrintFrame(printer, 500, 1000, 4000, 3000, c.position);
        const QList<Figure> lines = printer.figures(Figure::Kind::Line);
        ASSERT_EQ(lines.size(), qsizetype(strlen(c.edges))) << c.position;
        if (lines.isEmpty())
            continue;
        const QPointF ends[4][2] = {{{500, 1000}, {4500, 1000}},
                                    {{4500, 1000}, {4500, 4000}},
                                    {{500, 4000}, {4500, 4000}},
                                    {{500, 1000}, {500, 4000}}};
        for (int i = 0; i < 4; ++i) {
            const Stroke expected =
                c.edges[i] == 'S' ? Stroke{0, 5, LineStyle::Solid} : Stroke{0, 1, LineStyle::Dash};
            EXPECT_EQ(lines[i].stroke, expected) << c.position << " edge " << i;
            EXPECT_EQ(lines[i].points[0], ends[i][0]);
            EXPECT_EQ(lines[i].points[1], ends[i][1]);
        }
    }
}

TEST(FlowsheetPrimitives, BoxesCirclesAndRubberFiguresGoWhereTheyBelong)
{
    // The scale is 2, yet the circle below is expected at 45 to 55 and 55 to 65: its centre and
    // radius are taken as pixels and not scaled.
    test::StartFlowsheetTask(1, 0, 2);
    Recorder r;
    r.painter.DrawBox(10, 20, 30, 40, FillStyle::Transparent, 0xFF, true, true);
    r.painter.DrawBox(10, 20, 30, 40, FillStyle::Transparent, 0xFF, false, false);
    r.painter.DrawCircle(50, 60, 5, FillStyle::Transparent, 0xFF00, true);
    ASSERT_EQ(r.canvas.figures().size(), 2);
    EXPECT_EQ(r.canvas.figures()[0].fill, (Fill{FillStyle::Solid, 0xFF}));
    EXPECT_EQ(r.canvas.figures()[1].points, (QPolygonF{QPointF(45, 55), QPointF(55, 65)}));
    // Not persistent: to the overlay.
    ASSERT_EQ(r.overlay.figures().size(), 1);

    // Rubber figures never reach the persistent canvas; refresh removes the
    // previous one. The circle is centred in its rectangle.
    r.painter.DrawRubberCircle(100, 100, 141, 121, true);
    EXPECT_EQ(r.canvas.figures().size(), 2);
    const QList<Figure> circles = r.overlay.figures(Figure::Kind::Ellipse);
    ASSERT_EQ(circles.size(), 2);  // white under black dots
    EXPECT_EQ((circles[1].points[0] + circles[1].points[1]) / 2, QPointF(120, 110));
    // The rectangle is 41 by 21, and its halves are cut to 20 and 10. The radius is their mean,
    // 15, which gives the width of 30.
    EXPECT_EQ(circles[1].points[1].x() - circles[1].points[0].x(), 30);  // radius (20 + 10) / 2
    EXPECT_EQ(circles[1].stroke.Style, LineStyle::Dot);
    r.painter.DrawRubberLine(0, 0, 5, 5, false);
    // Without a refresh the line's two figures join the circle's two. A count of 5 would mean that
    // the box drawn first had survived the circle's refresh.
    EXPECT_EQ(r.overlay.figures().size(), 4);
}

TEST(FlowsheetPrimitives, ExchangerCirclesAndLabelBoxes)
{
    test::StartFlowsheetTask(1, 1, 2);
    // The exchanger arrays need room for index 1 before the lines below write to it.
    ResizeExchangerArrays(1);
    gLayout.ExchangerX[1] = 100;
    gLayout.ExchangerY[1] = 100;
    gLayout.ExchangerRadius[1] = 20;
    Recorder r;
    r.painter.setExchangerColour(0x00C0FF);
    r.painter.DrawExchangerCircle(1);
    const QList<Figure> c = r.canvas.figures(Figure::Kind::Ellipse);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].fill, (Fill{FillStyle::Solid, 0x00C0FF}));
    EXPECT_EQ(c[1].points[1], QPointF(240, 240));  // radius 40 pixels
    EXPECT_EQ(c[2].points[1], QPointF(232, 232));  // inner ring 4 units in
    EXPECT_EQ(c[2].stroke.Colour, gOutlineColour);

    // A label box is centred on the stored point and filled in SColorL.
    gLayout.StreamLabelX[1] = 50;
    gLayout.StreamLabelY[1] = 60;
    r.canvas.reset();
    // Only the centre is scaled: (50, 60) becomes pixel (100, 120), while the size 40 x 20 is
    // already in pixels, giving 80 to 120 and 110 to 130.
    r.painter.DrawLabelBox(1, 40, 20);
    const QList<Figure> boxes = r.canvas.figures(Figure::Kind::Box);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].points, (QPolygonF{QPointF(80, 110), QPointF(120, 130)}));
    EXPECT_EQ(boxes[0].fill.Colour, gCfg.SColorL);
    EXPECT_EQ(boxes[1].stroke.Colour, gOutlineColour);
}

// Coarse lines are yellow and fine ones grey; whichever equals the background turns white instead.
TEST(FlowsheetPrimitives, GridColoursAgainstTheBackground)
{
    struct Case {
        WinColor background, coarse, fine;
    };
    const Case cases[] = {
        {WinRgb(255, 255, 255), WinRgb(255, 255, 0), 0xC0C0C0},
        {WinRgb(255, 255, 0), WinRgb(255, 255, 255), 0xC0C0C0},
        {0xC0C0C0, WinRgb(255, 255, 0), WinRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        test::StartFlowsheetTask(0, 0, 0.5);
        gCfg.BColor = c.background;
        gView.AreaScreens = 5;
        gView.Gridlines = -1;
        QImage image(500, 400, QImage::Format_RGB32);
        QPainter p(&image);
        PainterCanvas canvas(p);
        TextMeasurer m;
        FlowsheetPainter painter(canvas, gView, gLayout, m);
        // A new QImage has undefined pixels, so the background is filled in before the grid is
        // drawn over it.
        canvas.clear(c.background);
        painter.DrawGrid();
        p.end();
        // Fine lines every 20 pixels, coarse ones every 800 x 600 units.
        EXPECT_EQ(PixelOf(image, 40, 7), WinToQColor(c.fine)) << c.background;
        EXPECT_EQ(PixelOf(image, 7, 60), WinToQColor(c.fine));
        // 800 units at scale 0.5 are 400 pixels, which is also a multiple of 20. A fine line would
        // fall on the same place, so this checks that the coarse colour wins there. The 7 keeps
        // the sample off the crossing lines.
        EXPECT_EQ(PixelOf(image, 400, 7), WinToQColor(c.coarse)) << c.background;
        EXPECT_EQ(PixelOf(image, 7, 300), WinToQColor(c.coarse));
        EXPECT_EQ(PixelOf(image, 50, 50), WinToQColor(c.background));
    }
    // Without Gridlines only the caller's own figures are drawn.
    test::StartFlowsheetTask(0, 0, 0.5);
    // The loop left Gridlines at -1, so the empty result also depends on the fresh start above
    // having switched it off.
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    painter.DrawGrid();
    EXPECT_TRUE(canvas.isEmpty());
}

// The widget's image holds the lasting drawing, while grab() shows it together with the overlay. A
// rubber box must therefore change the grabbed picture and leave the image alone.
TEST(FlowsheetWidget, ARubberBoxDrawnAndRemovedLeavesTheImageAsItWas)
{
    test::StartFlowsheetTask(2, 1, 1);
    test::SetNodeRect(1, 40, 40, 140, 100);
    test::SetNodeRect(2, 200, 40, 300, 100);
    test::SetRoute(1, {{140, 70}, {200, 70}});
    gView.Gridlines = -1;
    gView.AreaScreens = 5;
    FlowsheetWidget w;
    w.resize(400, 300);
    w.show();
    const QImage before = w.image().copy();
    const QImage screenBefore = w.grab().toImage();

    w.draw([](FlowsheetPainter& p) { p.DrawRubberBox(20, 20, 250, 150, true); });
    EXPECT_EQ(w.image(), before);
    EXPECT_FALSE(w.overlay().isEmpty());
    const QImage shown = w.grab().toImage();
    EXPECT_NE(shown, screenBefore);
    // The edge is dotted, so only some of its 231 pixels are black. The loose lower bound avoids
    // depending on the exact dot pattern.
    int dark = 0;
    for (int x = 20; x <= 250; ++x)
        dark += shown.pixelColor(x, 20) == QColor(0, 0, 0);
    EXPECT_GT(dark, 20);  // the dotted top edge

    // The next rubber box removes the previous one; a refresh removes all.
    w.draw([](FlowsheetPainter& p) { p.DrawRubberBox(30, 30, 60, 60, true); });
    // One rubber box is two figures, so 4 here would mean that the first box was still there.
    EXPECT_EQ(w.overlay().figures().size(), 2);
    w.refresh();
    EXPECT_TRUE(w.overlay().isEmpty());
    EXPECT_EQ(w.image(), before);
    // The grabbed picture may come in another pixel format, which can make equal pictures compare
    // as different, so it is converted first.
    EXPECT_EQ(w.grab().toImage().convertToFormat(before.format()), before);
}
