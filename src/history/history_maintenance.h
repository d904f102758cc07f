#pragma once
// Removing stored results from the task's history: the rows of task items
// that were deleted from the task (the later items' rows renumbered to follow
// the task's lists), the values of one item at one period, all values of one
// period, and the markers of a deleted task variant. Each removal with its
// renumbering is one transaction: a failure leaves the history as it was.

#include "core/task/task.h"

#include <QString>

namespace voran {

struct TrendSeries;

// Removes a deleted item's variables (kind, item, sub-item as the task's
// list of deleted variables holds them) with their
// values, comments and information records, of every balancing period, and
// renumbers the later items' variables. The change log of measurement types keeps its rows. True
// when the history took the deletion (also when it held nothing of the item);
// false, after a report, when it failed, the history is not open or the
// kind has no code.
bool DeleteHistVariable(Kind kind, int index, int subIndex);

// Removes the values of one item stored for the period that starts at `date`
// of the task's balancing period: a stream's whole group (flow and
// concentrations), a node's reaction extents and imbalances, or the one
// variable. True when the statement ran; failures are reported.
bool DeleteHistValue(Kind kind, int index, int subIndex, double date);

// Removes the stored values of a trend series for the period whose date text ("dd.mm.yyyy hh:nn") the picked point
// shows; an invalid date beeps. True when the removal ran.
bool DeleteTrendPointHistory(const TrendSeries& series, const QString& pointDate);

// Removes every value row of the task stored for the period that starts at
// `date` of the task's balancing period; comments, information records and
// the change log of that period stay. True when rows were removed. Nothing
// is reported.
bool DeleteHistDate(double date);

// Removes the run markers of a deleted task variant; the markers of the
// other variants keep their numbers (a variant's number is never given
// again). True when it took effect; failures are reported.
bool DeleteVariantHistory(int variant);

// The number of runs stored in the history for task variant `variant` in
// the task's balancing period; 0 when the history is not open.
int CountVariantRuns(int variant);

}  // namespace voran
