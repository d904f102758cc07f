#include "symbol_recording.h"

#include <cmath>

namespace voran::test {

QList<Figure> SymbolFigures(int n, float x1, float y1, float x2, float y2)
{
    RecordingCanvas canvas;
    SymbolSurface surface(canvas);
    DrawEquipmentSymbol(&surface, n, x1, y1, x2, y2, 0);
    return canvas.figures().mid(1);
}

QList<Figure> OfKind(const QList<Figure>& figures, Figure::Kind kind)
{
    QList<Figure> out;
    for (const Figure& f : figures)
        if (f.kind == kind)
            out.append(f);
    return out;
}

bool SameFigure(const Figure& a, const Figure& b)
{
    constexpr double eps = 1e-3;
    if (a.kind != b.kind || a.points.size() != b.points.size() || !(a.stroke == b.stroke) || !(a.fill == b.fill))
        return false;
    for (qsizetype i = 0; i < a.points.size(); ++i)
        if (std::abs(a.points[i].x() - b.points[i].x()) > eps || std::abs(a.points[i].y() - b.points[i].y()) > eps)
            return false;
    return std::abs(a.radius - b.radius) <= eps && std::abs(a.startAngle - b.startAngle) <= eps
           && std::abs(a.endAngle - b.endAngle) <= eps;
}

QList<QPointF> ReachedPoints(const Figure& f)
{
    if (f.kind == Figure::Kind::Arc) {
        // Points along the arc, counter-clockwise as the screen shows it.
        const double twoPi = 2 * 3.14159265358979;
        double span = std::fmod(f.endAngle - f.startAngle, twoPi);
        if (span <= 0)
            span += twoPi;
        QList<QPointF> out;
        const QPointF c = f.points.first();
        for (int i = 0; i <= 64; ++i) {
            const double a = f.startAngle + span * i / 64;
            out.append(c + QPointF(f.radius * std::cos(a), -f.radius * std::sin(a)));
        }
        return out;
    }
    return QList<QPointF>(f.points.begin(), f.points.end());
}

}  // namespace voran::test
