#pragma once
// Reshaping the series of a trend before they are drawn or exported: cutting
// a series at the start of the time axis, holding each value over its
// balancing period (step display), reconciled minus measured (drift display),
// and all series side by side by balancing period. Also the per-series
// display options of the charts and the counts over the read series.

#include "history/trend_request.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace voran {

// The display options of the chart of a series (gTrendOptions, one per series
// of gTrendSeries).
struct TrendDisplayOptions {
    bool XGrid = true;
    bool YGrid = true;
    bool Markers = false;
    bool Maximum = false;
    bool Minimum = false;
    bool Mean = false;
    bool Regression = false;

    bool operator==(const TrendDisplayOptions&) const = default;
};

extern QList<TrendDisplayOptions> gTrendOptions;

// Forgets the read points of every series, so that the next drawing reads them again.
void ClearSeriesPoints(QList<TrendSeries>& series);
// The sum of PointCount over the series whose PointCount exceeds `threshold`.
long CountSeriesPoints(const QList<TrendSeries>& series, int threshold);
// The earliest and the latest stored date over all points; 0 when no point has
// a date, and the earliest also 0 when every stored date lies after `now`.
double EarliestSeriesDate(const QList<TrendSeries>& series, double now);
double LatestSeriesDate(const QList<TrendSeries>& series);

// Cuts a series (points newest first, timed) at the start of the axis that
// ends at `axisEnd` and is `count` periods of `period` long: points before
// the start go; when one went, the oldest point kept is a boundary point at
// the start whose values are interpolated over time; a series that ends
// before the start becomes empty.
void ClipSeriesToAxis(TrendSeries& series, const QString& period, double axisEnd, int count);
// Each value as a horizontal segment over its balancing period: n points
// become 2n (the task's balancing period).
void MakeStepSeries(TrendSeries& series);
// Reconciled minus measured on the reconciled line and 0 on the measured
// line, with their legends changed; a point whose values are no numbers gets
// no values and counts in `beeps`.
void MakeDriftSeries(TrendSeries& series, int& beeps);

// All series side by side by balancing period of `periodMinutes`: column 0
// the period start as text, column j the measured ("M") or reconciled ("R")
// value of series j-1 (empty where none). Rows before the first and after the
// last value go; for periods below a day every row without a value goes.
// Empty when no series has a value.
QList<QVariantList> BuildSeriesTable(const QList<TrendSeries>& series, const QString& valueKind, int periodMinutes);

}  // namespace voran
