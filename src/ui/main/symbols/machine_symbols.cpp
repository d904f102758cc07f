// Fans, pumps, compressors, turbines, a generator and valves.
#include "ui/main/symbols/symbol_frame.h"
#include "ui/main/symbols/symbol_painters.h"

#include <algorithm>
#include <numbers>

namespace voran {

namespace {

constexpr double kPi = std::numbers::pi;

// The casing and stand of a centrifugal machine. Its scale s is half the
// smaller side once the height is held to 1.2 widths or the width to 0.85
// heights, so the stand below the casing stays inside the box.
struct CasingScale {
    QPointF centre;
    double s = 0;
    QPointF at(double kx, double ky) const { return {centre.x() + kx * s, centre.y() + ky * s}; }
};

CasingScale DrawCentrifugalCasing(SymbolSurface& surface, const SymbolBox& b)
{
    const CasingScale c{b.c(0, 0), std::min(0.5 * b.W, 0.425 * b.H)};
    surface.circle(c.centre, c.s);
    surface.line(c.at(-1, 1.15), c.at(1, 1.15));
    surface.line(c.at(-1, 1.15), c.at(-0.7, 0.75));
    surface.line(c.at(1, 1.15), c.at(0.7, 0.75));
    return c;
}

// The frame of a compressor or turbine: five wide to three high at most.
SymbolBox MachineBox(float x1, float y1, float x2, float y2)
{
    SymbolBox b = SymbolBoxOf(x1, y1, x2, y2);
    b.limitWidth(1.5);
    b.limitHeight(0.6);
    return b;
}

// The solid dot where the diagonals of a valve body cross, in the pen
// colour; the fill colour stays the pen colour afterwards.
void DrawValveDot(SymbolSurface& s, QPointF centre, double radius)
{
    const FillStyle kept = s.pen.FillKind;
    s.pen.FillKind = FillStyle::Solid;
    s.pen.FillColour = s.pen.Colour;
    s.circle(centre, radius);
    s.pen.FillKind = kept;
}

// A piston: black whatever the pen colour, outlined in the pen.
void DrawPiston(SymbolSurface& s, QPointF a, QPointF b)
{
    s.filledBox(a, b, 0);
    s.box(a, b);
}

}  // namespace

void DrawFan(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    const double w = b.W;
    const QPointF centre = b.c(0, 0);
    for (const double sign : {1.0, -1.0})
        Curve(s, centre, QPointF(b.X1 + 0.3 * w, b.Cy + sign * 0.1 * w), QPointF(b.X1, b.Cy + sign * w / 12),
              QPointF(b.X1, b.Cy));
    for (const double sign : {1.0, -1.0})
        Curve(s, centre, QPointF(b.X1 + 0.7 * w, b.Cy + sign * 0.1 * w), QPointF(b.X2, b.Cy + sign * w / 12),
              QPointF(b.X2, b.Cy));
    s.line(QPointF(b.Cx, b.Cy - 0.1 * w), QPointF(b.Cx, b.Cy + w / 6));
}

void DrawAxialFan(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    const QPointF centre = b.c(0, 0);
    Curve(s, centre, b.at(0.375, 0.25), b.at(0.375, 0.1), b.at(0.5, 0.1));
    Curve(s, centre, b.at(0.625, 0.25), b.at(0.625, 0.1), b.at(0.5, 0.1));
    Curve(s, centre, b.at(0.375, 0.75), b.at(0.375, 0.9), b.at(0.5, 0.9));
    Curve(s, centre, b.at(0.625, 0.75), b.at(0.625, 0.9), b.at(0.5, 0.9));
    s.line(b.at(1.0 / 3, 0.5), b.at(2.0 / 3, 0.5));
    s.box(b.at(0, 0), b.at(1, 1));
}

void DrawAcGenerator(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.circle(b.c(0, 0), b.R);
    Curve(s, b.c(0, 0), b.c(-0.3, -0.4), b.c(-0.6, -0.4), b.c(-0.75, 0));
    Curve(s, b.c(0, 0), b.c(0.3, 0.4), b.c(0.6, 0.4), b.c(0.75, 0));
}

void DrawCentrifugalPump(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    DrawCentrifugalCasing(s, GetSymbolBox(x1, y1, x2, y2));
}

void DrawDisplacementCentrifugalPump(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const CasingScale c = DrawCentrifugalCasing(s, GetSymbolBox(x1, y1, x2, y2));
    s.line(c.at(-0.8, 0), c.at(0.8, 0));
    s.line(c.at(-0.5, 0.65), c.at(0.5, -0.65));
    s.line(c.at(0.5, 0.65), c.at(-0.5, -0.65));
}

void DrawCompressor(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = MachineBox(x1, y1, x2, y2);
    s.polyline({b.at(0, 0), b.at(1, 0.25), b.at(1, 0.75), b.at(0, 1), b.at(0, 0)});
}

void DrawInjectionPump(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitHeight(0.5);
    s.box(b.at(0, 0), b.at(0.3, 1));
    s.line(b.at(0.3, 0.5), b.at(1, 0));
    s.line(b.at(0.3, 0.5), b.at(1, 1));
    s.line(b.at(1, 0), b.at(1, 1));
}

void DrawPistonPump(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitWidth(0.8);
    s.box(b.at(0, 0), b.at(1, 0.8));
    DrawPiston(s, b.at(0, 0.45), b.at(1, 0.55));
    s.line(b.at(0.5, 0.55), b.at(0.5, 1));
}

void DrawPistonPumpHorizontal(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    b.limitHeight(0.8);
    s.box(b.at(0.2, 0), b.at(1, 1));
    DrawPiston(s, b.at(0.5, 0), b.at(0.55, 1));
    s.line(b.at(0, 0.5), b.at(0.55, 0.5));
}

void DrawTurbine(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    DrawCompressor(s, x1, y1, x2, y2);
}

void DrawTurbine2(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = MachineBox(x1, y1, x2, y2);
    s.polyline({b.at(1, 0), b.at(0, 0.25), b.at(0, 0.75), b.at(1, 1), b.at(1, 0)});
}

void DrawTurbine3(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    DrawTurbine(s, b.X1, b.Y1, b.Cx, b.Y2);
    DrawTurbine2(s, b.Cx, b.Y1, b.X2, b.Y2);
}

void DrawPump(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.circle(b.c(0, 0), 0.8 * b.R);
    s.line(b.c(0, -0.8), b.c(-0.78, -0.8));
    s.line(b.c(1, 0), b.c(0.22, 0));
    // The outlet's head, and the same head moved to the centre for the inlet.
    const Arrowhead head = GetArrowhead(RoundedPoint(b.c(0, -0.8)), RoundedPoint(b.c(-1, -0.8)), b.R);
    DrawArrowhead(s, head);
    DrawArrowhead(s, head, QPointF(b.R, 0.8 * b.R));
}

void DrawSafetyValve(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.line(b.c(0, -1), b.c(0, 0));
    s.polyline({b.c(0, 0), b.c(-0.33, 1), b.c(0.33, 1), b.c(0, 0)});
    s.polyline({b.c(0, 0), b.c(1, -0.33), b.c(1, 0.33), b.c(0, 0)});
    s.line(b.c(-0.25, -0.73), b.c(0.25, -1));
    s.line(b.c(-0.25, -0.43), b.c(0.25, -0.66));
    s.line(b.c(-0.25, -0.1), b.c(0.25, -0.33));
}

void DrawControlValve(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.arc(b.c(0, -0.7), 0.3 * b.R, 0, kPi);
    s.line(b.c(-0.3, -0.7), b.c(0.33, -0.7));
    s.line(b.c(0, -0.7), b.c(0, 0.33));
    s.line(b.c(-1, -0.33), b.c(-1, 1));
    s.line(b.c(1, -0.33), b.c(1, 1));
    s.line(b.c(-1, -0.33), b.c(1, 1));
    s.line(b.c(-1, 1), b.c(1, -0.33));
    DrawValveDot(s, b.c(0, 0.33), 0.09 * b.R);
}

void DrawControlValve2(SymbolSurface& s, float x1, float y1, float x2, float y2)
{
    SymbolPainting painting(s);
    const SymbolBox b = GetSymbolBox(x1, y1, x2, y2);
    s.arc(b.c(-0.7, 0), 0.3 * b.R, kPi / 2, 3 * kPi / 2);
    s.line(b.c(-0.7, -0.3), b.c(-0.7, 0.3));
    s.line(b.c(-0.7, 0), b.c(0.3, 0));
    s.line(b.c(-0.33, -1), b.c(1, -1));
    s.line(b.c(-0.33, 1), b.c(1, 1));
    s.line(b.c(-0.33, -1), b.c(1, 1));
    s.line(b.c(-0.33, 1), b.c(1, -1));
    DrawValveDot(s, b.c(0.33, 0), 0.09 * b.R);
}

}  // namespace voran
