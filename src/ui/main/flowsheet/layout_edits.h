#pragma once
// Changes of the flowsheet layout that the mouse handlers make: sizes that
// hold an item's name, the background picture's box, a stream label's place,
// storing a route just drawn or abandoning it, turning a reversed route round,
// and creating a node or an exchanger from what was dragged on the surface.
// The first group is arithmetic on the records passed in; the second opens
// the name dialog and the item's editor and draws on the window.

#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <functional>

namespace voran {

class FlowsheetMouse;
class FlowsheetPainter;
class FlowsheetWidget;
class TextMeasurer;

// Height and width (layout units) of a node box that holds the node's name
// at the font size ScaleFontSize(v).
struct NodeNameSize {
    int Height = 0;
    int Width = 0;
};
NodeNameSize SizeNodeForName(const FlowsheetView& view, TextMeasurer& measurer, const QString& name, double v,
                             int hitMargin);
// Radius (layout units) of an exchanger circle that holds its name.
int SizeExchangerForName(const FlowsheetView& view, TextMeasurer& measurer, const QString& name, double v,
                         int exchangerMargin);

// PictureX2 and PictureY2 so that a picture of pw x ph keeps its proportions
// inside a box of bw x bh units from (PictureX1, PictureY1); a box side
// below 1 counts as 800 (width) or 600 (height).
void FitPictureRect(FlowsheetLayout& layout, double pw, double ph, double bw, double bh);

// The label point on the middle of segment k; k = 0 chooses the middle
// segment and hands its number back.
void LabelPos_Strm(FlowsheetLayout& layout, int stream, int& k);

// A route that runs against its stream (direction not 1) rewritten to run
// forward from its first point to its last, where the arrow stands.
void NormaliseStreamDirection(FlowsheetLayout& layout, int stream);

// The route drawn so far (gStreamSegments, the first SegmentCount records)
// copied into the stream's segments; the records are emptied.
void StoreStreamSegments(FlowsheetLayout& layout, int stream);

// The radius of a new exchanger whose rubber circle was released d pixels
// from its centre: d taken as layout units, rounded, at least three
// exchanger margins. The circle is then drawn as large as its rubber circle.
int NewExchangerRadius(double d, int exchangerMargin);

// ---------------------------------------------------------------------------
// Commands on the window.

// Asks the new node's name, then its parameters in the node editor; accepted,
// the node takes the rectangle (pixels of the surface) and is drawn. A refused
// name or a cancelled editor leaves task and layout as they were.
void CreateNode(FlowsheetWidget& widget, double left, double top, double right, double bottom);
// The same for an exchanger released at (x, y), its centre where it was
// pressed (gRubberBox Left, Top).
void StartNewExch(FlowsheetWidget& widget, double x, double y);
// Erases the segments of the route being drawn and empties their records.
void EraseTemporarySegments(FlowsheetWidget& widget);
// What the main window lends the stream drawing: locking and unlocking its
// menus while a route is drawn.
struct StreamDrawingHooks {
    std::function<void(bool on)> lockMenus;
};
StreamDrawingHooks& streamDrawingHooks();
// Abandons the route being drawn: the drawing is refreshed, the segment
// records emptied, the menus unlocked and the default pointer set.
void InterruptStream(FlowsheetWidget& widget);
// The Interrupt command: the route is abandoned; a new route waits for its
// next start, a changed route ends the route change.
void CancelStreamDrawing(FlowsheetMouse& mouse);
// A small green square marking a stream's end at (x, y) pixels on the node's
// border.
void DrawStreamEndHandle(FlowsheetPainter& painter, double x, double y, int node, bool persistent, int hitMargin);

}  // namespace voran
