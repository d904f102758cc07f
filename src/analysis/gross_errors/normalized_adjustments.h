#pragma once
// The normalized adjustments of a solved task: every redundant measured
// variable whose adjustment is not negligible, with its adjustment in
// standard deviations of the adjustment, the largest first. The caller makes
// the solved copy in internal units the current task (gTask) and sets
// gSolver.GrossErrorLevel; unlike the gross-error analysis it needs no QMIN
// above 1 and offers no elimination.
//
// The table is indexed [row, column] with three columns: 0 two blanks and
// the label in 23 characters, 1 the normalized adjustment in a field of 12,
// 2 the sort key.

#include "core/task/task.h"

#include <QString>

namespace voran {

inline constexpr int kNormalizedAdjustmentColumns = 3;

// Results of AnalNormAdjust besides the negated run-time error numbers.
enum NormalizedAdjustmentResult : int {
    kNormalizedAdjustmentsWritten = 0,
    kNoAdjustmentListed = 2,
};

// r = -1.959964 (x - x^) / sqrt(epsA + Fa) of one variable, when its
// detectability is defined and reaches the level and r lies outside the zero
// tolerance. A variable whose adjustment variance lies within the zero
// tolerance takes part in no redundancy and is never listed: its adjustment
// is rounding noise that the division would blow up.
bool TestNormalizedAdjustment(Kind kind, int index, int component, double& r);

// Kind code, name and index of the variable a label cell names: "C" labels
// name their stream (kind "S"), "NR" and "RE" labels their node (kind "N").
// An empty or unknown label gives index 0.
struct LabelledVariable {
    QString kind;
    QString name;
    int index = 0;
};
LabelledVariable ParseVariableLabel(const QString& label);

// Writes REPORT.GER of the normalized adjustments to path (replacing it) and
// leaves the listed rows, sorted by ascending |r|, in table. A run-time error
// is reported with the procedure name "AnalNormAdjust", the file ends with
// language text 1163 and the result is minus its number.
int AnalNormAdjust(const QString& path, Table2D<QString>& table);

}  // namespace voran
