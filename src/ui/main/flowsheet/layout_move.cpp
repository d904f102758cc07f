/*
 * Shifts or scales the stored flowsheet coordinates and derives scroll bar ranges from their
 * extents. MoveSchema and ResizeSchema each hand a formula to changeAll, which walks the chosen
 * part twice through forEachCoordinate: once to test the results, once to write them. A refused
 * change therefore leaves layout and view untouched. The scroll functions only read their
 * arguments and return fresh settings.
 */
#include "ui/main/flowsheet/layout_move.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace voran {

namespace {

// Lets a single formula tell horizontal values, vertical values and radii apart.
enum class Axis { X, Y, Radius };

// Calls visit for every stored coordinate of the part, with its axis.
void forEachCoordinate(FlowsheetLayout& l, const TaskModel& task, int part, bool withRadii,
                       const std::function<void(int&, Axis)>& visit)
{
    if (part == LayoutImage || part == LayoutBoth) {
        visit(l.PictureX1, Axis::X);
        visit(l.PictureX2, Axis::X);
        visit(l.PictureY1, Axis::Y);
        visit(l.PictureY2, Axis::Y);
    }
    if (part == LayoutImage)
        return;
    // Slot 0 is skipped because items count from 1. The walk ends at the shorter of the task's
    // count and the list, so a list not yet grown is not overrun.
    const auto each = [&](QList<int>& list, int count, Axis axis) {
        for (int i = 1; i <= count && i < list.size(); ++i)
            visit(list[i], axis);
    };
    each(l.CommentX, task.Comments.Count, Axis::X);
    each(l.CommentY, task.Comments.Count, Axis::Y);
    each(l.NodeX1, task.Nodes.Count, Axis::X);
    each(l.NodeX2, task.Nodes.Count, Axis::X);
    each(l.NodeY1, task.Nodes.Count, Axis::Y);
    each(l.NodeY2, task.Nodes.Count, Axis::Y);
    each(l.StreamLabelX, task.Streams.Count, Axis::X);
    each(l.StreamLabelY, task.Streams.Count, Axis::Y);
    for (int s = 1; s <= task.Streams.Count && s < l.SegmentCount.size(); ++s)
        for (int j = 1; j <= l.SegmentCount[s]; ++j) {
            if (!l.SegmentX1.Contains(s, j))
                break;
            visit(l.SegmentX1(s, j), Axis::X);
            visit(l.SegmentX2(s, j), Axis::X);
            visit(l.SegmentY1(s, j), Axis::Y);
            visit(l.SegmentY2(s, j), Axis::Y);
        }
    each(l.ExchangerX, task.Exchangers.Count, Axis::X);
    each(l.ExchangerY, task.Exchangers.Count, Axis::Y);
    // Radii take part in scaling only; a shift must not alter them.
    if (withRadii)
        each(l.ExchangerRadius, task.Exchangers.Count, Axis::Radius);
}

bool inLayoutRange(double v)
{
    // Rounding comes before the test, so 32767.4 is accepted as 32767 while 32767.6 becomes 32768
    // and is refused. A NaN fails both comparisons.
    const double r = std::nearbyint(v);
    return r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max();
}

// Applies the change to every coordinate when all results stay in range.
bool changeAll(FlowsheetLayout& layout, const TaskModel& task, int part, bool withRadii,
               const std::function<double(int, Axis)>& change)
{
    bool fits = true;
    // The first pass writes nothing. Merging it with the second would leave the layout half
    // changed when a late coordinate falls out of range.
    forEachCoordinate(layout, task, part, withRadii, [&](int& v, Axis a) { fits = fits && inLayoutRange(change(v, a)); });
    if (!fits)
        return false;
    forEachCoordinate(layout, task, part, withRadii, [&](int& v, Axis a) { v = ToLayoutUnit(change(v, a)); });
    return true;
}

int roundInt(double v)
{
    // Halves round away from zero here, so 2.5 gives 3, where nearbyint in its default mode gives
    // 2.
    return int(std::lround(v));
}

}  // namespace

