// Nodes with the mouse on the real flowsheet widget: placing a node by
// dragging its rectangle, moving and resizing it with its streams following,
// and the refusals, through QTest presses, moves and releases.
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/main_status.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/canvas.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/flowsheet/node_handlers.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Three nodes: 1 at (50, 50)-(150, 100), 2 at (400, 50)-(500, 100), 3 at
// (400, 250)-(500, 300). Stream 1 runs straight from node 1 to the left
// edge of node 2; stream 2 leaves node 2's right edge, goes down and enters
// node 3 from the right. A user with full rights has the task open in node
// mode.
class NodeHandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(3, 2, 1);
        test::SetNodeRect(1, 50, 50, 150, 100);
        test::SetNodeRect(2, 400, 50, 500, 100);
        test::SetNodeRect(3, 400, 250, 500, 300);
        test::SetRoute(1, {{150, 75}, {400, 75}});
        gTask.FromNode[2] = 2;
        gTask.ToNode[2] = 3;
        test::SetRoute(2, {{500, 75}, {550, 75}, {550, 275}, {500, 275}});
        BuildNodeIncidence();
        test::StartNodeEditing(widget, panels, QStringLiteral("NODES"), QSize(700, 500));
    }
    void TearDown() override
    {
        test::EndNodeEditing();
        gLimits = ModelLimits{};
    }
    // The name dialog answers with the name, the node editor with its answer.
    void answerDialogs(const QString& name, bool acceptEditor)
    {
        test::recorder().onModal(QStringLiteral("frmName"), [name] {
            gNameDialog.Name = name;
            gCancelled = false;
        });
        test::recorder().onModal(QStringLiteral("frmNode"), [this, acceptEditor] {
            editorSaw = gEdit.Index;
            editorSawName = gTask.Nodes.Id.value(gEdit.Index);
            gCancelled = !acceptEditor;
        });
    }
    void drag(QPoint from, const QList<QPoint>& through)
    {
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& p : through)
            QTest::mouseMove(&widget, p);
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, through.isEmpty() ? from : through.last());
    }
    QString lastMessage() const { return test::LastMessage(); }
    static QList<int> NodeRect(int node)
    {
        return {gLayout.NodeX1[node], gLayout.NodeY1[node], gLayout.NodeX2[node], gLayout.NodeY2[node]};
    }
    static QList<QPoint> Route(int stream) { return test::RoutePoints(stream); }

    FlowsheetWidget widget;
    test::StatusPanelsStub panels;
    int editorSaw = 0;
    QString editorSawName;
};

}  // namespace

TEST_F(NodeHandlersTest, ADragPlacesANodeWithItsRectangleRoundedToLayoutUnits)
{
    gView.ScaleX = gView.ScaleY = 1.25;
    gView.OriginX = 10;
    gGuiAction = ActNew;
    answerDialogs(QStringLiteral("MIXER"), true);
    drag({101, 201}, {{150, 230}, {201, 261}});
    ASSERT_EQ(gTask.Nodes.Count, 4);
    EXPECT_EQ(editorSaw, 4);
    EXPECT_EQ(editorSawName, QStringLiteral("MIXER"));
    EXPECT_EQ(gTask.Nodes.Id[4], QStringLiteral("MIXER"));
    EXPECT_EQ(gTask.Nodes.Balancing[4], 1);
    // 10 + 101 / 1.25 = 90.8, 201 / 1.25 = 160.8, 10 + 201 / 1.25 = 170.8,
    // 261 / 1.25 = 208.8.
    EXPECT_EQ(NodeRect(4), (QList<int>{91, 161, 171, 209}));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActNew);
}

TEST_F(NodeHandlersTest, AFrameDrawnUpwardsToTheLeftIsNormalised)
{
    gGuiAction = ActNew;
    answerDialogs(QStringLiteral("UP"), true);
    drag({300, 400}, {{250, 350}, {200, 320}});
    ASSERT_EQ(gTask.Nodes.Count, 4);
    EXPECT_EQ(NodeRect(4), (QList<int>{200, 320, 300, 400}));
}

