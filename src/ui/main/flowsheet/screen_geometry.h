#pragma once
// The arithmetic of the screen commands: the ranges of the scroll bars, what
// one scroll step does to the origin, the zoom rectangle and the way back
// from a zoom to normal size centred on the drawing. Plain code over the
// view record; no window is needed.

#include "ui/main/flowsheet/flowsheet_view.h"

namespace voran {

// One scroll bar as the window sets it: its value is the origin on its axis
// in layout units.
struct ScrollBarSetting {
    int Min = 0;
    int Max = 0;
    int LargeChange = 1;
    int SmallChange = 1;
    int Value = 0;
    bool operator==(const ScrollBarSetting&) const = default;
};

// The range of a scroll bar: 800 (600) x (AreaScreens - NormalScale / Scale)
// layout units, grown in every screen mode but match one screen by the part
// of the drawing beyond the working area, never below 4 x AreaScreens - 4; a
// page is the range over AreaScreens - 1, a step a quarter of a page; the
// value is the origin held within the range.
ScrollBarSetting HorizontalScrollSetting(const FlowsheetView& v);
ScrollBarSetting VerticalScrollSetting(const FlowsheetView& v);

// A scroll bar moved from its last value to a new one moves the origin by
// the difference; the origin never becomes negative.
double ScrolledOrigin(double origin, int value, int lastValue);

// The corners of a rubber rectangle ordered: Left <= Right, Top <= Bottom.
PixelRect OrderedRect(double left, double top, double width, double height);

// The release of the zoom rectangle (pixels, ordered) on the view: cut at the
// right edge of the working area (or of the drawing beyond it) keeping the
// aspect ratio, widened to 81 layout units when narrower than 80 but not
// empty; then the origin moves to its top-left corner and the scale grows so
// that it fills the available area. False (nothing changed) when the
// rectangle stays narrower than 80 layout units. `rect` is handed back as cut.
bool ZoomToRectangle(FlowsheetView& v, PixelRect& rect, const AvailableArea& area);

// The origin that centres the drawn extents at the normal scale: 0 on an axis
// whose drawing fits into what the available area shows.
struct LayoutPoint {
    double X = 0;
    double Y = 0;
};
LayoutPoint CentredNormalOrigin(const FlowsheetView& v, const AvailableArea& area);

// A zoom beyond normal size: the current scale exceeds the normal one by more
// than the zero tolerance.
bool IsZoomedBeyondNormal(const FlowsheetView& v);

}  // namespace voran
