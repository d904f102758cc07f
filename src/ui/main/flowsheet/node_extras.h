#pragma once
// What a node shows besides its box and name: the table of its values. Drawn
// by the value part of the window.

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

}  // namespace voran