TEST_F(NodeHandlersTest, RefusalsOfANewNode)
{
    gGuiAction = ActNew;
    answerDialogs(QStringLiteral("X"), true);
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;

    // A click without a drag: a beep and nothing else.
    drag({300, 400}, {});
    EXPECT_GE(test::recorder().beeps, 1);
    EXPECT_EQ(gGuiAction, ActNew);

    // A press on a node.
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {100, 75});
    EXPECT_EQ(lastMessage(), TaskText(361));
    EXPECT_EQ(gGuiAction, ActNew);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, {100, 75});

    // A frame whose bottom-right corner lies inside node 1; only that corner
    // counts, so a frame over node 1's top-left part is accepted below.
    drag({20, 20}, {{60, 50}, {100, 75}});
    EXPECT_EQ(lastMessage(), TaskText(362));
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);

    // Drawn from its bottom-right corner up into node 1.
    drag({200, 150}, {{120, 90}});
    EXPECT_EQ(gTask.Nodes.Count, 4);
}

TEST_F(NodeHandlersTest, TheNodeLimitIsShownWithTheLimit)
{
    gTask.Nodes.Count = 1000;
    ResizeModelArrays();
    gGuiAction = ActNew;
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {300, 400});
    EXPECT_EQ(lastMessage(), TaskText(319) + QStringLiteral(" (1000)"));
    EXPECT_EQ(gGuiAction, ActNew);
}

TEST_F(NodeHandlersTest, ACancelledNameOrEditorChangesNothing)
{
    gGuiAction = ActNew;
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    test::recorder().onModal(QStringLiteral("frmName"), [] { gCancelled = true; });
    drag({200, 300}, {{300, 380}});
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    EXPECT_FALSE(gAppState.TaskModified);

    answerDialogs(QStringLiteral("LATER"), false);
    drag({200, 300}, {{300, 380}});
    EXPECT_EQ(editorSaw, 4);
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActNew);
}

TEST_F(NodeHandlersTest, AMovedNodeTakesItsStreamsAlong)
{
    gGuiAction = ActMove;
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {450, 75});
    EXPECT_EQ(gGuiAction, ActMoveDrag);
    QTest::mouseMove(&widget, {450, 125});
    QTest::mouseMove(&widget, {450, 175});
    // While dragging: the dotted frame where the node goes, and the routes.
    const QList<Figure> boxes = widget.overlay().figures(Figure::Kind::Box);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last().stroke.Style, LineStyle::Dot);
    EXPECT_EQ(boxes.last().points.at(0), QPointF(400, 150));
    EXPECT_FALSE(widget.overlay().figures(Figure::Kind::Line).isEmpty());
    EXPECT_EQ(NodeRect(2), (QList<int>{400, 50, 500, 100}));  // nothing stored yet

    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, {450, 175});
    EXPECT_EQ(NodeRect(2), (QList<int>{400, 150, 500, 200}));
    // Stream 1 ends at the moved node: its half there rises with it.
    EXPECT_EQ(Route(1), (QList<QPoint>{{150, 75}, {275, 75}, {283, 175}, {400, 175}}));
    EXPECT_EQ(gLayout.StreamLabelX[1], 279);
    EXPECT_EQ(gLayout.StreamLabelY[1], 125);
    // Stream 2 starts there: its first run goes down with it, the vertical
    // run shortens and the rest stays.
    EXPECT_EQ(Route(2), (QList<QPoint>{{500, 175}, {550, 175}, {550, 275}, {500, 275}}));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActMove);
    EXPECT_TRUE(widget.overlay().isEmpty());
}

TEST_F(NodeHandlersTest, AResizeStopsAtTheNamePlusMarginsWhileThePointerGoesOn)
{
    const NodeNameSize least = SizeNodeForName(gView, FlowsheetTextMeasurer(), QStringLiteral("N2"), 1, gHitMargin);
    ASSERT_GT(least.Width, 0);
    gGuiAction = ActMove;
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {500, 100});
    EXPECT_EQ(gGuiAction, ActResize);
    QPoint at(500, 100);
    for (int i = 0; i < 20; ++i) {
        at -= QPoint(10, 4);
        QTest::mouseMove(&widget, at);
    }
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
    const int width = gLayout.NodeX2[2] - gLayout.NodeX1[2];
    const int height = gLayout.NodeY2[2] - gLayout.NodeY1[2];
    EXPECT_GE(width, least.Width);
    EXPECT_LT(width, least.Width + 10);
    EXPECT_GE(height, least.Height);
    EXPECT_LT(height, least.Height + 4);
    EXPECT_EQ(gLayout.NodeX1[2], 400);  // the top-left corner stays
    EXPECT_EQ(gLayout.NodeY1[2], 50);
    // Stream 1 at the left edge stays as long as the node reaches it; stream
    // 2 at the right edge goes with the corner.
    if (gLayout.NodeY2[2] - 2 >= 75)
        EXPECT_EQ(Route(1), (QList<QPoint>{{150, 75}, {400, 75}}));
    EXPECT_EQ(Route(2).first().x(), gLayout.NodeX2[2]);
    EXPECT_EQ(Route(2).last(), QPoint(500, 275));
}

