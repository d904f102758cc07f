#pragma once
// The steps of Add and Delete that every two-grid editor (components,
// reactions, heat functions) takes on the task and on the table of its list
// grid, whose column 0 holds the items' names.

#include "core/task/task.h"
#include "editing/grid/grid_item_kinds.h"

namespace voran {

// Add: refused (-1) when one more item of the kind exceeds the limit (the
// limit's message is shown); otherwise the task's list grows by one item
// with a free numbered name, written into column 0 of a new last row of the
// table (the row of the empty table takes the first item). Returns the row.
int AppendListItem(GridKind kind, StringTable& table, int columns);

// Delete, after the where-used question: item `item` leaves the task and its
// row the table. False, with nothing changed, when the task refuses it (a
// component while reaction data that would go are still used).
bool RemoveListItem(GridKind kind, StringTable& table, int item);

}  // namespace voran
