// Streams with the mouse on the real flowsheet widget: drawing a new stream
// click by click, drawing a route anew, swapping a stream's direction,
// deleting it, and the refusals, through QTest presses, moves and releases.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/heat_node_stream_vars.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/gui_state.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Node 1 at (50, 50)-(150, 100), node 2 at (400, 250)-(500, 300), node 3 at
// (400, 50)-(500, 100). Stream 1 runs straight from node 1 to node 3. A user
// with full rights has the task open in stream mode.
class StreamHandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(3, 1, 1);
        test::SetNodeRect(1, 50, 50, 150, 100);
        test::SetNodeRect(2, 400, 250, 500, 300);
        test::SetNodeRect(3, 400, 50, 500, 100);
        gTask.ToNode[1] = 3;
        test::SetRoute(1, {{150, 75}, {400, 75}});
        gLayout.StreamLabelX[1] = 275;
        gLayout.StreamLabelY[1] = 75;
        BuildNodeIncidence();
        test::StartNodeEditing(widget, panels, QStringLiteral("STREAMS"), QSize(700, 500));
        widget.mouse().setHandlers(std::make_shared<FlowsheetEditHandlers>());
        gGuiMode = GuiModeStreams;
        streamDrawingHooks().lockMenus = [this](bool on) { locks << on; };
    }
    void TearDown() override
    {
        streamDrawingHooks().lockMenus = nullptr;
        widget.mouse().RouteAgain = 0;
        test::EndNodeEditing();
        gLimits = ModelLimits{};
        SetConfigDefaults();
    }
    // The name dialog answers with the name, the stream editor with its answer.
    void answerDialogs(const QString& name, bool acceptEditor)
    {
        test::recorder().onModal(QStringLiteral("frmName"), [name] {
            gNameDialog.Name = name;
            gCancelled = false;
        });
        test::recorder().onModal(QStringLiteral("frmStrm"), [this, acceptEditor] {
            editorSaw = gEdit.Index;
            editorMode = gEdit.Mode;
            gCancelled = !acceptEditor;
        });
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseMove(&widget, at);
        QTest::mousePress(&widget, button, keys, at);
        QTest::mouseRelease(&widget, button, keys, at);
    }
    // Clicks through the points; Ctrl holds from the second point on (a Ctrl
    // press at the start would pan).
    void drawRoute(const QList<QPoint>& points, bool ctrl = false)
    {
        for (int i = 0; i < points.size(); ++i) {
            const Qt::KeyboardModifiers keys = ctrl && i > 0 ? Qt::ControlModifier : Qt::NoModifier;
            if (i > 0) {
                QTest::mouseMove(&widget, (points[i - 1] + points[i]) / 2);
                moveWith(points[i], keys);
            }
            QTest::mousePress(&widget, Qt::LeftButton, keys, points[i]);
            QTest::mouseRelease(&widget, Qt::LeftButton, keys, points[i]);
        }
    }
    // A move with the keys held (QTest's move has none).
    void moveWith(QPoint at, Qt::KeyboardModifiers keys)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, keys);
        QCoreApplication::sendEvent(&widget, &move);
    }
    QString lastMessage() const { return test::LastMessage(); }
    static QList<QPoint> Route(int stream) { return test::RoutePoints(stream); }
    // The green attach markers over the drawing.
    int greenBoxes() const
    {
        int n = 0;
        for (const Figure& f : widget.overlay().figures(Figure::Kind::Box))
            n += f.fill.Colour == WinRgb(0, 255, 0) ? 1 : 0;
        return n;
    }

    FlowsheetWidget widget;
    test::StatusPanelsStub panels;
    QList<bool> locks;
    int editorSaw = 0;
    int editorMode = 0;
};

}  // namespace

