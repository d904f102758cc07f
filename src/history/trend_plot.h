#pragma once
// What a trend chart draws, computed without windows: the read of a series
// for the window of a trend's settings and axis, and the lines of a chart (one
// series, or all series in one chart) after clipping to the time axis and the
// step and drift displays, with gaps where values are missing. Also the line
// styles of the charts (colour, marker and pen by line number).

#include "history/trend_request.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace voran {

// The style of line number k (1-based): the colour and marker tables wrap
// after 25 lines, the pen table after 6.
struct TrendLineStyle {
    int Red = 0, Green = 0, Blue = 0;
    int Marker = 0;  // 4 circle, 5 square, 6 diamond, 7 up triangle, 8 down triangle; 9..13 filled
    int Pen = 0;     // 1 solid, 2 dashed, 3 dotted, 6 ditted, 7 dash-dit, 8 dash-dit-dit
};
TrendLineStyle TrendLineStyleOf(int k);
bool IsFilledMarker(int marker);

// One line of a chart: its legend, its style number and its runs of points
// (x the period start as a day-count date, y the value); a missing value
// ends a run.
struct TrendLine {
    QString Legend;
    int Style = 0;
    QList<QList<QPointF>> Runs;
    int PointCount = 0;  // points with a value
};

struct TrendChartPlot {
    QList<TrendLine> Lines;
    double AxisMin = 0;
    double AxisMax = 0;
    QString LabelFormat;
    int Rows = 0;               // rows of the chart's data table
    bool NoData = true;         // the chart shows text 1026
    QList<int> SingleSeries;    // series with exactly one point in view (markers forced on)
};

// Reads the points of series `series` of the trend when it has none: the
// window ends at the aligned end of LastPeriodStart's period (which sets
// AxisEnd and LastPeriodStart of the trend's settings) and is PointCount
// periods of the axis long.
void ReadTrendSeries(TrendRecords& trend, int series);

// Reads macronode entry `series` of the trend when it has no points: each
// member node named in the entry is read for the same window, and each
// period's point holds the sums of the members' measured and reconciled
// values present in it. The trend's other series stay as they were.
void ReadMacroSeries(TrendRecords& trend, int series);

// The chart of one series: measured line style 1, reconciled line style 2.
TrendChartPlot PlotOneSeries(TrendRecords& trend, int series);
// The same for a macronode entry, read by ReadMacroSeries.
TrendChartPlot PlotMacroSeries(TrendRecords& trend, int series);
// The same for a series as read so far, reading nothing.
TrendChartPlot PlotReadSeries(const TrendRecords& trend, int series);
// All series in one chart: series i has the lines 2i+1 (measured) and 2i+2
// (reconciled), each legend led by the series name.
TrendChartPlot PlotAllSeries(TrendRecords& trend);

}  // namespace voran
