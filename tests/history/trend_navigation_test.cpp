// Moving the time window of a trend: by one day, week or month, and to a
// start or end chosen in the date dialog.
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/own_trend.h"
#include "history/trend_axis.h"
#include "history/trend_navigation.h"
#include "history/trend_request.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;
using voran::test::OwnTrend;

namespace {

double At(int year, int month, int day, int hour = 0)
{
    return DateSerial(year, month, day) + TimeSerial(hour, 0, 0);
}

}  // namespace

TEST(TrendNavigation, ShiftsByOnePeriodOfTheAxis)
{
    gTask.BalancingPeriod = 60;
    struct Case {
        const char* period;
        int direction;
        double from, to;
    };
    const Case cases[] = {
        {"H", 1, At(2026, 3, 5, 23), At(2026, 3, 6, 23)},
        {"D", -1, At(2026, 3, 5, 23), At(2026, 3, 4, 23)},
        {"W", 1, At(2026, 3, 5, 23), At(2026, 3, 12, 23)},
        // A month on from the end of the period: the last hour of February.
        {"M", -1, At(2026, 3, 31, 23), At(2026, 2, 28, 23)},
    };
    ResetTrendRequest();
    for (const Case& c : cases) {
        OwnTrend trend;
        SetTrendAxisPeriod(trend.axis, QLatin1String(c.period));
        trend.settings.LastPeriodStart = c.from;
        ShiftTrendWindow(trend.records, c.direction);
        EXPECT_NEAR(trend.settings.LastPeriodStart, c.to, 1e-9) << c.period;
    }
    EXPECT_EQ(gTrend.LastPeriodStart, 0) << "the trend window's records stay";
    EXPECT_EQ(TrendShiftTip(QStringLiteral("W"), -1), QStringLiteral("-1 week"));
}

TEST(TrendNavigation, ANewStartAfterTheLastPeriodBeepsAndChangesNothing)
{
    gTask.BalancingPeriod = 1440;
    OwnTrend trend;
    ChooseTrendPeriod(trend.axis, At(2026, 3, 1), At(2026, 3, 3));
    trend.settings.LastPeriodStart = At(2026, 3, 3);
    trend.settings.AxisEnd = At(2026, 3, 4);
    test::recorder().clear();
    EXPECT_FALSE(SetTrendWindowStart(trend.records, At(2026, 3, 3)));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(trend.axis.PointCount, 3);
    // Ten days back: the days after the new start up to the axis end.
    EXPECT_TRUE(SetTrendWindowStart(trend.records, At(2026, 2, 22)));
    EXPECT_EQ(trend.axis.Period, QStringLiteral("D"));
    EXPECT_EQ(trend.axis.PointCount, 10);

    // A new end: the day after it less one period is the last period start.
    SetTrendWindowEnd(trend.records, At(2026, 3, 10), At(2026, 3, 1));
    EXPECT_DOUBLE_EQ(trend.settings.LastPeriodStart, At(2026, 3, 10));
    EXPECT_EQ(trend.axis.PointCount, 11);
    test::recorder().clear();
}
