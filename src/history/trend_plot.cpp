#include "history/trend_plot.h"

#include "core/platform/platform.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/group_lists.h"
#include "history/history_reading.h"
#include "history/item_lists.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/trend_shapes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>

namespace voran {

namespace {

struct ColourMarker {
    int r, g, b, marker;
};

constexpr std::array<ColourMarker, 25> kColourMarkers = {{
    {0, 0, 225, 11},   {255, 0, 0, 8},     {100, 120, 100, 7}, {235, 0, 235, 5},   {170, 220, 5, 4},
    {255, 0, 0, 13},   {100, 120, 100, 7}, {235, 0, 235, 5},   {170, 220, 5, 4},   {0, 0, 225, 6},
    {100, 120, 100, 12}, {235, 0, 235, 5}, {170, 220, 5, 4},   {0, 0, 225, 6},     {255, 0, 0, 8},
    {235, 0, 235, 10}, {170, 220, 5, 4},   {0, 0, 225, 6},     {255, 0, 0, 8},     {100, 120, 100, 7},
    {170, 220, 5, 9},  {0, 0, 225, 6},     {255, 0, 0, 8},     {100, 120, 100, 7}, {235, 0, 235, 5},
}};
constexpr std::array<int, 6> kPens = {1, 6, 2, 8, 7, 3};

// The points of a series already read, copied, clipped to the axis and reshaped for display.
TrendSeries displayCopy(const TrendRecords& trend, int series, TrendChartPlot& plot)
{
    const TrendAxisTable& axis = trend.Axis;
    TrendSeries copy = trend.Series.at(series);
    const TrendAxisSpan span = TrendAxisSpanOf(axis.Period, trend.Settings.AxisEnd, axis.PointCount);
    plot.AxisMin = span.Min;
    plot.AxisMax = span.Max;
    plot.LabelFormat = GetXAxisFormat(axis.Period, axis.PointCount);
    ClipSeriesToAxis(copy, axis.Period, span.Max, axis.PointCount);
    if (copy.PointCount == 1)
        plot.SingleSeries.append(series);
    if (axis.Rectangular)
        MakeStepSeries(copy);
    if (axis.Drift) {
        int beeps = 0;
        MakeDriftSeries(copy, beeps);
        for (int i = 0; i < beeps; ++i)
            Beep();
    }
    return copy;
}

// A line of one value of every point, oldest first; a single point is
// written twice, as the chart needs two rows.
TrendLine lineOf(const TrendSeries& s, bool measured, const QString& legend, int style)
{
    TrendLine line;
    line.Legend = legend;
    line.Style = style;
    QList<QPointF> run;
    const int rows = s.PointCount == 1 ? 2 : s.PointCount;
    run.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const TrendPoint& p = s.Points.at(std::max(0, s.PointCount - 1 - row));
        const QVariant& value = measured ? p.Measured : p.Reconciled;
        double y = 0;
        // A number is never an empty text; only other values are looked at as texts.
        if (TryParseNumber(value, y) && (IsNumberValue(value) || !value.toString().isEmpty())) {
            run.append(QPointF(PrevIntervalTime(p.Time), y));
            if (row < s.PointCount)
                ++line.PointCount;
        } else if (!run.isEmpty()) {
            line.Runs.append(run);
            run.clear();
        }
    }
    if (!run.isEmpty())
        line.Runs.append(run);
    return line;
}

// The start of the window a series is read for; sets AxisEnd and
// LastPeriodStart of the trend's settings to the aligned end of the window.
double trendReadWindowStart(TrendRecords& trend)
{
    TrendSettings& settings = trend.Settings;
    const QString& period = trend.Axis.Period;
    const double b =
        period == QLatin1String("M") ? settings.LastPeriodStart : NextIntervalTime(settings.LastPeriodStart);
    settings.AxisEnd = AlignTrendAxisEnd(period, b);
    settings.LastPeriodStart = PrevIntervalTime(settings.AxisEnd);
    return AddTrendPeriods(period, settings.AxisEnd, -trend.Axis.PointCount);
}

std::optional<double> optionalValue(const QVariant& cell)
{
    double v = 0;
    if (!cell.isValid() || cell.toString().isEmpty() || !TryParseNumber(cell, v))
        return std::nullopt;
    return v;
}

// The points of a macronode, newest first: one per period in which a member
// has a stored point, each value the sum of the members' values present in
// that period (empty when none is). Values are matched by their period, so a
// member's value never lands in another member's period.
QList<TrendPoint> macroPoints(const QList<TrendSeries>& members)
{
    struct Sums {
        std::optional<double> measured, reconciled;
    };
    std::map<double, Sums> periods;
    for (const TrendSeries& member : members)
        for (const TrendPoint& p : member.Points) {
            Sums& sums = periods[p.Date];
            sums.measured = AddOptional(sums.measured, optionalValue(p.Measured));
            sums.reconciled = AddOptional(sums.reconciled, optionalValue(p.Reconciled));
        }
    QList<TrendPoint> points;
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) {
        TrendPoint p;
        p.Date = it->first;
        if (it->second.measured)
            p.Measured = *it->second.measured;
        if (it->second.reconciled)
            p.Reconciled = *it->second.reconciled;
        points.append(p);
    }
    return points;
}

}  // namespace

