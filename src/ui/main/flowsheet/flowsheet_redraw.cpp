#include "ui/main/flowsheet/flowsheet_redraw.h"

#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/node_extras.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/task/task.h"
#include "taskfile/taskfile.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace voran {

FlowsheetQueries gFlowsheetQueries;
Table2D<double> gStreamComponentFlow;

namespace {

constexpr WinColor kTrackingBackground = 0xE9FFE9;
// Pixels around the surface within which items still count as visible: the
// widest pens and frames reach this far beyond an item's own extents.
constexpr double kVisibleMargin = 16;

// The extents one item adds, as the corner pairs its drawing passes on, so
// that an item that is not painted counts exactly as if it were.
class ItemExtents {
public:
    void add(double x1, double y1, double x2, double y2) { parts_.push_back({x1, y1, x2, y2}); }
    void applyTo(FlowsheetView& v) const
    {
        for (const Part& p : parts_)
            ExtendExtents(v, p.x1, p.y1, p.x2, p.y2);
    }
    bool meets(const QRectF& area) const
    {
        for (const Part& p : parts_)
            if (QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized().adjusted(-1, -1, 1, 1).intersects(area))
                return true;
        return false;
    }

private:
    struct Part {
        double x1, y1, x2, y2;
    };
    std::vector<Part> parts_;
};

void AddCentredBox(ItemExtents& e, const FlowsheetView& v, double x, double y, const PixelRect& r, double grow = 0)
{
    const LayoutBox b = CentredLayoutBox(v, x, y, r, grow);
    e.add(b.X1, b.Y1, b.X2, b.Y2);
}

ItemExtents NodeExtents(const FlowsheetLayout& l, int n)
{
    ItemExtents e;
    e.add(ValueAt(l.NodeX1, n), ValueAt(l.NodeY1, n), ValueAt(l.NodeX2, n), ValueAt(l.NodeY2, n));
    return e;
}

ItemExtents CommentExtents(const FlowsheetView& v, const FlowsheetLayout& l, TextMeasurer& m, int c)
{
    ItemExtents e;
    AddCentredBox(e, v, ValueAt(l.CommentX, c), ValueAt(l.CommentY, c), GetCommentRect(v, l, m, c, 0));
    return e;
}

// The stream's segments, its arrow and its label; a label framed for a gross
// error grows by the frame; a box of values takes the label's place.
ItemExtents StreamExtents(const FlowsheetView& v, const FlowsheetLayout& l, TextMeasurer& m, int s, bool framed,
                          const PixelRect* valueBox = nullptr)
{
    ItemExtents e;
    const int segments = ValueAt(l.SegmentCount, s);
    for (int j = 1; j <= segments; ++j)
        e.add(l.SegmentX1.At(s, j), l.SegmentY1.At(s, j), l.SegmentX2.At(s, j), l.SegmentY2.At(s, j));
    if (segments >= 1) {
        const ArrowTip tip = GetStreamArrowTip(l, s);
        const ArrowWings w = GetArrowWings(tip.Tip.x(), tip.Tip.y(), tip.Angle);
        e.add(w.W1.x(), w.W1.y(), w.W2.x(), w.W2.y());
        e.add(w.W2.x(), w.W2.y(), w.W1.x(), w.W1.y());
    }
    if (valueBox) {
        AddCentredBox(e, v, ValueAt(l.StreamLabelX, s), ValueAt(l.StreamLabelY, s), *valueBox);
        return e;
    }
    const double grow = framed ? std::nearbyint(gHitMargin / 2.0 + 2) : 0;
    AddCentredBox(e, v, ValueAt(l.StreamLabelX, s), ValueAt(l.StreamLabelY, s), GetStreamLabelRect(v, l, m, s, 0),
                  grow);
    return e;
}

ItemExtents ExchangerExtents(const FlowsheetLayout& l, int x)
{
    ItemExtents e;
    const int cx = ValueAt(l.ExchangerX, x), cy = ValueAt(l.ExchangerY, x), r = ValueAt(l.ExchangerRadius, x);
    e.add(cx - r, cy - r, cx + r, cy + r);
    return e;
}

// The background picture counts as the redraw would draw it.
void AddPictureExtents(FlowsheetView& v, const FlowsheetLayout& l)
{
    if (IsBackgroundPictureShown(l))
        ExtendExtents(v, l.PictureX1, l.PictureY1, l.PictureX2, l.PictureY2);
}

bool Ask(const std::function<bool(int)>& query, int item)
{
    return query && query(item);
}

// The part of the layout the surface shows, with a margin; empty (everything
// counts as visible) while the view has no scale.
QRectF VisibleArea(const FlowsheetView& v, QSizeF surface)
{
    if (v.ScaleX <= 0 || v.ScaleY <= 0 || surface.isEmpty())
        return {};
    const double mx = kVisibleMargin / v.ScaleX, my = kVisibleMargin / v.ScaleY;
    return QRectF(v.OriginX - mx, v.OriginY - my, surface.width() / v.ScaleX + 2 * mx,
                  surface.height() / v.ScaleY + 2 * my);
}

double LegacyCorrected(double corner, double measured, double reference, double scale)
{
    const int moved = ToLayoutUnit(corner - (measured - reference) / scale / 2);
    return ToLayoutUnit(moved + measured / scale / 2);
}

}  // namespace

WinColor FlowsheetBackColour(const FlowsheetView& view, bool variantView)
{
    if (variantView)
        return WinRgb(255, 255, 255) - gCfg.BColor;
    return view.TrackedComponent != 0 ? kTrackingBackground : gCfg.BColor;
}

