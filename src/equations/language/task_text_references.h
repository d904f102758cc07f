#pragma once
// The texts of a task that hold stored tokens: the code of every user
// equation and function, the heating values and composition amounts of the
// components (which refer to auxiliary variables), and the reference parts
// of the measurement definitions (definition_references.h).

#include "equations/language/token_fields.h"

#include <QList>

namespace voran {

struct TaskModel;

// Numbers of the user equations and functions whose code refers to item
// `index` of the target's list, in order.
QList<int> FindEquationsReferring(const TaskModel& task, const PartTarget& target, int index,
                                  AuxKindLookup auxXKind = nullptr);

// After item `index` of the target's list was removed: rewrites every
// token-holding text of the task (RewriteTokensAfterDelete). Returns the
// number of references to the removed item, which are now 0.
int RewriteTaskTextsAfterDelete(TaskModel& task, const PartTarget& target, int index,
                                AuxKindLookup auxXKind = nullptr);

}  // namespace voran