bool MoveSchema(FlowsheetLayout& layout, FlowsheetView& view, const TaskModel& task, int part, double dx, double dy)
{
    const bool moved = changeAll(layout, task, part, false, [dx, dy](int v, Axis a) { return v + (a == Axis::X ? dx : dy); });
    // The extents follow only after a successful shift, and LayoutBoth moves them too.
    if (moved && part != LayoutImage) {
        view.MinX += dx;
        view.MaxX += dx;
        view.MinY += dy;
        view.MaxY += dy;
    }
    return moved;
}

bool ResizeSchema(FlowsheetLayout& layout, const TaskModel& task, int part, double newFact, double oldFact)
{
    // Written as negated comparisons so that a NaN factor is refused along with zero and negative
    // ones.
    if (!(newFact > 0) || !(oldFact > 0))
        return false;
    const double f = newFact / oldFact;
    // Scaling is about the origin: going from 0.25 to 0.5 takes a coordinate of 100 to 200. The
    // view's extents are not changed here.
    return changeAll(layout, task, part, true, [f](int v, Axis) { return v * f; });
}

PartLimits CalculateLimits(const FlowsheetLayout& layout, const FlowsheetView& view, int part, double oldFact)
{
    // An old factor that is not positive cannot be divided by, so the limits then stay unscaled.
    const double f = oldFact > 0 ? view.WorkScale / oldFact : 1;
    if (part == LayoutImage)
        return {layout.PictureX1 * f, layout.PictureX2 * f, layout.PictureY1 * f, layout.PictureY2 * f};
    return {view.MinX * f, view.MaxX * f, view.MinY * f, view.MaxY * f};
}

ScrollSetting MarginScroll(double extent, double lim1, double lim2)
{
    ScrollSetting s;
    s.Min = 0;
    // The greatest near margin is the present one plus the free space beyond the part, counted as
    // at least 1. An extent of 1000 with a part from 100 to 400 gives 600 + 100 = 700, a small
    // step of 12 and a large step of 60.
    s.Max = roundInt(std::max(std::max(extent, lim2) - lim2, 1.0) + lim1);
    s.Value = roundInt(std::min(std::max(double(s.Min), lim1), double(s.Max)));
    s.SmallChange = roundInt(std::max(s.Max / 60.0, 1.0));
    s.LargeChange = roundInt(std::max(std::min(5.0 * s.SmallChange, double(s.Max - s.Min)), 1.0));
    s.Enabled = lim1 > 0 || lim2 < extent;
    return s;
}

ScrollSetting ZoomScroll(const FlowsheetLayout& layout, const FlowsheetView& view, const FlowsheetView& opening,
                         int part, double oldFact, const AvailableArea& area)
{
    double w = part == LayoutImage ? layout.PictureX2 : opening.MaxX;
    double h = part == LayoutImage ? layout.PictureY2 : opening.MaxY;
    // The smaller of the two scales is taken so that both width and height fit.
    const double fit = std::min(ScaleForWidth(w, area.Width), ScaleForHeight(h, area.Height));
    ScrollSetting s;
    // An old scale of 0.6 and a fitting scale of 0.9 give a range of 400 to 900. Max is never
    // below the old scale, which keeps Min from passing it.
    s.Min = roundInt(1000 * oldFact / 1.5);
    s.Max = roundInt(1000 * std::max(oldFact, fit));
    s.Value = roundInt(std::max(std::min(double(s.Max), std::nearbyint(1000 * view.WorkScale)), double(s.Min)));
    // Integer division: 900 / 80 gives 11, and the lower bound of 1 keeps the bar movable when Max
    // is under 80.
    s.SmallChange = std::max(s.Max / 80, 1);
    s.LargeChange = std::max(std::min(5 * s.SmallChange, s.Max - s.Min), 1);
    return s;
}

bool IsMarginMoveRefused(double value, double lim1, double lim2, double extent)
{
    // Only a shift towards the far end can be refused, and touching that end counts. For a part
    // from 100 to 400 in 1000, a value of 700 is refused and 699 is not; moving back is possible
    // even from beyond the end.
    return value - lim1 > 0 && value - lim1 + lim2 >= extent;
}

}  // namespace voran
