#pragma once
// The blocks of a batch period's warnings file that list variables and
// streams of the solution: the unobservable unmeasured variables, the streams
// with a negative flow and the concentrations outside 0..100 %. Each runs on
// the current task, which the caller makes the solved task in internal units,
// appends its block to the file and writes nothing when there is nothing to
// warn about.

#include <QString>

namespace voran {

// When the solution has fewer observable than unmeasured variables: the
// heading, an empty line and the classification's table of the unobservable
// variables (label and description, their number and the legend of their
// quantity codes), or "None" when it lists none.
void WritePeriodUnobservableVariables(const QString& path);
// The streams (stock streams aside) whose flow came out negative.
void WritePeriodNegativeFlows(const QString& path);
// With at least two components: the concentrations below 0 or above 100 %.
void WritePeriodConcentrationsOutOfRange(const QString& path);

}  // namespace voran
