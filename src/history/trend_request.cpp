/*
 * Holds the trend window's settings and series and fills, extends or empties them, keeping
 * SeriesCount and the length of gTrendSeries in step when a series is added.
 */
#include "history/trend_request.h"

#include "core/messages/messages.h"
#include "history/trend_series_setup.h"

namespace voran {

TrendSettings gTrend;
QList<TrendSeries> gTrendSeries;

void FillTrendItemList(TrendSeries& s, Kind kind, int index, int subIndex)
{
    s = TrendSeries{};
    s.Kind = kind;
    s.Index = index;
    s.SubIndex = subIndex;
    s.LegendMeasured = GetText(559);
    s.LegendReconciled = GetText(567);
}

void AddTrendSeries(Kind kind, int index, int subIndex)
{
    // The count grows first, as it sizes the list: going from 2 to 3 series, slot 2 is the one
    // filled.
    ++gTrend.SeriesCount;
    gTrendSeries.resize(gTrend.SeriesCount);
    SetUpTrendSeries(gTrendSeries, kind, gTrend.SeriesCount - 1, index, subIndex);
}

int GetTrendChartLimit()
{
    return 4;
}

void ResetTrendRequest(TrendSettings& settings, QList<TrendSeries>& series)
{
    settings = TrendSettings{};
    series.clear();
}

void ResetTrendRequest()
{
    ResetTrendRequest(gTrend, gTrendSeries);
}

}  // namespace voran
