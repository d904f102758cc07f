#include "history/ui/trend_chart.h"

#include "core/messages/messages.h"
#include "history/trend_axis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace voran {

namespace {

Qt::PenStyle qtPenStyle(int pen)
{
    switch (pen) {
    case 2:
        return Qt::DashLine;
    case 3:
    case 6:
        return Qt::DotLine;
    case 7:
        return Qt::DashDotLine;
    case 8:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Pen widths in pixels: solid lines a little finer the more charts share the window.
double penWidth(int pen, const TrendChartLook& look)
{
    if (pen == 1)
        return look.AllInOne || look.ChartsShown > 2 ? 1.75 : look.ChartsShown == 2 ? 1.9 : 2.0;
    return pen == 3 ? 2.5 : 2.0;
}

int markerSize(const TrendChartLook& look)
{
    return look.ChartsShown == 1 && !look.AllInOne ? 10 : look.ChartsShown == 2 ? 8 : 7;
}

QPainterPath markerPath(int marker, double s)
{
    QPainterPath path;
    const double m = 1.0;
    switch (marker) {
    case 4:
    case 9:
        path.addEllipse(QRectF(m, m, s - 2 * m, s - 2 * m));
        break;
    case 5:
    case 10:
        path.addRect(QRectF(m + 0.5, m + 0.5, s - 2 * m - 1, s - 2 * m - 1));
        break;
    case 7:
    case 12:
        path.moveTo(s / 2, m);
        path.lineTo(s - m, s - m);
        path.lineTo(m, s - m);
        path.closeSubpath();
        break;
    case 8:
    case 13:
        path.moveTo(m, m);
        path.lineTo(s - m, m);
        path.lineTo(s / 2, s - m);
        path.closeSubpath();
        break;
    default:  // 6, 11 diamonds
        path.moveTo(s / 2, m);
        path.lineTo(s - m, s / 2);
        path.lineTo(s / 2, s - m);
        path.lineTo(m, s / 2);
        path.closeSubpath();
        break;
    }
    return path;
}

// A filled marker in the line's colour outlined in its complement; an open
// one outlined in a slightly darker shade of it.
QImage markerImage(const TrendLineStyle& style, int size)
{
    const int s = size * 2;  // drawn large and scaled down by the chart
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(style.Red, style.Green, style.Blue);
    const QPainterPath path = markerPath(style.Marker, s);
    if (IsFilledMarker(style.Marker)) {
        painter.setPen(QPen(QColor(255 - style.Red, 255 - style.Green, 255 - style.Blue), 2));
        painter.setBrush(colour);
    } else {
        painter.setPen(QPen(QColor(int(std::lround(0.92 * style.Red)), int(std::lround(0.92 * style.Green)),
                                   int(std::lround(0.92 * style.Blue))),
                            3));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawPath(path);
    return image;
}

QLineSeries* addSeries(QChart& chart, const QList<QPointF>& points, const QPen& pen, QAbstractAxis* x,
                       QAbstractAxis* y)
{
    auto* series = new QLineSeries;
    series->setPen(pen);
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    // The points come last: the chart lays a series out anew when it is
    // added and when an axis is attached, and a long line costs at each.
    series->replace(points);
    return series;
}

void hideLegend(QChart& chart, QLineSeries* series)
{
    for (QLegendMarker* marker : chart.legend()->markers(series))
        marker->setVisible(false);
}

struct StatisticLine {
    bool on;
    Qt::PenStyle pen;
};

// Maximum, minimum, mean and the least-squares line of a line's points,
// each over the whole time axis.
void addStatistics(QChart& chart, const TrendLine& line, const QColor& colour, const TrendDisplayOptions& options,
                   double x0, double x1, QAbstractAxis* x, QAbstractAxis* y)
{
    double lo = std::numeric_limits<double>::max(), hi = -lo, sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (const QList<QPointF>& run : line.Runs)
        for (const QPointF& p : run) {
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
            sx += p.x();
            sy += p.y();
            sxx += p.x() * p.x();
            sxy += p.x() * p.y();
            ++n;
        }
    if (n == 0)
        return;
    const auto flat = [&](bool on, double value, Qt::PenStyle style) {
        if (on)
            hideLegend(chart, addSeries(chart, {QPointF(x0, value), QPointF(x1, value)}, QPen(colour, 1, style), x, y));
    };
    flat(options.Maximum, hi, Qt::DotLine);
    flat(options.Minimum, lo, Qt::DotLine);
    flat(options.Mean, sy / n, Qt::DashLine);
    if (options.Regression) {
        const double d = n * sxx - sx * sx;
        const double b = d != 0 ? (n * sxy - sx * sy) / d : 0;
        const double a = (sy - b * sx) / n;
        hideLegend(chart, addSeries(chart, {QPointF(x0, a + b * x0), QPointF(x1, a + b * x1)},
                                    QPen(colour, 1, Qt::DashDotDotLine), x, y));
    }
}

void valueRange(const TrendChartPlot& plot, double& lo, double& hi)
{
    lo = std::numeric_limits<double>::max();
    hi = -lo;
    for (const TrendLine& line : plot.Lines)
        for (const QList<QPointF>& run : line.Runs)
            for (const QPointF& p : run) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
            }
    if (lo > hi) {
        lo = 0;
        hi = 1;
    }
    const double margin = hi > lo ? (hi - lo) * 0.05 : std::max(std::abs(hi) * 0.05, 1.0);
    lo -= margin;
    hi += margin;
}

// The chart's layout gives a category axis no width of its own, so nothing
// left of the plot area holds half of the first time label, and Qt Charts
// hides a label that would start left of the axis area. An empty left axis
// whose invisible label is half as wide as that first label makes the room.
void addLeftLabelRoom(QChart& chart, const QFont& font, const QString& firstLabel)
{
    const QFontMetricsF metrics(font);
    const double room = metrics.horizontalAdvance(firstLabel) / 2;
    const double space = std::max(1.0, metrics.horizontalAdvance(QChar(0x00A0)));
    auto* spacer = new QCategoryAxis;
    spacer->setObjectName(QStringLiteral("labelRoom"));
    spacer->setLabelsFont(font);
    spacer->setLabelsColor(Qt::transparent);
    spacer->setLineVisible(false);
    spacer->setGridLineVisible(false);
    spacer->setRange(0, 1);
    spacer->append(QString(int(std::ceil(room / space)), QChar(0x00A0)), 1);
    chart.addAxis(spacer, Qt::AlignLeft);
}

}  // namespace

void LoadTrendChart(QChart& chart, const TrendChartPlot& plot, const TrendDisplayOptions& options,
                    const TrendChartLook& look)
{
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }

    QFont labelFont = chart.font();
    labelFont.setPointSize(look.ChartsShown == 1 ? 12 : look.ChartsShown == 2 ? 10 : 8);
    const QPen gridPen(QColor(150, 150, 150), 1, Qt::DotLine);

    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double x0 = plot.AxisMin;
    const double x1 = plot.AxisMax > plot.AxisMin ? plot.AxisMax : plot.AxisMin + 1;
    x->setRange(x0, x1);
    // The first label stands on the axis start: its category begins just before it.
    x->setStartValue(x0 - (x1 - x0) * 1e-6);
    const int divisions = std::max(1, look.Divisions);
    for (int i = 0; i <= divisions; ++i) {
        const double t = x0 + (x1 - x0) * i / divisions;
        // Each label needs a text of its own; zero-width spaces keep equal texts apart.
        x->append(FormatAxisLabel(t, plot.LabelFormat) + QString(i, QChar(0x200B)), t);
    }
    x->setLabelsFont(labelFont);
    x->setLinePen(QPen(Qt::black, 2));
    x->setGridLineVisible(options.XGrid);
    x->setGridLinePen(gridPen);
    chart.addAxis(x, Qt::AlignBottom);
    addLeftLabelRoom(chart, labelFont, x->categoriesLabels().constFirst());

    auto* y = new QValueAxis;
    double lo = 0, hi = 1;
    valueRange(plot, lo, hi);
    y->setRange(lo, hi);
    y->setTickCount(6);
    y->setLabelsFont(labelFont);
    y->setLabelsColor(QColor(200, 0, 150));
    y->setGridLineVisible(options.YGrid);
    y->setGridLinePen(gridPen);
    chart.addAxis(y, Qt::AlignRight);

    const bool markers = options.Markers || !plot.SingleSeries.isEmpty();
    for (int lineIndex = 0; lineIndex < plot.Lines.size(); ++lineIndex) {
        const TrendLine& line = plot.Lines.at(lineIndex);
        const TrendLineStyle style = TrendLineStyleOf(line.Style);
        const QColor colour(style.Red, style.Green, style.Blue);
        QPen pen(colour, penWidth(style.Pen, look), qtPenStyle(style.Pen));
        if (style.Pen == 3)
            pen.setDashPattern({0.5, 2.5});
        const QImage marker = markerImage(style, markerSize(look));
        QList<QList<QPointF>> runs = line.Runs;
        if (runs.isEmpty())
            runs.append(QList<QPointF>());  // keeps the line's legend entry
        bool first = true;
        for (const QList<QPointF>& run : runs) {
            QLineSeries* series = addSeries(chart, run, pen, x, y);
            series->setName(line.Legend);
            series->setProperty(kTrendLineProperty, lineIndex);
            if (markers && plot.Rows > 0) {
                series->setPointsVisible(true);
                series->setLightMarker(marker);
                series->setMarkerSize(markerSize(look));
            }
            if (!first)
                hideLegend(chart, series);
            first = false;
        }
        addStatistics(chart, line, colour, options, x0, x1, x, y);
    }

    QLegend* legend = chart.legend();
    legend->setVisible(!plot.Lines.isEmpty());
    legend->setAlignment(Qt::AlignTop);
    QFont legendFont = chart.font();
    legendFont.setPointSize(8);
    legend->setFont(legendFont);

    if (plot.NoData) {
        QFont titleFont = chart.font();
        titleFont.setPointSize(10);
        chart.setTitleFont(titleFont);
        chart.setTitleBrush(look.AllInOne ? QColor(190, 0, 0) : QColor(180, 0, 0));
        chart.setTitle(GetText(1026));
    } else {
        chart.setTitle(QString());
    }
}

}  // namespace voran
