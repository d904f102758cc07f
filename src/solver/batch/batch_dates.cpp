#include "solver/batch/batch_dates.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <cmath>

namespace voran {

namespace {

double dayOf(double t)
{
    const DateParts p = DatePartsOf(t);
    return DateSerial(p.year, p.month, p.day);
}

}  // namespace

BatchDateRange AlignBatchDateRange(int stepMinutes, double start, double end, int periodMinutes,
                                   double startingHour, int stockStreams)
{
    BatchDateRange range;
    range.start = start;
    range.end = end;
    range.dailyStepping = stepMinutes == 1440 && periodMinutes < 120 && stockStreams == 0;
    if (periodMinutes == 1440) {
        // 00:00 of the day after the end's day, less one period: 00:00 of its own day.
        range.start = AddMinutes(dayOf(start), 60.0 * startingHour);
        range.end = AddMinutes(AddMinutes(dayOf(end) + 1, -periodMinutes), 60.0 * startingHour);
    } else if (range.dailyStepping) {
        const int hour = DatePartsOf(start).hour;
        range.start = AddMinutes(dayOf(start), 60.0 * hour);
        range.end = AddMinutes(dayOf(end), 60.0 * hour);
        range.endBeforeStart = range.end < range.start;
    }
    return range;
}

void AlignBatchDates(int stepMinutes, double& start, double& end, bool& dailyStepping)
{
    double hour = 0;
    if (!TryParseNumber(gTask.StartingHour.trimmed(), hour))
        hour = 0;
    const BatchDateRange range =
        AlignBatchDateRange(stepMinutes, start, end, gTask.BalancingPeriod, hour, CountStockStreams(true));
    if (range.endBeforeStart)
        Beep();
    start = range.start;
    end = range.end;
    dailyStepping = range.dailyStepping;
}

}  // namespace voran