TEST_F(StreamHandlersTest, ARouteFromNodeToNodeGivesOrthogonalSegmentsAndANewStream)
{
    gGuiAction = ActNew;
    gTask.BalanceBasis = 2;
    answerDialogs(QStringLiteral("FEED"), true);
    // From node 1's right edge band, two corners on empty space, node 2's
    // left edge band; the pointer wanders off the axes on the way.
    click({148, 80});
    EXPECT_EQ(gGuiAction, ActNew + 1);
    EXPECT_EQ(locks, QList<bool>{true});
    QTest::mouseMove(&widget, {250, 86});
    EXPECT_EQ(gRouteLine.Y2, 80);  // the rubber segment stays horizontal
    click({250, 86});
    EXPECT_EQ(gGuiAction, ActNew + 2);
    click({244, 275});
    EXPECT_EQ(gGuiAction, ActNew + 3);
    click({402, 278});
    ASSERT_EQ(gTask.Streams.Count, 2);
    EXPECT_EQ(editorSaw, 2);
    EXPECT_EQ(editorMode, GuiModeStreams);
    EXPECT_EQ(gTask.Streams.Name[2], QStringLiteral("FEED"));
    EXPECT_EQ(gTask.FromNode[2], 1);
    EXPECT_EQ(gTask.ToNode[2], 2);
    EXPECT_EQ(gTask.Master[2], 2);
    EXPECT_EQ(gTask.FlowBasis[2], 2);
    EXPECT_EQ(gTask.ConcBasis[2], 1);  // a volume balance gives mole fractions
    EXPECT_EQ(Route(2), (QList<QPoint>{{150, 80}, {250, 80}, {250, 275}, {400, 275}}));
    EXPECT_EQ(gLayout.StreamDirection[2], 1);
    // The label sits on the middle of segment 2.
    EXPECT_EQ(gLayout.StreamLabelX[2], 250);
    EXPECT_NEAR(gLayout.StreamLabelY[2], 177.5, 0.5);
    EXPECT_EQ(gTask.Nodes.StreamCount[2], 1);
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_EQ(locks, (QList<bool>{true, false}));
    EXPECT_EQ(gRouteFromNode, 0);
    EXPECT_EQ(gRouteToNode, 0);
}

TEST_F(StreamHandlersTest, WithCtrlTheSegmentsAreObliqueAndEndAtTheExactAttachPoint)
{
    gGuiAction = ActNew;
    answerDialogs(QStringLiteral("FREE"), true);
    drawRoute({{148, 80}, {260, 180}, {430, 252}}, true);
    ASSERT_EQ(gTask.Streams.Count, 2);
    // Node 2's top edge band: the end snaps onto the edge at the pointer's x.
    EXPECT_EQ(Route(2), (QList<QPoint>{{150, 80}, {260, 180}, {430, 250}}));
}

TEST_F(StreamHandlersTest, TheRubberSegmentShowsTheGreenMarkerOverAnAttachBand)
{
    gGuiAction = ActNew;
    click({148, 80});
    QTest::mouseMove(&widget, {300, 80});
    EXPECT_EQ(greenBoxes(), 0);
    EXPECT_FALSE(widget.overlay().figures(Figure::Kind::Line).isEmpty());
    QTest::mouseMove(&widget, {402, 80});
    EXPECT_EQ(greenBoxes(), 1);
    // Inside node 3 but off its band: no marker.
    QTest::mouseMove(&widget, {450, 80});
    EXPECT_EQ(greenBoxes(), 0);
}

TEST_F(StreamHandlersTest, BeforeTheFirstClickTheMarkerShowsWhereARouteWouldStart)
{
    for (const int action : {int(ActNew), int(ActRouteStart)}) {
        gGuiAction = action;
        QTest::mouseMove(&widget, {300, 200});
        EXPECT_EQ(greenBoxes(), 0) << action;
        // Node 1's right band: the cross-hair and the marker.
        QTest::mouseMove(&widget, {148, 80});
        EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor) << action;
        EXPECT_EQ(greenBoxes(), 1) << action;
        // Inside the node, off its band: the marker goes.
        QTest::mouseMove(&widget, {100, 75});
        EXPECT_EQ(greenBoxes(), 0) << action;
    }
    // A command that draws no route shows none.
    gGuiAction = ActDelete;
    QTest::mouseMove(&widget, {148, 80});
    EXPECT_EQ(greenBoxes(), 0);
    gGuiAction = ActNone;
}

