#pragma once
// The surface the equipment symbols are drawn on. The painters were written
// for a window that keeps a pen between calls (its colour, width and style,
// the fill of closed circles), so this surface keeps that pen over a canvas
// and every figure takes it as it stands. The same painter therefore draws on
// the flowsheet, into a chooser's preview, onto paper or onto a recording
// canvas that tests read.

#include "ui/main/flowsheet/canvas.h"

#include <QPointF>
#include <QPolygonF>

#include <functional>

namespace voran {

// The pen and fill a window draws with, as the symbol painters set and read
// them.
struct SymbolPen {
    WinColor Colour = 0;  // lines, outlines, circles and arcs
    int Width = 1;        // pixels
    LineStyle Style = LineStyle::Solid;
    WinColor FillColour = 0;  // fill of closed circles
    FillStyle FillKind = FillStyle::Transparent;

    bool operator==(const SymbolPen&) const = default;
};

// The only drawing mode the painters use: the pen colour replaces the pixels.
inline constexpr int kCopyPen = 13;

class SymbolSurface {
public:
    // Figures go to the canvas while persistent drawing is on, to the
    // transient canvas (an overlay that the next refresh removes) while it is
    // off; without one they go to the canvas either way. The surface's own
    // background colour is what a symbol's rectangle is cleared with when the
    // caller names none.
    explicit SymbolSurface(FlowsheetCanvas& canvas, WinColor backColour = 0xFFFFFF,
                           FlowsheetCanvas* transient = nullptr);

    SymbolPen pen;
    bool Persistent = true;
    int DrawMode = kCopyPen;

    WinColor backColour() const { return backColour_; }
    // What refresh() runs: the owner's repaint. Nothing by default.
    void setRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    // How often the painters asked for a refresh.
    int refreshCount() const { return refreshes_; }

    // The pen as a canvas stroke.
    Stroke stroke() const { return Stroke{pen.Colour, pen.Width, pen.Style}; }

    // A line in the pen colour, or in the given colour.
    void line(QPointF from, QPointF to);
    void line(QPointF from, QPointF to, WinColor colour);
    // Straight lines through the points in turn.
    void polyline(std::initializer_list<QPointF> points);
    // The outline of the rectangle between two corners in the pen colour.
    void box(QPointF a, QPointF b);
    // The rectangle filled and outlined in the colour, outline in the pen's
    // width and style.
    void filledBox(QPointF a, QPointF b, WinColor colour);
    // A full circle in the pen, filled by the surface's fill.
    void circle(QPointF centre, double radius);
    // An arc counter-clockwise from one angle to another (radians, 0 to the
    // right, pi/2 upwards on the screen).
    void arc(QPointF centre, double radius, double startAngle, double endAngle);
    // The ellipse inscribed in the rectangle, filled solid in the colour and
    // outlined in the pen.
    void fillEllipse(double left, double top, double right, double bottom, WinColor colour);
    void polygon(const QPolygonF& points, const Stroke& stroke, const Fill& fill);
    // Shows what was drawn.
    void refresh();

private:
    FlowsheetCanvas& target();

    FlowsheetCanvas& canvas_;
    FlowsheetCanvas* transient_ = nullptr;
    WinColor backColour_;
    std::function<void()> refresh_;
    int refreshes_ = 0;
};

}  // namespace voran
