#pragma once
// One variable's value of a balancing period, read back from the task's
// history: the calculated value stored for the period, else its measured
// value, in the task's unit of the variable.

#include "core/task/task.h"
#include "solver/solver.h"

#include <QString>

namespace voran {

// The value of the variable (kind, item, component; Kind::S stands for the
// stream's own kind) for the period that ends at `time` ("dd.mm.yyyy hh:nn").
// The letter flag "L" of the variable's measurement definition also takes the
// newest period before. Found: the value converted from the stored unit, the
// label language text 1799 with that unit in brackets. Not found (no history,
// no stored number, or a unit that does not convert): the variable's current
// measured value, NotFromHistory set and the label text 1803 with the task
// unit in brackets.
double ReadHistoryVariableValue(Kind kind, int item, int component, const QString& time,
                                HistoryReadInfo& info);

}  // namespace voran
