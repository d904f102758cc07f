#pragma once
// Records of a trend of a test's own, which the trend's logic is handed in
// place of the trend window's records.

#include "history/hist_setup_request.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"

namespace voran::test {

struct OwnTrend {
    TrendSettings settings;
    QList<TrendSeries> series;
    TrendAxisTable axis;
    HistSetupRequest request;
    TrendRecords records {settings, series, axis, request};
};

}  // namespace voran::test
