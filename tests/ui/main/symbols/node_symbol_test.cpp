// A node under the pointer shows its equipment symbol: the node drawing in
// its hover look, the pointer following, and the flowsheet widget.
#include "core/config/app_state.h"
#include "ui/main/flowsheet/flowsheet_fixture.h"

#include "core/config/program_config.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/node_hover.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

using namespace voran;

namespace {

QList<Figure> OfKind(const RecordingCanvas& canvas, Figure::Kind kind)
{
    return canvas.figures(kind);
}

void MovePointer(QWidget& widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

}  // namespace

TEST(NodeSymbol, HoveredNodeDrawsItsSymbolInsideItsBox)
{
    test::StartFlowsheetTask(2, 0, 2);
    test::SetNodeRect(1, 50, 50, 100, 80);
    test::SetNodeRect(2, 150, 50, 200, 80);
    gTask.Nodes.Symbol[1] = 3;
    const TaskModel before = gTask;
    RecordingCanvas canvas;
    TextMeasurer m;
    FlowsheetPainter painter(canvas, gView, gLayout, m);
    painter.setBackColour(gCfg.BColor);

    gView.NodeHover = -1;
    painter.DrawNode(1);
    EXPECT_TRUE(OfKind(canvas, Figure::Kind::Text).isEmpty());
    // The symbol's rectangle is the node's less 2 layout units a side
    // (twice the hit margin of the hover drawing), cleared in the background.
    const QList<Figure> boxes = OfKind(canvas, Figure::Kind::Box);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last().points, (QPolygonF{QPointF(104, 104), QPointF(196, 156)}));
    EXPECT_EQ(boxes.last().fill, (Fill{FillStyle::Solid, gCfg.BColor}));
    // The heat exchanger's circle: r = 26 about the centre, in the outline
    // colour and pen width 2.
    const QList<Figure> circles = OfKind(canvas, Figure::Kind::Ellipse);
    ASSERT_EQ(circles.size(), 1);
    EXPECT_EQ(circles[0].points, (QPolygonF{QPointF(124, 104), QPointF(176, 156)}));
    EXPECT_EQ(circles[0].stroke, (Stroke{gOutlineColour, 2, LineStyle::Solid}));
    EXPECT_EQ(OfKind(canvas, Figure::Kind::Line).size(), 5);
    // The drawing keeps its colours to itself: the task record is not written.
    EXPECT_TRUE(gTask == before);

    // A node without a symbol shows its empty highlighted box.
    canvas.reset();
    gView.NodeHover = -1;
    painter.DrawNode(2);
    EXPECT_TRUE(OfKind(canvas, Figure::Kind::Ellipse).isEmpty());
    EXPECT_TRUE(OfKind(canvas, Figure::Kind::Line).isEmpty());
}

TEST(NodeSymbol, PointerShowsOneNodesSymbolAtATime)
{
    test::StartFlowsheetTask(3, 0, 1);
    test::SetNodeRect(1, 0, 0, 50, 50);
    test::SetNodeRect(2, 50, 0, 100, 50);  // touches node 1, no symbol
    test::SetNodeRect(3, 100, 0, 150, 50);  // touches node 2
    gTask.Nodes.Symbol[1] = 3;
    gTask.Nodes.Symbol[3] = 43;
    QStringList log;
    NodeHoverState state;
    const auto move = [&](double x, double y) {
        FollowNodeHover(
            state, gView, gLayout, x, y, [&](int node) { log << QStringLiteral("symbol %1").arg(node); },
            [&] { log << QStringLiteral("redraw"); });
    };
    struct Step {
        QPointF at;
        QStringList expected;
    };
    const Step steps[] = {
        {{25, 25}, {"symbol 1"}},
        {{30, 30}, {}},  // still on node 1: drawn once
        {{300, 300}, {"redraw"}},
        {{310, 300}, {}},
        {{75, 25}, {}},  // node 2 has no symbol
        {{125, 25}, {"symbol 3"}},
        {{100, 25}, {"redraw"}},  // node 2 (lower index) on the shared edge
        {{140, 25}, {"symbol 3"}},
        {{25, 25}, {"redraw", "symbol 1"}},  // straight from one symbol to another
    };
    for (const Step& s : steps) {
        log.clear();
        move(s.at.x(), s.at.y());
        EXPECT_EQ(log, s.expected) << s.at.x() << ", " << s.at.y();
    }
    // On a shared edge the lower index wins.
    EXPECT_EQ(NodeUnderPointer(gView, gLayout, 50, 25), 1);
    EXPECT_EQ(NodeUnderPointer(gView, gLayout, 151, 25), 0);
}

TEST(NodeSymbol, FlowsheetWidgetShowsTheSymbolWhileThePointerRestsOnTheNode)
{
    test::StartFlowsheetTask(1, 0, 2);
    // A task is open: without one the redraw draws nothing.
    const QString keptName = gTaskFile.Name;
    gTaskFile.Name = QStringLiteral("SYMBOLS");
    test::SetNodeRect(1, 50, 50, 100, 80);
    gTask.Nodes.Symbol[1] = 3;
    FlowsheetWidget widget;
    widget.resize(400, 300);
    widget.show();
    // The picture with the pointer over empty space, once the view has settled.
    MovePointer(widget, QPointF(350, 250));
    const QImage normal = widget.image();
    ASSERT_EQ(normal.size(), QSize(400, 300));

    MovePointer(widget, QPointF(150, 130));
    const QImage hovered = widget.image();
    EXPECT_NE(hovered, normal);
    // The lead-in of the exchanger's line runs through (130, 130).
    EXPECT_EQ(hovered.pixelColor(130, 130), WinToQColor(gOutlineColour));
    // The name is gone: inside the symbol's rectangle only the background and
    // the outline colour are left.
    for (int y = 106; y < 154; ++y)
        for (int x = 106; x < 194; ++x) {
            const QColor c = hovered.pixelColor(x, y);
            ASSERT_TRUE(c == WinToQColor(gCfg.BColor) || c == WinToQColor(gOutlineColour)) << x << ", " << y;
        }

    MovePointer(widget, QPointF(350, 250));
    EXPECT_EQ(widget.image(), normal);
    gTaskFile.Name = keptName;
}
