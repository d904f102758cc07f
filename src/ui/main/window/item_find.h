#pragma once
// Find and List of of the Nodes, Streams and Exchangers menus: the item
// picker names a node ("N"), stream ("S") or exchanger ("E"); Find scrolls
// the flowsheet to it and marks it, List of opens the editor of each item
// picked until the picker is cancelled. Cancelling changes nothing.

#include "core/task/task.h"

#include <QString>

namespace voran {

class FlowsheetMouse;

// The index of the item of the kind with that name (first match, case
// ignored); 0 when there is none.
int ItemIndexByName(Kind kind, const QString& name);

// The mouse of the flowsheet (none while the window has no flowsheet) gives
// the surface to scroll, mark and draw on and takes the pointer.
void FindAndMark(Kind kind, FlowsheetMouse* mouse);
void EditListOf(Kind kind, FlowsheetMouse* mouse);

}  // namespace voran
