#include "ui/main/symbols/symbol_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace voran {

namespace {

double RoundEven(double x)
{
    return std::nearbyint(x);
}

}  // namespace

void SymbolBox::limitWidth(double k)
{
    if (W > k * H) {
        W = float(k * H);
        X1 = Cx - W / 2;
        X2 = Cx + W / 2;
    }
}

void SymbolBox::limitHeight(double k)
{
    if (H > k * W) {
        H = float(k * W);
        Y1 = Cy - H / 2;
        Y2 = Cy + H / 2;
    }
}

SymbolBox GetSymbolBox(float& x1, float& y1, float& x2, float& y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    SymbolBox b;
    b.X1 = x1;
    b.Y1 = y1;
    b.X2 = x2;
    b.Y2 = y2;
    b.Cx = (x1 + x2) / 2;
    b.Cy = (y1 + y2) / 2;
    b.R = std::min(x2 - b.Cx, y2 - b.Cy);
    b.W = x2 - x1;
    b.H = y2 - y1;
    return b;
}

SymbolBox SymbolBoxOf(float x1, float y1, float x2, float y2)
{
    return GetSymbolBox(x1, y1, x2, y2);
}

SymbolPainting::SymbolPainting(SymbolSurface& surface, int width)
    : surface_(surface)
    , keptWidth_(surface.pen.Width)
{
    surface_.pen.Width = width;
    surface_.pen.Style = LineStyle::Solid;
    surface_.pen.FillColour = kSymbolFill;
}

SymbolPainting::~SymbolPainting()
{
    surface_.pen.Width = keptWidth_;
    surface_.refresh();
}

void ThinPen(SymbolSurface& surface, LineStyle style)
{
    surface.pen.Width = 1;
    surface.pen.Style = style;
}

void NormalPen(SymbolSurface& surface, int width)
{
    surface.pen.Width = width;
    surface.pen.Style = LineStyle::Solid;
}

float BezierPoint(double t, double p0, double p1, double p2, double p3)
{
    const double u = 1 - t;
    return float(p0 * u * u * u + 3 * p1 * t * u * u + 3 * p2 * t * t * u + p3 * t * t * t);
}

void DrawBezierCurve(SymbolSurface& surface, float step, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    const auto at = [&](double t) {
        return QPointF(BezierPoint(t, p0.x(), p1.x(), p2.x(), p3.x()), BezierPoint(t, p0.y(), p1.y(), p2.y(), p3.y()));
    };
    surface.pen.Style = LineStyle::Solid;
    // A step that does not advance t would never end the curve.
    if (!(step > 0))
        step = 1;
    float t = 0;
    QPointF current = at(0);
    for (;;) {
        t = t + step;
        if (!(t < 1))
            break;
        const QPointF next = at(t);
        surface.line(current, next);
        current = next;
    }
    surface.line(current, at(1));
}

void Curve(SymbolSurface& surface, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    DrawBezierCurve(surface, 0.01f, p0, p1, p2, p3);
}

void DrawFilledPolygon(SymbolSurface& surface, const QList<QPoint>& points, WinColor penColour, LineStyle penStyle,
                       int penWidth, WinColor fillColour, FillStyle fillStyle)
{
    const SymbolPen kept = surface.pen;
    surface.pen.Colour = penColour;
    surface.pen.Style = penStyle;
    surface.pen.Width = penWidth;
    surface.pen.FillKind = fillStyle;
    surface.pen.FillColour = fillColour;
    QPolygonF polygon;
    for (const QPoint& p : points)
        polygon.append(QPointF(p));
    surface.polygon(polygon, surface.stroke(), Fill{fillStyle, fillColour});
    surface.pen = kept;
}

Arrowhead GetArrowhead(QPointF start, QPointF tip, double r)
{
    constexpr double pi = std::numbers::pi;
    Arrowhead head;
    head.Tip = tip;
    head.Length = std::min(RoundEven(r / 4), 300.0);
    head.HalfWidth = RoundEven(head.Length / 3);
    double theta = 0;
    if (tip.x() == start.x()) {
        theta = start.y() < tip.y() ? pi / 2 : 3 * pi / 2;
    } else {
        theta = std::atan((tip.y() - start.y()) / (tip.x() - start.x()));
        if (tip.x() < start.x())
            theta += pi;
        if (theta < 0)
            theta += 2 * pi;
    }
    const double l = head.Length, d = head.HalfWidth;
    const double c = std::cos(theta), s = std::sin(theta);
    head.Corner1 = QPointF(RoundEven(tip.x() - l * c - d * s), RoundEven(tip.y() - l * s + d * c));
    head.Corner2 = QPointF(RoundEven(tip.x() - l * c + d * s), RoundEven(tip.y() - l * s - d * c));
    head.Drawn = head.Length < r;
    return head;
}

void DrawArrowhead(SymbolSurface& surface, const Arrowhead& head, QPointF offset)
{
    if (!head.Drawn)
        return;
    surface.polyline({head.Tip + offset, head.Corner1 + offset, head.Corner2 + offset, head.Tip + offset});
}

QPointF RoundedPoint(QPointF p)
{
    return QPointF(RoundEven(p.x()), RoundEven(p.y()));
}

}  // namespace voran
