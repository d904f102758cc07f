// The mouse on the flowsheet of the main window: the item menus of the menu
// bar open as pop-ups at the pointer, the Interrupt command ends a route
// being drawn, and the hover text replaces the task name in panel 2.
#include "main_window_fixture.h"

#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/window/main_menu_tree.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace voran;
using voran::test::MainWindowTest;

namespace {

QPoint NodeCentre(int node)
{
    const PixelRect r = GetNodeRect(gView, gLayout, node, 0);
    return QPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2).toPoint();
}

}  // namespace

TEST_F(MainWindowTest, RightClickOnANodeOpensTheNodesMenuAndKeepsThePendingCommand)
{
    logIn("KELPO", "7");
    openExample();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    QApplication::processEvents();
    gGuiMode = GuiModeNodes;
    gGuiAction = ActRename;
    ASSERT_TRUE(item("mnuGUI", menu::kNodes)->isEnabled());
    QString shown;
    QTimer::singleShot(200, [&shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->objectName();
            popup->close();
        }
    });
    QTest::mouseClick(flowsheet, Qt::RightButton, Qt::NoModifier, NodeCentre(1));
    EXPECT_EQ(shown, QStringLiteral("mnuNodes"));
    // Nothing was chosen: the pending command is as before.
    EXPECT_EQ(gGuiMode, GuiModeNodes);
    EXPECT_EQ(gGuiAction, ActRename);
    // The pointer resting on the node describes it in panel 2.
    QTest::mouseMove(flowsheet, NodeCentre(1));
    EXPECT_EQ(window->panelCaption(2), DescribeNode(1));
    gGuiAction = ActNone;
}


// A right click on empty flowsheet space opens the flowsheet's own menu,
// hidden in the menu bar, with its twenty commands; New node chosen there
// starts placing a node as the Nodes menu does.
TEST_F(MainWindowTest, RightClickOnEmptySpaceOpensTheFlowsheetMenu)
{
    logIn("KELPO", "7");
    openExample();
    window->resize(1100, 760);
    window->show();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(item("mnuGUI", menu::kPopup)->isVisible());
    // A corner far from every item.
    const QPoint empty(flowsheet->width() - 8, flowsheet->height() - 8);
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    ASSERT_EQ(FindNodeAt(scene, empty.x(), empty.y()).Node, 0);
    ASSERT_EQ(FindExchangerAt(scene, empty.x(), empty.y()), 0);
    ASSERT_EQ(FindCommentAt(scene, empty.x(), empty.y()), 0);
    ASSERT_EQ(FindStreamLabelAt(scene, empty.x(), empty.y()), 0);
    gGuiMode = GuiModeFull;
    gGuiAction = ActNone;
    // New node opens the node editor once the node is placed.
    registerModalForm(QStringLiteral("frmNode"), [] {});
    QString shown;
    QStringList commands;
    QTimer::singleShot(300, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        shown = popup->objectName();
        for (QAction* a : popup->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled())
                commands << a->text();
        test::SaveScreenShot("flowsheet_popup");
        popup->actions().first()->trigger();
        popup->close();
    });
    QTest::mouseClick(flowsheet, Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_EQ(shown, QStringLiteral("mnuRM"));
    EXPECT_EQ(commands.size(), 20) << commands.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gGuiMode, GuiModeNodes);
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_TRUE(test::recorder().shown.empty());
    gGuiAction = ActNone;
}

// A task shown for viewing only keeps the flowsheet's menu closed; the next
// task that may be edited opens it again.
TEST_F(MainWindowTest, TheFlowsheetMenuStaysClosedOnlyWhileTheTaskIsViewedOnly)
{
    logIn("KELPO", "7");
    openExample();
    window->resize(1100, 760);
    window->show();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    QApplication::processEvents();
    const QPoint empty(flowsheet->width() - 8, flowsheet->height() - 8);
    const auto rightClick = [&] {
        QString shown;
        QTimer::singleShot(300, [&shown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                popup->close();
            }
        });
        QTest::mouseClick(flowsheet, Qt::RightButton, Qt::NoModifier, empty);
        // Nothing opened: the timer has nothing to close, and is let run.
        QTest::qWait(400);
        return shown;
    };
    gGuiMode = GuiModeViewOnly;
    window->ApplyAccessMode();
    EXPECT_EQ(rightClick(), QString());
    gGuiMode = GuiModeFull;
    gGuiAction = ActNone;
    window->RefreshMenuStates();
    EXPECT_EQ(rightClick(), QStringLiteral("mnuRM"));
    gGuiAction = ActNone;
}

TEST_F(MainWindowTest, InterruptEndsTheRouteBeingDrawn)
{
    logIn("KELPO", "7");
    openExample();
    gGuiMode = GuiModeStreams;
    gGuiAction = 103;
    window->mnuGUI_Click(menu::kInterrupt);
    EXPECT_EQ(gGuiMode, GuiModeStreams);
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_EQ(window->panelCaption(1), GetText(341));
    gGuiAction = 402;
    window->mnuGUI_Click(menu::kInterrupt);
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_EQ(gGuiAction, ActNone);
}

TEST_F(MainWindowTest, WhileARouteIsDrawnOnlyInterruptIsOffered)
{
    logIn("KELPO", "7");
    openExample();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    QApplication::processEvents();
    item("mnuStreams", 0)->trigger();
    ASSERT_EQ(gGuiMode, GuiModeStreams);
    ASSERT_EQ(gGuiAction, ActNew);
    // A click on the first node's right border band starts the route.
    const PixelRect r = GetNodeRect(gView, gLayout, 1, 0);
    const HitScene scene = CurrentHitScene(FlowsheetTextMeasurer());
    QPoint start;
    for (int x = int(r.Right); x > r.Left && start.isNull(); --x)
        if (FindNodeAt(scene, x, (r.Top + r.Bottom) / 2).Edge.OnBorder)
            start = QPoint(x, int((r.Top + r.Bottom) / 2));
    ASSERT_FALSE(start.isNull());
    QTest::mouseClick(flowsheet, Qt::LeftButton, Qt::NoModifier, start);
    ASSERT_EQ(gGuiAction, ActNew + 1);
    EXPECT_TRUE(item("mnuGUI", menu::kInterrupt)->isVisible());
    for (int i = menu::kTask; i <= menu::kCalculation; ++i)
        EXPECT_FALSE(item("mnuGUI", i)->isEnabled()) << i;
    window->mnuGUI_Click(menu::kInterrupt);
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_FALSE(item("mnuGUI", menu::kInterrupt)->isVisible());
    EXPECT_TRUE(item("mnuGUI", menu::kTask)->isEnabled());
    gGuiAction = ActNone;
}
