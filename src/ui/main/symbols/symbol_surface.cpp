#include "ui/main/symbols/symbol_surface.h"

#include "ui/main/flowsheet/flowsheet_painter.h"

namespace voran {

SymbolSurface::SymbolSurface(FlowsheetCanvas& canvas, WinColor backColour, FlowsheetCanvas* transient)
    : canvas_(canvas)
    , transient_(transient)
    , backColour_(backColour)
{
}

FlowsheetCanvas& SymbolSurface::target()
{
    return !Persistent && transient_ ? *transient_ : canvas_;
}

void SymbolSurface::line(QPointF from, QPointF to)
{
    line(from, to, pen.Colour);
}

void SymbolSurface::line(QPointF from, QPointF to, WinColor colour)
{
    target().line(from, to, Stroke{colour, pen.Width, pen.Style});
}

void SymbolSurface::polyline(std::initializer_list<QPointF> points)
{
    const QPointF* previous = nullptr;
    for (const QPointF& p : points) {
        if (previous)
            line(*previous, p);
        previous = &p;
    }
}

void SymbolSurface::box(QPointF a, QPointF b)
{
    target().box(PixelRect{a.x(), a.y(), b.x(), b.y()}, stroke(), Fill{});
}

void SymbolSurface::filledBox(QPointF a, QPointF b, WinColor colour)
{
    target().box(PixelRect{a.x(), a.y(), b.x(), b.y()}, Stroke{colour, pen.Width, pen.Style},
                 Fill{FillStyle::Solid, colour});
}

void SymbolSurface::circle(QPointF centre, double radius)
{
    target().ellipse(PixelRect{centre.x() - radius, centre.y() - radius, centre.x() + radius, centre.y() + radius},
                     stroke(), Fill{pen.FillKind, pen.FillColour});
}

void SymbolSurface::arc(QPointF centre, double radius, double startAngle, double endAngle)
{
    target().arc(centre, radius, startAngle, endAngle, stroke());
}

void SymbolSurface::fillEllipse(double left, double top, double right, double bottom, WinColor colour)
{
    FillEllipse(target(), left, top, right, bottom, colour, stroke());
}

void SymbolSurface::polygon(const QPolygonF& points, const Stroke& stroke, const Fill& fill)
{
    target().polygon(points, stroke, fill);
}

void SymbolSurface::refresh()
{
    ++refreshes_;
    if (refresh_)
        refresh_();
}

}  // namespace voran
