// The bubble of a node's values under the resting pointer: a box over the
// node holding the names and values of its table, at the largest font size
// that the node holds.
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/node_extras.h"

#include <algorithm>
#include <cstdlib>

namespace voran {

namespace {

constexpr int kSmallestSize = 2;
constexpr int kLargestSize = 16;
// Pixels between the table and the frame where the table is the smaller.
constexpr double kPadding = 2;

struct Extent {
    double Width = 0;
    double Height = 0;
    double NameWidth = 0;  // the widest name (two columns) or line (one)
    double RowHeight = 0;
    double Size = 0;       // the size the font system granted
};

Extent Measure(TextMeasurer& m, const QStringList& names, const QStringList& values, bool twoColumns, double size)
{
    double w0 = 0, h0 = 0, w1 = 0, h1 = 0, row = 0;
    for (const QString& t : names) {
        const QSizeF s = m.measure(t, size);
        w0 = std::max(w0, s.width());
        h0 += s.height();
        row = std::max(row, s.height());
    }
    for (const QString& t : values) {
        const QSizeF s = m.measure(t, size);
        w1 = std::max(w1, s.width());
        h1 += s.height();
        row = std::max(row, s.height());
    }
    Extent e;
    e.Size = m.grantedSize(size);
    e.RowHeight = row;
    e.NameWidth = w0;
    if (twoColumns) {
        e.Width = w0 + w1;
        e.Height = std::max(h0, h1);
    } else {
        e.Width = std::max(w0, w1);
        e.Height = h0 + h1;
    }
    return e;
}

bool Fits(const Extent& e, const PixelRect& frame)
{
    return e.Width <= frame.Right - frame.Left && e.Height <= frame.Bottom - frame.Top;
}

}  // namespace

NodeBubbleLayout LayoutNodeBubble(TextMeasurer& measurer, const PixelRect& node, const ValueTable& table)
{
    NodeBubbleLayout out;
    const double bw = node.Right - node.Left;
    const double bh = node.Bottom - node.Top;
    out.TwoColumns = bw > bh / 1.2;
    QStringList names, values;
    for (const QStringList& row : table.Rows) {
        const QString name = QStringLiteral("  ") + row.value(0);
        const QString value = QStringLiteral("  ") + row.value(1);
        if (out.TwoColumns) {
            names << name;
            values << value;
            out.Cells.append(QStringList{name, value});
        } else {
            // One column: each value under its name.
            names << name + QLatin1Char(':');
            values << value;
            out.Cells.append(QStringList{name + QLatin1Char(':')});
            out.Cells.append(QStringList{value});
        }
    }

    // The sizes in turn until the table overflows the node or 16 is reached.
    QList<Extent> extents;
    PixelRect frame = node;
    for (int size = kSmallestSize; size <= kLargestSize; ++size) {
        const Extent e = Measure(measurer, names, values, out.TwoColumns, size);
        extents.append(e);
        const double dx = e.Width - bw;
        const double dy = e.Height - bh;
        if (dx <= 0 && dy <= 0 && size < kLargestSize)
            continue;
        out.SearchSize = size;
        const bool overflows = dx > 0 || dy > 0;
        if (out.TwoColumns) {
            // Grown around the node as far as the table needs, else 2
            // pixels beyond the node on each side.
            const double gx = dx > 0 ? dx / 2 : kPadding;
            const double gy = dy > 0 ? dy / 2 : kPadding;
            frame = PixelRect{node.Left - gx, node.Top - gy, node.Right + gx, node.Bottom + gy};
        } else {
            // Centred on the node with the table of the last size that fits
            // (the smallest when none does), hugging it.
            const Extent& kept = overflows && extents.size() > 1 ? extents[extents.size() - 2] : e;
            const double cx = (node.Left + node.Right) / 2, cy = (node.Top + node.Bottom) / 2;
            frame = PixelRect{cx - kept.Width / 2 - kPadding, cy - kept.Height / 2 - kPadding,
                              cx + kept.Width / 2 + kPadding, cy + kept.Height / 2 + kPadding};
        }
        break;
    }
    out.Frame = frame;
    // The texts are written at the largest size whose table fits inside the
    // final frame; at 2 points the frame was made to hold it.
    int chosen = 0;
    for (int i = int(extents.size()) - 1; i >= 0; --i)
        if (Fits(extents[i], frame)) {
            chosen = i;
            break;
        }
    const Extent& e = extents[chosen];
    out.Size = kSmallestSize + chosen;
    out.ColumnOffset = e.NameWidth;
    out.RowHeight = e.RowHeight;
    return out;
}

void DrawNodeValueTable(FlowsheetPainter& painter, int node, const ValueTable& table)
{
    if (table.isEmpty())
        return;
    const int n = std::abs(node);
    const PixelRect box = GetNodeRect(painter.view(), painter.layout(), n, 0);
    const NodeBubbleLayout b = LayoutNodeBubble(painter.measurer(), box, table);
    const PixelRect& f = b.Frame;
    painter.setValueBox(PixelRect{f.Left, f.Top, f.Right + 2, f.Bottom + 2});
    painter.DrawBox(f.Left, f.Top, f.Right, f.Bottom, FillStyle::Solid, painter.nodeColour(), true, true);
    painter.DrawBox(f.Left, f.Top, f.Right, f.Bottom, FillStyle::Transparent, gOutlineColour, false, true);
    const QFont font = painter.measurer().font(b.Size);
    for (int j = 0; j < b.Cells.size(); ++j)
        for (int k = 0; k < b.Cells[j].size(); ++k)
            DrawRotatedText(painter.canvas(), f.Left + b.ColumnOffset * k, f.Top + b.RowHeight * j, 0, b.Cells[j][k],
                            font, gOutlineColour);
}

}  // namespace voran
