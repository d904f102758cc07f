#include "ui/main/flowsheet/canvas.h"

#include "ui/main/flowsheet/colours.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace voran {

namespace {

Qt::PenStyle PenStyleOf(LineStyle style)
{
    switch (style) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    case LineStyle::DashDot: return Qt::DashDotLine;
    case LineStyle::DashDotDot: return Qt::DashDotDotLine;
    case LineStyle::Solid: break;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle BrushStyleOf(FillStyle style)
{
    switch (style) {
    case FillStyle::Solid: return Qt::SolidPattern;
    case FillStyle::Transparent: return Qt::NoBrush;
    case FillStyle::HorizontalLine: return Qt::HorPattern;
    case FillStyle::VerticalLine: return Qt::VerPattern;
    case FillStyle::UpwardDiagonal: return Qt::BDiagPattern;
    case FillStyle::DownwardDiagonal: return Qt::FDiagPattern;
    case FillStyle::Cross: return Qt::CrossPattern;
    case FillStyle::DiagonalCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

QPen PenOf(const Stroke& s)
{
    QPen pen(WinToQColor(s.Colour));
    pen.setWidth(std::max(1, s.Width));
    pen.setStyle(PenStyleOf(s.Style));
    // Wide pens end round, as the toolkit's geometric pens do.
    pen.setCapStyle(s.Width > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QBrush BrushOf(const Fill& f)
{
    return QBrush(WinToQColor(f.Colour), BrushStyleOf(f.Style));
}

QRectF Corners(const PixelRect& r)
{
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized();
}

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter)
    : painter_(painter)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterCanvas::clear(WinColor colour)
{
    const QSizeF s = size();
    painter_.fillRect(QRectF(QPointF(0, 0), s), WinToQColor(colour));
}

void PainterCanvas::line(QPointF from, QPointF to, const Stroke& stroke)
{
    painter_.setPen(PenOf(stroke));
    painter_.drawLine(from, to);
}

void PainterCanvas::box(const PixelRect& r, const Stroke& stroke, const Fill& fill)
{
    const QRectF rect = Corners(r);
    if (fill.Style != FillStyle::Transparent) {
        // Both corners belong to the box, as the outline's pixels do.
        const QRectF area(rect.topLeft(), rect.size() + QSizeF(1, 1));
        painter_.fillRect(area, BrushOf(fill));
    }
    painter_.setPen(PenOf(stroke));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(rect);
}

void PainterCanvas::ellipse(const PixelRect& r, const Stroke& stroke, const Fill& fill)
{
    painter_.setPen(PenOf(stroke));
    painter_.setBrush(BrushOf(fill));
    painter_.drawEllipse(Corners(r));
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::arc(QPointF centre, double radius, double startAngle, double endAngle, const Stroke& stroke)
{
    double span = std::fmod(endAngle - startAngle, 2 * std::numbers::pi);
    if (span <= 0)
        span += 2 * std::numbers::pi;
    const QRectF rect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter_.setPen(PenOf(stroke));
    painter_.drawArc(rect, int(std::lround(startAngle * 180 / std::numbers::pi * 16)),
                     int(std::lround(span * 180 / std::numbers::pi * 16)));
}

void PainterCanvas::polygon(const QPolygonF& points, const Stroke& stroke, const Fill& fill)
{
    painter_.setPen(PenOf(stroke));
    painter_.setBrush(BrushOf(fill));
    painter_.drawPolygon(points);
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::text(QPointF anchor, double angle, const QString& text, const QFont& font, WinColor colour)
{
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(WinToQColor(colour));
    painter_.translate(anchor);
    painter_.rotate(-angle);
    const QFontMetricsF fm(font, painter_.device());
    painter_.drawText(QPointF(0, fm.ascent()), text);
    painter_.restore();
}

void PainterCanvas::picture(const PixelRect& r, const QImage& image)
{
    if (image.isNull())
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(Corners(r), image);
    painter_.restore();
}

QSizeF PainterCanvas::size() const
{
    const QPaintDevice* d = painter_.device();
    return d ? QSizeF(d->width(), d->height()) : QSizeF();
}

RecordingCanvas::RecordingCanvas(QSizeF size)
    : size_(size)
{
}

void RecordingCanvas::clear(WinColor colour)
{
    Figure f;
    f.kind = Figure::Kind::Clear;
    f.colour = colour;
    figures_.append(f);
}

void RecordingCanvas::line(QPointF from, QPointF to, const Stroke& stroke)
{
    Figure f;
    f.kind = Figure::Kind::Line;
    f.points = {from, to};
    f.stroke = stroke;
    figures_.append(f);
}

void RecordingCanvas::box(const PixelRect& r, const Stroke& stroke, const Fill& fill)
{
    Figure f;
    f.kind = Figure::Kind::Box;
    f.points = {QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)};
    f.stroke = stroke;
    f.fill = fill;
    figures_.append(f);
}

void RecordingCanvas::ellipse(const PixelRect& r, const Stroke& stroke, const Fill& fill)
{
    Figure f;
    f.kind = Figure::Kind::Ellipse;
    f.points = {QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)};
    f.stroke = stroke;
    f.fill = fill;
    figures_.append(f);
}

void RecordingCanvas::arc(QPointF centre, double radius, double startAngle, double endAngle, const Stroke& stroke)
{
    Figure f;
    f.kind = Figure::Kind::Arc;
    f.points = {centre};
    f.radius = radius;
    f.startAngle = startAngle;
    f.endAngle = endAngle;
    f.stroke = stroke;
    figures_.append(f);
}

void RecordingCanvas::polygon(const QPolygonF& points, const Stroke& stroke, const Fill& fill)
{
    Figure f;
    f.kind = Figure::Kind::Polygon;
    f.points = points;
    f.stroke = stroke;
    f.fill = fill;
    figures_.append(f);
}

void RecordingCanvas::text(QPointF anchor, double angle, const QString& text, const QFont& font, WinColor colour)
{
    Figure f;
    f.kind = Figure::Kind::Text;
    f.points = {anchor};
    f.angle = angle;
    f.text = text;
    f.font = font;
    f.colour = colour;
    figures_.append(f);
}

void RecordingCanvas::picture(const PixelRect& r, const QImage& image)
{
    Figure f;
    f.kind = Figure::Kind::Picture;
    f.points = {QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)};
    f.image = image;
    figures_.append(f);
}

QSizeF RecordingCanvas::size() const
{
    return size_;
}

QList<Figure> RecordingCanvas::figures(Figure::Kind kind) const
{
    QList<Figure> out;
    for (const Figure& f : figures_)
        if (f.kind == kind)
            out.append(f);
    return out;
}

void RecordingCanvas::replayOn(FlowsheetCanvas& target) const
{
    for (const Figure& f : figures_) {
        const auto corners = [&f] {
            return PixelRect{f.points[0].x(), f.points[0].y(), f.points[1].x(), f.points[1].y()};
        };
        switch (f.kind) {
        case Figure::Kind::Clear: target.clear(f.colour); break;
        case Figure::Kind::Line: target.line(f.points[0], f.points[1], f.stroke); break;
        case Figure::Kind::Box: target.box(corners(), f.stroke, f.fill); break;
        case Figure::Kind::Ellipse: target.ellipse(corners(), f.stroke, f.fill); break;
        case Figure::Kind::Arc: target.arc(f.points[0], f.radius, f.startAngle, f.endAngle, f.stroke); break;
        case Figure::Kind::Polygon: target.polygon(f.points, f.stroke, f.fill); break;
        case Figure::Kind::Text: target.text(f.points[0], f.angle, f.text, f.font, f.colour); break;
        case Figure::Kind::Picture: target.picture(corners(), f.image); break;
        }
    }
}

}  // namespace voran
