#pragma once
// Carrying the reconciled values of the last run back into the task (in its
// own units): unmeasured variables take them as start values; after a double
// confirmation and a backup of the task file, measured variables take them as
// measured values. Values that are physically improper for their kind are
// not taken but collected in a list (rows of variable descriptions) that the
// user can open in the list editor.

#include "core/task/task.h"

#include <QString>

namespace voran {

// The variable's type in gTask and in the solved task gTaskSolved (a result
// status there). True when the current type is known and the variable was
// observable ("NN" is not); a kind without a list gives two empty texts.
bool GetVariableTypePair(Kind kind, int index, int component, QString& current, QString& solved);

// Reconciled values of the unmeasured variables (of every variable with
// `allTypes`) become their start values. `taken` receives their rows
// (trimmed), `rejected` the rows of the values not taken.
void TakeReconciledAsStartValues(Table2D<QString>& taken, bool allTypes, Table2D<QString>& rejected);

// Asks twice and, after the task file has been backed up (".BAK", or ".BK1"
// when ".BAK" exists), makes the reconciled values of the measured variables
// their measured values. Nothing is asked without redundancy. A refusal
// empties `rejected`; a failed backup stops with an error and changes nothing.
void AcceptReconciledAsMeasured(Table2D<QString>& rejected);

// Offers to show a list of values that were not taken in the list editor,
// which edits it in `grid` (the editor's table).
void OfferImproperValuesEditor(const Table2D<QString>& list, Table2D<QString>& grid);

}  // namespace voran
