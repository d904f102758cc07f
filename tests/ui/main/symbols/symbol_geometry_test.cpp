// The drawing of the symbols, read back as exact figures: the worked
// examples, the shared frame and arrowhead rules, and what every symbol
// does in every shape of box.
#include "symbol_recording.h"

#include "ui/main/symbols/symbol_frame.h"
#include "ui/main/symbols/symbol_painters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace voran;
using namespace voran::test;

namespace {

constexpr WinColor kYellow = 0x00FFFF;
const Stroke kPen2{0, 2, LineStyle::Solid};

QList<QPolygonF> Lines(const QList<Figure>& figures)
{
    QList<QPolygonF> out;
    for (const Figure& f : OfKind(figures, Figure::Kind::Line))
        out.append(f.points);
    return out;
}

QPolygonF Segment(double x1, double y1, double x2, double y2)
{
    return QPolygonF{QPointF(x1, y1), QPointF(x2, y2)};
}

}  // namespace

TEST(EquipmentSymbolDrawing, SimpleHeatExchangerIn90By60)
{
    const QList<Figure> f = SymbolFigures(3, 0, 0, 90, 60);
    ASSERT_EQ(f.size(), 6);
    // The circle of radius 30 about (45, 30), unfilled.
    EXPECT_EQ(f[0].kind, Figure::Kind::Ellipse);
    EXPECT_EQ(f[0].points, (QPolygonF{QPointF(15, 0), QPointF(75, 60)}));
    EXPECT_EQ(f[0].stroke, kPen2);
    EXPECT_EQ(f[0].fill.Style, FillStyle::Transparent);
    // (15, 30) - (30, 30) - (45, 15) - (45, 45) - (60, 30) - (75, 30).
    EXPECT_EQ(Lines(f), (QList<QPolygonF>{Segment(15, 30, 30, 30), Segment(30, 30, 45, 15), Segment(45, 15, 45, 45),
                                          Segment(45, 45, 60, 30), Segment(60, 30, 75, 30)}));
    for (const Figure& line : OfKind(f, Figure::Kind::Line))
        EXPECT_EQ(line.stroke, kPen2);
}

TEST(EquipmentSymbolDrawing, ThirdTurbineDrawsTwoTrapezoidsCentredInItsHalves)
{
    const QList<QPolygonF> lines = Lines(SymbolFigures(41, 0, 0, 200, 60));
    EXPECT_EQ(lines, (QList<QPolygonF>{Segment(5, 3, 95, 16.5), Segment(95, 16.5, 95, 43.5), Segment(95, 43.5, 5, 57),
                                       Segment(5, 57, 5, 3), Segment(195, 3, 105, 16.5),
                                       Segment(105, 16.5, 105, 43.5), Segment(105, 43.5, 195, 57),
                                       Segment(195, 57, 195, 3)}));
    // Compressor and turbine are one drawing; the second turbine mirrors it.
    const QList<Figure> compressor = SymbolFigures(25, 10, 20, 130, 80);
    const QList<Figure> turbine = SymbolFigures(39, 10, 20, 130, 80);
    const QList<Figure> mirrored = SymbolFigures(40, 10, 20, 130, 80);
    ASSERT_EQ(compressor.size(), turbine.size());
    ASSERT_EQ(compressor.size(), mirrored.size());
    for (qsizetype i = 0; i < compressor.size(); ++i) {
        EXPECT_TRUE(SameFigure(compressor[i], turbine[i])) << i;
        for (int k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(mirrored[i].points[k].x(), 140 - compressor[i].points[k].x());
            EXPECT_DOUBLE_EQ(mirrored[i].points[k].y(), compressor[i].points[k].y());
        }
    }
    // Five wide to three high in a wide box, the full width in a tall one.
    const QList<QPolygonF> wide = Lines(SymbolFigures(25, 0, 0, 300, 60));
    EXPECT_EQ(wide.first(), Segment(105, 3, 195, 16.5));
    const QList<QPolygonF> tall = Lines(SymbolFigures(25, 0, 0, 50, 300));
    EXPECT_EQ(tall.first(), Segment(0, 135, 50, 142.5));
}

