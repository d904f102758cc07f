// Streams, exchangers and comments: their geometry as recorded figures, the
// colour and line-style rules as tables.
#include "core/appinfo/fixed_words.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/stream_draw_style.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voran;

namespace {

struct Recorder {
    RecordingCanvas canvas;
    TextMeasurer measurer;
    FlowsheetPainter painter{canvas, gView, gLayout, measurer};
};

void ExpectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << "y";
}

// The last two lines a stream drawing made before its label are the arrow's
// wings, each drawn from the wing point to the tip.
QList<Figure> ArrowLines(const RecordingCanvas& canvas)
{
    QList<Figure> lines = canvas.figures(Figure::Kind::Line);
    return lines.mid(lines.size() - 2);
}

}  // namespace

TEST(FlowsheetStreams, SegmentAnglesRunClockwiseOnTheScreen)
{
    EXPECT_DOUBLE_EQ(GetSegmentAngle(0, 0, 10, 0), 0);
    EXPECT_DOUBLE_EQ(GetSegmentAngle(0, 0, 0, 10), 1.570796326794895);
    EXPECT_DOUBLE_EQ(GetSegmentAngle(0, 10, 0, 0), 4.712388980384685);
    EXPECT_DOUBLE_EQ(GetSegmentAngle(0, 0, -10, 0), 3.14159265358979);
    EXPECT_NEAR(GetSegmentAngle(0, 0, 10, -10), 7 * 3.14159265358979 / 4, 1e-12);
    EXPECT_NEAR(GetSegmentAngle(0, 0, -10, 10), 3 * 3.14159265358979 / 4, 1e-12);
}

TEST(FlowsheetStreams, ArrowWingsAtTheDownstreamEnd)
{
    test::StartFlowsheetTask(2, 2, 1);
    // A route whose last segment runs downwards to T = (100, 200).
    test::SetRoute(1, {{20, 50}, {100, 50}, {100, 200}});
    Recorder r;
    r.painter.DrawStrm(1);
    QList<Figure> wings = ArrowLines(r.canvas);
    ASSERT_EQ(wings.size(), 2);
    ExpectNear(wings[0].points[0], QPointF(98, 194));
    ExpectNear(wings[1].points[0], QPointF(102, 194));
    ExpectNear(wings[0].points[1], QPointF(100, 200));

    // Reversed, the arrow sits at the start of the first segment and points
    // at it: along (20, 50) <- (100, 50), i.e. leftwards.
    gLayout.StreamDirection[1] = -1;
    r.canvas.reset();
    r.painter.DrawStrm(1);
    wings = ArrowLines(r.canvas);
    ExpectNear(wings[0].points[1], QPointF(20, 50));
    ExpectNear(wings[0].points[0], QPointF(26, 48));
    ExpectNear(wings[1].points[0], QPointF(26, 52));
    // The wings count in the extents, both ways round.
    EXPECT_LE(gView.MinX, 20);
    EXPECT_GE(gView.MaxX, 100);
}

