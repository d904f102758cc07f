// The value boxes of streams and the value tables inside nodes while values
// are shown on the flowsheet.
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/node_extras.h"

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace voran {

namespace {

double Round(double x)
{
    return std::nearbyint(x);
}

// The widest text of each column and the height of one row at a size.
struct ColumnWidths {
    double Widest[2] = {0, 0};
    double RowHeight = 0;
};

ColumnWidths MeasureColumns(TextMeasurer& m, const ValueTable& table, double size)
{
    ColumnWidths w;
    for (const QStringList& row : table.Rows)
        for (int c = 0; c < 2 && c < row.size(); ++c) {
            if (row[c].isEmpty())
                continue;
            const QSizeF s = m.measure(row[c], size);
            w.Widest[c] = std::max(w.Widest[c], s.width());
            w.RowHeight = std::max(w.RowHeight, s.height());
        }
    if (w.RowHeight <= 0)
        w.RowHeight = m.measure(QStringLiteral(" "), size).height();
    return w;
}

}  // namespace

StreamValueBox SizeStreamValueBox(FlowsheetPainter& painter, int stream, const ValueTable& table, bool temporary)
{
    const FlowsheetView& v = painter.view();
    const int s = std::abs(stream);
    // The font of the box follows the stream's label size; a temporary box
    // takes half of it, and neither is smaller than m pixels at this zoom.
    double size = gTaskSizes.FStrm;
    const double m = temporary ? 6 : 3;
    if (temporary)
        size = Round(size / 2);
    if (v.ScaleX > 0 && m > size * v.ScaleX) {
        size = std::trunc(m / v.ScaleX);
        for (int k = 0; k < m && std::trunc(ScaleLabelFontSize(v, size) * v.ScaleX) < m; ++k)
            size += 1;
    }
    StreamValueBox box;
    box.FontSize = ScaleLabelFontSize(v, size);
    const ColumnWidths w = MeasureColumns(painter.measurer(), table, box.FontSize);
    // The texts open with a blank; one more closes the box on the right, so
    // that no text touches its border.
    const double closing = painter.measurer().measure(QStringLiteral(" "), box.FontSize).width();
    const double total = w.Widest[0] + w.Widest[1] + closing;
    box.Ratio = total > 0 ? w.Widest[0] / total : 0;
    const double height = table.rowCount() * w.RowHeight;
    const double cx = ScreenX(v, ValueAt(painter.layout().StreamLabelX, s));
    const double cy = ScreenY(v, ValueAt(painter.layout().StreamLabelY, s));
    box.Rect.Left = cx - total / 2;
    box.Rect.Top = cy - height / 2;
    box.Rect.Right = box.Rect.Left + total;
    box.Rect.Bottom = box.Rect.Top + height;
    return box;
}

void DrawValueTableTexts(FlowsheetPainter& painter, const ValueTable& table, const PixelRect& r, double ratio,
                         double fontSize, double angle)
{
    const int rows = table.rowCount();
    if (rows == 0)
        return;
    const double h = (r.Bottom - r.Top) / rows;
    const QFont font = painter.measurer().font(fontSize);
    for (int i = 0; i < rows; ++i) {
        const QStringList& row = table.Rows[i];
        const WinColor colour = table.Colours.value(i, gOutlineColour);
        for (int c = 0; c < 2 && c < row.size(); ++c) {
            if (row[c].isEmpty())
                continue;
            DrawRotatedText(painter.canvas(), r.Left + c * (r.Right - r.Left) * ratio, r.Top + i * h, angle, row[c],
                            font, colour);
        }
    }
}

namespace {

// The first cell only marks the table as not empty: it is neither measured
// nor written.
StreamValueBox SizeBuiltValueBox(FlowsheetPainter& painter, int stream, ValueTable& table)
{
    if (!table.Rows[0].isEmpty())
        table.Rows[0][0].clear();
    return SizeStreamValueBox(painter, stream, table, gPermanentBubbles != -1);
}

}  // namespace

PixelRect StreamValueBoxRect(FlowsheetPainter& painter, int stream, ValueTable table)
{
    return table.isEmpty() ? PixelRect{} : SizeBuiltValueBox(painter, stream, table).Rect;
}

PixelRect DrawStreamValueBox(FlowsheetPainter& painter, int stream, ValueTable table)
{
    if (table.isEmpty())
        return {};
    const StreamValueBox box = SizeBuiltValueBox(painter, stream, table);
    const PixelRect& r = box.Rect;
    painter.DrawLabelBox(stream, r.width(), r.height(), gCfg.NColorN);
    DrawValueTableTexts(painter, table, r, box.Ratio, box.FontSize, 0);
    painter.setValueBox(PixelRect{r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2});
    return r;
}

double GetValueColumnRatio(FlowsheetPainter& painter, const ValueTable& table)
{
    const double size = gTaskSizes.FNode * 3 * painter.view().ScaleX;
    const ColumnWidths w = MeasureColumns(painter.measurer(), table, size);
    if (w.Widest[0] > 0 && w.Widest[1] > 0)
        return w.Widest[0] / (w.Widest[0] + w.Widest[1]);
    return 0.5;
}

void DrawNodeValueTexts(FlowsheetPainter& painter, int node, WinColor colour, const ValueTable& table, double ratio)
{
    const int rows = table.rowCount();
    if (rows == 0)
        return;
    const int n = std::abs(node);
    const FlowsheetView& v = painter.view();
    const PixelRect box = GetNodeRect(v, painter.layout(), n, 0);
    const double w0 = (box.Right - box.Left) * ratio;
    const double rh = (box.Bottom - box.Top) / rows;
    const double margin = gHitMargin;
    const auto cell = [&](int i, int c) {
        const double l = c == 0 ? box.Left : box.Left + w0;
        const double r = c == 0 ? box.Left + w0 : box.Right;
        return PixelRect{Round(l), Round(box.Top + i * rh), Round(r), Round(box.Top + (i + 1) * rh)};
    };
    // One size for the whole table, the largest at which every cell fits its
    // own cell beside the margin; the table reads across, so every text is
    // written horizontally.
    const int largest = int(Round(gTaskSizes.FNode * 3 * v.ScaleX));
    double size = -1;
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 2 && c < table.Rows[i].size(); ++c) {
            const QString& text = table.Rows[i][c];
            if (text.isEmpty())
                continue;
            const PixelRect r = cell(i, c);
            const double fitted = painter.FitFontSize(text, largest, r.Left + margin, r.Top, r.Right, r.Bottom, 0);
            if (size < 0 || fitted < size)
                size = fitted;
        }
    if (size <= 0)
        return;
    const QFont font = painter.measurer().font(size);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < rows; ++i) {
            if (c >= table.Rows[i].size() || table.Rows[i][c].isEmpty())
                continue;
            const QString& text = table.Rows[i][c];
            const PixelRect r = cell(i, c);
            const QSizeF s = painter.measurer().measure(text, size);
            const QPointF anchor = GetTextAnchor(r.Left, r.Top, r.Right, r.Bottom, 0, s.width(), s.height());
            DrawRotatedText(painter.canvas(), r.Left + margin, anchor.y(), 0, text, font, colour);
        }
}

}  // namespace voran
