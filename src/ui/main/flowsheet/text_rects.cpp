// The boxes of stream labels and comments: the text measured in the
// flowsheet font and centred on the stored point.
#include "ui/main/flowsheet/flowsheet_painter.h"

#include "core/config/config.h"
#include "core/task/task.h"

#include <cstdlib>

namespace voran {

PixelRect GetStreamLabelRect(const FlowsheetView& v, const FlowsheetLayout& l, TextMeasurer& m, int stream,
                             int shrink)
{
    const int s = std::abs(stream);
    const QSizeF label =
        m.measure(ValueAt(gTask.Streams.Name, s), ScaleLabelFontSize(v, gTaskSizes.FStrm));
    return CentredTextRect(v, ValueAt(l.StreamLabelX, s), ValueAt(l.StreamLabelY, s), label.width(),
                           label.height(), shrink);
}

PixelRect GetCommentRect(const FlowsheetView& v, const FlowsheetLayout& l, TextMeasurer& m, int comment, int shrink)
{
    const int c = std::abs(comment);
    const QSizeF label = m.measure(ValueAt(gTask.Comments.Text, c), ScaleLabelFontSize(v, 2.0 * gTaskSizes.FCom));
    return CentredTextRect(v, ValueAt(l.CommentX, c), ValueAt(l.CommentY, c), label.width(), label.height(),
                           shrink);
}

}  // namespace voran
