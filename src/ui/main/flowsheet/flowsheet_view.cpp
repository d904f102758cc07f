/*
 * Converts between layout units and pixels and works out the scale, origin, drawn extents and
 * scroll ranges of the flowsheet. A redraw's extents run from StartExtents through ExtendExtents
 * to EndExtents; the fit scale, the working area scale and the scroll spans then read them, so
 * they must be current. The scale setters take the available area and give both axes the same
 * scale. The functions work on the records passed in and do not read the global views defined
 * here.
 */
#include "ui/main/flowsheet/flowsheet_view.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace voran {

FlowsheetView gView;
FlowsheetView gViewSaved;
int gPermanentBubbles = 0;
FrameExtra gFrameExtra;

namespace {

constexpr double kScreenWidthUnits = 800;
constexpr double kScreenHeightUnits = 600;

}  // namespace

int ToLayoutUnit(double value)
{
    // NaN would pass through the clamp below, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    // The default rounding mode rounds halves to the even neighbour.
    const double r = std::nearbyint(value);
    // Clamped while still a double, because converting an out-of-range double to int is undefined:
    // 40000 ends at 32767, while 2.5 was already rounded to 2 and 3.5 to 4.
    return static_cast<int>(std::clamp(r, double(std::numeric_limits<qint16>::min()),
                                       double(std::numeric_limits<qint16>::max())));
}

double ScreenX(const FlowsheetView& v, double x)
{
    return (x - v.OriginX) * v.ScaleX;
}

double ScreenY(const FlowsheetView& v, double y)
{
    return (y - v.OriginY) * v.ScaleY;
}

double MeanScale(const FlowsheetView& v)
{
    return (v.ScaleX + v.ScaleY) / 2;
}

int LayoutX(const FlowsheetView& v, double px)
{
    return ToLayoutUnit(v.OriginX + px / v.ScaleX);
}

int LayoutY(const FlowsheetView& v, double py)
{
    return ToLayoutUnit(v.OriginY + py / v.ScaleY);
}

// The origin drops out because only a distance is converted. The result is rounded on each call:
// at scale 2, one pixel is half a unit, which leaves 10 at 10 but takes 11 to 12.
int MovedLayoutX(const FlowsheetView& v, int old, double dpx)
{
    return ToLayoutUnit(old + dpx / v.ScaleX);
}

int MovedLayoutY(const FlowsheetView& v, int old, double dpy)
{
    return ToLayoutUnit(old + dpy / v.ScaleY);
}

// While maximised this also stores the frame difference in extra, which later calls for a smaller
// window reuse. With a screen of 1920, a client width of 1904 and a bar of 17, extra becomes 16
// and the result is 1887.
double GetAvailableWidth(const WindowMetrics& m, FrameExtra& extra)
{
    if (m.Maximised)
        extra.Width = m.ScreenWidth - m.ClientWidth;
    return m.ScreenWidth - m.VScrollWidth - extra.Width;
}

double GetAvailableHeight(const WindowMetrics& m, FrameExtra& extra)
{
    if (m.Maximised)
        extra.Height = m.ScreenHeight - m.ClientHeight;
    // The middle term is the status bar's height plus the horizontal bar's.
    return m.ScreenHeight - (m.ClientHeight - (m.VScrollHeight - m.HScrollHeight)) - extra.Height;
}

AvailableArea GetAvailableArea(const WindowMetrics& m, FrameExtra& extra)
{
    return {GetAvailableWidth(m, extra), GetAvailableHeight(m, extra)};
}

double ScaleForWidth(double& width, double available)
{
    if (IsNotPositive(width))
        width = kScreenWidthUnits;
    return available / width;
}

double ScaleForHeight(double& height, double available)
{
    if (IsNotPositive(height))
        height = kScreenHeightUnits;
    return available / height;
}

void SetNormalScale(FlowsheetView& v, const AvailableArea& area)
{
    double w = kScreenWidthUnits;
    double h = kScreenHeightUnits;
    // The smaller scale lets the whole screen fit on both axes: an area of 1600 x 900 gives 2 and
    // 1.5, so 1.5 is used.
    const double s = std::min(ScaleForWidth(w, area.Width), ScaleForHeight(h, area.Height));
    v.NormalScaleX = v.NormalScaleY = s;
    v.OriginX = v.OriginY = 0;
    v.ScaleX = v.ScaleY = s;
}

