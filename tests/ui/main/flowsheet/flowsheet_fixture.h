#pragma once
// A small task to draw: nodes, streams with routes, configured colours and
// sizes at their defaults, and a view at a chosen scale.

#include "core/messages/status_line.h"
#include "ui/main/flowsheet/flowsheet_view.h"

#include <QList>
#include <QPoint>
#include <QSize>

namespace voran {
class FlowsheetWidget;
}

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
// The stream's route as the layout holds it: its first point and the end of
// every segment (layout units).
QList<QPoint> RoutePoints(int stream);
// The text of the last message shown; empty when none was.
QString LastMessage();
// Exchangers 1..exchanger exist; this one's circle (layout units).
void SetExchangerCircle(int exchanger, int x, int y, int radius);

// The task open (named `name`) for a user with full rights, in node mode with
// no command pending; the widget shown at its size with the node handlers
// and the status bar; messages recorded from here on. EndNodeEditing puts
// mode, action, user and task name back.
void StartNodeEditing(FlowsheetWidget& widget, StatusPanels& panels, const QString& name, QSize size);
void EndNodeEditing();

// A status bar of three panels that keeps what is written into it.
class StatusPanelsStub : public StatusPanels {
public:
    int panelCount() const override { return 3; }
    bool isPanelVisible(int) const override { return true; }
    void setPanelVisible(int, bool) override {}
    void setPanelCaption(int index, const QString& text) override { captions[index] = text; }
    void setPanelGeometry(int, int, int) override {}
    int innerWidthTwips() const override { return 0; }
    void refresh() override {}
    QString captions[4];
};

}  // namespace voran::test