const TaskModel& DrawnTaskModel()
{
    // A solved copy that lacks streams of the task is not the task's.
    if (gTask.Solved != 0 && gTaskSolved.Streams.Count >= gTask.Streams.Count)
        return gTaskSolved;
    return gTask;
}

void ConvertLegacyLayout(FlowsheetLayout& layout, const FlowsheetView& view, TextMeasurer& measurer)
{
    if (!gLegacyLayout || view.ScaleX <= 0 || view.ScaleY <= 0)
        return;
    // The older files stored the corner of a box measured at a fixed font
    // size; the difference to the current size is taken off first.
    const double reference = 2 * ScaleLabelFontSize(view, 2);
    const auto convert = [&](const QString& text, double size, int& x, int& y) {
        const QSizeF now = measurer.measure(text, size);
        const QSizeF then = measurer.measure(text, reference);
        x = int(LegacyCorrected(x, now.width(), then.width(), view.ScaleX));
        y = int(LegacyCorrected(y, now.height(), then.height(), view.ScaleY));
    };
    const double labelSize = ScaleLabelFontSize(view, gTaskSizes.FStrm);
    for (int s = 1; s <= gTask.Streams.Count && s < layout.StreamLabelX.size() && s < layout.StreamLabelY.size(); ++s)
        convert(ValueAt(gTask.Streams.Name, s), labelSize, layout.StreamLabelX[s], layout.StreamLabelY[s]);
    const double commentSize = ScaleLabelFontSize(view, 2.0 * gTaskSizes.FCom);
    for (int c = 1; c <= gTask.Comments.Count && c < layout.CommentX.size() && c < layout.CommentY.size(); ++c)
        convert(ValueAt(gTask.Comments.Text, c), commentSize, layout.CommentX[c], layout.CommentY[c]);
    // Converted in memory only: the user's Save writes the task in the
    // current format, after the copy of the older file.
    gLegacyLayout = false;
    gAppState.TaskModified = true;
}

void ComputeFlowsheetExtents(FlowsheetView& view, const FlowsheetLayout& layout, TextMeasurer& measurer)
{
    if (gTaskFile.Name.isEmpty())
        return;
    StartExtents(view);
    AddPictureExtents(view, layout);
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        NodeExtents(layout, n).applyTo(view);
    for (int c = 1; c <= gTask.Comments.Count; ++c)
        CommentExtents(view, layout, measurer, c).applyTo(view);
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        StreamExtents(view, layout, measurer, s, false).applyTo(view);
    for (int e = 1; e <= gTask.Exchangers.Count; ++e)
        ExchangerExtents(layout, e).applyTo(view);
    EndExtents(view);
}

void RedrawFlowsheet(FlowsheetPainter& p, bool clear, bool variantView)
{
    if (gTaskFile.Name.isEmpty())
        return;
    FlowsheetView& v = p.view();
    if (&p.layout() == &gLayout)
        ConvertLegacyLayout(gLayout, v, p.measurer());
    const FlowsheetLayout& l = p.layout();
    TextMeasurer& m = p.measurer();
    StartExtents(v);
    const TaskModel& task = DrawnTaskModel();
    p.setModel(task);
    p.setVariantView(variantView);
    p.setStreamGrossError(gFlowsheetQueries.StreamGrossError);
    const QRectF visible = VisibleArea(v, p.canvas().size());
    // An item outside the surface counts in the extents without being painted.
    const auto drawOrCount = [&](const ItemExtents& e, const std::function<void()>& draw) {
        if (visible.isEmpty() || e.meets(visible))
            draw();
        else
            e.applyTo(v);
    };

    if (clear)
        p.canvas().clear(FlowsheetBackColour(v, variantView));
    p.DrawBackgroundPicture();
    p.DrawGrid();

    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        drawOrCount(NodeExtents(l, n), [&] {
            p.DrawNode(n);
            if (Ask(gFlowsheetQueries.NodeGrossError, n))
                p.DrawNodeFrame(n, true);
        });
    for (int c = 1; c <= gTask.Comments.Count; ++c)
        drawOrCount(CommentExtents(v, l, m, c), [&] { p.DrawComment(c); });

    // The companion streams a run adds for stock streams are not drawn.
    const int streams = std::min(gTask.Streams.Count, task.Streams.Count);
    gStreamComponentFlow.Resize(streams, 1);
    for (int s = 1; s <= streams; ++s) {
        double flow = 0, share = 0;
        const bool carries = !gFlowsheetQueries.ComponentFlow || gFlowsheetQueries.ComponentFlow(s, flow, share);
        gStreamComponentFlow(s, 0) = flow;
        gStreamComponentFlow(s, 1) = share;
        gStreamMarked = carries ? 0 : -1;
        // While values are shown a label may grow into a box of values,
        // which then counts in its place.
        const bool gross = Ask(gFlowsheetQueries.StreamGrossError, s);
        PixelRect valueBox;
        if (v.ShowValues != 0)
            valueBox = StreamValueBoxRect(p, s, BuildStreamValueLines(v, task, s, gross));
        const bool boxed = !(valueBox == PixelRect{});
        drawOrCount(StreamExtents(v, l, m, s, gross, boxed ? &valueBox : nullptr), [&] { p.DrawStrm(s); });
    }
    gStreamMarked = 0;

    for (int x = 1; x <= task.Exchangers.Count; ++x)
        drawOrCount(ExchangerExtents(l, x), [&] {
            p.DrawExchanger(x);
            if (Ask(gFlowsheetQueries.ExchangerGrossError, x))
                p.DrawExchangerFrame(x, true);
        });
    EndExtents(v);
}

}  // namespace voran