TEST(EquipmentSymbolDrawing, CentrifugalPumpKeepsItsStandInsideTheBox)
{
    const QList<Figure> f = SymbolFigures(12, 0, 0, 100, 100);
    const QList<Figure> circles = OfKind(f, Figure::Kind::Ellipse);
    ASSERT_EQ(circles.size(), 1);
    EXPECT_EQ(circles[0].points, (QPolygonF{QPointF(7.5, 7.5), QPointF(92.5, 92.5)}));  // radius 42.5
    const QList<QPolygonF> lines = Lines(f);
    ASSERT_EQ(lines.size(), 3);
    // The base 48.875 below the centre.
    EXPECT_EQ(lines[0], Segment(7.5, 98.875, 92.5, 98.875));
    EXPECT_EQ(lines[1], Segment(7.5, 98.875, 20.25, 81.875));
    // Symbol 13 is the same casing with a bar and a cross in it.
    const QList<Figure> g = SymbolFigures(13, 0, 0, 100, 100);
    ASSERT_EQ(g.size(), f.size() + 3);
    for (qsizetype i = 0; i < f.size(); ++i)
        EXPECT_TRUE(SameFigure(f[i], g[i]));
    EXPECT_EQ(Lines(g)[3], Segment(16, 50, 84, 50));
}

TEST(EquipmentSymbolDrawing, ArrowheadRule)
{
    struct Case {
        QPointF start, tip;
        double r;
        double length, halfWidth;
        bool drawn;
        QPointF corner1, corner2;
    };
    const Case cases[] = {
        // Symbol 43 in 20 x 20: round(2.5) = 2 and round(0.67) = 1.
        {{10, 2}, {0, 2}, 10, 2, 1, true, {2, 1}, {2, 3}},
        {{0, 0}, {0, 10}, 40, 10, 3, true, {-3, 0}, {3, 0}},    // down
        {{0, 10}, {0, 0}, 40, 10, 3, true, {3, 10}, {-3, 10}},  // up
        {{0, 0}, {10, 0}, 40, 10, 3, true, {0, 3}, {0, -3}},    // right
        // The length stops at 300 units however large the symbol.
        {{0, 0}, {0, 5000}, 5000, 300, 100, true, {-100, 4700}, {100, 4700}},
        // Not shorter than r: left out.
        {{0, 0}, {0, 0}, 0, 0, 0, false, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Arrowhead h = GetArrowhead(c.start, c.tip, c.r);
        EXPECT_EQ(h.Length, c.length) << c.r;
        EXPECT_EQ(h.HalfWidth, c.halfWidth) << c.r;
        EXPECT_EQ(h.Drawn, c.drawn) << c.r;
        if (c.drawn) {
            EXPECT_EQ(h.Corner1, c.corner1) << c.r;
            EXPECT_EQ(h.Corner2, c.corner2) << c.r;
        }
    }
}

TEST(EquipmentSymbolDrawing, PumpHeadsPointLeftAtTheOutletAndAtTheCentre)
{
    const QList<QPolygonF> lines = Lines(SymbolFigures(43, 0, 0, 20, 20));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], Segment(10, 2, 2.2, 2));  // outlet
    EXPECT_EQ(lines[1], Segment(20, 10, 12.2, 10));  // inlet
    EXPECT_EQ(lines.mid(2, 3), (QList<QPolygonF>{Segment(0, 2, 2, 1), Segment(2, 1, 2, 3), Segment(2, 3, 0, 2)}));
    EXPECT_EQ(lines.mid(5, 3),
              (QList<QPolygonF>{Segment(10, 10, 12, 9), Segment(12, 9, 12, 11), Segment(12, 11, 10, 10)}));
}

TEST(EquipmentSymbolDrawing, WaterCoolerArrowLosesItsHeadOnlyInADegenerateBox)
{
    // r = 2000: the head stays 300 long; the shaft ends r/4 before the tip.
    const QList<QPolygonF> big = Lines(SymbolFigures(1, 0, 0, 4000, 4000));
    ASSERT_EQ(big.size(), 3 + 1 + 3);
    EXPECT_EQ(big[3], Segment(3000, 1000, 3000, 3500));
    EXPECT_EQ(big[4], Segment(3000, 4000, 2900, 3700));
    // A box without width has r = 0: the shaft only.
    EXPECT_EQ(Lines(SymbolFigures(1, 50, 0, 50, 80)).size(), 3 + 1);
    const QList<QPolygonF> vertical = Lines(SymbolFigures(2, 0, 0, 80, 80));
    ASSERT_EQ(vertical.size(), 3 + 1 + 3);
    EXPECT_EQ(vertical[3], Segment(60, 60, 10, 60));  // shaft to the left
    EXPECT_EQ(vertical[4], Segment(0, 60, 10, 57));   // head pointing left
}

