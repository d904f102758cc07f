#include "ui/main/title_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

// A small flowsheet: a splitter, two process lines and a mixer, the task the
// program balances, in the light colours of a background.
void drawFlowsheet(QPainter& p, const QRectF& r)
{
    const double u = r.width() / 40.0;
    const auto at = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    QPen line(QColor(70, 110, 170, 170), 0.35 * u);
    line.setCapStyle(Qt::RoundCap);
    p.setPen(line);
    const auto arrow = [&](QPointF a, QPointF b) {
        p.drawLine(a, b);
        const QPointF d = (b - a) / std::max(1e-9, std::hypot(b.x() - a.x(), b.y() - a.y()));
        const QPointF n(-d.y(), d.x());
        QPolygonF head {b, b - d * 1.2 * u + n * 0.6 * u, b - d * 1.2 * u - n * 0.6 * u};
        p.setBrush(line.color());
        p.drawPolygon(head);
        p.setBrush(Qt::NoBrush);
    };
    arrow(at(1, 12), at(6, 12));
    arrow(at(10, 11), at(16, 6));
    arrow(at(10, 13), at(16, 18));
    arrow(at(22, 6), at(28, 11));
    arrow(at(22, 18), at(28, 13));
    arrow(at(32, 12), at(39, 12));
    QPen box(QColor(40, 80, 140, 200), 0.3 * u);
    p.setPen(box);
    p.setBrush(QColor(225, 235, 250, 220));
    for (auto [x, y] : {std::pair {6.0, 10.0}, {16.0, 4.0}, {16.0, 16.0}, {28.0, 10.0}})
        p.drawRoundedRect(QRectF(at(x, y), QSizeF(4 * u + (x == 16 ? 2 * u : 0), 4 * u)), 0.5 * u, 0.5 * u);
}

}  // namespace

QPixmap TitlePicture()
{
    QPixmap pm(1600, 900);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(250, 252, 255));
    g.setColorAt(1, QColor(214, 226, 244));
    p.fillRect(pm.rect(), g);
    drawFlowsheet(p, QRectF(560, 330, 980, 540));
    return pm;
}

QIcon ProgramIcon()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 192));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // A balance beam over a node: what goes in equals what comes out.
    QPen pen(Qt::white, 5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(12, 22), QPointF(52, 22));
    p.drawLine(QPointF(32, 14), QPointF(32, 48));
    p.drawLine(QPointF(20, 50), QPointF(44, 50));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 34), 6, 4);
    p.drawEllipse(QPointF(50, 34), 6, 4);
    return QIcon(pm);
}

}  // namespace voran
