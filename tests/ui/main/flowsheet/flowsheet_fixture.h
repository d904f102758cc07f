#pragma once
// A small task to draw: nodes, streams with routes, configured colours and
// sizes at their defaults, and a view at a chosen scale.

#include "ui/main/flowsheet/flowsheet_view.h"

#include <QList>
#include <QPoint>

namespace voran::test {

// An empty task of `nodes` nodes (named N1, N2, ...; balancing, no
// rectangles) and `streams` streams (named S1, ...; from node 1 to node 2),
// the default configuration and drawing sizes, gHitMargin 4, gView at
// origin 0 and the scale, normal scale equal.
void StartFlowsheetTask(int nodes, int streams, double scale);
void SetNodeRect(int node, int left, int top, int right, int bottom);
// The route of a stream through the points (layout units), its direction,
// and its end nodes (0 = the environment).
void SetRoute(int stream, const QList<QPoint>& points, int direction = 1);

}  // namespace voran::test
