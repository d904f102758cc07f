#pragma once
// The whole flowsheet of the open task in one pass: background, grid, nodes,
// comments, streams with their arrows and labels, and heat exchangers, in
// that order (streams cover nodes and comments, exchangers cover streams),
// recomputing the drawn extents of the view on the way. While the task holds
// results the solved copy is drawn, without the companion streams a run adds
// for stock streams; the task record itself is only read.

#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_painter.h"

#include <QStringList>

#include <functional>

namespace voran {

// What the result analyses answer for the drawing; each answer is "none"
// until its analysis is installed.
struct FlowsheetQueries {
    std::function<bool(int node)> NodeGrossError;
    std::function<bool(int exchanger)> ExchangerGrossError;
    std::function<bool(int stream)> StreamGrossError;
    // The flow of the tracked component in the stream and its share of the
    // stream in %; true when nothing is tracked or the stream carries it.
    std::function<bool(int stream, double& flow, double& share)> ComponentFlow;
    // The node's imbalance record of the history for the task's balancing
    // period (15 texts); false when there is none.
    std::function<bool(int node, QStringList& record)> NodeImbalance;
};
extern FlowsheetQueries gFlowsheetQueries;

// Per stream (0..count, column 0 the tracked component's flow, 1 its share in
// %), filled by every redraw; 0 while nothing is tracked.
extern Table2D<double> gStreamComponentFlow;

// The window's background: inverted in the variant view, pale green while a
// component is tracked, else the configured one.
WinColor FlowsheetBackColour(const FlowsheetView& view, bool variantView);

// The record the drawing shows: the solved copy while the task holds
// results, else the task.
const TaskModel& DrawnTaskModel();

// Draws the open task onto the painter's canvas; clear first paints the
// whole surface in the background. Does nothing at all while no task file is
// open. Items outside the surface are not painted, but the extents count
// every item.
void RedrawFlowsheet(FlowsheetPainter& painter, bool clear, bool variantView = false);

// The extents of gView from the layout alone, as a redraw would leave them.
void ComputeFlowsheetExtents(FlowsheetView& view, const FlowsheetLayout& layout, TextMeasurer& measurer);

// A layout read from an older task file holds the top-left corners of
// stream labels and comments: moves them to the centres at the view's scale,
// marks the task modified and clears gLegacyLayout. Writes no file. Nothing
// happens while the flag is clear or the view has no scale yet.
void ConvertLegacyLayout(FlowsheetLayout& layout, const FlowsheetView& view, TextMeasurer& measurer);

}  // namespace voran
