#pragma once
// References inside the measurement definitions of a task: the reference
// part of a definition is a stored token like those of the equation texts,
// read through the same token field table, so that the where-used search and
// the rewriting after a removal look at the same parts.

#include "equations/language/token_fields.h"
#include "equations/measurements/variable_measurement.h"

#include <QList>
#include <QString>

namespace voran {

struct TaskModel;

// The variables whose definition refers to item `index` of the target's
// list, in the order of ForEachMeasurementDefinition.
QList<DefinedVariable> FindDefinitionsReferring(const TaskModel& task, const PartTarget& target, int index,
                                                AuxKindLookup auxXKind = nullptr);

// The same by a kind of the where-used search (IsVariableInEquationText:
// S, MF, HF, M, C, T, P, X, EPS, V, F, E, UE, UDE, UF, N, R with reaction
// node nr).
QList<DefinedVariable> FindDefinitionsReferringToKind(const TaskModel& task, Kind kind, int index,
                                                      int nr = 0);

// After item `index` of the target's list was removed: every reference above
// it is lowered by one and one to it becomes 0; the rest of each definition
// stays as written. Returns the number of references to the removed item.
int RewriteDefinitionsAfterDelete(TaskModel& task, const PartTarget& target, int index,
                                  AuxKindLookup auxXKind = nullptr);

// The same on gTask by a removal kind (UpdateReferencesAfterDelete):
// called by the task's delete routines after an item of the kind was removed.
void UpdateDefinitionsAfterDelete(Kind kind, int deleted);

}  // namespace voran
