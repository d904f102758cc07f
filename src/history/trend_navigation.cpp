#include "history/trend_navigation.h"

#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/balance_intervals.h"
#include "core/util/date_text.h"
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

bool SetTrendWindowStart(double start)
{
    if (start >= gTrend.LastPeriodStart) {
        Beep();
        return false;
    }
    ChooseTrendPeriod(start + 1, gTrend.AxisEnd);
    ClearSeriesPoints();
    return true;
}

void SetTrendWindowEnd(double day, double axisStart)
{
    const bool monthly = gTrendAxis.Period == QLatin1String("M");
    gTrend.LastPeriodStart = monthly ? day : day + 1;
    ChooseTrendPeriod(axisStart, gTrend.LastPeriodStart);
    gTrend.LastPeriodStart = PrevIntervalTime(gTrend.LastPeriodStart);
    ClearSeriesPoints();
}

void ShiftTrendWindow(int direction)
{
    const int sign = direction < 0 ? -1 : 1;
    const QString& period = gTrendAxis.Period;
    if (period == QLatin1String("M"))
        gTrend.LastPeriodStart =
            PrevIntervalTime(AddTrendPeriods(period, NextIntervalTime(gTrend.LastPeriodStart), sign));
    else
        gTrend.LastPeriodStart += period == QLatin1String("W") ? 7 * sign : sign;
    ClearSeriesPoints();
}

QString TrendShiftTip(int direction)
{
    const QString& period = gTrendAxis.Period;
    const int text = period == QLatin1String("W") ? 1098 : period == QLatin1String("M") ? 1099 : 1097;
    return (direction < 0 ? QStringLiteral("-1 ") : QStringLiteral("+1 ")) + GetText(text);
}

}  // namespace voran
