#pragma once
// Shifting and scaling the whole flowsheet, its background picture or both
// inside the working area (the layout dialog): the arithmetic on the layout
// and the view, and the ranges of the dialog's scroll bars. Every stored
// coordinate is rounded as the layout stores it; a shift or scale that would
// carry one outside the 16-bit range of the layout changes nothing.

#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_view.h"

namespace voran {

// What the dialog works on.
enum LayoutPart : int { LayoutSchema = 0, LayoutImage = 1, LayoutBoth = 2 };

// Shifts the part by (dx, dy) layout units; the schema's drawn extents in
// the view follow (unrounded), the picture's leave them. False, and nothing
// changed, when a coordinate would leave the 16-bit range.
bool MoveSchema(FlowsheetLayout& layout, FlowsheetView& view, const TaskModel& task, int part, double dx,
                double dy);
// Scales the part by newFact / oldFact (exchanger radii too). False, and
// nothing changed, when a coordinate would leave the 16-bit range or a factor
// is not positive.
bool ResizeSchema(FlowsheetLayout& layout, const TaskModel& task, int part, double newFact, double oldFact);

// The part's extent in scroll units: the picture's corners or the drawn
// extents, times WorkScale / oldFact.
struct PartLimits {
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
};
PartLimits CalculateLimits(const FlowsheetLayout& layout, const FlowsheetView& view, int part, double oldFact);

struct ScrollSetting {
    int Min = 0;
    int Max = 0;
    int Value = 0;
    int SmallChange = 1;
    int LargeChange = 1;
    bool Enabled = true;
};
// A margin bar over a working area `extent` units long for a part from lim1
// to lim2.
ScrollSetting MarginScroll(double extent, double lim1, double lim2);
// The zoom bar (scale x 1000): from two thirds of the old scale up to the
// larger of the old scale and the one that fits the picture (Image) or the
// drawing as it was at opening into the window's area.
ScrollSetting ZoomScroll(const FlowsheetLayout& layout, const FlowsheetView& view, const FlowsheetView& opening,
                         int part, double oldFact, const AvailableArea& area);
// A margin moved to value would push the part past the far end of the
// working area.
bool IsMarginMoveRefused(double value, double lim1, double lim2, double extent);

}  // namespace voran
