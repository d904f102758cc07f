#pragma once
// Writing a table of task variables (the all-results table's layout: kind
// code, name, description, type, measured value, tolerance, reconciled value,
// calculated error, unit) back into the task, as variant runs and the
// loading of a stored period do.

#include "core/task/kind_codes.h"
#include "core/task/table.h"

#include <QString>

namespace voran {

// The task variable of a table row: kind and name, a
// concentration named by its component and its stream in angle brackets.
// False when the kind carries no measured value or the variable (for C its
// stream or component) is not in the task.
bool FindTableVariable(Kind kind, const QString& name, int& first, int& second);

// Writes the type letter, the measured value and the tolerance of every row
// from 1 whose name is not empty and whose kind is S, MF, HF, M, C, T, P, X,
// EPS or V into gTask, converted from the row's unit (column 8, the text
// between "[" and "]" when it has brackets) into the task's unit; an absolute
// tolerance is converted as the difference of the converted values. A
// concentration's name is the component and its stream in angle brackets.
// Rows whose variable is not found are skipped. 0, or the negated error
// number of a unit that cannot be converted (the rows before it are written).
// `mode` is kept for the callers; every caller passes 0.
int ApplyVariableTable(const Table2D<QString>& table, int mode = 0);

}  // namespace voran
