#pragma once
// What a node shows besides its box and name (the table of its values and
// its equipment symbol) and what a stream shows in place of its name while
// values are shown. Drawn by the value and symbol parts of the window.

#include "core/config/program_config.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <QList>
#include <QStringList>

namespace voran {

class FlowsheetCanvas;
class FlowsheetPainter;

// The node's value lines (rows of columns) while values are shown; empty
// when the node shows none.
QList<QStringList> BuildNodeValueLines(int node);
// The lines written into the node's box (values shown permanently).
void DrawNodeValueTexts(FlowsheetPainter& painter, int node, const QList<QStringList>& lines);
// The temporary table of the node's values under the resting pointer.
void DrawNodeValueTable(FlowsheetPainter& painter, int node, const QList<QStringList>& lines);
// The stream's value lines while values are shown (the gross-error flag
// colours them); empty when the stream shows its plain label.
QList<QStringList> BuildStreamValueLines(int stream, bool grossError);
// The box of the stream's values at its label point, filled with the colour
// of unbalanced nodes and written; the rectangle it took in pixels.
PixelRect DrawStreamValueBox(FlowsheetPainter& painter, int stream, const QList<QStringList>& lines);
// The equipment symbol (1..51) drawn into the rectangle in the colour.
void DrawEquipmentSymbol(FlowsheetCanvas& canvas, int symbol, const PixelRect& r, WinColor colour, bool names);

}  // namespace voran
