#pragma once
// The surface the flowsheet is drawn on. Every figure names its whole pen and
// fill, so no pen state leaks from one drawing routine into the next. Two
// surfaces: one over any QPainter (the window's retained image, an image in
// tests, a printer) and one that records the figures, for exact geometry.

#include "core/config/config.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace voran {

// The window toolkit's DrawStyle numbers.
enum class LineStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
// The window toolkit's FillStyle numbers.
enum class FillStyle : int {
    Solid = 0,
    Transparent = 1,
    HorizontalLine = 2,
    VerticalLine = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7,
};

struct Stroke {
    WinColor Colour = 0;
    int Width = 1;  // pixels
    LineStyle Style = LineStyle::Solid;

    bool operator==(const Stroke&) const = default;
};

struct Fill {
    FillStyle Style = FillStyle::Transparent;
    WinColor Colour = 0;

    bool operator==(const Fill&) const = default;
};

class FlowsheetCanvas {
public:
    virtual ~FlowsheetCanvas() = default;

    // The whole surface in one colour.
    virtual void clear(WinColor colour) = 0;
    virtual void line(QPointF from, QPointF to, const Stroke& stroke) = 0;
    // The rectangle between two corners, filled by the fill and outlined by
    // the stroke; both corners belong to the box.
    virtual void box(const PixelRect& r, const Stroke& stroke, const Fill& fill) = 0;
    // The ellipse inscribed in the rectangle.
    virtual void ellipse(const PixelRect& r, const Stroke& stroke, const Fill& fill) = 0;
    // An arc of the circle, angles in radians counter-clockwise from the
    // right (as the screen shows them, y upwards).
    virtual void arc(QPointF centre, double radius, double startAngle, double endAngle, const Stroke& stroke) = 0;
    virtual void polygon(const QPolygonF& points, const Stroke& stroke, const Fill& fill) = 0;
    // A text whose cell starts at anchor (its top-left corner before turning),
    // turned counter-clockwise by angle degrees about that point.
    virtual void text(QPointF anchor, double angle, const QString& text, const QFont& font, WinColor colour) = 0;
    // The picture stretched into the rectangle between two corners.
    virtual void picture(const PixelRect& r, const QImage& image) = 0;
    // Size of the surface in pixels.
    virtual QSizeF size() const = 0;
};

// Draws on a painter that the caller owns and keeps open; lines without
// antialiasing, so that one-pixel rules hold on screen and in images.
class PainterCanvas : public FlowsheetCanvas {
public:
    explicit PainterCanvas(QPainter& painter);

    void clear(WinColor colour) override;
    void line(QPointF from, QPointF to, const Stroke& stroke) override;
    void box(const PixelRect& r, const Stroke& stroke, const Fill& fill) override;
    void ellipse(const PixelRect& r, const Stroke& stroke, const Fill& fill) override;
    void arc(QPointF centre, double radius, double startAngle, double endAngle, const Stroke& stroke) override;
    void polygon(const QPolygonF& points, const Stroke& stroke, const Fill& fill) override;
    void text(QPointF anchor, double angle, const QString& text, const QFont& font, WinColor colour) override;
    void picture(const PixelRect& r, const QImage& image) override;
    QSizeF size() const override;

private:
    QPainter& painter_;
};

// One recorded figure.
struct Figure {
    enum class Kind { Clear, Line, Box, Ellipse, Arc, Polygon, Text, Picture };
    Kind kind = Kind::Line;
    QPolygonF points;  // line: from, to; box, ellipse and picture: two corners; arc: centre
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    Stroke stroke;
    Fill fill;
    QString text;
    double angle = 0;  // degrees, for text
    QFont font;
    WinColor colour = 0;  // text and clear
    QImage image;         // picture
};

// Records the figures in order, and plays them again on another canvas (the
// overlays of the window).
class RecordingCanvas : public FlowsheetCanvas {
public:
    explicit RecordingCanvas(QSizeF size = QSizeF(800, 600));

    void clear(WinColor colour) override;
    void line(QPointF from, QPointF to, const Stroke& stroke) override;
    void box(const PixelRect& r, const Stroke& stroke, const Fill& fill) override;
    void ellipse(const PixelRect& r, const Stroke& stroke, const Fill& fill) override;
    void arc(QPointF centre, double radius, double startAngle, double endAngle, const Stroke& stroke) override;
    void polygon(const QPolygonF& points, const Stroke& stroke, const Fill& fill) override;
    void text(QPointF anchor, double angle, const QString& text, const QFont& font, WinColor colour) override;
    void picture(const PixelRect& r, const QImage& image) override;
    QSizeF size() const override;

    const QList<Figure>& figures() const { return figures_; }
    // The figures of one kind, in order.
    QList<Figure> figures(Figure::Kind kind) const;
    void reset() { figures_.clear(); }
    bool isEmpty() const { return figures_.isEmpty(); }
    void replayOn(FlowsheetCanvas& target) const;

private:
    QSizeF size_;
    QList<Figure> figures_;
};

}  // namespace voran
