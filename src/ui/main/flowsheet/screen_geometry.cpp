/*
 * Turns the scales, extents and origin of a flowsheet view into scroll bar settings, and works out
 * where scrolling and zooming take it. Origins and extents are in layout units, and pixels become
 * layout units when divided by a scale. Both scroll bars share one calculation, fed with the
 * values of their own axis. ZoomToRectangle is the one function that writes to the view; the
 * others return a result and leave it unchanged.
 */
#include "ui/main/flowsheet/screen_geometry.h"

#include "core/util/util.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr double kScreenWidthUnits = 800;
constexpr double kScreenHeightUnits = 600;
// The narrowest zoom or area rectangle, and the width a narrower zoom gets.
constexpr double kLeastRectUnits = 80;
constexpr double kWidenedZoomUnits = 81;

int Rounded(double value)
{
    return int(std::nearbyint(value));
}

ScrollBarSetting ScrollSettingOf(const FlowsheetView& v, double screenUnits, double normalScale, double scale,
                                 double maxExtent, double origin)
{
    ScrollBarSetting s;
    if (scale <= 0)
        return s;
    const double screens = v.AreaScreens;
    // At double the normal scale, one working screen gives 800 x (1 - 1/2) = 400, so Max and
    // LargeChange are 400 and SmallChange is 100.
    double range = screenUnits * (screens - normalScale / scale);
    if (v.ScreenMode != 0 && maxExtent > screens * screenUnits)
        range += maxExtent - screens * screenUnits;
    // Four units per page leave a small step of one unit: two screens at half the normal scale
    // give 800 x (2 - 2) = 0, raised to 4.
    range = std::max(range, 4 * screens - 4);
    // A working area of one screen has no pages to step over.
    const double pages = screens > 1 ? screens - 1 : 1;
    // Max must not drop below Min, because std::clamp is undefined for reversed bounds.
    s.Max = std::max(0, Rounded(range));
    s.LargeChange = std::max(1, Rounded(range / pages));
    s.SmallChange = std::max(1, Rounded(range / pages / 4));
    s.Value = std::clamp(ToLayoutUnit(origin), s.Min, s.Max);
    return s;
}

}  // namespace

ScrollBarSetting HorizontalScrollSetting(const FlowsheetView& v)
{
    return ScrollSettingOf(v, kScreenWidthUnits, v.NormalScaleX, v.ScaleX, v.MaxX, v.OriginX);
}

ScrollBarSetting VerticalScrollSetting(const FlowsheetView& v)
{
    return ScrollSettingOf(v, kScreenHeightUnits, v.NormalScaleY, v.ScaleY, v.MaxY, v.OriginY);
}

double ScrolledOrigin(double origin, int value, int lastValue)
{
    // Adding the difference keeps the fraction of the origin: 10.4 moved from 10 to 15 becomes
    // 15.4.
    return std::max(0.0, origin + value - lastValue);
}

PixelRect OrderedRect(double left, double top, double width, double height)
{
    PixelRect r{left, top, left + width, top + height};
    if (r.Left > r.Right)
        std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom)
        std::swap(r.Top, r.Bottom);
    return r;
}

bool ZoomToRectangle(FlowsheetView& v, PixelRect& r, const AvailableArea& area)
{
    if (v.ScaleX <= 0 || v.ScaleY <= 0)
        return false;
    // Nothing is zoomed beyond the working area or the drawing beyond it.
    const double limit = std::max(v.MaxX, v.AreaScreens * kScreenWidthUnits);
    if (v.OriginX + r.Right / v.ScaleX > limit) {
        r.Right = (limit - v.OriginX) * v.ScaleX;
        r.Bottom = r.Top + (r.Right - r.Left) * v.AspectRatio;
    }
    const double least = kLeastRectUnits * v.ScaleX;
    if (r.width() < least && r.width() != 0) {
        r.Right = r.Left + kWidenedZoomUnits * v.ScaleX;
        r.Bottom = r.Top + kWidenedZoomUnits * v.ScaleY * v.AspectRatio;
    }
    if (r.width() < least)
        return false;
    // The rectangle's pixels belong to the old scale, so the origin must move before the scales
    // change; likewise the base scales are picked before ScreenMode becomes 2.
    v.OriginX += r.Left / v.ScaleX;
    v.OriginY += r.Top / v.ScaleY;
    double w = r.width();
    double h = r.height();
    const double f = std::min(ScaleForWidth(w, area.Width), ScaleForHeight(h, area.Height));
    const double baseX = v.ScreenMode == 0 ? v.FitScale : v.ScreenMode == 4 ? v.WorkScale : v.NormalScaleX;
    const double baseY = v.ScreenMode == 0 ? v.FitScale : v.ScreenMode == 4 ? v.WorkScale : v.NormalScaleY;
    v.ScaleX = f * baseX;
    v.ScaleY = f * baseY;
    v.ScrollBars = -1;
    v.ScreenMode = 2;
    return true;
}

LayoutPoint CentredNormalOrigin(const FlowsheetView& v, const AvailableArea& area)
{
    LayoutPoint o;
    if (v.NormalScaleX <= 0 || v.NormalScaleY <= 0)
        return o;
    const double shownX = area.Width / v.NormalScaleX;
    const double shownY = area.Height / v.NormalScaleY;
    // With MinX 100, MaxX 900 and 600 units shown, the origin is 100 - (600 - 800) / 2 = 200, so
    // 200 to 800 is visible around the centre 500.
    if (v.MaxX > shownX)
        o.X = v.MinX - (shownX - (v.MaxX - v.MinX)) / 2;
    if (v.MaxY > shownY)
        o.Y = v.MinY - (shownY - (v.MaxY - v.MinY)) / 2;
    return o;
}

bool IsZoomedBeyondNormal(const FlowsheetView& v)
{
    return IsPositive(v.ScaleX - v.NormalScaleX);
}

}  // namespace voran
