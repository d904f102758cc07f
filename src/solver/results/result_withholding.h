#pragma once
// What of a run's results an export target or the history receives: the
// status text of the solution, the task's export exclusions and the
// credibility limit on QMIN, and the missing-value marker for a result that
// no measurement determines.

#include <QString>

namespace voran {

// The text of a status class: not converged (1), gross error present (2),
// both (3); empty for 0 and any other value.
QString GetResultStatusText(int statusClass);

// True when the task withholds the value (value kind "M" measured, "C"
// reconciled, "E" error) of a variable kind (MF, HF, M, C, T, P, X, EPS, V,
// RE, Q, HTC, QMIN). A reconciled or error value of a solution whose QMIN is
// 999 or more, or above the solver's STATUSMAX when that is set, becomes the
// missing-value marker and is written; QMIN itself is written capped at 999.
bool IsResultWithheld(const QString& valueKind, const QString& variableKind, double& value);

// The value to write for a result of a variable: a reconciled or error value
// of a variable the last solution left undetermined ("NN") is the
// missing-value marker; everything else is written as it is.
double GetResultValueForExport(const QString& valueKind, const QString& variableKind, double value, int index,
                               int component);

}  // namespace voran
