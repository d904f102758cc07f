// Nodes: the colour rule and inner boxes by pixels, the fitted and upright
// names, frames and their colours.
#include "core/appinfo/fixed_words.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"

#include <QImage>
#include <numbers>
#include <QPainter>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Draws node 1 onto a white image at the current view.
QImage DrawNodeImage(const std::function<void(FlowsheetPainter&)>& work)
{
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter p(&image);
    PainterCanvas canvas(p);
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    canvas.clear(gCfg.BColor);
    work(painter);
    return image;
}

void MakeReactor(int node)
{
    gTask.Reactors.Count = 1;
    ResizeReactorArrays(1, 0);
    gTask.Reactors.Node[1] = node;
}

void MakeHeatNode(int node)
{
    gTask.HeatNodes.Count = 1;
    ResizeHeatNodeArrays(1);
    gTask.HeatNodes.Node[1] = node;
}

}  // namespace

TEST(FlowsheetNodes, ColourRuleAndInnerBoxesOfEachKind)
{
    // The box (100, 100)-(300, 260) at scale 1: the band between the outline
    // and the inner box (4 units in), the ring between the inner box and the
    // hydraulic box (8 units in), and the core.
    struct Case {
        const char* kind;
        bool reactor, heat;
        int hydraulic, balancing;
        WinColor TypeCFG::*band;
        WinColor TypeCFG::*ring;
        WinColor TypeCFG::*core;
    };
    const Case cases[] = {
        {"balance node", false, false, 0, 1, &TypeCFG::NColor, &TypeCFG::NColor, &TypeCFG::NColor},
        {"not balanced", false, false, 0, 0, &TypeCFG::NColorN, &TypeCFG::NColorN, &TypeCFG::NColorN},
        {"reactor", true, false, 0, 1, &TypeCFG::NColorR, &TypeCFG::NColorR, &TypeCFG::NColorR},
        {"heat node", false, true, 0, 1, &TypeCFG::NColorH, &TypeCFG::NColorH, &TypeCFG::NColorH},
        {"reactor and heat node", true, true, 0, 1, &TypeCFG::NColorH, &TypeCFG::NColorR, &TypeCFG::NColorR},
        {"hydraulic", false, false, 1, 1, &TypeCFG::NColorHY, &TypeCFG::NColorHY, &TypeCFG::NColorHY},
        {"hydraulic heat node", false, true, 1, 1, &TypeCFG::NColorHY, &TypeCFG::NColorHY, &TypeCFG::NColorHY},
        {"hydraulic reactor", true, false, 1, 1, &TypeCFG::NColorHY, &TypeCFG::NColorR, &TypeCFG::NColorHY},
        {"reactor not balanced", true, false, 0, 0, &TypeCFG::NColorN, &TypeCFG::NColorN, &TypeCFG::NColorN},
    };
    for (const Case& c : cases) {
        test::StartFlowsheetTask(1, 0, 1);
        test::SetNodeRect(1, 100, 100, 300, 260);
        gTask.Nodes.Id[1] = "X";
        gTask.Nodes.Balancing[1] = c.balancing;
        gTask.Nodes.Hydraulic[1] = c.hydraulic;
        if (c.reactor)
            MakeReactor(1);
        if (c.heat)
            MakeHeatNode(1);
        const QImage image = DrawNodeImage([](FlowsheetPainter& p) { p.DrawNode(1); });
        EXPECT_EQ(image.pixelColor(100, 180), WinToQColor(gOutlineColour)) << c.kind;
        EXPECT_EQ(image.pixelColor(102, 180), WinToQColor(gCfg.*c.band)) << c.kind;
        EXPECT_EQ(image.pixelColor(106, 180), WinToQColor(gCfg.*c.ring)) << c.kind;
        EXPECT_EQ(image.pixelColor(120, 120), WinToQColor(gCfg.*c.core)) << c.kind;
    }
    // The environment and a node drawn away.
    test::StartFlowsheetTask(1, 0, 1);
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    painter.SetNodeColor(0);
    EXPECT_EQ(painter.nodeColour(), gCfg.NColor);
    painter.SetNodeColor(-1);
    EXPECT_EQ(painter.nodeColour(), gCfg.BColor);
}

TEST(FlowsheetNodes, ATooSmallNodeHasNoHydraulicBox)
{
    test::StartFlowsheetTask(1, 0, 1);
    test::SetNodeRect(1, 100, 100, 116, 200);  // 16 wide: nothing left 8 units in
    gTask.Nodes.Hydraulic[1] = 1;
    gCfg.NColorHY = WinRgb(255, 0, 255);
    gTask.Reactors.Count = 0;
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    painter.SetNodeColor(1);
    painter.setNodeColour(gCfg.NColor);  // as if another rule had won
    painter.DrawNodeBox(1);
    for (const Figure& f : canvas.figures(Figure::Kind::Box))
        EXPECT_NE(f.fill.Colour, gCfg.NColorHY);
    test::SetNodeRect(1, 100, 100, 117, 200);
    canvas.reset();
    painter.DrawNodeBox(1);
    EXPECT_EQ(canvas.figures(Figure::Kind::Box).last().fill.Colour, gCfg.NColorHY);
}

