#pragma once
// The request of the trend window: what a start of a trend fills before the
// window is shown (its settings and its series) and what the window reads.
// One trend exists at a time; every start resets the records. The trend's
// logic works on the records it is handed (TrendRecords); the trend window
// and the starts hand it the window's records gTrend, gTrendSeries and
// gTrendAxis, with the history request gHistRequest.

#include "core/task/task.h"
#include "history/hist_setup_request.h"
#include "history/trend_axis.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace voran {

struct TrendSettings {
    QString Title;
    int Position = 0;            // series shown in the first chart, 1-based
    double QminLimit = 0;        // only periods whose QMIN does not exceed it; 0: no limit
    double LastPeriodStart = 0;  // start of the last balancing period in the window
    double AxisEnd = 0;          // end of the time axis
    int AllInOne = 0;            // -1: every series in one chart
    int ChartLimit = 0;          // most chart panes the window creates
    int SeriesCount = 0;
};

// One point of a series. Time: while the series is read, the minutes from
// the stored date to the end of the read range; once timed
// (SetTrendPointTimes), the end of the point's balancing period as a date.
// Measured and Reconciled are invalid where the value is missing; Date is the
// stored period start (DTM).
struct TrendPoint {
    double Time = 0;
    QVariant Measured;
    QVariant Reconciled;
    double Date = 0;

    bool operator==(const TrendPoint&) const = default;
};

// One series: a variable of the task or a derived quantity in the history,
// named by its history kind (S, C, T, P, X, EPS, V, Q, HTC, RE, IMB,
// QMIN), its item and its sub-item (component, reaction, 1 for an absolute
// imbalance, else 0).
struct TrendSeries {
    voran::Kind Kind = voran::Kind::None;
    int Index = 0;
    int SubIndex = 0;
    QString Name;
    QString Description;
    QString Unit;
    // The date and value of the point last picked in the series' chart.
    QString PickedDateText;
    QString PickedValueText;
    // The legends of the measured and the reconciled line.
    QString LegendMeasured;
    QString LegendReconciled;
    // The points read from the history, newest first (point 0 is the latest
    // period); PointCount 0: not read yet.
    QList<TrendPoint> Points;
    int PointCount = 0;

    bool operator==(const TrendSeries&) const = default;
};

// The records one trend works on: its settings, its series, its time axis and
// the history request it was started from (its ValueKind chooses the values
// read).
struct TrendRecords {
    TrendSettings& Settings;
    QList<TrendSeries>& Series;
    TrendAxisTable& Axis;
    HistSetupRequest& Request;
};

extern TrendSettings gTrend;
extern QList<TrendSeries> gTrendSeries;

// Makes `series` the series of a variable, with the default legends and
// nothing read.
void FillTrendItemList(TrendSeries& series, Kind kind, int index, int subIndex);
// Adds a series at the end of the trend window's request: the count grows by
// one and the new last slot gets the variable with its name, description and
// unit (SetUpTrendSeries).
void AddTrendSeries(Kind kind, int index, int subIndex);
// The most chart panes of a trend window.
int GetTrendChartLimit();
// Empties the settings and the series of a trend.
void ResetTrendRequest(TrendSettings& settings, QList<TrendSeries>& series);
// Empties the trend window's request.
void ResetTrendRequest();

}  // namespace voran
