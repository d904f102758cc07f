#pragma once
// The last values of one tag for a run of consecutive periods, read from a
// MySQL source of the common layout in two statements instead of one per
// period (pumping copies hundreds of periods of a tag): the newest row stamped
// before the end of the first period's data interval, and the rows stamped
// from there to the end of the last period's interval. A period's value is
// the newest of those rows stamped before the end of its own interval, which
// is the row its own last-value read (SqlReadMySqlValue) finds; of rows
// stamped at the same time, either may be taken, as by that read.

#include <QString>

#include <vector>

namespace voran {

// What the last-value read of one period gives (ReadSourceValue).
struct PeriodValue {
    bool found = false;
    QString text;
};

// At most this many rows of a tag are read at once.
inline constexpr int kMostRangeRows = 100000;

// The values of the periods whose data times are `times` (ascending, the
// times ReadSourceValue is given), for balancing periods of `periodMinutes`
// minutes. Empty,
// so that each period is read on its own, when the source is of another kind
// or layout, cannot be opened, a statement is refused or fails, a row's time
// is no date-time, or the range holds more than kMostRangeRows rows.
std::vector<PeriodValue> ReadLastValuesOfPeriods(
    int source, const QString& tag, const std::vector<double>& times, int periodMinutes);

}  // namespace voran