TEST(FlowsheetNodes, NamesAreUprightOnlyWhenThatIsStrictlyLarger)
{
    struct Case {
        const char* name;
        int left, top, right, bottom;
        int angle;
    };
    const Case cases[] = {
        {"FEED", 100, 20, 130, 380, 90},   // tall and narrow: upright
        {"A", 100, 100, 200, 220, 0},      // taller, but both fit at the largest size
        {"FEED", 20, 100, 380, 130, 0},    // wide
    };
    for (const Case& c : cases) {
        test::StartFlowsheetTask(1, 0, 1);
        test::SetNodeRect(1, c.left, c.top, c.right, c.bottom);
        gTask.Nodes.Id[1] = c.name;
        RecordingCanvas canvas;
        TextMeasurer m;
        FlowsheetPainter painter(canvas, gView, gLayout, m);
        const NameLayout name = painter.GetNodeNameLayout(1);
        EXPECT_EQ(name.Angle, c.angle) << c.name << " " << c.right - c.left;
        painter.DrawNodeName(1, gOutlineColour);
        const QList<Figure> texts = canvas.figures(Figure::Kind::Text);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].angle, c.angle);
        EXPECT_EQ(texts[0].text, c.name);
        EXPECT_EQ(texts[0].font, m.font(name.Size));
        const QSizeF label = m.measure(c.name, name.Size);
        const QPointF centre((c.left + c.right) / 2.0, (c.top + c.bottom) / 2.0);
        if (c.angle == 0) {
            EXPECT_DOUBLE_EQ(name.Height, label.height());
            EXPECT_EQ(texts[0].points[0], QPointF(std::nearbyint(centre.x() - label.width() / 2),
                                                  std::nearbyint(centre.y() - label.height() / 2)));
        } else {
            // Upright text starts at the bottom-left corner of its box.
            EXPECT_DOUBLE_EQ(name.Height, -label.height());
            EXPECT_NEAR(name.X, centre.x() - label.height() / 2, 1e-9);
            EXPECT_NEAR(name.Y, centre.y() + label.width() / 2, 1e-9);
            EXPECT_EQ(texts[0].points[0], QPointF(std::nearbyint(name.X), std::nearbyint(name.Y)));
        }
    }
    // Both fit at the largest size (FNode 5 x 3 x scale 1 = 15 points):
    // 15 points are 20 pixels, granted as 15, less 5 %: 14.
    test::StartFlowsheetTask(1, 0, 1);
    test::SetNodeRect(1, 100, 100, 200, 220);
    gTask.Nodes.Id[1] = "A";
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    EXPECT_EQ(painter.GetNodeNameLayout(1).Size, 14);
}

TEST(FlowsheetNodes, FittingFallsBackToSizeOneAndStartsAtTwelve)
{
    test::StartFlowsheetTask(1, 0, 1);
    test::SetNodeRect(1, 100, 100, 108, 108);  // nothing inside the margins
    gTask.Nodes.Id[1] = "REACTOR";
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    EXPECT_EQ(painter.GetNodeNameLayout(1).Size, 1);
    EXPECT_EQ(painter.FitFontSize("REACTOR", 20, 0, 0, 1, 1, 0), 1);
    // No largest size: the search starts at 12 points (16 pixels, 12 / 1.05).
    EXPECT_EQ(painter.FitFontSize("A", 0, 0, 0, 500, 500, 0), 11);
    // A text turned by 90 degrees needs its width upwards.
    const QSizeF w = m.measure("LONG NAME", 10);
    EXPECT_EQ(painter.FitFontSize("LONG NAME", 10, 0, 0, w.height() + 1, w.width() + 1, 90), 9);
    EXPECT_LT(painter.FitFontSize("LONG NAME", 10, 0, 0, w.height() + 1, w.width() + 1, 0), 9);
}

TEST(FlowsheetNodes, TextAnchorsOfTurnedTexts)
{
    struct Case {
        double angle;
        QPointF anchor;
    };
    // A text of 40 x 10 centred in (0, 0)-(100, 60): centre (50, 30).
    const Case cases[] = {
        {0, {30, 25}},     // top-left
        {90, {45, 50}},    // bottom-left, reading upwards
        {180, {70, 35}},   // upside down: the far corner
        {135, {50 + 15 / std::numbers::sqrt2, 30 + 25 / std::numbers::sqrt2}},
        {270, {55, 10}},   // reading downwards
        {-90, {55, 10}},
        {360, {30, 25}},
    };
    for (const Case& c : cases) {
        const QPointF p = GetTextAnchor(0, 0, 100, 60, c.angle, 40, 10);
        EXPECT_NEAR(p.x(), c.anchor.x(), 1e-9) << c.angle;
        EXPECT_NEAR(p.y(), c.anchor.y(), 1e-9) << c.angle;
    }
    // Never left of or above the rectangle.
    EXPECT_EQ(GetTextAnchor(0, 0, 20, 8, 0, 40, 10), QPointF(0, 0));
}

