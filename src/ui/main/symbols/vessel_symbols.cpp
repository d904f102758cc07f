// Vessels, tanks, columns, separators and the remaining symbols.
#include "ui/main/symbols/symbol_frame.h"
#include "ui/main/symbols/symbol_painters.h"

#include <array>
#include <cmath>
#include <numbers>

namespace voran {

namespace {

constexpr double kPi = std::numbers::pi;

// Straight sides and two dished heads.
void DrawVesselOutline(SymbolSurface& s, const SymbolBox& b)
{
    s.line(b.at(0, 1.0 / 7), b.at(0, 6.0 / 7));
    s.line(b.at(1, 1.0 / 7), b.at(1, 6.0 / 7));
    Curve(s, b.at(0, 1.0 / 7), b.at(0.25, 0), b.at(0.75, 0), b.at(1, 1.0 / 7));
    Curve(s, b.at(0, 6.0 / 7), b.at(0.25, 1), b.at(0.75, 1), b.at(1, 6.0 / 7));
}

// Lines across the box at the given heights.
void DrawAcross(SymbolSurface& s, const SymbolBox& b, std::initializer_list<double> heights)
{
    for (const double y : heights)
        s.line(b.at(0, y), b.at(1, y));
}

// Lines between pairs of box points, (fx1, fy1, fx2, fy2) each.
void DrawLines(SymbolSurface& s, const SymbolBox& b, std::initializer_list<std::array<double, 4>> lines)
{
    for (const auto& l : lines)
        s.line(b.at(l[0], l[1]), b.at(l[2], l[3]));
}

}  // namespace

void DrawSprayingEquipment(SymbolSurface& s, float x1, float y1, float x2, float y2, int width)
{
    SymbolPainting painting(s, width);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.polyline({b.at(0, 0.25), b.at(0.75, 0.25), b.at(0.75, 2.0 / 3)});
    const QPointF nozzle = b.at(0.75, 2.0 / 3);
    for (const QPointF jet : {b.at(0.5, 0.9), b.at(1, 0.9), b.at(0.66, 1), b.at(0.83, 1)})
        s.line(nozzle, jet);
}

void DrawMixer(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.polyline({b.c(-1, 0), b.c(-1, -1), b.c(1, -1), b.c(1, 0)});
    // The lower half of the circle; it starts at 3.14, a hair short of pi.
    s.arc(b.c(0, 0), b.R, 3.14, 2 * kPi);
    s.line(b.c(0, 0), b.c(0, 0.75));
    s.line(b.c(0, 0), b.c(-0.75, -0.5));
    s.line(b.c(0, 0), b.c(0.75, -0.5));
}

void DrawCoveredTank(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.polyline({b.at(0, 0.2), b.at(0, 0), b.at(1, 0), b.at(1, 0.2)});
    s.polyline({b.at(0.95, 0.1), b.at(0.95, 1), b.at(0.05, 1), b.at(0.05, 0.1)});
}

void DrawGasHolder(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    Curve(s, b.at(0.05, 0.1), b.at(0.25, 0), b.at(0.75, 0), b.at(0.95, 0.1));
    s.line(b.at(0.05, 0.5), b.at(0.05, 0.1));
    s.line(b.at(0.95, 0.1), b.at(0.95, 0.5));
    s.polyline({b.at(1, 0.35), b.at(1, 1), b.at(0, 1), b.at(0, 0.35)});
}

void DrawSealedTank(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    DrawLines(s, b, {{0.1, 0, 0.3, 0}, {0.1, 0.03, 0.3, 0.03}, {0.15, 0.03, 0.15, 0.15}, {0.25, 0.03, 0.25, 0.15}});
    s.polyline({b.at(0, 0.15), b.at(1, 0.15), b.at(1, 1), b.at(0, 1), b.at(0, 0.15)});
}

void DrawFloatingRoofTank(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.polyline({b.at(0.05, 0), b.at(0.05, 0.15), b.at(0.95, 0.15), b.at(0.95, 0)});
    s.polyline({b.at(0, 0), b.at(0, 0.85), b.at(0.75, 0.85)});
    s.line(b.at(1, 1), b.at(1, 0));
    s.line(b.at(0.8, 1), b.at(1, 1));
    s.line(b.at(0.75, 0.85), b.at(0.8, 1));
    ThinPen(s, LineStyle::Dot);
    s.line(b.at(0.5, 0.15), b.at(1, 0.5));
    NormalPen(s);
}

void DrawSimpleVessel(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    DrawVesselOutline(s, GetSymbolBox(x1, y1, x2, y2));
}

void DrawSeparatingDrum(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    // The drum takes the left four fifths; the outlet nozzle the rest.
    DrawLines(s, b,
              {{0, 1.0 / 7, 0, 6.0 / 7},
               {0.8, 1.0 / 7, 0.8, 6.0 / 7},
               {0.8, 0.48, 0.88, 0.48},
               {0.8, 0.55, 0.88, 0.55},
               {0.88, 0.4, 0.88, 0.6},
               {0.92, 0.4, 0.92, 0.6},
               {0, 0.2, 0.8, 0.2},
               {0, 0.3, 0.8, 0.3}});
    for (const double x : {0.0, 0.2, 0.4, 0.6})
        s.line(b.at(x, 0.2), b.at(x + 0.2, 0.3));
    for (const double x : {0.0, 0.2, 0.4, 0.6})
        s.line(b.at(x, 0.3), b.at(x + 0.2, 0.2));
    Curve(s, b.at(0, 1.0 / 7), b.at(0.2, 0), b.at(0.6, 0), b.at(0.8, 1.0 / 7));
    Curve(s, b.at(0, 6.0 / 7), b.at(0.2, 1), b.at(0.6, 1), b.at(0.8, 6.0 / 7));
}

void DrawSimpleColumn(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    DrawVesselOutline(s, b);
    ThinPen(s, LineStyle::Dash);
    DrawAcross(s, b, {2.0 / 9, 23.0 / 90, 13.0 / 45, 0.7, 11.0 / 15, 7.0 / 9});
    NormalPen(s);
}

void DrawCyclone(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    DrawLines(s, b, {{0, 0, 1, 0}, {0, 0, 0, 0.25}, {1, 0, 1, 0.25}, {0, 0.25, 0.5, 1}, {1, 0.25, 0.5, 1}});
}

void DrawClarifier(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    DrawLines(s, b, {{0, 0, 0, 0.25}, {1, 0, 1, 0.25}, {0, 0.25, 0.5, 1}, {1, 0.25, 0.5, 1}});
}

void DrawMixingContainer(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    DrawVesselOutline(s, b);
    ThinPen(s);
    DrawLines(s, b, {{0, 0.25, 1, 0.25}, {0, 0.75, 1, 0.75}, {0, 0.25, 1, 0.75}, {0, 0.75, 1, 0.25}});
}

void DrawReactor(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    DrawVesselOutline(s, b);
    ThinPen(s);
    DrawAcross(s, b, {0.25, 0.75});
    DrawLines(s, b,
              {{0, 0.375, 0.25, 0.25},
               {0, 0.5, 0.5, 0.25},
               {0, 0.625, 0.75, 0.25},
               {0, 0.75, 1, 0.25},
               {0.25, 0.75, 1, 0.375},
               {0.5, 0.75, 1, 0.5},
               {0.75, 0.75, 1, 0.625}});
}

void DrawAutoclave(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    Curve(s, b.at(0.1, 0.1), b.at(0.25, 0), b.at(0.75, 0), b.at(0.9, 0.1));
    s.line(b.at(0.1, 0.1), b.at(0.1, 0.8));
    s.line(b.at(0.9, 0.1), b.at(0.9, 0.8));
    Curve(s, b.at(0.1, 0.8), b.at(0.25, 0.9), b.at(0.75, 0.9), b.at(0.9, 0.8));
    DrawLines(s, b, {{0, 0.35, 0, 0.85}, {1, 0.35, 1, 0.85}, {0, 0.35, 0.1, 0.25}, {1, 0.35, 0.9, 0.25}});
    Curve(s, b.at(0, 0.85), b.at(0.25, 1), b.at(0.75, 1), b.at(1, 0.85));
    s.line(b.at(0.5, 0), b.at(0.5, 0.75));
    s.box(b.at(0.4, 0.75), b.at(0.6, 0.7));
}

void DrawDetailedColumn(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitWidth(0.8);
    s.line(b.at(0, 1.0 / 7), b.at(0, 6.0 / 7));
    s.line(b.at(1, 1.0 / 7), b.at(1, 6.0 / 7));
    // The side nozzle stands beyond the right wall, outside the limited frame.
    DrawLines(s, b, {{1, 0.28, 1.1, 0.28}, {1, 0.35, 1.1, 0.35}, {1.1, 0.2, 1.1, 0.4}, {1.15, 0.2, 1.15, 0.4}});
    Curve(s, b.at(0, 1.0 / 7), b.at(0.25, 0), b.at(0.75, 0), b.at(1, 1.0 / 7));
    Curve(s, b.at(0, 6.0 / 7), b.at(0.25, 1), b.at(0.75, 1), b.at(1, 6.0 / 7));
    ThinPen(s, LineStyle::Dash);
    DrawLines(s, b, {{0, 0.25, 1, 0.25}, {0, 0.5, 1, 0.5}, {0, 0.55, 0.6, 0.55}});
    NormalPen(s);
    s.line(b.at(0.65, 0.55), b.at(0.65, 0.7));
    s.polyline({b.at(0, 0.6), b.at(0.5, 0.65), b.at(0.5, 0.7)});
    s.line(b.at(0.5, 0.8), b.at(0.5, 0.96));
}

void DrawStack(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitWidth(0.4);
    b.limitHeight(2.5);
    DrawLines(s, b, {{0.35, 0.15, 0.65, 0.15}, {0.15, 0.9, 0.85, 0.9}, {0, 1, 1, 1}});
    s.polyline({b.at(0.35, 0.15), b.at(0.15, 0.9), b.at(0, 1)});
    s.polyline({b.at(0.65, 0.15), b.at(0.85, 0.9), b.at(1, 1)});
    ThinPen(s);
    DrawLines(s, b, {{0.35, 0.12, 0.5, 0}, {0.5, 0.12, 0.65, 0}, {0.65, 0.12, 0.8, 0}});
}

void DrawElectrostaticPrecipitator(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.line(b.c(-1, -1), b.c(1, -1));
    s.line(b.c(-1, -1), b.c(-1, 0.3));
    s.line(b.c(1, -1), b.c(1, 0.3));
    s.polyline({b.c(-1, 0.3), b.c(-2.0 / 3, 1), b.c(-1.0 / 3, 0.3), b.c(0, 1), b.c(1.0 / 3, 0.3), b.c(2.0 / 3, 1),
                b.c(1, 0.3)});
    ThinPen(s);
    s.line(b.c(-1, 0.3), b.c(1, 0.3));
}

void DrawNuclearEquipment(SymbolSurface& s, float x1, float y1, float x2, float y2, int width)
{
    constexpr WinColor black = 0;
    constexpr WinColor yellow = 0x00FFFF;
    SymbolPainting painting(s, width);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    // The filled shapes take whole units.
    const auto disc = [&](double k, WinColor colour) {
        const QPointF a = RoundedPoint(b.c(-k, -k)), z = RoundedPoint(b.c(k, k));
        s.fillEllipse(a.x(), a.y(), z.x(), z.y(), colour);
    };
    const bool persistent = s.Persistent;
    s.Persistent = true;
    disc(1, black);
    disc(0.94, yellow);
    disc(0.8, black);
    // Three blades; the angle runs from straight down through the right.
    const auto polar = [&](double degrees, double rho) {
        const double phi = degrees * kPi / 180;
        return QPoint(int(std::nearbyint(b.Cx + rho * b.R * std::sin(phi))),
                      int(std::nearbyint(b.Cy + rho * b.R * std::cos(phi))));
    };
    const QPoint centre(int(std::nearbyint(b.Cx)), int(std::nearbyint(b.Cy)));
    for (const double theta : {0.0, 120.0, 240.0})
        DrawFilledPolygon(s,
                          {centre, polar(theta + 30, 0.808), polar(theta + 45, 0.9118), polar(theta + 60, 0.9118),
                           polar(theta + 90, 0.808)},
                          yellow, LineStyle::Solid, 1, yellow, FillStyle::Solid);
    const WinColor pen = s.pen.Colour;
    s.pen.Colour = yellow;
    disc(0.28, yellow);
    disc(0.18, black);
    s.pen.Colour = pen;
    // Unlike the other painters this one switches persistent drawing itself;
    // it leaves the setting as it found it.
    s.Persistent = persistent;
}

}  // namespace voran
