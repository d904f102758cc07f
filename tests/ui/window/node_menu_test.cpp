// The node editors as the main window opens them: Nodes > Parameters and a
// click on a node, and Nodes > Heat nodes and Reactors.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_texts.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_sizing.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/window/main_menu_tree.h"

#include <QApplication>
#include <QTest>

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

namespace {

QPoint NodeCentre(int node)
{
    const PixelRect r = GetNodeRect(gView, gLayout, node, 0);
    return QPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2).toPoint();
}

}  // namespace

TEST_F(MainWindowTest, ParametersThenAClickOnANodeOpensItsEditor)
{
    logIn("KELPO", "7");
    openExample();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    QApplication::processEvents();
    // The program registers the node editor at start-up; the recorder opens it here.
    if (!findModalForm(QStringLiteral("frmNode")))
        registerModalForm(QStringLiteral("frmNode"), [] {});
    EditContext seen;
    recorder().onModal(QStringLiteral("frmNode"), [&] {
        seen = gEdit;
        gTask.Nodes.FullName[1] = QStringLiteral("renamed");
        gCancelled = false;
    });
    gAppState.TaskModified = false;
    window->MenuItemClicked(QStringLiteral("mnuNodes"), 4);
    EXPECT_EQ(gGuiMode, GuiModeNodes);
    EXPECT_EQ(gGuiAction, ActParameters);
    QTest::mouseClick(flowsheet, Qt::LeftButton, Qt::NoModifier, NodeCentre(1));
    EXPECT_EQ(seen.Kind, 2);
    EXPECT_EQ(seen.Index, 1);
    EXPECT_EQ(seen.CaptionPrefix, gTask.Nodes.Id[1]);
    EXPECT_EQ(seen.Mode, GuiModeNodes);
    EXPECT_TRUE(gAppState.TaskModified);
    gGuiAction = ActNone;
}

TEST_F(MainWindowTest, HeatNodesAndReactorsOpenTheHeatAndReactionNodeEditor)
{
    logIn("KELPO", "7");
    openExample();
    QList<EditContext> seen;
    recorder().onModal(QStringLiteral("frmNode2"), [&] { seen.append(gEdit); });
    window->MenuItemClicked(QStringLiteral("mnuNodes"), 6);
    gTask.Components.Count = std::max(gTask.Components.Count, 2);
    window->MenuItemClicked(QStringLiteral("mnuNodes"), 7);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].Kind, 0);
    EXPECT_EQ(seen[0].GridKind, QStringLiteral("HNODE"));
    EXPECT_EQ(seen[1].Kind, 1);
    EXPECT_EQ(seen[1].GridKind, QStringLiteral("RNODE"));
    EXPECT_EQ(gGuiAction, ActNone);

    // Without streams there is nothing to assign: text 453.
    gTask.Streams.Count = 0;
    recorder().clear();
    window->MenuItemClicked(QStringLiteral("mnuNodes"), 6);
    EXPECT_EQ(seen.size(), 2);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(453));
}

TEST_F(MainWindowTest, NodesNewIsRefusedAtTheLimitAndTheVariantViewIgnoresTheEditingItems)
{
    logIn("KELPO", "7");
    openExample();
    recorder().clear();
    const int nodes = gTask.Nodes.Count;
    ASSERT_EQ(gLimits.MaxNodes, 1000);
    gTask.Nodes.Count = gLimits.MaxNodes;
    window->MenuItemClicked(QStringLiteral("mnuNodes"), 0);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown.back().text, TaskText(319) + QStringLiteral(" (1000)"));
    gTask.Nodes.Count = nodes;

    // New, Move/Resize, Rename, Delete, Heat nodes, Reactors, Imports and
    // Exports leave the variant view as it is and show nothing.
    recorder().clear();
    for (int i : {0, 1, 2, 3, 6, 7, 10, 11}) {
        gGuiMode = GuiModeVariant;
        gGuiAction = ActVariantParameters;
        window->MenuItemClicked(QStringLiteral("mnuNodes"), i);
        EXPECT_EQ(gGuiMode, GuiModeVariant) << i;
        EXPECT_EQ(gGuiAction, ActVariantParameters) << i;
    }
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_TRUE(recorder().modalsShown.isEmpty());
    // Balance and Trends wait for a click on the held variant's nodes; List
    // of and Find ask the picker; Wording opens the name editor.
    for (const auto& [i, action] : {std::pair{9, int(ActBalance)}, {12, int(ActTrends)}}) {
        gGuiMode = GuiModeVariant;
        window->MenuItemClicked(QStringLiteral("mnuNodes"), i);
        EXPECT_EQ(gGuiMode, GuiModeVariant) << i;
        EXPECT_EQ(gGuiAction, action) << i;
    }
    recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
    recorder().onModal(QStringLiteral("frmEdit2"), [] { gCancelled = true; });
    for (int i : {14, 15, 16}) {
        gGuiMode = GuiModeVariant;
        window->MenuItemClicked(QStringLiteral("mnuNodes"), i);
        EXPECT_EQ(gGuiMode, GuiModeVariant) << i;
    }
    EXPECT_EQ(recorder().modalsShown, QStringList({"frmSelec", "frmSelec", "frmEdit2"}));
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
}