TEST(FlowsheetNodes, FramesLieOutsideTheNodeWithAPenOfTheirScale)
{
    test::StartFlowsheetTask(1, 0, 1.25);
    test::SetNodeRect(1, 100, 100, 200, 180);
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    painter.DrawNodeFrame(1, false);
    ASSERT_EQ(canvas.figures().size(), 1);
    const Figure f = canvas.figures()[0];
    // 3 units outside: (97, 97)-(203, 183), right and bottom one pixel on.
    EXPECT_EQ(f.points, (QPolygonF{QPointF(97 * 1.25, 97 * 1.25), QPointF(203 * 1.25 + 1, 183 * 1.25 + 1)}));
    EXPECT_EQ(f.stroke, (Stroke{WinRgb(0, 0, 255), 5, LineStyle::Solid}));
    EXPECT_EQ(f.fill.Style, FillStyle::Transparent);

    // At a small scale the frame keeps about 2 pixels a side: w = round(2 /
    // 0.5) = 4 units, 5 outside, a pen of round(4 x 1) = 4 pixels.
    gView.ScaleX = gView.ScaleY = 0.5;
    canvas.reset();
    painter.DrawNodeFrame(1, true);
    EXPECT_EQ(canvas.figures()[0].points[0], QPointF(95 * 0.5, 95 * 0.5));
    EXPECT_EQ(canvas.figures()[0].stroke, (Stroke{WinRgb(255, 0, 0), 4, LineStyle::Solid}));
}

TEST(FlowsheetNodes, AlarmAndSelectionFramesShowOnRedAndBlueBackgrounds)
{
    struct Case {
        WinColor background;
        bool alarm;
        QColor frame;
    };
    const Case cases[] = {
        {WinRgb(255, 255, 255), true, Qt::red},
        {WinRgb(255, 0, 0), true, Qt::blue},
        {WinRgb(255, 255, 255), false, Qt::blue},
        {WinRgb(0, 0, 255), false, Qt::green},
    };
    for (const Case& c : cases) {
        test::StartFlowsheetTask(1, 0, 1);
        test::SetNodeRect(1, 100, 100, 200, 180);
        gCfg.BColor = c.background;
        const QImage image = DrawNodeImage([&c](FlowsheetPainter& p) {
            p.DrawNode(1);
            p.DrawNodeFrame(1, c.alarm);
        });
        // At scale 1 the frame runs 3 units outside the node with a pen of
        // round(2 x 2) = 4 pixels.
        EXPECT_EQ(image.pixelColor(97, 140), c.frame) << c.background << " " << c.alarm;
        EXPECT_EQ(image.pixelColor(150, 97), c.frame);
        EXPECT_EQ(image.pixelColor(300, 300), WinToQColor(c.background));
    }
}

TEST(FlowsheetNodes, CornerMarksAndTheHoverLook)
{
    test::StartFlowsheetTask(1, 0, 2);
    test::SetNodeRect(1, 50, 50, 100, 80);
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    painter.DrawNodeMarks(1);
    const QList<Figure> boxes = canvas.figures(Figure::Kind::Box);
    ASSERT_EQ(boxes.size(), 8);
    // Squares of 2 x gHitMargin pixels (not scaled) centred on the corners.
    const QPointF corners[] = {{100, 100}, {200, 100}, {100, 160}, {200, 160}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[2 * i].points, (QPolygonF{corners[i] - QPointF(4, 4), corners[i] + QPointF(4, 4)}));
        EXPECT_EQ(boxes[2 * i].fill, (Fill{FillStyle::Solid, WinRgb(0, 255, 0)}));
        EXPECT_EQ(boxes[2 * i + 1].stroke.Colour, gOutlineColour);
    }

    // The hover look: the box outlined in the highlight colour, no name, the
    // one-shot flag consumed, the hit margin as before.
    canvas.reset();
    gView.NodeHover = -1;
    EXPECT_FALSE(painter.DrawNode(1));
    EXPECT_EQ(gView.NodeHover, 0);
    EXPECT_EQ(gHitMargin, 4);
    EXPECT_TRUE(canvas.figures(Figure::Kind::Text).isEmpty());
    EXPECT_EQ(canvas.figures(Figure::Kind::Box)[1].stroke.Colour, WinRgb(255, 255, 0));
    // The node's rectangle widens the drawn extents.
    EXPECT_EQ(gView.MaxX, 100);
    EXPECT_EQ(gView.MaxY, 80);
}
