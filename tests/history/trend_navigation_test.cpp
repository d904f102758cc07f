// Moving the time window of a trend: by one day, week or month, and to a
// start or end chosen in the date dialog.
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/trend_axis.h"
#include "history/trend_navigation.h"
#include "history/trend_request.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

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
    for (const Case& c : cases) {
        ResetTrendRequest();
        SetTrendAxisPeriod(QLatin1String(c.period));
        gTrend.LastPeriodStart = c.from;
        ShiftTrendWindow(c.direction);
        EXPECT_NEAR(gTrend.LastPeriodStart, c.to, 1e-9) << c.period;
    }
    SetTrendAxisPeriod(QStringLiteral("W"));
    EXPECT_EQ(TrendShiftTip(-1), QStringLiteral("-1 week"));
}

TEST(TrendNavigation, ANewStartAfterTheLastPeriodBeepsAndChangesNothing)
{
    gTask.BalancingPeriod = 1440;
    ResetTrendRequest();
    ChooseTrendPeriod(At(2026, 3, 1), At(2026, 3, 3));
    gTrend.LastPeriodStart = At(2026, 3, 3);
    gTrend.AxisEnd = At(2026, 3, 4);
    test::recorder().clear();
    EXPECT_FALSE(SetTrendWindowStart(At(2026, 3, 3)));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(gTrendAxis.PointCount, 3);
    // Ten days back: the days after the new start up to the axis end.
    EXPECT_TRUE(SetTrendWindowStart(At(2026, 2, 22)));
    EXPECT_EQ(gTrendAxis.Period, QStringLiteral("D"));
    EXPECT_EQ(gTrendAxis.PointCount, 10);

    // A new end: the day after it less one period is the last period start.
    SetTrendWindowEnd(At(2026, 3, 10), At(2026, 3, 1));
    EXPECT_DOUBLE_EQ(gTrend.LastPeriodStart, At(2026, 3, 10));
    EXPECT_EQ(gTrendAxis.PointCount, 11);
    test::recorder().clear();
}