TEST(FlowsheetStreams, LineStyleByMeasuringAndColourBySortAndResult)
{
    struct Case {
        const char* type;
        int stock, energy, hydraulic, master;  // master: 1 own composition, 2 another's
        int solved;
        double flow;
        LineStyle style;
        WinColor TypeCFG::*colour;
    };
    const Case cases[] = {
        {"M", 0, 0, 0, 1, 0, 0, LineStyle::Solid, &TypeCFG::SColorM},
        {"MC", 0, 0, 0, 1, -1, 5, LineStyle::Solid, &TypeCFG::SColorM},
        {"MN", 0, 0, 0, 2, -1, 5, LineStyle::Solid, &TypeCFG::SColorD},
        {"F", 0, 0, 0, 1, 0, 0, LineStyle::Dash, &TypeCFG::SColorM},
        {"Z", 0, 0, 1, 1, 0, 0, LineStyle::Dash, &TypeCFG::SColorHY},
        {"N", 0, 1, 0, 1, 0, 0, LineStyle::DashDotDot, &TypeCFG::SColorH},
        {"NO", 0, 1, 0, 1, -1, 3, LineStyle::DashDotDot, &TypeCFG::SColorH},
        {"NN", 0, 0, 0, 1, -1, 3, LineStyle::DashDotDot, &TypeCFG::SColorM},
        {"M", 1, 0, 0, 1, 0, 0, LineStyle::Dot, &TypeCFG::SColorM},
        {"F", 1, 0, 0, 1, -1, 2, LineStyle::Dot, &TypeCFG::SColorM},
        // After a run a stream without flow is in the mark colour, energy
        // streams included.
        {"MC", 0, 0, 0, 1, -1, 0, LineStyle::Solid, &TypeCFG::MarkColor},
        {"NO", 0, 1, 0, 1, -1, 0, LineStyle::DashDotDot, &TypeCFG::MarkColor},
    };
    for (const Case& c : cases) {
        test::StartFlowsheetTask(2, 2, 1);
        gTaskSizes.SThick = 1;
        gCfg.MarkColor = WinRgb(200, 200, 200);
        gTask.Streams.Type[1] = QString::fromLatin1(c.type);
        gTask.Stock[1] = c.stock;
        gTask.Energy[1] = c.energy;
        gTask.Hydraulic[1] = c.hydraulic;
        gTask.Master[1] = c.master;
        gTask.Solved = c.solved;
        gTask.Streams.CalculatedValue[1] = c.flow;
        test::SetRoute(1, {{10, 10}, {90, 10}});
        Recorder r;
        r.painter.DrawStrm(1);
        const Figure route = r.canvas.figures(Figure::Kind::Line).first();
        EXPECT_EQ(route.stroke.Style, c.style) << c.type << " stock " << c.stock;
        EXPECT_EQ(route.stroke.Colour, gCfg.*c.colour) << c.type << " flow " << c.flow;
        EXPECT_EQ(r.painter.streamColour(1), gCfg.*c.colour);
        // The record keeps the colour the readers gave it: drawing only reads.
        EXPECT_EQ(gTask.StreamColor[1], 0);
    }
}

TEST(FlowsheetStreams, TaskFileReadersGiveEveryStreamItsColour)
{
    test::StartFlowsheetTask(2, 3, 1);
    gTask.Energy[1] = 1;
    gTask.Master[2] = 2;
    gTask.Master[3] = 2;
    SetStreamDrawStyles(gTask);
    EXPECT_EQ(gTask.StreamColor[1], gCfg.SColorH);
    EXPECT_EQ(gTask.StreamColor[2], gCfg.SColorM);
    EXPECT_EQ(gTask.StreamColor[3], gCfg.SColorD);
    SetStreamDrawStyle(gTask, -2);
    EXPECT_EQ(gTask.StreamColor[2], gCfg.BColor);

    // As the heater example is read: its heat stream QST in the colour of
    // energy streams, the water streams in that of their own composition.
    ASSERT_TRUE(ReadTaskFile(test::sourceDir() + QStringLiteral("examples/HEATER.BDT")));
    EXPECT_EQ(gTask.StreamColor[3], gCfg.SColorH);
    EXPECT_EQ(gTask.StreamColor[1], gCfg.SColorM);
}

