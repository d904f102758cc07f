#pragma once
// What a node shows besides its box and name (the table of its values) and
// what a stream shows in place of its name while values are shown: the boxes
// are sized from the measured texts and written cell by cell.

#include "core/config/config.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/value_tables.h"

#include <QList>
#include <QStringList>

namespace voran {

class FlowsheetPainter;
class TextMeasurer;

// The box of a stream's value lines around its label point: the rectangle
// in pixels, the share of the first column and the font size of the texts.
// A temporary box (values shown only under the pointer) is written at half
// the label's size, never below a readable height.
struct StreamValueBox {
    PixelRect Rect;
    double Ratio = 0;
    double FontSize = 0;
};
StreamValueBox SizeStreamValueBox(FlowsheetPainter& painter, int stream, const ValueTable& table, bool temporary);

// Writes the rows of the table into the rectangle: row i at the i-th part of
// its height, column 1 at the ratio of its width.
void DrawValueTableTexts(FlowsheetPainter& painter, const ValueTable& table, const PixelRect& r, double ratio,
                         double fontSize, double angle);

// The rectangle that the box of the stream's value lines (as built) takes,
// without drawing it.
PixelRect StreamValueBoxRect(FlowsheetPainter& painter, int stream, ValueTable table);
// The box of the stream's values at its label point, filled with the colour
// of unbalanced nodes and written; the rectangle it took in pixels.
PixelRect DrawStreamValueBox(FlowsheetPainter& painter, int stream, ValueTable table);

// The width share of the first column of a node's table at the node font.
double GetValueColumnRatio(FlowsheetPainter& painter, const ValueTable& table);
// Writes the node's table into its box (values shown permanently): one
// common font size, the largest at which every cell fits its cell.
void DrawNodeValueTexts(FlowsheetPainter& painter, int node, WinColor colour, const ValueTable& table,
                        double ratio);

// Where the bubble of a node's values stands and how it is written: names
// and values side by side in a node wider than tall (else one column, each
// value under its name, names ending in ":"), at the largest size from 2 to
// 16 points that the node holds; a table that does not fit even at 2 points
// widens the bubble around the node.
struct NodeBubbleLayout {
    PixelRect Frame;
    bool TwoColumns = false;
    double SearchSize = 0;  // the size at which the search stopped
    double Size = 0;        // the size the texts are written at
    double ColumnOffset = 0;
    double RowHeight = 0;
    // Two columns: the rows (name, value); one column: one cell per line.
    QList<QStringList> Cells;
};
NodeBubbleLayout LayoutNodeBubble(TextMeasurer& measurer, const PixelRect& node, const ValueTable& table);

// The bubble of the node's values under the resting pointer, filled in the
// node's colour and outlined.
void DrawNodeValueTable(FlowsheetPainter& painter, int node, const ValueTable& table);

}  // namespace voran
