#include "exchange/data_time.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <cmath>

namespace voran {

bool PrepareDataTime(const TaskModel& task, QString& dataTime)
{
    QString end = dataTime.trimmed();
    if (end.isEmpty()) {
        const double now = NowDateTime();
        end = FormatDateTime16(std::floor(now * 24.0) / 24.0);
    }
    const bool daily = task.BalancingPeriod == 1440;
    QString start = FormatPrevIntervalTime(end, task.BalancingPeriod);
    const QString caption = GetText(803) + QStringLiteral("  ( ") + GetText(511).toUpper() + QStringLiteral(" )");
    if (!AskDateTime(caption, task.BalancingPeriod, task.StartingHour, daily, false, start))
        return false;
    if (daily) {
        double hour = 0;
        if (!TryParseNumber(task.StartingHour.trimmed(), hour))
            hour = 0;
        start = start.left(10) + QStringLiteral(" %1:00").arg(int(std::lround(hour)), 2, 10, QLatin1Char('0'));
    }
    dataTime = FormatNextIntervalTime(start, task.BalancingPeriod);
    return true;
}

}  // namespace voran
