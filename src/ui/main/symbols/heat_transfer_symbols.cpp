// Coolers, heat exchangers and their parts, a furnace, a boiler and a
// cooling tower.
#include "ui/main/symbols/symbol_frame.h"
#include "ui/main/symbols/symbol_painters.h"

#include <numbers>

namespace voran {

namespace {

constexpr double kPi = std::numbers::pi;

// The fan of an air cooler: four curved blades from the hub at the height y
// out to a quarter of the width either side, bending first to the side
// `first` (1 down, -1 up), then to the other.
void DrawFanBlades(SymbolSurface& s, const SymbolBox& b, double y, double first)
{
    const QPointF hub = b.at(0.5, y);
    for (const double side : {-1.0, 1.0})
        for (const double bend : {first, -first})
            Curve(s, hub, b.at(0.5 + 0.1 * side, y + 0.05 * bend), b.at(0.5 + 0.25 * side, y + 0.15 * bend),
                  b.at(0.5 + 0.25 * side, y));
}

}  // namespace

void DrawWaterCooler(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.circle(b.c(0, 0), b.R);
    s.polyline({b.c(-0.5, 1), b.c(-0.5, -0.5), b.c(0, 0.25), b.c(0.5, -0.5)});
    // The cooling water leaves downwards.
    const QPointF start = RoundedPoint(b.c(0.5, -0.5));
    const QPointF tip = RoundedPoint(b.c(0.5, 1));
    s.line(start, QPointF(tip.x(), tip.y() - b.R / 4));
    DrawArrowhead(s, GetArrowhead(start, tip, b.R));
}

void DrawWaterCoolerVertical(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.circle(b.c(0, 0), b.R);
    s.polyline({b.c(-1, -0.5), b.c(0.5, -0.5), b.c(-0.5, 0), b.c(0.5, 0.5)});
    const QPointF start = RoundedPoint(b.c(0.5, 0.5));
    const QPointF tip = RoundedPoint(b.c(-1, 0.5));
    s.line(start, QPointF(tip.x() + b.R / 4, tip.y()));
    DrawArrowhead(s, GetArrowhead(start, tip, b.R));
}

void DrawSimpleHeatExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2, int width)
{
    SymbolPainting painting(s, width);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.circle(b.c(0, 0), b.R);
    s.polyline({b.c(-1, 0), b.c(-0.5, 0), b.c(0, -0.5), b.c(0, 0.5), b.c(0.5, 0), b.c(1, 0)});
}

void DrawSimpleHeatExchangerVertical(SymbolSurface& s, float x1, float y1, float x2, float y2, int width)
{
    SymbolPainting painting(s, width);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.circle(b.c(0, 0), b.R);
    s.polyline({b.c(0, -1), b.c(0, -0.5), b.c(0.5, 0), b.c(-0.5, 0), b.c(0, 0.5), b.c(0, 1)});
}

void DrawSimpleFurnace(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.line(b.at(0, 1), b.at(1, 1));
    s.polyline({b.at(0, 1), b.at(0, 0.5), b.at(1.0 / 3, 0.25), b.at(1.0 / 3, 0)});
    s.polyline({b.at(1, 1), b.at(1, 0.5), b.at(2.0 / 3, 0.25), b.at(2.0 / 3, 0)});
    s.line(b.at(0.5, 1), b.at(0.5, 6.0 / 7));
    // The flame above the burner; the filled shapes take whole units.
    const QPointF topLeft = RoundedPoint(QPointF(b.Cx - b.W / 12.0, b.Y2 - b.H / 5.0));
    const QPointF bottomRight = RoundedPoint(QPointF(b.Cx + b.W / 12.0, b.Y2 - b.H / 7.0));
    s.fillEllipse(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y(), s.backColour());
}

void DrawAirCooler(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    const double w = b.W;
    const QPointF centre = b.c(0, 0);
    for (const double side : {0.1, 0.9}) {
        const double control = side < 0.5 ? 0.3 : 0.7;
        for (const double sign : {1.0, -1.0})
            Curve(s, centre, QPointF(b.X1 + control * w, b.Cy + sign * 0.1 * w),
                  QPointF(b.X1 + side * w, b.Cy + sign * w / 12), QPointF(b.X1 + side * w, b.Cy));
    }
    s.line(QPointF(b.Cx, b.Cy - 0.1 * w), QPointF(b.Cx, b.Cy + w / 6));
    s.box(QPointF(b.X1, b.Cy - w / 6), QPointF(b.X2, b.Cy + 0.2 * w));
}

void DrawPlateExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.line(b.at(0, 0), b.at(1, 0));
    s.line(b.at(0, 1), b.at(1, 1));
    for (int k = 0; k <= 6; ++k)
        s.line(b.at(k / 6.0, 0), b.at(k / 6.0, 1));
}

void DrawFixedTubeExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.line(b.at(1.0 / 7, 0), b.at(6.0 / 7, 0));
    s.line(b.at(1.0 / 7, 1), b.at(6.0 / 7, 1));
    s.line(b.at(2.0 / 7, 0), b.at(2.0 / 7, 1));
    s.line(b.at(5.0 / 7, 0), b.at(5.0 / 7, 1));
    Curve(s, b.at(1.0 / 7, 0), b.at(0, 0.25), b.at(0, 0.75), b.at(1.0 / 7, 1));
    Curve(s, b.at(6.0 / 7, 0), b.at(1, 0.25), b.at(1, 0.75), b.at(6.0 / 7, 1));
}

void DrawFloatingHeadExchanger(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.line(b.at(1.0 / 7, 0), b.at(6.0 / 7, 0));
    s.line(b.at(1.0 / 7, 1), b.at(6.0 / 7, 1));
    s.line(b.at(5.0 / 7, 0), b.at(5.0 / 7, 1));
    Curve(s, b.at(1.0 / 7, 0), b.at(0, 0.25), b.at(0, 0.75), b.at(1.0 / 7, 1));
    Curve(s, b.at(6.0 / 7, 0), b.at(1, 0.2), b.at(1, 0.8), b.at(6.0 / 7, 1));
    s.line(b.at(5.0 / 7, 0.5), b.at(0.97, 0.5));
}

void DrawSteamReboiler(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitWidth(2);
    b.limitHeight(0.5);
    s.line(b.at(0.4, 0), b.at(6.0 / 7, 0));
    s.line(b.at(1.0 / 7, 1), b.at(6.0 / 7, 1));
    s.polyline({b.at(0.4, 0), b.at(2.0 / 7, 0.5), b.at(2.0 / 7, 1)});
    s.line(b.at(5.0 / 7, 0.5), b.at(5.0 / 7, 1));
    s.line(b.at(1.0 / 7, 0.5), b.at(2.0 / 7, 0.5));
    s.line(b.at(0.03, 0.75), b.at(2.0 / 7, 0.75));
    Curve(s, b.at(1.0 / 7, 0.5), b.at(0, 0.62), b.at(0, 0.87), b.at(1.0 / 7, 1));
    Curve(s, b.at(6.0 / 7, 0), b.at(1, 0.2), b.at(1, 0.8), b.at(6.0 / 7, 1));
}

void DrawForcedAirCooler(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.box(b.at(0, 0), b.at(1, 0.45));
    s.line(b.at(0.25, 0), b.at(0.25, 0.45));
    s.line(b.at(0.75, 0), b.at(0.75, 0.45));
    s.line(b.at(0.25, 0.45), b.at(0.1, 1));
    s.line(b.at(0.75, 0.45), b.at(0.9, 1));
    DrawFanBlades(s, b, 0.75, 1);
}

void DrawNaturalFlowAirCooler(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.box(b.at(0, 0.55), b.at(1, 1));
    s.line(b.at(0.2, 0.55), b.at(0.2, 1));
    s.line(b.at(0.8, 0.55), b.at(0.8, 1));
    s.line(b.at(0.2, 0.55), b.at(0.25, 0));
    s.line(b.at(0.8, 0.55), b.at(0.75, 0));
    DrawFanBlades(s, b, 0.25, -1);
}

void DrawCoalBoiler(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitWidth(1);
    b.limitHeight(2.5);
    s.line(b.at(0.05, 0), b.at(0.95, 0));
    s.polyline({b.at(0.05, 0), b.at(0.05, 0.9), b.at(0.25, 1), b.at(0.5, 0.9), b.at(0.5, 0.35), b.at(0.4, 0.3),
                b.at(0.57, 0.23), b.at(0.57, 0.49)});
    s.polyline({b.at(0.95, 0), b.at(0.95, 0.57), b.at(0.85, 0.57), b.at(0.75, 0.62), b.at(0.57, 0.49)});
    s.box(b.at(0.95, 0.38), b.at(1, 0.57));
    // The heating surfaces in the upper part, drawn thin.
    const QPointF a1 = b.at(0.07, 0.03), a2 = b.at(0.4, 0.23);
    DrawSimpleHeatExchanger(s, float(a1.x()), float(a1.y()), float(a2.x()), float(a2.y()), 1);
    const QPointF c1 = b.at(0.55, 0.03), c2 = b.at(0.93, 0.23);
    DrawSimpleHeatExchangerVertical(s, float(c1.x()), float(c1.y()), float(c2.x()), float(c2.y()), 1);
}