TEST_F(NodeHandlersTest, AFewPixelsAtALargeZoomMoveNothing)
{
    gView.ScaleX = gView.ScaleY = 8;
    gView.OriginX = 390;
    gView.OriginY = 40;
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    gGuiAction = ActMove;
    // Node 2's centre is at (60 x 8, 35 x 8) = (480, 280) pixels.
    drag({480, 280}, {{482, 281}, {483, 283}});
    EXPECT_EQ(gLayout, layout);
    EXPECT_EQ(gTask, task);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActMove);
}

TEST_F(NodeHandlersTest, WithoutTheRightToEditNothingMoves)
{
    gUser.Rights = QStringLiteral("1");
    const FlowsheetLayout layout = gLayout;
    gGuiAction = ActMove;
    drag({450, 75}, {{450, 175}});
    EXPECT_EQ(gLayout, layout);
    EXPECT_GE(test::recorder().beeps, 1);
    gGuiAction = ActNew;
    drag({200, 300}, {{300, 380}});
    EXPECT_EQ(gTask.Nodes.Count, 3);
}

TEST_F(NodeHandlersTest, ResizingShowsTheDottedFrameAndTheMovingStreamEnds)
{
    gGuiAction = ActMove;
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, {500, 100});
    QTest::mouseMove(&widget, {560, 140});
    const QList<Figure> boxes = widget.overlay().figures(Figure::Kind::Box);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last().stroke.Style, LineStyle::Dot);
    EXPECT_EQ(boxes.last().points.at(0), QPointF(400, 50));
    EXPECT_EQ(boxes.last().points.at(1), QPointF(560, 140));
    // Stream 2 follows the corner; stream 1 on the left edge does not.
    ASSERT_EQ(gMovedRouteUsed.size(), 3);
    const int s2 = std::abs(gTask.Nodes.Streams(2, 1)) == 2 ? 1 : 2;
    EXPECT_TRUE(gMovedRouteUsed[s2]);
    EXPECT_FALSE(gMovedRouteUsed[3 - s2]);
    EXPECT_DOUBLE_EQ(gMovedRoutes[s2].X1[1], 560);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, {560, 140});
    EXPECT_EQ(NodeRect(2), (QList<int>{400, 50, 560, 140}));
}

TEST_F(NodeHandlersTest, ClickCommandsTreatTheNodeUnderThePointer)
{
    // Rename, chosen from the node's pop-up menu: applied at once to the
    // clicked node.
    widget.mouse().setPopupMenus({[](FlowsheetPopup) { return true; },
                                  [](FlowsheetPopup kind, QPoint) {
                                      if (kind == FlowsheetPopup::Node) {
                                          gGuiMode = GuiModeNodes;
                                          gGuiAction = ActRename;
                                      }
                                  }});
    test::recorder().onModal(QStringLiteral("frmRenam"), [] {
        gNameDialog.Name = QStringLiteral("PUMP");
        gCancelled = false;
    });
    QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, {450, 75});
    EXPECT_EQ(gTask.Nodes.Id[2], QStringLiteral("PUMP"));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActRename);  // the command stays for the next node

    // Parameters: the node editor with the node and the window's mode; a
    // cancelled editor changes nothing.
    gAppState.TaskModified = false;
    gGuiAction = ActParameters;
    answerDialogs(QString(), false);
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, {100, 75});
    EXPECT_EQ(editorSaw, 1);
    EXPECT_EQ(gEdit.Mode, GuiModeNodes);
    EXPECT_FALSE(gAppState.TaskModified);
    // A click on empty space does nothing.
    editorSaw = 0;
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, {300, 400});
    EXPECT_EQ(editorSaw, 0);

    // Balance: its window belongs to another part of the program, which
    // says so while it is not there.
    gGuiAction = ActBalance;
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, {100, 75});
    EXPECT_EQ(gEdit.Kind, 2);
    EXPECT_EQ(gEdit.Index, 1);
    EXPECT_TRUE(test::recorder().modalsShown.contains(QStringLiteral("frmBal")));
}