void SetWorkingAreaScale(FlowsheetView& v, const AvailableArea& area)
{
    v.OriginX = v.OriginY = 0;
    // Locals, because ScaleForWidth and ScaleForHeight may replace what they are given; the
    // extents in the view stay as drawn.
    double w = std::max(v.AreaScreens * kScreenWidthUnits, v.MaxX);
    double h = std::max(v.AreaScreens * kScreenHeightUnits, v.MaxY);
    const double s = std::min(ScaleForWidth(w, area.Width), ScaleForHeight(h, area.Height));
    v.ScaleX = v.ScaleY = v.WorkScale = s;
}

void SetFitScale(FlowsheetView& v, const AvailableArea& area, double statusBarHeight)
{
    v.OriginX = v.MinX;
    v.OriginY = v.MinY;
    double w = v.MaxX - v.MinX;
    // The allowance for the status bar goes to a drawing that has a height:
    // an empty drawing falls back to a whole screen of 800 x 600.
    double h = v.MaxY - v.MinY;
    if (!IsNotPositive(h))
        h += statusBarHeight / 2;
    const double s = std::min(ScaleForWidth(w, area.Width), ScaleForHeight(h, area.Height));
    v.ScaleX = v.ScaleY = v.FitScale = s;
}

void SetUpWorkingArea(FlowsheetView& v)
{
    v.ScreenMode = 1;
    v.ScrollBars = -1;
    v.Gridlines = 0;
    v.AreaScreens = 5;
    v.AspectRatio = 0.75;
}

// Each scale setter overwrites ScaleX, ScaleY and the origin, so the last one decides what is
// shown: normal size, matching screen mode 1. The earlier two leave FitScale and WorkScale behind.
// SetUpWorkingArea comes first because the working area scale needs AreaScreens.
void SetFirstMaximiseView(FlowsheetView& v, const AvailableArea& area, double statusBarHeight)
{
    SetUpWorkingArea(v);
    SetFitScale(v, area, statusBarHeight);
    SetWorkingAreaScale(v, area);
    SetNormalScale(v, area);
}

void ResetViewForTask(FlowsheetView& v)
{
    v.ScreenMode = 1;
    v.ScrollBars = -1;
    v.Gridlines = 0;
    v.ShowValues = 0;
    v.TrackedComponent = 0;
}

PixelRect GetNodeRect(const FlowsheetView& v, const FlowsheetLayout& l, int node, int margin)
{
    return {ScreenX(v, ValueAt(l.NodeX1, node) + margin), ScreenY(v, ValueAt(l.NodeY1, node) + margin),
            ScreenX(v, ValueAt(l.NodeX2, node) - margin), ScreenY(v, ValueAt(l.NodeY2, node) - margin)};
}

PixelRect GetPictureRect(const FlowsheetView& v, const FlowsheetLayout& l)
{
    return {ScreenX(v, l.PictureX1), ScreenY(v, l.PictureY1), ScreenX(v, l.PictureX2), ScreenY(v, l.PictureY2)};
}

PixelRect CentredTextRect(const FlowsheetView& v, double x, double y, double w, double h, int shrink)
{
    PixelRect r;
    r.Left = ScreenX(v, x) - w / 2;
    r.Top = ScreenY(v, y) - h / 2;
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
    // The text size is in pixels but shrink is in layout units, hence the scale: a shrink of 4 at
    // scale 1.5 takes 3 pixels off each side.
    const double dx = shrink / 2.0 * v.ScaleX;
    const double dy = shrink / 2.0 * v.ScaleY;
    r.Left += dx;
    r.Right -= dx;
    r.Top += dy;
    r.Bottom -= dy;
    return r;
}

float ScaleFontSize(const FlowsheetView& v, double size)
{
    return LimitValueRange(size * 3 * MeanScale(v));
}

float ScaleLabelFontSize(const FlowsheetView& v, double size)
{
    return LimitValueRange((size + 3) * MeanScale(v));
}