TEST(FlowsheetStreams, AGrossErrorFramesThePlainLabelInTheAlarmColour)
{
    for (const WinColor background : {WinRgb(255, 255, 255), WinRgb(255, 0, 0)}) {
        test::StartFlowsheetTask(2, 1, 1.5);
        gCfg.BColor = background;
        test::SetRoute(1, {{10, 100}, {200, 100}});
        gLayout.StreamLabelX[1] = 100;
        gLayout.StreamLabelY[1] = 100;
        Recorder r;
        r.painter.setStreamGrossError([](int s) { return s == 1; });
        r.painter.DrawStrm(1);
        const QList<Figure> boxes = r.canvas.figures(Figure::Kind::Box);
        ASSERT_EQ(boxes.size(), 3);  // fill, outline, frame
        const Figure& frame = boxes.last();
        EXPECT_EQ(frame.stroke.Colour, background == WinRgb(255, 0, 0) ? WinRgb(0, 0, 255) : WinRgb(255, 0, 0));
        // round(4 / 2 + 2) = 4: the frame is 2 units outside the label with
        // a pen of round(2 x (1.5 + 1.5)) = 6 pixels.
        EXPECT_EQ(frame.stroke.Width, 6);
        const PixelRect label = GetStreamLabelRect(gView, gLayout, r.measurer, 1, 0);
        EXPECT_DOUBLE_EQ(frame.points[0].x(), label.Left - 3);
        EXPECT_DOUBLE_EQ(frame.points[1].y(), label.Bottom + 3);
        // The name is written in the box, on the stored point.
        const QList<Figure> texts = r.canvas.figures(Figure::Kind::Text);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].text, QStringLiteral("S1"));
        EXPECT_EQ(texts[0].colour, gOutlineColour);
    }
    // Without a gross error the label has no frame.
    test::StartFlowsheetTask(2, 1, 1.5);
    test::SetRoute(1, {{10, 100}, {200, 100}});
    Recorder r;
    r.painter.DrawStrm(1);
    EXPECT_EQ(r.canvas.figures(Figure::Kind::Box).size(), 2);
}

TEST(FlowsheetExchangers, FillByBalancingNameAlwaysHorizontal)
{
    test::StartFlowsheetTask(1, 0, 1);
    gTask.Exchangers.Count = 2;
    ResizeExchangerArrays(2);
    for (int e = 1; e <= 2; ++e) {
        gTask.Exchangers.Id[e] = QStringLiteral("EXCHANGER%1").arg(e);
        gLayout.ExchangerX[e] = 100 * e;
        gLayout.ExchangerY[e] = 100;
        gLayout.ExchangerRadius[e] = e == 1 ? 40 : 8;  // the second one small
    }
    gTask.Exchangers.Balancing[1] = 1;
    gTask.Exchangers.Balancing[2] = 0;
    gCfg.EColor = WinRgb(10, 20, 30);
    gCfg.NColorN = WinRgb(40, 50, 60);
    const WinColor fills[] = {gCfg.EColor, gCfg.NColorN};
    for (int e = 1; e <= 2; ++e) {
        Recorder r;
        StartExtents(gView);
        r.painter.DrawExchanger(e);
        const QList<Figure> circles = r.canvas.figures(Figure::Kind::Ellipse);
        ASSERT_EQ(circles.size(), 3);
        EXPECT_EQ(circles[0].fill, (Fill{FillStyle::Solid, fills[e - 1]}));
        const QList<Figure> texts = r.canvas.figures(Figure::Kind::Text);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].angle, 0) << e;
        EXPECT_EQ(gView.MinX, 100 * e - gLayout.ExchangerRadius[e]);
        EXPECT_EQ(gView.MaxY, 100 + gLayout.ExchangerRadius[e]);
    }
}

