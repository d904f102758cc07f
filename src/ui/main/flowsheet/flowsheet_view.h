#pragma once
// How the flowsheet is seen at the moment: scale, visible origin, screen mode,
// what is shown and the extents of what was last drawn, and the transforms
// between layout units (16-bit, 800 x 600 per normal screen, y downwards)
// and pixels of the drawing surface. Everything here is plain arithmetic on
// the records passed in; no window is needed.

#include "core/task/task.h"

#include <QtGlobal>

namespace voran {

// Booleans are -1 (true) and 0 (false).
struct FlowsheetView {
    qint16 AreaScreens = 0;  // working area in normal screens per side; 0 until the first maximise
    qint16 ScreenMode = 0;   // 0 match one screen, 1 normal size, 2 zoomed, 3 area selected, 4 working area
    qint16 ScrollBars = 0;
    qint16 Gridlines = 0;
    qint16 ShowValues = 0;
    qint16 NodeHover = 0;  // one-shot: the next node drawing shows the hovered node's symbol
    qint16 PreviousScreenMode = 0;
    qint16 ShowFlows = 0;
    qint16 ShowTemperatures = 0;
    qint16 ShowPressures = 0;
    qint16 ShowWetnesses = 0;
    qint16 ShowAllBrief = 0;
    qint16 TrackedComponent = 0;
    double ScaleX = 0;  // pixels per layout unit
    double ScaleY = 0;
    double NormalScaleX = 0;
    double NormalScaleY = 0;
    double FitScale = 0;
    double WorkScale = 0;
    double AspectRatio = 0;  // height to width of zoom and area rectangles
    double OriginX = 0;      // layout point at the top-left corner of the surface
    double OriginY = 0;
    double MinX = 0;  // drawn extents in layout units
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;

    bool operator==(const FlowsheetView&) const = default;
};

extern FlowsheetView gView;
// A copy of gView while a print command runs (the scale the printed pictures
// were captured at); empty otherwise.
extern FlowsheetView gViewSaved;
// -1 while values are shown permanently, 0 while they appear only in a box
// under the resting pointer.
extern int gPermanentBubbles;

// A rectangle in pixels as the drawing routines use it: the sides as computed,
// never normalised (right may lie left of left).
struct PixelRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    double width() const { return Right - Left; }
    double height() const { return Bottom - Top; }
    bool operator==(const PixelRect&) const = default;
};

// A layout coordinate computed in doubles as it is stored: rounded to the
// nearest integer with halves to the even neighbour, then held within the
// 16-bit range of the layout (NaN becomes 0).
int ToLayoutUnit(double value);

// Layout to pixels.
double ScreenX(const FlowsheetView& v, double x);
double ScreenY(const FlowsheetView& v, double y);
// Mean scale, for radii and lengths tied to no axis.
double MeanScale(const FlowsheetView& v);
// Pixels to stored layout units.
int LayoutX(const FlowsheetView& v, double px);
int LayoutY(const FlowsheetView& v, double py);
// An item's stored coordinate moved by a pixel delta (a drag).
int MovedLayoutX(const FlowsheetView& v, int old, double dpx);
int MovedLayoutY(const FlowsheetView& v, int old, double dpy);

// The part of the screen the drawing is sized for, and the window around it.
// The drawing is sized for the whole screen, not for the window's size.
struct WindowMetrics {
    double ScreenWidth = 0;  // pixels
    double ScreenHeight = 0;
    double ClientWidth = 0;  // the main window's client area
    double ClientHeight = 0;
    bool Maximised = false;
    double VScrollWidth = 0;   // the vertical bar, from the top down to the status bar
    double VScrollHeight = 0;
    double HScrollHeight = 0;  // the horizontal bar, sitting on the status bar
    double StatusBarHeight = 0;
};

// Difference between the screen and the client size, measured while the main
// window is maximised and kept afterwards.
struct FrameExtra {
    double Width = 0;
    double Height = 0;
};
extern FrameExtra gFrameExtra;

double GetAvailableWidth(const WindowMetrics& m, FrameExtra& extra);
double GetAvailableHeight(const WindowMetrics& m, FrameExtra& extra);