void ExtendExtents(FlowsheetView& v, double x1, double y1, double x2, double y2)
{
    v.MinX = std::min(v.MinX, x1);
    v.MinY = std::min(v.MinY, y1);
    v.MaxX = std::max(v.MaxX, x2);
    v.MaxY = std::max(v.MaxY, y2);
}

// Only the size of r counts, not its position, and crossed sides are accepted. A width of 60
// pixels at scale 2 with grow 4 gives 34 units, 17 on either side of x.
LayoutBox CentredLayoutBox(const FlowsheetView& v, double x, double y, const PixelRect& r, double grow)
{
    if (v.ScaleX <= 0 || v.ScaleY <= 0)
        return {x, y, x, y};
    const double w = std::abs(r.width()) / v.ScaleX + grow;
    const double h = std::abs(r.height()) / v.ScaleY + grow;
    return {x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
}

void StartExtents(FlowsheetView& v)
{
    v.MinX = v.MinY = 32767;
    v.MaxX = v.MaxY = 0;
}

void EndExtents(FlowsheetView& v)
{
    // The outer minimum settles an empty drawing, whose minima are still 32767 while the maxima
    // are 0.
    v.MinY = std::min(std::max(v.MinY, 0.0), v.MaxY);
    v.MinX = std::min(std::max(v.MinX, 0.0), v.MaxX);
}

void GUI_MoveScreen(FlowsheetView& v, PanState& pan, float x, float y, double maxOriginX, double maxOriginY)
{
    WriteDebugLog({QStringLiteral("GUI_MoveScreen - in")});
    // The first step only records the pointer, so its distance is zero and the drawing does not
    // jump.
    if (!pan.Dragging) {
        pan.LastX = x;
        pan.LastY = y;
        pan.Dragging = true;
    }
    v.OriginX -= (x - pan.LastX) * 4 / v.ScaleX;
    v.OriginY -= (y - pan.LastY) * 4 / v.ScaleY;
    // The inner maximum keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    v.OriginX = std::clamp(v.OriginX, 0.0, std::max(0.0, maxOriginX));
    v.OriginY = std::clamp(v.OriginY, 0.0, std::max(0.0, maxOriginY));
    pan.LastX = x;
    pan.LastY = y;
    WriteDebugLog({QStringLiteral("GUI_MoveScreen - out")});
}

namespace {

// With a surface of 1600 pixels, scale 2 and a working area of 5 x 800 units, 800 units are shown,
// so Max is 3200, Page 800 and Step 100. A scale that is not positive returns the default span.
ScrollSpan ScrollSpanOf(const FlowsheetView& v, double surface, double screenUnits, double scale, double minExtent,
                        double maxExtent, double origin)
{
    ScrollSpan span;
    if (scale <= 0)
        return span;
    const double shown = surface / scale;
    double reach = maxExtent;
    if (v.ScreenMode != 0)
        reach = std::max(reach, v.AreaScreens * screenUnits);
    // Including the origin keeps the current position reachable even when it lies beyond the
    // drawing, and the 0 keeps Max from falling below Min for the clamp of Value.
    span.Max = std::max({0, ToLayoutUnit(reach - shown), ToLayoutUnit(origin)});
    span.Page = std::max(1, ToLayoutUnit(shown));
    span.Step = std::max(1, ToLayoutUnit(shown / 8));
    span.Value = std::clamp(ToLayoutUnit(origin), span.Min, span.Max);
    // Half a unit of slack: a fitted drawing ends on the surface's edge.
    span.Needed = maxExtent > minExtent && (minExtent < origin - 0.5 || maxExtent > origin + shown + 0.5);
    return span;
}

}  // namespace

ScrollSpan HorizontalScrollSpan(const FlowsheetView& v, double surfaceWidth)
{
    return ScrollSpanOf(v, surfaceWidth, kScreenWidthUnits, v.ScaleX, v.MinX, v.MaxX, v.OriginX);
}

ScrollSpan VerticalScrollSpan(const FlowsheetView& v, double surfaceHeight)
{
    return ScrollSpanOf(v, surfaceHeight, kScreenHeightUnits, v.ScaleY, v.MinY, v.MaxY, v.OriginY);
}

}  // namespace voran
