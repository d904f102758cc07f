#include "history/trend_navigation.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "history/trend_axis.h"
#include "history/trend_request.h"
#include "history/trend_shapes.h"

namespace voran {

bool AskTrendDate(const QString& caption, double date, double& chosen)
{
    QString text = FormatDateTime16(date);
    if (!AskDateTime(caption, false, true, text))
        return false;
    bool ok = false;
    chosen = ParseDateTimeText(text, ok);
    return ok;
}

bool SetTrendWindowStart(TrendRecords& trend, double start)
{
    if (start >= trend.Settings.LastPeriodStart) {
        Beep();
        return false;
    }
    ChooseTrendPeriod(trend.Axis, start + 1, trend.Settings.AxisEnd);
    ClearSeriesPoints(trend.Series);
    return true;
}

void SetTrendWindowEnd(TrendRecords& trend, double day, double axisStart)
{
    double& last = trend.Settings.LastPeriodStart;
    const bool monthly = trend.Axis.Period == QLatin1String("M");
    last = monthly ? day : day + 1;
    ChooseTrendPeriod(trend.Axis, axisStart, last);
    last = PrevIntervalTime(last);
    ClearSeriesPoints(trend.Series);
}

void ShiftTrendWindow(TrendRecords& trend, int direction)
{
    const int sign = direction < 0 ? -1 : 1;
    const QString& period = trend.Axis.Period;
    double& last = trend.Settings.LastPeriodStart;
    if (period == QLatin1String("M"))
        last = PrevIntervalTime(AddTrendPeriods(period, NextIntervalTime(last), sign));
    else
        last += period == QLatin1String("W") ? 7 * sign : sign;
    ClearSeriesPoints(trend.Series);
}

QString TrendShiftTip(const QString& period, int direction)
{
    const int text = period == QLatin1String("W") ? 1098 : period == QLatin1String("M") ? 1099 : 1097;
    return (direction < 0 ? QStringLiteral("-1 ") : QStringLiteral("+1 ")) + GetText(text);
}

}  // namespace voran