struct AvailableArea {
    double Width = 0;
    double Height = 0;
};
AvailableArea GetAvailableArea(const WindowMetrics& m, FrameExtra& extra);

// available / width; a width that is not positive becomes 800 (600 for a
// height) first and is handed back.
double ScaleForWidth(double& width, double available);
double ScaleForHeight(double& height, double available);

// Scale and origin of normal size (one 800 x 600 screen fills the area).
void SetNormalScale(FlowsheetView& v, const AvailableArea& area);
// Scale and origin of the working area (AreaScreens screens, or the drawn
// extents when they reach further).
void SetWorkingAreaScale(FlowsheetView& v, const AvailableArea& area);
// Scale and origin that show the drawn extents; half the status bar's height
// in pixels is added to the height as layout units (an empty drawing shows a
// whole screen of 800 x 600).
void SetFitScale(FlowsheetView& v, const AvailableArea& area, double statusBarHeight);
// What the first maximise of the task view sets: the working area of 5 x 5
// screens, aspect 0.75, normal size, scroll bars on, no grid.
void SetUpWorkingArea(FlowsheetView& v);
// SetUpWorkingArea, then the fit, working area and normal scales in that
// order (the extents must be current).
void SetFirstMaximiseView(FlowsheetView& v, const AvailableArea& area, double statusBarHeight);
// What opening or creating a task resets.
void ResetViewForTask(FlowsheetView& v);

// Rectangles in pixels. A positive margin moves every side inwards by that
// many layout units, a negative one outwards.
PixelRect GetNodeRect(const FlowsheetView& v, const FlowsheetLayout& l, int node, int margin);
PixelRect GetPictureRect(const FlowsheetView& v, const FlowsheetLayout& l);
// A text box of w x h pixels centred on the layout point (x, y); every side
// moves inwards by shrink / 2 layout units (a negative shrink grows it).
PixelRect CentredTextRect(const FlowsheetView& v, double x, double y, double w, double h, int shrink);

// Font sizes at the current scale, held within 0.01 .. 1080.
float ScaleFontSize(const FlowsheetView& v, double size);
float ScaleLabelFontSize(const FlowsheetView& v, double size);

// Extents: the first corner may lower the minima, the second raise the maxima.
void ExtendExtents(FlowsheetView& v, double x1, double y1, double x2, double y2);
// A box in layout units, as its corners are passed to ExtendExtents.
struct LayoutBox {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
};
// The text box r (pixels) taken back to layout units, centred on (x, y) and
// grown by `grow` units; only the point while the view has no scale.
LayoutBox CentredLayoutBox(const FlowsheetView& v, double x, double y, const PixelRect& r, double grow = 0);
// A redraw starts from 32767 / 0 and ends with the minima held within
// 0 .. the maxima (an empty drawing ends at 0, 0, 0, 0).
void StartExtents(FlowsheetView& v);
void EndExtents(FlowsheetView& v);

// One step of panning while the pan handle is dragged: the drawing moves four
// times as far as the pointer, in the pointer's direction; the origin stays
// within 0 .. the scroll maxima (layout units).
struct PanState {
    bool Dragging = false;  // set by the first step, cleared when the drag ends
    float LastX = 0;
    float LastY = 0;
};
void GUI_MoveScreen(FlowsheetView& v, PanState& pan, float x, float y, double maxOriginX, double maxOriginY);

// The range of one scroll bar in layout units: its value is the origin on
// that axis, its page what the surface shows of the layout. It reaches from
// 0 over the working area (except in match one screen) and every drawn
// extent, and always holds the current origin.
struct ScrollSpan {
    int Min = 0;
    int Max = 0;
    int Page = 1;
    int Step = 1;
    int Value = 0;
    bool Needed = false;  // the drawing reaches beyond what the surface shows
    bool operator==(const ScrollSpan&) const = default;
};
ScrollSpan HorizontalScrollSpan(const FlowsheetView& v, double surfaceWidth);
ScrollSpan VerticalScrollSpan(const FlowsheetView& v, double surfaceHeight);

}  // namespace voran