TEST(FlowsheetExchangers, FrameAndMarksAroundTheCircle)
{
    test::StartFlowsheetTask(1, 0, 1.25);
    gTask.Exchangers.Count = 1;
    ResizeExchangerArrays(1);
    gLayout.ExchangerX[1] = 100;
    gLayout.ExchangerY[1] = 80;
    gLayout.ExchangerRadius[1] = 20;
    Recorder r;
    r.painter.DrawExchangerFrame(1, true);
    const Figure frame = r.canvas.figures(Figure::Kind::Ellipse).first();
    // w = 2 units: radius 22 units, pen round(2 x 2.5) = 5 pixels.
    EXPECT_EQ(frame.stroke, (Stroke{AlarmColour(gCfg.BColor), 5, LineStyle::Solid}));
    EXPECT_DOUBLE_EQ(frame.points[1].x() - frame.points[0].x(), 2 * 22 * 1.25);
    r.canvas.reset();
    r.painter.DrawExchangerMarks(1);
    const QList<Figure> marks = r.canvas.figures(Figure::Kind::Box);
    ASSERT_EQ(marks.size(), 8);
    EXPECT_EQ(marks[0].fill.Colour, WinRgb(0, 255, 0));
    // The first mark is centred on the left of the circle, 2 x gHitMargin wide.
    EXPECT_EQ(marks[0].points[0], QPointF(125 - 25 - 4, 100 - 4));
    EXPECT_EQ(marks[7].stroke.Colour, gOutlineColour);
}

TEST(FlowsheetComments, TextWithoutFrameAtTheHeightOfItsBox)
{
    test::StartFlowsheetTask(1, 0, 1.5);
    gTask.Comments.Count = 1;
    ResizeCommentArrays(1);
    gTask.Comments.Text[1] = QStringLiteral("Feed section");
    gLayout.CommentX[1] = 200;
    gLayout.CommentY[1] = 100;
    gCfg.CColor = WinRgb(0, 0, 200);
    Recorder r;
    StartExtents(gView);
    r.painter.DrawComment(1);
    EXPECT_TRUE(r.canvas.figures(Figure::Kind::Box).isEmpty());
    const QList<Figure> texts = r.canvas.figures(Figure::Kind::Text);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].colour, gCfg.CColor);
    const PixelRect box = GetCommentRect(gView, gLayout, r.measurer, 1, 0);
    EXPECT_EQ(texts[0].points[0], QPointF(std::nearbyint(box.Left), std::nearbyint(box.Top)));
    // The extents are the box, centred on the stored point.
    EXPECT_NEAR((gView.MinX + gView.MaxX) / 2, 200, 1e-9);
    EXPECT_NEAR((gView.MaxY - gView.MinY) * 1.5, box.height(), 1e-9);
    // Drawn away in the background colour; the mark at its bottom-left corner.
    r.canvas.reset();
    r.painter.DrawCommentText(-1);
    EXPECT_EQ(r.canvas.figures(Figure::Kind::Text).first().colour, gCfg.BColor);
    r.canvas.reset();
    r.painter.DrawCommentMark(1);
    EXPECT_EQ(r.canvas.figures(Figure::Kind::Box).first().points[0], QPointF(box.Left - 4, box.Bottom - 4));
}

TEST(FlowsheetStreams, HighlightDrawsTheStreamThinInTheHighlightColourAndRestoresItsLook)
{
    test::StartFlowsheetTask(2, 2, 1);
    test::SetRoute(1, {{20, 50}, {100, 50}});
    gTaskSizes.SThick = 3;
    gCfg.BColor = WinRgb(255, 255, 255);
    gCfg.SColorL = WinRgb(0, 128, 0);
    Recorder r;
    const WinColor before = r.painter.streamColour(1);
    r.painter.HighlightStream(1);
    const WinColor highlight = HighlightColour(gCfg.BColor, 1);
    bool erased = false, thin = false;
    for (const Figure& f : r.canvas.figures(Figure::Kind::Line)) {
        if (f.stroke.Colour == gCfg.BColor && f.stroke.Width == 3)
            erased = true;
        else if (f.stroke.Colour == highlight)
            thin = thin || f.stroke.Width == 1;
        else
            ADD_FAILURE() << "a line in another colour or width";
    }
    EXPECT_TRUE(erased) << "first drawn away in the background";
    EXPECT_TRUE(thin) << "then about one pixel thin";
    EXPECT_EQ(gTaskSizes.SThick, 3);
    EXPECT_EQ(gCfg.SColorL, WinRgb(0, 128, 0));
    EXPECT_EQ(r.painter.streamColour(1), before);
}
