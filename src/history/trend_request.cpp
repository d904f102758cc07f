#include "history/trend_request.h"

#include "core/messages/language_texts.h"
#include "history/trend_series_setup.h"

namespace voran {

TrendSettings gTrend;
QList<TrendSeries> gTrendSeries;

void FillTrendItemList(const QString& kind, int slot, int index, int subIndex)
{
    if (slot < 0 || slot >= gTrendSeries.size())
        return;
    TrendSeries& s = gTrendSeries[slot];
    s = TrendSeries{};
    s.Kind = kind;
    s.Index = index;
    s.SubIndex = subIndex;
    s.LegendMeasured = GetText(559);
    s.LegendReconciled = GetText(567);
}

void AddTrendSeries(const QString& kind, int index, int subIndex)
{
    ++gTrend.SeriesCount;
    gTrendSeries.resize(gTrend.SeriesCount);
    SetUpTrendSeries(kind, gTrend.SeriesCount - 1, index, subIndex);
}

int GetTrendChartLimit()
{
    return 4;
}

void ResetTrendRequest()
{
    gTrend = TrendSettings{};
    gTrendSeries.clear();
}

}  // namespace voran
