// Deleting a node with a click in node mode: every reference to a later node
// is renumbered, through the task record's reference table and the token
// rewriting of the equation texts; a node that still has streams is refused.
#include "core/config/app_state.h"
#include "core/messages/main_status.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/node_handlers.h"
#include "ui/main/gui_state.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace voran;

namespace {

void SetGroupRow(GroupList& g, int group, int row, const char* kind, int index, int second)
{
    g.Members(group, row, kGroupKind) = QLatin1String(kind);
    g.Members(group, row, kGroupIndex) = QString::number(index);
    g.Members(group, row, kGroupSubIndex) = second ? QString::number(second) : QString();
}

QStringList GroupRows(const GroupList& g, int group)
{
    QStringList rows;
    for (int r = 1; r <= g.Members.Upper2() && !g.Members(group, r, kGroupKind).isEmpty(); ++r)
        rows << g.Members(group, r, kGroupKind) + u' ' + g.Members(group, r, kGroupIndex) + u' '
                    + g.Members(group, r, kGroupSubIndex);
    return rows;
}

// Five nodes; node 3 has no streams but a heat node, an element-balance
// reaction node, group and yield rows and equation references. Streams:
// 1 from node 1 to 4, 2 from 5 to 2, 3 from 4 to 5.
class NodeDeletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(5, 3, 1);
        for (int n = 1; n <= 5; ++n)
            test::SetNodeRect(n, 100 * n, 50, 100 * n + 60, 90);
        const int from[] = {0, 1, 5, 4}, to[] = {0, 4, 2, 5};
        for (int s = 1; s <= 3; ++s) {
            gTask.FromNode[s] = from[s];
            gTask.ToNode[s] = to[s];
        }
        TaskModel& t = gTask;
        t.HeatNodes.Count = 3;
        t.Reactors.Count = 2;
        t.Groups.Count = 1;
        t.YieldGroups.Count = 1;
        t.Equations.Count = 2;
        ResizeModelArrays();
        t.HeatNodes.Node[1] = 2;
        t.HeatNodes.Node[2] = 3;
        t.HeatNodes.Node[3] = 5;
        t.Reactors.Node[1] = 3;
        t.Reactors.InvariantBalance[1] = 1;
        t.Reactors.Node[2] = 4;
        t.Reactors.InvariantBalance[2] = 1;
        SetGroupRow(t.Groups, 1, 1, "RE", 4, 1);
        SetGroupRow(t.Groups, 1, 2, "RE", 2, 1);
        SetGroupRow(t.Groups, 1, 3, "IMB", 5, 0);
        SetGroupRow(t.Groups, 1, 4, "IMB", 3, 0);
        SetGroupRow(t.Groups, 1, 5, "S", 3, 0);
        SetGroupRow(t.YieldGroups, 1, 1, "N", 4, 0);
        SetGroupRow(t.YieldGroups, 1, 2, "N", 3, 0);
        SetGroupRow(t.YieldGroups, 1, 3, "N", 1, 0);
        t.Equations.Name[1] = QStringLiteral("IMBALANCE");
        t.Equations.Code[1] = QStringLiteral("[IMB<4>]+[IMB<2>]-[N<5>]+[S<3>]");
        t.Equations.Name[2] = QStringLiteral("ELEMENTS");
        t.Equations.Code[2] = QStringLiteral("[RN<2>]+[N<3>]");
        BuildNodeIncidence();
        test::StartNodeEditing(widget, panels, QStringLiteral("DELETE"), QSize(700, 300));
        gGuiAction = ActDelete;
    }
    void TearDown() override { test::EndNodeEditing(); }
    void clickNode(int node)
    {
        const QPoint at(100 * node + 30, 70);
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
    }

    FlowsheetWidget widget;
    test::StatusPanelsStub panels;
};

}  // namespace

TEST_F(NodeDeletionTest, DeletingNode3Of5RenumbersEveryReferenceToTheLaterNodes)
{
    test::recorder().scriptAnswer(MsgAnswer::Ok);
    clickNode(3);
    const TaskModel& t = gTask;
    ASSERT_EQ(t.Nodes.Count, 4);
    EXPECT_EQ(t.Nodes.Id.mid(1, 4), (QStringList{"N1", "N2", "N4", "N5"}));
    // The drawing moved with the nodes.
    EXPECT_EQ(gLayout.NodeX1.mid(1, 4), (QList<int>{100, 200, 400, 500}));

    struct Row {
        const char* what;
        QList<int> got, want;
    };
    const Row rows[] = {
        {"FromNode", t.FromNode.mid(1, 3), {1, 4, 3}},
        {"ToNode", t.ToNode.mid(1, 3), {3, 2, 4}},
        {"HeatNodes.Node", t.HeatNodes.Node.mid(1, t.HeatNodes.Count), {2, 4}},
        {"Reactors.Node", t.Reactors.Node.mid(1, t.Reactors.Count), {3}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want) << r.what;
    // Group rows of the node itself go; later nodes move down; other kinds
    // stay.
    EXPECT_EQ(GroupRows(t.Groups, 1), (QStringList{"RE 3 1", "RE 2 1", "IMB 4 ", "S 3 "}));
    EXPECT_EQ(GroupRows(t.YieldGroups, 1), (QStringList{"N 3 ", "N 1 "}));
    // Equation references to nodes, and to the reaction node entry that
    // moved down; a reference to the removed node points at no node.
    EXPECT_EQ(t.Equations.Code[1], QStringLiteral("[IMB<3>]+[IMB<2>]-[N<4>]+[S<3>]"));
    EXPECT_EQ(t.Equations.Code[2], QStringLiteral("[RN<1>]+[N<0>]"));
    // The streams' lists follow the new numbers.
    EXPECT_EQ(t.Nodes.StreamCount.mid(1, 4), (QList<int>{1, 1, 2, 2}));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gGuiAction, ActDelete);
}

TEST_F(NodeDeletionTest, ANodeWithStreamsIsRefusedAndNothingChanges)
{
    const TaskModel task = gTask;
    const FlowsheetLayout layout = gLayout;
    clickNode(4);
    EXPECT_EQ(gTask, task);
    EXPECT_EQ(gLayout, layout);
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_TRUE(test::recorder().shown.back().text.contains(TaskText(316)));
}

TEST_F(NodeDeletionTest, AnsweringCancelKeepsTheNode)
{
    const TaskModel task = gTask;
    test::recorder().scriptAnswer(MsgAnswer::Cancel);
    clickNode(3);
    EXPECT_EQ(gTask, task);
}