TEST_F(StreamHandlersTest, NineteenSegmentsMayEndOnANodeButANineteenthCornerAbandons)
{
    ASSERT_EQ(gCfg.FractMax, 20);
    answerDialogs(QStringLiteral("LONG"), true);
    // A staircase of corners down from node 1's bottom band.
    const auto staircase = [](int corners) {
        QList<QPoint> points{{100, 98}};
        QPoint p(100, 98);
        for (int i = 0; i < corners; ++i) {
            p += i % 2 == 0 ? QPoint(0, 18) : QPoint(-2, 0);
            points << p;
        }
        return points;
    };
    gGuiAction = ActNew;
    QList<QPoint> points = staircase(18);
    drawRoute(points);
    EXPECT_EQ(gGuiAction, ActNew + 19);
    // The 19th segment runs right to node 2's left edge (y = 98 + 9 x 18).
    ASSERT_EQ(points.last().y(), 260);
    click({402, points.last().y()});
    ASSERT_EQ(gTask.Streams.Count, 2);
    EXPECT_EQ(gLayout.SegmentCount[2], 19);

    gGuiAction = ActNew;
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    drawRoute(staircase(19));
    EXPECT_EQ(lastMessage(), TaskText(809) + QStringLiteral(" (20)\n") + TaskText(422));
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_EQ(locks.last(), false);
}

TEST_F(StreamHandlersTest, RefusalsOfARoute)
{
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    gGuiAction = ActNew;

    // A node that already has INCIDMAX streams, at the start and at the end.
    gCfg.IncidMax = 1;
    const QString full = TaskText(50) + QStringLiteral(" N1:\n") + TaskText(320) + QStringLiteral(" (1)");
    click({148, 80});
    EXPECT_EQ(lastMessage(), full);
    EXPECT_EQ(gGuiAction, ActNew);
    drawRoute({{402, 280}, {300, 280}, {300, 80}, {148, 80}});
    EXPECT_EQ(lastMessage(), full);
    EXPECT_EQ(gGuiAction, ActNew);
    gCfg.IncidMax = 50;

    // A click back on the start node.
    drawRoute({{402, 280}, {300, 280}, {300, 290}, {402, 290}});
    EXPECT_EQ(lastMessage(), TaskText(312) + QStringLiteral("\n") + TaskText(422));
    EXPECT_EQ(gGuiAction, ActNew);

    // A click inside the end node, off its band: a beep, and the route goes on.
    drawRoute({{148, 80}, {300, 80}, {300, 275}});
    const int beeps = test::recorder().beeps;
    click({450, 275});
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_EQ(gGuiAction, ActNew + 3);
    widget.mouse().Interrupt();
    EXPECT_EQ(gGuiAction, ActNew);

    // The task's stream limit.
    gLimits.MaxStreams = 1;
    click({148, 80});
    EXPECT_EQ(lastMessage(), TaskText(318) + QStringLiteral(" (1)"));
    gLimits = ModelLimits{};

    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_EQ(locks.last(), false);
}

TEST_F(StreamHandlersTest, FromTheEnvironmentToTheEnvironmentNeedsAYes)
{
    answerDialogs(QStringLiteral("AIR"), true);
    gGuiAction = ActNew;
    const TaskModel task = gTask;
    drawRoute({{250, 200}, {300, 200}});
    EXPECT_EQ(gGuiAction, ActNew + 2);
    QTest::mouseMove(&widget, {300, 240});
    test::recorder().scriptAnswer(MsgAnswer::No);
    click({300, 240}, Qt::RightButton);
    EXPECT_EQ(lastMessage(), TaskText(321) + QStringLiteral("\n") + TaskText(326));
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gGuiAction, ActNew);

    drawRoute({{250, 200}, {300, 200}});
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    click({300, 240}, Qt::RightButton);
    ASSERT_EQ(gTask.Streams.Count, 2);
    EXPECT_EQ(gTask.FromNode[2], 0);
    EXPECT_EQ(gTask.ToNode[2], 0);
    EXPECT_EQ(Route(2), (QList<QPoint>{{250, 200}, {300, 200}, {300, 240}}));

    // From a node a right click ends in the environment without a question.
    const size_t shown = test::recorder().shown.size();
    drawRoute({{148, 80}, {250, 80}});
    click({250, 150}, Qt::RightButton);
    ASSERT_EQ(gTask.Streams.Count, 3);
    EXPECT_EQ(test::recorder().shown.size(), shown);
    EXPECT_EQ(gTask.FromNode[3], 1);
    EXPECT_EQ(gTask.ToNode[3], 0);
}

