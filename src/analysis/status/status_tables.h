#pragma once
// Which variables of the task have a given status: the lists of measured and
// unmeasured variables that the item picker offers, the unmeasured variables
// the last solution determined, and whether user functions give values.
//
// The tables are indexed [row, column]. Row 0 is a header whose cell (0, 0)
// holds the number of data rows as text (empty when there is none); data rows
// follow from row 1 in the order of the walk: cell 0 one blank, the label of
// the variable and one blank, cell 1 its description, and in the observable
// list cell 2 its observable column (1 to ObservableCount).

#include "core/task/task.h"

#include <QString>

namespace voran {

// The variables of the current task whose type begins with the upper-cased
// first character of `letter`: streams, each followed by its concentrations
// (multi-component streams), every reaction extent whatever the letter,
// temperatures, pressures, wetnesses, roughnesses and the auxiliary
// variables that no post-processing function computes. Without any the
// table is one empty row of two columns and count 0.
void GetVariablesByStatus(const QString& letter, int& count, Table2D<QString>& table);

// Increments count and fills that row, growing the table by at least 100
// rows when the row is not there yet.
void AddStatusRow(int& count, const QString& label, const QString& description, Table2D<QString>& table);

// The unmeasured variables of the current task that the last solution
// (gSolver) determined, in the order of their observable columns. A count
// that differs from ObservableCount beeps.
void GetObservableVariableList(int& count, Table2D<QString>& table);

// Increments count and fills that row of a table sized by the caller.
void AddObservableRow(int& count, int position, const QString& label, const QString& description,
                      Table2D<QString>& table);

// True when some variable of the kind (S, C, T, P, X, EPS, V) takes its
// value from a pre-processing user function.
bool HasUdfDefinedVariables(Kind kind);

}  // namespace voran
