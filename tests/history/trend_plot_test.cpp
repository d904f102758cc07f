// The lines of a trend chart drawn from the records the plot is handed.
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/own_trend.h"
#include "history/trend_axis.h"
#include "history/trend_plot.h"
#include "history/trend_request.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

double At(int day, int hour = 0)
{
    return DateSerial(2026, 1, day) + TimeSerial(hour, 0, 0);
}

// A trend of the test's own on an hourly axis that ends at the midnight
// after 2 January, with one series of three timed hourly points and one
// series without points.
struct HourlyTrend : test::OwnTrend {
    HourlyTrend()
    {
        ChooseTrendPeriod(axis, At(2), At(2));
        settings.AxisEnd = At(3);
        TrendSeries s;
        s.Name = QStringLiteral("S1");
        s.LegendMeasured = QStringLiteral("M");
        s.LegendReconciled = QStringLiteral("R");
        for (int h : {3, 2, 1})
            s.Points.append(TrendPoint {At(2, h), 10 + h, 100 + h, At(2, h - 1)});
        s.PointCount = int(s.Points.size());
        series = {s, TrendSeries {}};
    }
};

}  // namespace

TEST(TrendPlot, DrawsTheSeriesItIsHandedAndLeavesTheWindowsRecordsAlone)
{
    gTask.BalancingPeriod = 60;
    ResetTrendRequest();
    const HourlyTrend trend;
    struct Case {
        int series;
        bool noData;
        int lines;
        int points;  // of the measured line
    };
    const Case cases[] = {
        {0, false, 2, 3},
        {1, true, 0, 0},   // a series without points
        {5, true, 0, 0},   // no such series
    };
    for (const Case& c : cases) {
        const TrendChartPlot plot = PlotReadSeries(trend.records, c.series);
        EXPECT_EQ(plot.NoData, c.noData) << c.series;
        ASSERT_EQ(plot.Lines.size(), c.lines) << c.series;
        if (c.lines > 0) {
            EXPECT_EQ(plot.Lines.at(0).PointCount, c.points);
            EXPECT_EQ(plot.Lines.at(0).Legend, QStringLiteral("M"));
            EXPECT_EQ(plot.Lines.at(1).Legend, QStringLiteral("R"));
        }
    }
    EXPECT_TRUE(gTrendSeries.isEmpty());
    EXPECT_EQ(gTrend.AxisEnd, 0);
}