TEST_F(StreamHandlersTest, ACancelledNameOrEditorLeavesTaskAndLayoutAsBefore)
{
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    gGuiAction = ActNew;
    test::recorder().onModal(QStringLiteral("frmName"), [] { gCancelled = true; });
    drawRoute({{148, 80}, {300, 80}, {300, 275}, {402, 275}});
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    EXPECT_EQ(gGuiAction, ActNew);

    answerDialogs(QStringLiteral("LATER"), false);
    drawRoute({{148, 80}, {300, 80}, {300, 275}, {402, 275}});
    EXPECT_EQ(editorSaw, 2);
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_EQ(locks.last(), false);
}

TEST_F(StreamHandlersTest, ARouteDrawnBackwardsSwapsTheEndsAndTheHeatNodeVariables)
{
    gTask.HeatNodes.Count = 2;
    ResizeModelArrays();
    gTask.HeatNodes.Node[1] = 1;
    gTask.HeatNodes.Node[2] = 3;
    BuildNodeIncidence();
    SetHeatNodeStreamVars(1, 1, {1, 2, 3, 0});
    SetHeatNodeStreamVars(1, 3, {4, 5, 6, 0});

    // Streams > Draw route anew: the stream's label, then the route from
    // node 3 back to node 1.
    widget.mouse().RouteAgain = -1;
    gGuiAction = ActRouteSelect;
    click({275, 75});
    EXPECT_EQ(gGuiAction, ActRouteStart);
    EXPECT_EQ(panels.captions[1], TaskText(348));
    EXPECT_EQ(locks, QList<bool>{true});
    drawRoute({{450, 98}, {450, 160}, {100, 160}, {100, 98}});
    EXPECT_EQ(gTask.Streams.Count, 1);
    EXPECT_EQ(gTask.FromNode[1], 3);
    EXPECT_EQ(gTask.ToNode[1], 1);
    EXPECT_EQ(Route(1), (QList<QPoint>{{450, 100}, {450, 160}, {100, 160}, {100, 100}}));
    EXPECT_EQ(GetHeatNodeStreamVars(1, 1), (HeatNodeStreamVars{4, 5, 6, 0}));
    EXPECT_EQ(GetHeatNodeStreamVars(1, 3), (HeatNodeStreamVars{1, 2, 3, 0}));
    EXPECT_TRUE(gAppState.TaskModified);
    // From the menu the next stream may follow.
    EXPECT_EQ(gGuiAction, ActRouteSelect);
    EXPECT_EQ(widget.mouse().HitStream, 0);
    EXPECT_EQ(locks.last(), false);
}

TEST_F(StreamHandlersTest, ARouteToAnotherNodeTakesTheVariablesAlong)
{
    gTask.HeatNodes.Count = 2;
    ResizeModelArrays();
    gTask.HeatNodes.Node[1] = 3;
    gTask.HeatNodes.Node[2] = 2;
    BuildNodeIncidence();
    SetHeatNodeStreamVars(1, 3, {4, 5, 6, 0});
    gGuiAction = ActRouteSelect;
    click({275, 75});
    drawRoute({{148, 80}, {300, 80}, {300, 275}, {402, 275}});
    EXPECT_EQ(gTask.FromNode[1], 1);
    EXPECT_EQ(gTask.ToNode[1], 2);
    EXPECT_EQ(gTask.Nodes.StreamCount[3], 0);
    EXPECT_EQ(GetHeatNodeStreamVars(1, 2), (HeatNodeStreamVars{4, 5, 6, 0}));
    // Not from the menu: the route change ends.
    EXPECT_EQ(gGuiAction, ActNone);
}

TEST_F(StreamHandlersTest, ARefusedRouteChangeNeverStartsANewStream)
{
    for (const int again : {-1, 0}) {
        widget.mouse().RouteAgain = again;
        gGuiMode = GuiModeStreams;
        gGuiAction = ActRouteSelect;
        click({275, 75});
        ASSERT_EQ(gGuiAction, ActRouteStart);
        // Back onto the start node.
        drawRoute({{148, 80}, {300, 80}, {300, 90}, {148, 90}});
        EXPECT_EQ(lastMessage(), TaskText(312) + QStringLiteral("\n") + TaskText(422));
        EXPECT_EQ(gGuiAction, again != 0 ? ActRouteSelect : ActNone) << again;
        EXPECT_EQ(gGuiMode, again != 0 ? GuiModeStreams : GuiModeFull) << again;
        EXPECT_EQ(widget.mouse().HitStream, 0);
        EXPECT_EQ(locks.last(), false);
        // The next click on empty space starts nothing.
        click({300, 400});
        EXPECT_NE(gGuiAction, ActNew + 1);
        EXPECT_EQ(gTask.Streams.Count, 1);
    }
}

