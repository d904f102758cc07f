#pragma once
// Moving the time window of a trend (its settings and axis): a new start or
// end chosen in the date dialog, or one day, week or month back or
// forward. Each move forgets the read points, so that the next drawing reads
// the new window.

#include "history/trend_request.h"

#include <QString>

namespace voran {

// Asks for a date-time in the date dialog, starting from `date`; true with
// the answer in `chosen` unless cancelled.
bool AskTrendDate(const QString& caption, double date, double& chosen);

// The start of the window moved to `start`: the period and step are chosen
// anew for the days from the day after `start` to the axis end. False (after
// a beep) for a start not before the last period start: the caller asks
// again from one balancing period before it.
bool SetTrendWindowStart(TrendRecords& trend, double start);
// The end of the window moved to the chosen day: the period and step are
// chosen for the days from `axisStart` to it.
void SetTrendWindowEnd(TrendRecords& trend, double day, double axisStart);
// The window moved by one day ("H", "D"), week ("W") or month ("M"); back for
// a negative direction.
void ShiftTrendWindow(TrendRecords& trend, int direction);

// The tool tip of the -1 and +1 buttons of an axis of `period`: "-1 day",
// "+1 week", ...
QString TrendShiftTip(const QString& period, int direction);

}  // namespace voran
