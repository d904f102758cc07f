#pragma once
// Finding an item on the flowsheet: the view moves so that the item shows,
// and the item is marked in the selection colour; and the editor of an item
// named by its index, as the Parameters click would open it.

#include "core/task/task.h"

#include <QString>

namespace voran {

class FlowsheetWidget;

// One axis of the view: the origin that shows a point lying `offset` layout
// units past the origin. A point inside the visible length keeps the origin;
// otherwise the point comes to the middle, held within [min, max].
double OriginShowing(double origin, double offset, double visible, int min, int max);

// Scrolls item `index` of kind N (its top-left corner), "E" (its centre)
// or S (its label) into view, redraws and marks it: a frame around the
// node or exchanger, the stream highlighted with its label framed.
void MarkItem(FlowsheetWidget& widget, Kind kind, int index);

// Opens the editor of item `index` of kind N, S or E in the current
// mode; an accepted editor draws the item again. False for other kinds and
// for an index outside the list.
bool OpenItemEditor(FlowsheetWidget& widget, Kind kind, int index);

}  // namespace voran
