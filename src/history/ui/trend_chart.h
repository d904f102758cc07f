#pragma once
// Loads a chart of the trend window from what the plotting computed: the
// time axis with its fixed scale and labels, the value axis on the right, a
// line series per run of points (the runs of a line share its pen and one
// legend entry), the markers, the statistic lines and the "no data" title.

#include "history/trend_plot.h"
#include "history/trend_shapes.h"

class QChart;

namespace voran {

// The property of a data run's series that holds the number of its line in
// the plot (the statistic lines have none).
inline constexpr const char* kTrendLineProperty = "trendLine";

struct TrendChartLook {
    int Divisions = 6;
    int ChartsShown = 1;
    bool AllInOne = false;
};

void LoadTrendChart(QChart& chart, const TrendChartPlot& plot, const TrendDisplayOptions& options,
                    const TrendChartLook& look);

}  // namespace voran
