#include "flowsheet_fixture.h"

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/messages/main_status.h"
#include "core/messages/task_dialogs.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/node_handlers.h"
#include "ui/main/gui_state.h"

namespace voran::test {

void StartFlowsheetTask(int nodes, int streams, double scale)
{
    StartEmptyTask();
    SetConfigDefaults();
    gTaskSizes = TaskSizes{gCfg.SThick, gCfg.FNode, gCfg.FStrm, gCfg.FCom};
    gHitMargin = 4;
    gExchangerMargin = 4;
    gLayout = gLayoutEmpty;
    gTask.Nodes.Count = nodes;
    ResizeNodeArrays(nodes);
    for (int n = 1; n <= nodes; ++n) {
        gTask.Nodes.Id[n] = QStringLiteral("N%1").arg(n);
        gTask.Nodes.Balancing[n] = 1;
    }
    gTask.Streams.Count = streams;
    ResizeStreamArrays(streams);
    ResizeLayoutSegmentTables(streams, gCfg.FractMax);
    for (int s = 1; s <= streams; ++s) {
        gTask.Streams.Name[s] = QStringLiteral("S%1").arg(s);
        gTask.FromNode[s] = 1;
        gTask.ToNode[s] = 2;
    }
    gView = FlowsheetView{};
    gView.ScaleX = gView.ScaleY = gView.NormalScaleX = gView.NormalScaleY = scale;
}

void SetNodeRect(int node, int left, int top, int right, int bottom)
{
    gLayout.NodeX1[node] = left;
    gLayout.NodeY1[node] = top;
    gLayout.NodeX2[node] = right;
    gLayout.NodeY2[node] = bottom;
}

void SetRoute(int stream, const QList<QPoint>& points, int direction)
{
    const int segments = int(points.size()) - 1;
    if (segments > gLayout.SegmentX1.Upper2())
        ResizeLayoutSegmentTables(gTask.Streams.Count, segments);
    gLayout.SegmentCount[stream] = segments;
    gLayout.StreamDirection[stream] = direction;
    for (int j = 1; j <= segments; ++j) {
        gLayout.SegmentX1(stream, j) = points[j - 1].x();
        gLayout.SegmentY1(stream, j) = points[j - 1].y();
        gLayout.SegmentX2(stream, j) = points[j].x();
        gLayout.SegmentY2(stream, j) = points[j].y();
    }
}

QList<QPoint> RoutePoints(int stream)
{
    QList<QPoint> p;
    for (int k = 1; k <= gLayout.SegmentCount[stream]; ++k) {
        if (k == 1)
            p << QPoint(gLayout.SegmentX1(stream, k), gLayout.SegmentY1(stream, k));
        p << QPoint(gLayout.SegmentX2(stream, k), gLayout.SegmentY2(stream, k));
    }
    return p;
}

QString LastMessage()
{
    const auto& shown = recorder().shown;
    return shown.empty() ? QString() : shown.back().text;
}

void SetExchangerCircle(int exchanger, int x, int y, int radius)
{
    if (gTask.Exchangers.Count < exchanger) {
        gTask.Exchangers.Count = exchanger;
        ResizeExchangerArrays(exchanger);
    }
    gLayout.ExchangerX[exchanger] = x;
    gLayout.ExchangerY[exchanger] = y;
    gLayout.ExchangerRadius[exchanger] = radius;
}

void StartNodeEditing(FlowsheetWidget& widget, StatusPanels& panels, const QString& name, QSize size)
{
    gTaskFile.Folder = freshFolder(name.toLower());
    gTaskFile.Name = name;
    gUser.Id = QStringLiteral("TESTER");
    gUser.Rights = QStringLiteral("7");
    gAppState.TaskModified = false;
    gGuiMode = GuiModeNodes;
    gGuiAction = ActNone;
    widget.resize(size);
    widget.show();
    widget.mouse().setHandlers(std::make_shared<NodeEditHandlers>());
    SetMainStatusWindow(&panels);
    widget.redraw();
    recorder().clear();
}

void EndNodeEditing()
{
    SetMainStatusWindow(nullptr);
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
    gUser = UserSettings{};
    gTaskFile.Name.clear();
}

}  // namespace voran::test