TEST_F(StreamHandlersTest, ReversingSwapsTheEndsAndTurnsTheRoute)
{
    gGuiAction = ActReverse;
    click({275, 75});
    EXPECT_EQ(gTask.FromNode[1], 3);
    EXPECT_EQ(gTask.ToNode[1], 1);
    EXPECT_EQ(Route(1), (QList<QPoint>{{400, 75}, {150, 75}}));
    EXPECT_EQ(gLayout.StreamDirection[1], 1);
    EXPECT_EQ(gTask.Nodes.Streams(3, 1), -1);
    EXPECT_TRUE(gAppState.TaskModified);

    // A stock stream only beeps.
    gAppState.TaskModified = false;
    gTask.Stock[1] = 1;
    const TaskModel task = gTask;
    const int beeps = test::recorder().beeps;
    click({275, 75});
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_EQ(gTask, task);
    EXPECT_FALSE(gAppState.TaskModified);
}

TEST_F(StreamHandlersTest, AParentStreamListsItsSubStreamsAndIsNotDeleted)
{
    // Stream 1 gives its composition to ten streams with long names.
    gTask.Streams.Count = 11;
    ResizeModelArrays();
    for (int s = 2; s <= 11; ++s) {
        gTask.Streams.Name[s] = QStringLiteral("BRANCH%1").arg(s, 2, 10, QLatin1Char('0'));
        gTask.FromNode[s] = 1;
        gTask.ToNode[s] = 3;
        gTask.Master[s] = 1;
    }
    gTask.Master[1] = 1;
    BuildNodeIncidence();
    const TaskModel task = gTask;
    gGuiAction = ActDelete;
    click({275, 75});
    const QString text = lastMessage();
    EXPECT_TRUE(text.startsWith(TaskText(907) + QStringLiteral(" \"S1\"\n("))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(")\n\n") + TaskText(346))) << text.toStdString();
    // The list is shortened: "BRANCH02, ..., BRANCH11" gives 98 characters.
    const QString list = text.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    EXPECT_LT(list.size(), 98);
    EXPECT_TRUE(list.contains(QStringLiteral("...")));
    EXPECT_TRUE(list.endsWith(QStringLiteral("BRANCH11")));
    EXPECT_EQ(gTask.Streams.Count, 11);
    EXPECT_EQ(gTask.Streams.Name, task.Streams.Name);
}

TEST_F(StreamHandlersTest, DeletingAStreamAsksAndRenamingTakesTheNewName)
{
    gGuiAction = ActRename;
    test::recorder().onModal(QStringLiteral("frmRenam"), [] {
        gNameDialog.Name = QStringLiteral("MAIN");
        gCancelled = false;
    });
    click({275, 75});
    EXPECT_EQ(gTask.Streams.Name[1], QStringLiteral("MAIN"));

    gGuiAction = ActDelete;
    test::recorder().scriptAnswer(MsgAnswer::No);
    click({275, 75});
    EXPECT_EQ(lastMessage(), TaskText(345) + QStringLiteral("MAIN' ?"));
    EXPECT_EQ(gTask.Streams.Count, 1);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    click({275, 75});
    EXPECT_EQ(gTask.Streams.Count, 0);
    EXPECT_EQ(gTask.Nodes.StreamCount[1], 0);
}

TEST_F(StreamHandlersTest, ALabelDragMovesTheLabel)
{
    gGuiAction = ActMove;
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {275, 75});
    EXPECT_EQ(gGuiAction, ActMoveDrag);
    QTest::mouseMove(&widget, {285, 95});
    QTest::mouseMove(&widget, {295, 115});
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, {295, 115});
    EXPECT_EQ(gLayout.StreamLabelX[1], 295);
    EXPECT_EQ(gLayout.StreamLabelY[1], 115);
    EXPECT_EQ(gGuiAction, ActMove);
    EXPECT_TRUE(gAppState.TaskModified);
}