TEST(EquipmentSymbolDrawing, BezierCurveIsAPolylineFromFirstToLastControlPoint)
{
    EXPECT_FLOAT_EQ(BezierPoint(0.5, 0, 0, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(BezierPoint(0, 3, 7, 8, 9), 3);
    EXPECT_FLOAT_EQ(BezierPoint(1, 3, 7, 8, 9), 9);
    RecordingCanvas canvas;
    SymbolSurface surface(canvas);
    surface.pen.Style = LineStyle::Dot;
    Curve(surface, QPointF(0, 0), QPointF(0, 100), QPointF(100, 100), QPointF(100, 0));
    const QList<Figure> lines = canvas.figures();
    // t grows by 0.01 in single precision: about a hundred segments.
    EXPECT_GE(lines.size(), 100);
    EXPECT_LE(lines.size(), 101);
    EXPECT_EQ(lines.first().points.first(), QPointF(0, 0));
    EXPECT_EQ(lines.last().points.last(), QPointF(100, 0));
    EXPECT_NEAR(lines[49].points.last().y(), 75, 0.1);
    // The curve is drawn with the solid pen.
    EXPECT_EQ(surface.pen.Style, LineStyle::Solid);
    for (const Figure& l : lines)
        EXPECT_EQ(l.stroke.Style, LineStyle::Solid);
}

TEST(EquipmentSymbolDrawing, ReversedCornersDrawTheSameSymbol)
{
    for (int n = 1; n <= kEquipmentSymbolCount; ++n) {
        const QList<Figure> ordered = SymbolFigures(n, 10, 20, 150, 90);
        for (const QList<Figure>& other :
             {SymbolFigures(n, 150, 90, 10, 20), SymbolFigures(n, 150, 20, 10, 90), SymbolFigures(n, 10, 90, 150, 20)}) {
            ASSERT_EQ(other.size(), ordered.size()) << n;
            for (qsizetype i = 0; i < ordered.size(); ++i)
                EXPECT_TRUE(SameFigure(other[i], ordered[i])) << "symbol " << n << ", figure " << i;
        }
    }
}

TEST(EquipmentSymbolDrawing, BoxesWithoutWidthOrHeightFailNothing)
{
    for (int n = 1; n <= kEquipmentSymbolCount; ++n) {
        for (const QList<Figure>& f :
             {SymbolFigures(n, 50, 10, 50, 90), SymbolFigures(n, 10, 50, 90, 50), SymbolFigures(n, 5, 5, 5, 5)}) {
            for (const Figure& figure : f)
                for (const QPointF& p : ReachedPoints(figure))
                    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << n;
        }
    }
    // A circle symbol collapses to its centre.
    const QList<Figure> point = SymbolFigures(3, 50, 10, 50, 90);
    EXPECT_EQ(point.first().points, (QPolygonF{QPointF(50, 50), QPointF(50, 50)}));
}

// The three preview boxes of the symbol chooser (tall, square, wide), in
// pixels.
class EveryShape : public testing::TestWithParam<QRectF> {};

TEST_P(EveryShape, EverySymbolDrawsAndLeavesThePenAsItFoundIt)
{
    const QRectF box = GetParam();
    for (int n = 1; n <= kEquipmentSymbolCount; ++n) {
        RecordingCanvas canvas;
        SymbolSurface surface(canvas, 0xFFFFFF);
        surface.pen = SymbolPen{0x800000, 3, LineStyle::Solid, 0x123456, FillStyle::Transparent};
        DrawEquipmentSymbol(&surface, n, float(box.left()), float(box.top()), float(box.right()),
                            float(box.bottom()), 0);
        EXPECT_GT(canvas.figures().size(), 2) << n;
        EXPECT_EQ(surface.pen.Width, 3) << n;
        EXPECT_EQ(surface.pen.Style, LineStyle::Solid) << n;
        EXPECT_EQ(surface.pen.Colour, 0x800000) << n;
        EXPECT_EQ(surface.pen.FillKind, FillStyle::Transparent) << n;
        // Yellow, but the pen colour after the control valves' dot.
        EXPECT_EQ(surface.pen.FillColour, n == 45 || n == 46 ? 0x800000 : kYellow) << n;
        EXPECT_TRUE(surface.Persistent) << n;
        EXPECT_GE(surface.refreshCount(), 1) << n;
        // Lines and outlines in the pen colour (the filled shapes of symbols
        // 34, 35 and 51 have their own colours).
        for (const Figure& f : canvas.figures().mid(1)) {
            if (f.kind == Figure::Kind::Line || f.kind == Figure::Kind::Arc) {
                EXPECT_EQ(f.stroke.Colour, 0x800000) << n;
            }
        }
        // Inside the box but for a pen's width; the detailed column's nozzle
        // and the flat casing of the air cooler in a wide box stand out.
        const double slack = n == 36 ? 0.15 * box.width() + 2 : n == 8 ? 0.05 * box.width() + 2 : 2;
        for (const Figure& f : canvas.figures().mid(1))
            for (const QPointF& p : ReachedPoints(f))
                EXPECT_TRUE(box.adjusted(-slack, -slack, slack, slack).contains(p))
                    << "symbol " << n << " reaches " << p.x() << ", " << p.y();
    }
}

INSTANTIATE_TEST_SUITE_P(PreviewBoxes, EveryShape,
                         testing::Values(QRectF(456, 32, 49, 137), QRectF(416, 280, 137, 129),
                                         QRectF(416, 200, 137, 49)),
                         [](const testing::TestParamInfo<QRectF>& info) {
                             const QRectF& r = info.param;
                             return std::string(r.width() < r.height() ? "Tall"
                                                : r.width() > 2 * r.height() ? "Wide"
                                                                             : "Square");
                         });

TEST(EquipmentSymbolDrawing, MixerArcStartsAtThreePointOneFour)
{
    const QList<Figure> arcs = OfKind(SymbolFigures(10, 0, 0, 100, 100), Figure::Kind::Arc);
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_EQ(arcs[0].startAngle, 3.14);
    EXPECT_DOUBLE_EQ(arcs[0].endAngle, 2 * std::numbers::pi);
    EXPECT_EQ(arcs[0].radius, 50);
}

TEST(EquipmentSymbolDrawing, DetailedColumnNozzleStandsBeyondItsBox)
{
    // A narrow box is not limited: the nozzle reaches 1.15 of the width.
    const QList<QPolygonF> lines = Lines(SymbolFigures(36, 0, 0, 40, 100));
    EXPECT_TRUE(lines.contains(Segment(46, 20, 46, 40)));
    EXPECT_TRUE(lines.contains(Segment(40, 28, 44, 28)));
}

TEST(EquipmentSymbolDrawing, ColumnsDrawDashedThinTraysAndEndSolid)
{
    for (const int n : {24, 36}) {
        const QList<Figure> f = SymbolFigures(n, 0, 0, 60, 180);
        int dashed = 0;
        bool solidAfterDashes = false;
        for (const Figure& line : OfKind(f, Figure::Kind::Line)) {
            if (line.stroke.Style == LineStyle::Dash) {
                EXPECT_EQ(line.stroke.Width, 1);
                ++dashed;
            } else if (dashed > 0) {
                EXPECT_EQ(line.stroke, kPen2);
                solidAfterDashes = true;
            }
        }
        EXPECT_EQ(dashed, n == 24 ? 6 : 3) << n;
        EXPECT_EQ(solidAfterDashes, n == 36) << n;
    }
    // The simple column's trays at 2/9, 23/90, 13/45, 0.7, 11/15 and 7/9.
    const QList<Figure> trays = SymbolFigures(24, 0, 0, 90, 90);
    EXPECT_EQ(trays[trays.size() - 6].points, QPolygonF({QPointF(0, 20), QPointF(90, 20)}));
    EXPECT_EQ(trays.last().points, QPolygonF({QPointF(0, 70), QPointF(90, 70)}));
}

TEST(EquipmentSymbolDrawing, PistonsAreBlackOutlinedInThePen)
{
    for (const int n : {34, 35}) {
        RecordingCanvas canvas;
        SymbolSurface surface(canvas, 0);
        surface.pen.Colour = 0x0000FF;
        DrawEquipmentSymbol(&surface, n, 0, 0, 80, 100, 0x000001);
        const QList<Figure> boxes = OfKind(canvas.figures().mid(1), Figure::Kind::Box);
        ASSERT_EQ(boxes.size(), 3) << n;
        EXPECT_EQ(boxes[1].fill, (Fill{FillStyle::Solid, 0})) << n;
        EXPECT_EQ(boxes[1].stroke.Colour, 0) << n;
        EXPECT_EQ(boxes[2].points, boxes[1].points) << n;
        EXPECT_EQ(boxes[2].stroke.Colour, 0x0000FF) << n;
        EXPECT_EQ(boxes[2].fill.Style, FillStyle::Transparent) << n;
    }
}

TEST(EquipmentSymbolDrawing, ControlValvesDotInThePenColour)
{
    RecordingCanvas canvas;
    SymbolSurface surface(canvas);
    surface.pen.Colour = 0x00FF00;
    DrawEquipmentSymbol(&surface, 45, 0, 0, 100, 100, 0);
    const QList<Figure> dots = OfKind(canvas.figures(), Figure::Kind::Ellipse);
    ASSERT_EQ(dots.size(), 1);
    EXPECT_EQ(dots[0].fill, (Fill{FillStyle::Solid, 0x00FF00}));
    EXPECT_NEAR(dots[0].points[1].x() - dots[0].points[0].x(), 9, 1e-4);  // radius 0.09 r
    EXPECT_EQ(surface.pen.FillKind, FillStyle::Transparent);
    EXPECT_EQ(surface.pen.FillColour, 0x00FF00);
}

TEST(EquipmentSymbolDrawing, NuclearSymbolPaintsItsDiscsAndRestoresPersistentDrawing)
{
    RecordingCanvas canvas, transient;
    SymbolSurface surface(canvas, 0xFFFFFF, &transient);
    surface.Persistent = false;
    surface.pen.Colour = 0x0000FF;
    DrawNuclearEquipment(surface, 0, 0, 101, 101, 2);
    EXPECT_FALSE(surface.Persistent);
    EXPECT_TRUE(transient.isEmpty());
    const QList<Figure> discs = OfKind(canvas.figures(), Figure::Kind::Ellipse);
    ASSERT_EQ(discs.size(), 5);
    const WinColor colours[] = {0, kYellow, 0, kYellow, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(discs[i].fill, (Fill{FillStyle::Solid, colours[i]})) << i;
    // Whole units: the square of radius r = 50.5 about (50.5, 50.5).
    EXPECT_EQ(discs[0].points, (QPolygonF{QPointF(0, 0), QPointF(101, 101)}));
    EXPECT_EQ(discs[0].stroke.Colour, 0x0000FF);
    EXPECT_EQ(discs[3].stroke.Colour, kYellow);
    EXPECT_EQ(surface.pen.Colour, 0x0000FF);
    const QList<Figure> blades = OfKind(canvas.figures(), Figure::Kind::Polygon);
    ASSERT_EQ(blades.size(), 3);
    for (const Figure& b : blades) {
        EXPECT_EQ(b.points.size(), 5);
        EXPECT_EQ(b.stroke, (Stroke{kYellow, 1, LineStyle::Solid}));
        EXPECT_EQ(b.fill, (Fill{FillStyle::Solid, kYellow}));
    }
    // The first blade, centred at 60 degrees from straight down, lies right of
    // and below the centre; the second one points up.
    EXPECT_EQ(blades[0].points[1], QPointF(std::nearbyint(50.5 + 0.808 * 50.5 * 0.5),
                                           std::nearbyint(50.5 + 0.808 * 50.5 * std::sqrt(3.0) / 2)));
    for (const QPointF& p : blades[1].points.mid(1))
        EXPECT_LT(p.y(), 50);
}

TEST(EquipmentSymbolDrawing, FurnaceFlameIsFilledWithTheBackground)
{
    RecordingCanvas canvas;
    SymbolSurface surface(canvas, 0xE0E0E0);
    DrawEquipmentSymbol(&surface, 5, 0, 0, 120, 70, 0x00FF00);
    const QList<Figure> flames = OfKind(canvas.figures(), Figure::Kind::Ellipse);
    ASSERT_EQ(flames.size(), 1);
    EXPECT_EQ(flames[0].fill, (Fill{FillStyle::Solid, 0xE0E0E0}));
    // From (cx - w/12, y2 - h/5) to (cx + w/12, y2 - h/7), in whole units.
    EXPECT_EQ(flames[0].points, (QPolygonF{QPointF(50, 56), QPointF(70, 60)}));
}

TEST(EquipmentSymbolDrawing, CompositeSymbolsDrawTheirPartsThin)
{
    // The coal boiler's two heat exchangers.
    const QList<Figure> boiler = SymbolFigures(37, 0, 0, 300, 100);
    const QList<Figure> circles = OfKind(boiler, Figure::Kind::Ellipse);
    ASSERT_EQ(circles.size(), 2);
    for (const Figure& c : circles)
        EXPECT_EQ(c.stroke.Width, 1);
    // In a wide box the boiler stands in a centred square.
    EXPECT_EQ(OfKind(boiler, Figure::Kind::Line).first().points, Segment(105, 0, 195, 0));
    // The cooling tower's spray nozzles.
    int thin = 0;
    for (const Figure& l : OfKind(SymbolFigures(38, 0, 0, 60, 100), Figure::Kind::Line))
        thin += l.stroke.Width == 1 ? 1 : 0;
    EXPECT_EQ(thin, 2 + 4 + 3);  // feed pipe, four jets, vapour
}

TEST(EquipmentSymbolDrawing, ReboilerAndTubesKeepTheirProportions)
{
    // The reboiler in a square: the middle half of the height.
    for (const Figure& f : SymbolFigures(21, 0, 0, 100, 100))
        for (const QPointF& p : ReachedPoints(f))
            EXPECT_TRUE(p.y() >= 25 - 1e-4 && p.y() <= 75 + 1e-4) << p.y();
    // The vertical tubes in a wide box keep their spacing from the height;
    // the second bend sits at 0.37 of the width.
    const QList<Figure> tubes = SymbolFigures(49, 0, 0, 300, 100);
    const QList<Figure> bends = OfKind(tubes, Figure::Kind::Arc);
    ASSERT_EQ(bends.size(), 4);
    EXPECT_EQ(bends[0].points.first(), QPointF(112.5, 87.5));
    EXPECT_EQ(bends[1].points.first(), QPointF(137, 12.5));
    EXPECT_EQ(bends[1].radius, 12.5);
    EXPECT_EQ(OfKind(tubes, Figure::Kind::Line).first().points, Segment(100, 0, 100, 89.5));
}

TEST(EquipmentSymbolDrawing, AirCoolerFansBendTheirBladesBothWays)
{
    // Forced draught: the fan below the bundle, the first blade bending down
    // to the left; natural draught: the fan above, the first blade bending up.
    struct Case {
        int n;
        QPointF hub, bladeMiddle, bladeEnd;
    };
    const Case cases[] = {{28, {50, 75}, {33.75, 82.5}, {25, 75}}, {29, {50, 25}, {33.75, 17.5}, {25, 25}}};
    for (const Case& c : cases) {
        const QList<QPolygonF> lines = Lines(SymbolFigures(c.n, 0, 0, 100, 100));
        const qsizetype first = 4;  // after the bundle's lines and the legs or walls
        EXPECT_EQ(lines[first].first(), c.hub) << c.n;
        EXPECT_NEAR(lines[first + 49].last().x(), c.bladeMiddle.x(), 0.2) << c.n;
        EXPECT_NEAR(lines[first + 49].last().y(), c.bladeMiddle.y(), 0.2) << c.n;
        // Four blades of about a hundred segments each; the last ends right.
        EXPECT_GE(lines.size(), first + 400) << c.n;
        EXPECT_EQ(lines.last().last(), QPointF(75, c.hub.y())) << c.n;
        int ends = 0;
        for (const QPolygonF& l : lines)
            ends += l.last() == c.bladeEnd ? 1 : 0;
        EXPECT_EQ(ends, 2) << c.n;
    }
}
