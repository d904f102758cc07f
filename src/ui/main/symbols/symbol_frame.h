#pragma once
// What the symbol painters share: the frame a painter turns its rectangle
// into, the points of the frame, the opening and closing steps, Bezier
// curves, filled polygons and arrowheads.

#include "ui/main/symbols/symbol_surface.h"

#include <QList>
#include <QPoint>
#include <QPointF>

namespace voran {

// Yellow, the fill colour every painter leaves on the surface.
inline constexpr WinColor kSymbolFill = 0x00FFFF;

// A painter's rectangle with its corners ordered (x1 <= x2, y1 <= y2), its
// centre, its radius (half the smaller side), width and height, in single
// precision like the corners it was made from.
struct SymbolBox {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Cx = 0, Cy = 0, R = 0, W = 0, H = 0;

    // The box point (fx, fy): (0, 0) the top-left, (1, 1) the bottom-right
    // corner.
    QPointF at(double fx, double fy) const { return {X1 + fx * W, Y1 + fy * H}; }
    // The centre point [kx, ky]: kx and ky radii from the centre.
    QPointF c(double kx, double ky) const { return {Cx + kx * R, Cy + ky * R}; }
    // When the box is wider than k times its height, the width becomes that
    // and the box shrinks about its centre; the height and r stay.
    void limitWidth(double k);
    // The same for the height against k times the width.
    void limitHeight(double k);
};

// Orders the corners in place and gives the frame they span.
SymbolBox GetSymbolBox(float& x1, float& y1, float& x2, float& y2);
// The frame of two corners, the caller's copies left as they are.
SymbolBox SymbolBoxOf(float x1, float y1, float x2, float y2);

// Opens a painter on construction and closes it on destruction: the pen width
// is kept and set to the painter's width, the pen made solid and the fill
// colour yellow; at the end the kept width comes back and the surface is
// refreshed. The fill colour is left yellow, as every painter leaves it.
class SymbolPainting {
public:
    SymbolPainting(SymbolSurface& surface, int width = 2);
    ~SymbolPainting();
    SymbolPainting(const SymbolPainting&) = delete;
    SymbolPainting& operator=(const SymbolPainting&) = delete;

private:
    SymbolSurface& surface_;
    int keptWidth_;
};

// Line width 1 and the given style for a painter's thin, dashed or dotted
// details.
void ThinPen(SymbolSurface& surface, LineStyle style = LineStyle::Solid);
// Back to the painter's solid pen (width 2 unless the painter was given
// another).
void NormalPen(SymbolSurface& surface, int width = 2);

// One coordinate of the cubic Bezier curve at t.
float BezierPoint(double t, double p0, double p1, double p2, double p3);
// The curve through four control points as straight lines, one per step of
// t, ending at the last control point; the pen is made solid first.
void DrawBezierCurve(SymbolSurface& surface, float step, QPointF p0, QPointF p1, QPointF p2, QPointF p3);
// The curve with the step every painter uses.
void Curve(SymbolSurface& surface, QPointF p0, QPointF p1, QPointF p2, QPointF p3);

// A closed polygon through the points in the given pen and fill; the
// surface's pen and fill are as before afterwards.
void DrawFilledPolygon(SymbolSurface& surface, const QList<QPoint>& points, WinColor penColour, LineStyle penStyle,
                       int penWidth, WinColor fillColour, FillStyle fillStyle);

// An arrowhead at the tip of an arrow from S to T (both whole numbers): its
// length is a quarter of r, at most 300 units, its half-width a third of the
// length; it is drawn only while it is shorter than r.
struct Arrowhead {
    QPointF Tip;
    QPointF Corner1;
    QPointF Corner2;
    double Length = 0;
    double HalfWidth = 0;
    bool Drawn = false;
};
Arrowhead GetArrowhead(QPointF start, QPointF tip, double r);
// The triangle tip - corner 1 - corner 2 - tip, moved by the offset; nothing
// when the head is left out.
void DrawArrowhead(SymbolSurface& surface, const Arrowhead& head, QPointF offset = {});

// A point with both coordinates rounded to whole numbers, halves to the even
// neighbour.
QPointF RoundedPoint(QPointF p);

}  // namespace voran
