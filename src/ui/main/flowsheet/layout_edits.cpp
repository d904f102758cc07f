/*
 * Computes the integer layout values that follow from an edit on the flowsheet: box and circle
 * sizes around a name, the picture's far corner, label points and stream routes. The sizing
 * functions measure text in pixels and divide by the view's scale, while the others rewrite the
 * layout passed in. Streams and segments count from 1. A finished route passes through the shared
 * gStreamSegments, and its SegmentCount must be set before it is stored.
 */
#include "ui/main/flowsheet/layout_edits.h"

#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/text_measure.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace voran {

NodeNameSize SizeNodeForName(const FlowsheetView& view, TextMeasurer& measurer, const QString& name, double v,
                             int hitMargin)
{
    const QSizeF text = measurer.measure(name, ScaleFontSize(view, v));
    const double margins = 2.0 * hitMargin + 2;
    // With text of 60 x 20 pixels, both scales 2 and a hit margin of 3, the margins add 8, giving
    // a width of 38 and a height of 18.
    return {ToLayoutUnit(text.height() / view.ScaleY + margins), ToLayoutUnit(text.width() / view.ScaleX + margins)};
}

int SizeExchangerForName(const FlowsheetView& view, TextMeasurer& measurer, const QString& name, double v,
                         int exchangerMargin)
{
    const QSizeF text = measurer.measure(name, ScaleFontSize(view, v));
    const double h = text.height() / view.ScaleY;
    const double w = text.width() / view.ScaleX;
    // The squared diagonal is rounded before the root is taken. A name 40 x 30 units gives 2500,
    // root 50, and with a margin of 5 the result is 60.
    const int q = ToLayoutUnit(h * h + w * w);
    return ToLayoutUnit(std::sqrt(double(q)) + 2.0 * exchangerMargin);
}

void FitPictureRect(FlowsheetLayout& layout, double pw, double ph, double bw, double bh)
{
    if (bw < 1)
        bw = 800;
    if (bh < 1)
        bh = 600;
    double width = bw;
    double height = bh;
    // A picture without a size keeps the box.
    if (pw > 0 && ph > 0) {
        // The side that limits the picture keeps the box's length. A square picture in 800 x 600
        // has 1 > 0.75, so the width shrinks to 600.
        if (ph / pw > bh / bw)
            width = ToLayoutUnit(bh * (pw / ph));
        else
            height = ToLayoutUnit(ph / pw * bw);
    }
    layout.PictureY2 = ToLayoutUnit(layout.PictureY1 + height);
    layout.PictureX2 = ToLayoutUnit(layout.PictureX1 + width);
}

void LabelPos_Strm(FlowsheetLayout& layout, int stream, int& k)
{
    if (stream < 1 || stream >= layout.StreamLabelX.size())
        return;
    // Counts of 3 and 4 both choose segment 2. The number is handed back even if the check below
    // then leaves the label in place.
    if (k == 0)
        k = int(std::floor(0.5 + ValueAt(layout.SegmentCount, stream) / 2.0));
    if (!layout.SegmentX1.Contains(stream, k))
        return;
    layout.StreamLabelX[stream] = ToLayoutUnit((layout.SegmentX1(stream, k) + layout.SegmentX2(stream, k)) / 2.0);
    layout.StreamLabelY[stream] = ToLayoutUnit((layout.SegmentY1(stream, k) + layout.SegmentY2(stream, k)) / 2.0);
}

void NormaliseStreamDirection(FlowsheetLayout& layout, int stream)
{
    if (stream < 1 || stream >= layout.StreamDirection.size() || layout.StreamDirection[stream] == 1)
        return;
    const int n = std::min(ValueAt(layout.SegmentCount, stream), layout.SegmentX1.Upper2());
    // Both steps are needed: swapping ends turns A-B, B-C into B-A, C-B, and reversing the order
    // then gives C-B, B-A.
    for (int k = 1; k <= n; ++k) {
        std::swap(layout.SegmentX1(stream, k), layout.SegmentX2(stream, k));
        std::swap(layout.SegmentY1(stream, k), layout.SegmentY2(stream, k));
    }
    for (int k = 1; k <= n / 2; ++k) {
        const int j = n - k + 1;
        for (Table2D<int>* t : {&layout.SegmentX1, &layout.SegmentY1, &layout.SegmentX2, &layout.SegmentY2})
            std::swap((*t)(stream, k), (*t)(stream, j));
    }
    layout.StreamDirection[stream] = 1;
}

void StoreStreamSegments(FlowsheetLayout& layout, int stream)
{
    const int n = ValueAt(layout.SegmentCount, stream);
    // Copying stops at the shortest of the stream's count, the record list and the table.
    for (int k = 1; k <= n && k < gStreamSegments.size() && layout.SegmentX1.Contains(stream, k); ++k) {
        const StreamSegmentRecord& s = gStreamSegments.at(k);
        layout.SegmentX1(stream, k) = s.X1;
        layout.SegmentY1(stream, k) = s.Y1;
        layout.SegmentX2(stream, k) = s.X2;
        layout.SegmentY2(stream, k) = s.Y2;
    }
    std::fill(gStreamSegments.begin(), gStreamSegments.end(), StreamSegmentRecord{});
}

int NewExchangerRadius(double d, int exchangerMargin)
{
    // With a margin of 5, a drag of 4 gives 15 and a drag of 40 gives 40.
    return std::max(ToLayoutUnit(d), 3 * exchangerMargin);
}

}  // namespace voran