TrendLineStyle TrendLineStyleOf(int k)
{
    const int ck = k <= 25 ? k : k % 25 + 1;
    const int pk = k <= 6 ? k : k % 6 + 1;
    const ColourMarker& c = kColourMarkers[size_t(std::clamp(ck, 1, 25) - 1)];
    return {c.r, c.g, c.b, c.marker, kPens[size_t(std::clamp(pk, 1, 6) - 1)]};
}

bool IsFilledMarker(int marker)
{
    return marker >= 9 && marker <= 13;
}

void ReadTrendSeries(TrendRecords& trend, int series)
{
    if (series < 0 || series >= trend.Series.size() || trend.Series.at(series).PointCount > 0)
        return;
    const double start = trendReadWindowStart(trend);
    const TrendSettings& settings = trend.Settings;
    ReadForTrend(start, settings.LastPeriodStart, settings.QminLimit, trend.Request.ValueKind, trend.Series[series]);
    SetTrendPointTimes(trend.Axis.Period, trend.Series[series]);
}

void ReadMacroSeries(TrendRecords& trend, int series)
{
    if (series < 0 || series >= trend.Series.size() || trend.Series.at(series).PointCount > 0)
        return;
    const double start = trendReadWindowStart(trend);
    const TrendSeries entry = trend.Series.at(series);
    QStringList members = GetMacroNodeMembers(entry.Name);
    members.removeFirst();

    // The members are read one by one; the entry takes their sums only once
    // every member is read.
    const TrendSettings& settings = trend.Settings;
    QList<TrendSeries> read;
    try {
        for (const QString& member : members) {
            TrendSeries m = entry;
            m.Name = member;
            m.Index = FindVariableIndex(Kind::N, member);
            m.Description = GetVariableText(Kind::N, m.Index, 1);
            m.SubIndex = 1;
            m.Points.clear();
            m.PointCount = 0;
            ReadForTrend(start, settings.LastPeriodStart, settings.QminLimit, trend.Request.ValueKind, m);
            read.append(m);
        }
    } catch (const std::exception&) {
        return;  // the entry stays unread
    }

    TrendSeries sums = entry;
    sums.Points = macroPoints(read);
    sums.PointCount = int(sums.Points.size());
    trend.Series[series] = sums;
    SetTrendPointTimes(trend.Axis.Period, trend.Series[series]);
}

TrendChartPlot PlotOneSeries(TrendRecords& trend, int series)
{
    ReadTrendSeries(trend, series);
    return PlotReadSeries(trend, series);
}

TrendChartPlot PlotMacroSeries(TrendRecords& trend, int series)
{
    ReadMacroSeries(trend, series);
    return PlotReadSeries(trend, series);
}

TrendChartPlot PlotReadSeries(const TrendRecords& trend, int series)
{
    TrendChartPlot plot;
    if (series < 0 || series >= trend.Series.size())
        return plot;
    const TrendSeries copy = displayCopy(trend, series, plot);
    plot.Rows = copy.PointCount == 1 ? 2 : copy.PointCount;
    plot.NoData = copy.PointCount == 0;
    if (!plot.NoData) {
        plot.Lines.append(lineOf(copy, true, copy.LegendMeasured, 1));
        plot.Lines.append(lineOf(copy, false, copy.LegendReconciled, 2));
    }
    return plot;
}

TrendChartPlot PlotAllSeries(TrendRecords& trend)
{
    TrendChartPlot plot;
    for (int i = 0; i < trend.Series.size(); ++i) {
        ReadTrendSeries(trend, i);
        const TrendSeries copy = displayCopy(trend, i, plot);
        plot.Rows = std::max(plot.Rows, copy.PointCount);
        const auto legend = [&](const QString& text) {
            return copy.Name + QStringLiteral(" (") + text + QLatin1Char(')');
        };
        plot.Lines.append(lineOf(copy, true, legend(copy.LegendMeasured), 2 * i + 1));
        plot.Lines.append(lineOf(copy, false, legend(copy.LegendReconciled), 2 * i + 2));
    }
    if (plot.Rows == 1)
        plot.Rows = 2;
    plot.NoData = CountSeriesPoints(trend.Series, 0) < 1;
    return plot;
}

}  // namespace voran
