#pragma once
// Look-ups into the equation system of the last solved run, for the
// sensitivity function of the equation language: where an unmeasured variable
// stands among the observable columns, and which row of a labelled table
// holds a variable.

#include "core/task/task.h"

#include <QString>

namespace voran {

// The observable column (1 to ObservableCount) of an unmeasured variable of
// the current task in gSolver, or 0: for a measured, fixed or unobservable
// variable, for a kind that is no variable and for an index out of range.
// kind: a stream flow (S, MF, HF, M), C the concentration of
// `component` in stream `index` (at its master; only with component
// balances and components), T, P, X, EPS, V their lists, NR
// the extent of reaction `reaction` of reaction node `index` (only with
// component balances and reactions; an extent is always unmeasured).
int FindUnmeasuredIndex(Kind kind, int index, int component, int reaction);

// The first row (from 0) of the table, indexed [column, row], whose first
// cell, trimmed, equals the label of the variable (GetVariableLabel), or -1.
// With component > 0 the variable is that concentration of stream `index`;
// with reaction > 0 it is the extent of that reaction at node `index`.
int FindVariableLabelRow(Kind kind, int index, int component, int reaction, const Table2D<QString>& table);

}  // namespace voran