void DrawCoolingTower(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitWidth(0.6);
    b.limitHeight(2);
    s.line(b.at(0.25, 0.15), b.at(0.75, 0.15));
    s.line(b.at(0, 1), b.at(1, 1));
    Curve(s, b.at(0.25, 0.15), b.at(0.25, 0.35), b.at(0.23, 0.55), b.at(0, 1));
    Curve(s, b.at(0.75, 0.15), b.at(0.75, 0.35), b.at(0.77, 0.55), b.at(1, 1));
    // The water distribution, thin.
    const QPointF a1 = b.at(0, 0.8), a2 = b.at(0.7, 0.9);
    DrawSprayingEquipment(s, float(a1.x()), float(a1.y()), float(a2.x()), float(a2.y()), 1);
    ThinPen(s);
    s.line(b.at(0.35, 0.12), b.at(0.5, 0));
    s.line(b.at(0.5, 0.12), b.at(0.65, 0));
    s.line(b.at(0.65, 0.12), b.at(0.8, 0));
}

void DrawExchangerTubes(SymbolSurface& s, float x1, float y1, float x2, float y2, int width)
{
    SymbolPainting painting(s, width);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitHeight(1);
    const double bend = 0.125 * b.H;
    s.line(b.at(0.105, 0), b.at(1, 0));
    s.arc(b.at(0.105, 0.1175), bend, kPi / 2, 3 * kPi / 2);
    s.line(b.at(0.105, 0.25), b.at(0.895, 0.25));
    s.arc(b.at(0.895, 0.3675), bend, 3 * kPi / 2, kPi / 2);
    s.line(b.at(0.105, 0.5), b.at(0.895, 0.5));
    s.arc(b.at(0.105, 0.6175), bend, kPi / 2, 3 * kPi / 2);
    s.line(b.at(0.105, 0.75), b.at(0.895, 0.75));
    s.arc(b.at(0.895, 0.8775), bend, 3 * kPi / 2, kPi / 2);
    s.line(b.at(0, 1), b.at(0.895, 1));
}

void DrawExchangerTubesVertical(SymbolSurface& s, float x1, float y1, float x2, float y2, int width)
{
    SymbolPainting painting(s, width);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitWidth(1);
    const double bend = 0.125 * b.W;
    s.line(b.at(0, 0), b.at(0, 0.895));
    s.arc(b.at(0.125, 0.875), bend, kPi, 0);
    s.line(b.at(0.25, 0.105), b.at(0.25, 0.895));
    // The second bend sits at 0.37 of the width, a hair left of its tubes.
    s.arc(b.at(0.37, 0.125), bend, 0, kPi);
    s.line(b.at(0.5, 0.105), b.at(0.5, 0.895));
    s.arc(b.at(0.625, 0.875), bend, kPi, 0);
    s.line(b.at(0.75, 0.105), b.at(0.75, 0.895));
    s.arc(b.at(0.875, 0.125), bend, 0, kPi);
    s.line(b.at(1, 0.105), b.at(1, 1));
}

void DrawExchangerShell(SymbolSurface& s, float x1, float y1, float x2, float y2, int width)
{
    SymbolPainting painting(s, width);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitHeight(0.5);
    b.limitWidth(8);
    const double e = 0.375 * b.H;  // radius of the shell's ends
    const double l = b.X1, r = b.X2, cy = b.Cy;
    s.line(QPointF(l + e, cy - e), QPointF(r - e, cy - e));
    s.line(QPointF(l + e, cy + e), QPointF(r - e, cy + e));
    s.arc(QPointF(l + e, cy), e, kPi / 2, 3 * kPi / 2);
    s.arc(QPointF(r - e, cy), e, 3 * kPi / 2, kPi / 2);
    ThinPen(s);
    s.line(QPointF(l + 1.5 * e, cy - e), QPointF(l + 1.5 * e, cy + e));
    s.line(QPointF(r - 1.5 * e, cy - e), QPointF(r - 1.5 * e, cy + e));
    s.line(QPointF(l, cy), QPointF(l + 1.5 * e, cy));
    NormalPen(s, width);
    // Nozzles: a stub from the shell out to 0.495 h from the centre line with
    // a cross bar there.
    const double reach = 0.495 * b.H;
    const auto nozzle = [&](double x, double sign, double barFrom, double barTo) {
        s.line(QPointF(x, cy + sign * e), QPointF(x, cy + sign * reach));
        s.line(QPointF(barFrom, cy + sign * reach), QPointF(barTo, cy + sign * reach));
    };
    nozzle(l + 1.15 * e, -1, l + 1.01 * e, l + 1.3 * e);
    nozzle(r - 1.85 * e, -1, r - 2 * e, r - 1.7 * e);
    nozzle(l + 1.15 * e, 1, l + 1.01 * e, l + 1.3 * e);
    nozzle(l + 1.85 * e, 1, l + 1.7 * e, l + 1.99 * e);
}

}  // namespace voran
