#pragma once
// Removing an item of the accessory lists that the editors delete from:
// components (C), reactions (R), heat functions (F), temperatures (T),
// pressures (P), wetnesses (X), roughnesses (EPS) and auxiliary variables
// (V). Later items move up one place and every number in the task that
// pointed past the removed item is lowered by one, through the one table of
// referring fields (reference_fields.h), the equation texts, the groups, the
// measurement definitions and the texts of the components.
//
// The callers ask the where-used search first, so nothing should refer to
// the removed item any more; a reference that still does becomes 0 (none)
// rather than pointing at the item that moved into its place.

#include "core/task/task.h"

namespace voran {

// Removes item `index` of the kind's list and renumbers; the removal is
// recorded for the variants (not for F). Marks the task modified. False, with
// nothing changed, for another kind or an index outside 1..Count, and for C
// when the removal is refused (DelAccessoryC).
bool DelAccessory(Kind kind, int index);

// The component part. Removing the second of two components leaves the task
// without a composition balance: every reaction node and reaction goes and
// every stream becomes its own master. That is refused, with the where-used
// message and nothing changed, while a user equation or a group refers to a
// reaction node, its extents or a reaction (CanDropReactionData).
bool DelAccessoryC(int index);

// True when no user equation or group refers to a reaction node, the extent
// of one of its reactions or a reaction of the task; otherwise the first use
// is shown and the answer is false.
bool CanDropReactionData();

}  // namespace voran
