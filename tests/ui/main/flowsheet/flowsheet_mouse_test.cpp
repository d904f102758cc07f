// The mouse on the flowsheet widget: presses, moves and releases dispatched
// by mode and action, the pan drag, the pop-ups and the status bar.
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/main_status.h"
#include "core/messages/status_line.h"
#include "core/messages/task_dialogs.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace voran;

namespace {

void setPairOf(int mode, int action)
{
    gGuiMode = mode;
    gGuiAction = action;
}

// Records what reaches the item handlers; the Trends command still goes to
// the common answer.
class RecordingHandlers : public FlowsheetItemHandlers {
public:
    QStringList log;
    void NodeDown(FlowsheetMouse& m, const MouseInput& in) override { note("NodeDown", m.HitNode, in); }
    void NodeUp(FlowsheetMouse& m, const MouseInput& in) override
    {
        note("NodeUp", m.HitNode, in);
        FlowsheetItemHandlers::NodeUp(m, in);
    }
    void ExchUp(FlowsheetMouse& m, const MouseInput& in) override { note("ExchUp", m.HitExchanger, in); }
    void StrmDown(FlowsheetMouse& m, const MouseInput& in) override { note("StrmDown", m.HitStream, in); }
    void StrmUp(FlowsheetMouse& m, const MouseInput& in) override { note("StrmUp", m.HitStream, in); }
    void DescUp(FlowsheetMouse& m, const MouseInput& in) override { note("DescUp", m.HitComment, in); }

private:
    void note(const char* what, int item, const MouseInput& in)
    {
        log << QStringLiteral("%1 %2 %3%4 a%5")
                   .arg(QLatin1String(what))
                   .arg(item)
                   .arg(in.Button == kRightButton ? QStringLiteral("right") : QStringLiteral("left"))
                   .arg(in.Ctrl ? QStringLiteral(" ctrl") : QString())
                   .arg(gGuiAction);
    }
};

// Node 1 at (50, 50)-(150, 100), exchanger 1 around (300, 100), the label of
// stream 1 at (300, 300); scale 1, so layout units are pixels.
class FlowsheetMouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartFlowsheetTask(2, 1, 1);
        test::SetNodeRect(1, 50, 50, 150, 100);
        test::SetNodeRect(2, 400, 50, 500, 100);
        test::SetExchangerCircle(1, 300, 100, 30);
        gTask.Exchangers.Id[1] = QStringLiteral("E1");
        test::SetRoute(1, {{150, 75}, {400, 75}});
        gLayout.StreamLabelX[1] = 300;
        gLayout.StreamLabelY[1] = 300;
        gView.AspectRatio = 0.75;
        gTaskFile.Folder = test::freshFolder(QStringLiteral("mouse"));
        gTaskFile.Name.clear();
        widget.resize(600, 400);
        widget.show();
        widget.mouse().setHandlers(handlers);
        widget.mouse().setPopupMenus({[](FlowsheetPopup) { return true; },
                                      [this](FlowsheetPopup kind, QPoint) {
                                          popups << int(kind);
                                          if (chooseFromPopup)
                                              chooseFromPopup();
                                      }});
        SetMainStatusWindow(&panels);
        test::recorder().clear();
    }
    void TearDown() override
    {
        SetMainStatusWindow(nullptr);
        gGuiMode = GuiModeNone;
        gGuiAction = ActNone;
    }
    void setPair(int mode, int action)
    {
        gGuiMode = mode;
        gGuiAction = action;
    }
    void click(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mousePress(&widget, button, keys, at);
        QTest::mouseRelease(&widget, button, keys, at);
    }

    FlowsheetWidget widget;
    std::shared_ptr<RecordingHandlers> handlers = std::make_shared<RecordingHandlers>();
    QList<int> popups;
    std::function<void()> chooseFromPopup;
    test::StatusPanelsStub panels;
    const QPoint onNode{100, 75};
    const QPoint onExchanger{300, 100};
    const QPoint onLabel{300, 300};
    const QPoint onNothing{550, 350};
};

}  // namespace

TEST_F(FlowsheetMouseTest, CtrlAndLeftPansExceptWhileARouteIsDrawn)
{
    setPair(GuiModeStreams, 102);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::ControlModifier, onNothing);
    EXPECT_FALSE(widget.isPanning());
    EXPECT_EQ(handlers->log, QStringList{"StrmDown 0 left ctrl a102"});

    setPair(GuiModeStreams, ActNew);
    handlers->log.clear();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::ControlModifier, onNothing);
    EXPECT_TRUE(widget.isPanning());
    EXPECT_EQ(widget.cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(handlers->log.isEmpty());
    // Dragging to the upper left moves the view over the drawing the other way.
    gView.AreaScreens = 5;
    gView.ScreenMode = 1;
    for (const QPoint& at : {onNothing, onNothing - QPoint(10, 5), onNothing - QPoint(20, 10)})
        QTest::mouseMove(&widget, at);
    EXPECT_GT(gView.OriginX, 0);
    EXPECT_GT(gView.OriginY, 0);
    // Beyond the drawing the view gets its scroll bars.
    EXPECT_EQ(gView.ScrollBars, -1);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::ControlModifier, onNothing);
    EXPECT_FALSE(widget.isPanning());
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(handlers->log.isEmpty());
}

TEST_F(FlowsheetMouseTest, ClickCommandInNodeModeGoesToTheExchangerUnderThePointer)
{
    setPair(GuiModeNodes, ActRename);
    click(Qt::LeftButton, onExchanger);
    EXPECT_EQ(handlers->log, (QStringList{"NodeDown 0 left a900", "ExchUp 1 left a900"}));
    handlers->log.clear();
    click(Qt::LeftButton, onNode);
    EXPECT_EQ(handlers->log, (QStringList{"NodeDown 1 left a900", "NodeUp 1 left a900"}));
}

TEST_F(FlowsheetMouseTest, RightClickOnEmptySpaceWhileARouteIsDrawnGoesToTheStream)
{
    setPair(GuiModeStreams, 102);
    click(Qt::RightButton, onNothing);
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_EQ(handlers->log, (QStringList{"StrmDown 0 right a102", "StrmUp 0 right a102"}));
    // Without a route being drawn the flowsheet's menu opens.
    setPair(GuiModeStreams, ActNew);
    handlers->log.clear();
    click(Qt::RightButton, onNothing);
    EXPECT_EQ(popups, QList<int>{int(FlowsheetPopup::Flowsheet)});
    EXPECT_TRUE(handlers->log.isEmpty());
}

TEST_F(FlowsheetMouseTest, RightClickOnAStreamWhileARouteChangeWaits)
{
    setPair(GuiModeStreams, ActRouteSelect);
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, onLabel);
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_TRUE(popups.isEmpty());
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, onLabel);
    EXPECT_EQ(popups, QList<int>{int(FlowsheetPopup::Stream)});
    EXPECT_TRUE(handlers->log.isEmpty());
}

TEST_F(FlowsheetMouseTest, PopupCommandsOnTheClickedItemOrNot)
{
    // New in the stream's menu does not act on the clicked stream: mode and
    // action are as before the menu opened.
    setPair(GuiModeStreams, ActReverse);
    chooseFromPopup = [] { setPairOf(GuiModeStreams, ActNew); };
    click(Qt::RightButton, onLabel);
    EXPECT_EQ(popups, QList<int>{int(FlowsheetPopup::Stream)});
    EXPECT_EQ(gGuiMode, GuiModeStreams);
    EXPECT_EQ(gGuiAction, ActReverse);
    EXPECT_EQ(panels.captions[1], GetText(350));
    EXPECT_TRUE(handlers->log.isEmpty());

    // Delete acts on it at once.
    chooseFromPopup = [] { setPairOf(GuiModeStreams, ActDelete); };
    click(Qt::RightButton, onLabel);
    EXPECT_EQ(handlers->log, QStringList{"StrmUp 1 right a1000"});

    // The node's menu: a command that stays pending keeps its pair only when
    // it acts on the node; Zoom does not and the old pair comes back.
    setPair(GuiModeNodes, ActRename);
    handlers->log.clear();
    chooseFromPopup = [] { setPairOf(GuiModeNodes, ActZoom); };
    click(Qt::RightButton, onNode);
    EXPECT_EQ(gGuiAction, ActRename);
    EXPECT_TRUE(handlers->log.isEmpty());
    // A disabled menu does not open.
    widget.mouse().setPopupMenus({[](FlowsheetPopup) { return false; }, [this](FlowsheetPopup k, QPoint) { popups << int(k); }});
    popups.clear();
    click(Qt::RightButton, onNode);
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_EQ(gGuiAction, ActRename);
}

TEST_F(FlowsheetMouseTest, ViewOnlyReleasesActByTheirAction)
{
    setPair(GuiModeViewOnly, ActNone);
    click(Qt::LeftButton, onNode);
    click(Qt::LeftButton, onLabel);
    EXPECT_TRUE(handlers->log.isEmpty());
    setPair(GuiModeViewOnly, ActViewParameters);
    click(Qt::LeftButton, onLabel);
    click(Qt::LeftButton, onNothing);
    EXPECT_EQ(handlers->log, QStringList{"StrmUp 1 left a1700"});
    // Nothing happens in mode 0 or in full mode.
    handlers->log.clear();
    setPair(GuiModeFull, ActRename);
    click(Qt::LeftButton, onNode);
    setPair(GuiModeNone, ActRename);
    click(Qt::LeftButton, onNode);
    EXPECT_TRUE(handlers->log.isEmpty());
}

TEST_F(FlowsheetMouseTest, HoverDescribesTheItemInPanelTwo)
{
    setPair(GuiModeNodes, ActMove);
    QTest::mouseMove(&widget, onNode);
    EXPECT_EQ(panels.captions[2], DescribeNode(1));
    QTest::mouseMove(&widget, onExchanger);
    EXPECT_EQ(panels.captions[2], DescribeExchanger(1));
    QTest::mouseMove(&widget, onLabel);
    EXPECT_EQ(panels.captions[2], DescribeStream(1));
    QTest::mouseMove(&widget, onNothing);
    EXPECT_EQ(panels.captions[2], QStringLiteral(" "));
    // A comment written over the node is what the pointer describes.
    gTask.Comments.Count = 1;
    ResizeCommentArrays(1);
    gTask.Comments.Text[1] = QStringLiteral("Unit 4");
    gLayout.CommentX[1] = onNode.x();
    gLayout.CommentY[1] = onNode.y();
    QTest::mouseMove(&widget, onNode);
    EXPECT_EQ(panels.captions[2], DescribeComment(1));
}

TEST_F(FlowsheetMouseTest, NewNodeFrameIsAtLeastThreeHitMarginsEachWay)
{
    setPair(GuiModeNodes, ActNewDraw);
    gRubberBox = RubberBoxRecord{};
    gRubberBox.Left = 200;
    gRubberBox.Top = 200;
    QTest::mouseMove(&widget, QPoint(202, 190));
    EXPECT_DOUBLE_EQ(gRubberBox.Width, 3.0 * gHitMargin);
    EXPECT_DOUBLE_EQ(gRubberBox.Height, -3.0 * gHitMargin);
    EXPECT_FALSE(widget.overlay().isEmpty());
    // The zoom rectangle keeps the aspect ratio, with the sign of the pointer's move.
    setPair(GuiModeNodes, ActZoomDraw);
    QTest::mouseMove(&widget, QPoint(100, 250));
    EXPECT_DOUBLE_EQ(gRubberBox.Width, -100);
    EXPECT_DOUBLE_EQ(gRubberBox.Height, 75);
}

TEST_F(FlowsheetMouseTest, InterruptAndAnEmptyClickOfARouteChange)
{
    setPair(GuiModeStreams, 103);
    widget.mouse().Interrupt();
    EXPECT_EQ(gGuiAction, ActNew);
    EXPECT_EQ(panels.captions[1], GetText(341));
    setPair(GuiModeStreams, 402);
    widget.mouse().Interrupt();
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_EQ(gGuiAction, ActNone);
    // A route change that waits for its stream ends on a click beside every label.
    setPair(GuiModeStreams, ActRouteSelect);
    widget.mouse().RouteAgain = -1;
    click(Qt::LeftButton, onNothing);
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_EQ(widget.mouse().RouteAgain, 0);
    EXPECT_TRUE(handlers->log.isEmpty());
}

TEST_F(FlowsheetMouseTest, TrendsCommandOnANodeWithoutHistoryBeeps)
{
    setPair(GuiModeNodes, ActTrends);
    click(Qt::LeftButton, onNode);
    EXPECT_EQ(handlers->log, (QStringList{"NodeDown 1 left a1500", "NodeUp 1 left a1500"}));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
}

TEST_F(FlowsheetMouseTest, PointerShowsWhatTheCommandDoesWithTheItem)
{
    struct Case {
        int mode, action;
        QPoint at;
        Qt::CursorShape shape;
    } const cases[] = {
        {GuiModeNodes, ActNew, {550, 350}, Qt::CrossCursor},
        {GuiModeNodes, ActNew, {100, 75}, Qt::ArrowCursor},
        {GuiModeNodes, ActNew, {300, 300}, Qt::ArrowCursor},  // a stream label counts as an item
        {GuiModeNodes, ActMove, {100, 75}, Qt::SizeAllCursor},
        {GuiModeNodes, ActMove, {148, 98}, Qt::SizeFDiagCursor},  // the resize corner
        {GuiModeNodes, ActMove, {550, 350}, Qt::ArrowCursor},
        {GuiModeNodes, ActParameters, {100, 75}, Qt::WhatsThisCursor},
        {GuiModeExchangers, ActMove, {300, 100}, Qt::SizeAllCursor},
        {GuiModeExchangers, ActMove, {329, 100}, Qt::SizeFDiagCursor},  // the border ring
        {GuiModeComments, ActNew, {100, 75}, Qt::CrossCursor},
        // Streams: over a label by the command, elsewhere by where a route
        // may be fixed (inside a node only on its attach band).
        {GuiModeStreams, ActMove, {300, 300}, Qt::SizeAllCursor},
        {GuiModeStreams, ActNew, {550, 350}, Qt::CrossCursor},
        {GuiModeStreams, ActMoveDrag, {301, 300}, Qt::ArrowCursor},
        {GuiModeStreams, ActNew, {300, 301}, Qt::ArrowCursor},
        {GuiModeStreams, ActNew, {100, 75}, Qt::ArrowCursor},
        {GuiModeStreams, ActNew, {51, 75}, Qt::CrossCursor},
        {GuiModeStreams, ActNewDraw + 1, {100, 75}, Qt::ArrowCursor},
        {GuiModeStreams, ActRouteStart + 1, {550, 350}, Qt::CrossCursor},
        // Shown for viewing: the pointer keeps its shape.
        {GuiModeViewOnly, ActParameters, {100, 75}, Qt::BusyCursor},
        {GuiModeVariant, ActNew, {550, 350}, Qt::BusyCursor},
    };
    for (const Case& c : cases) {
        setPair(c.mode, c.action);
        widget.setCursor(Qt::BusyCursor);
        QTest::mouseMove(&widget, c.at);
        EXPECT_EQ(widget.cursor().shape(), c.shape) << c.mode << "/" << c.action << " at " << c.at.x() << ", " << c.at.y();
    }
    // The stream commands that wait for a click on a label.
    struct LabelCase {
        int action;
        int pickedStream;
        QPoint at;
        Qt::CursorShape shape;
    } const labelCases[] = {
        {ActRouteSelect, 0, onLabel, Qt::CrossCursor},  {ActRouteSelect, 1, onLabel, Qt::ArrowCursor},
        {ActRouteSelect, 0, onNothing, Qt::ArrowCursor}, {ActRouteSelect, 1, onNothing, Qt::CrossCursor},
        {ActDelete, 0, onLabel, Qt::CrossCursor},        {ActParameters, 0, onLabel, Qt::WhatsThisCursor},
        {ActReverse, 0, onLabel, Qt::ArrowCursor},       {ActParameters, 0, onNothing, Qt::ArrowCursor},
    };
    for (const LabelCase& c : labelCases) {
        setPair(GuiModeStreams, c.action);
        widget.mouse().HitStream = c.pickedStream;
        // Through the move dispatch, from a point of its own each time.
        QTest::mouseMove(&widget, {5, 5});
        widget.setCursor(Qt::BusyCursor);
        QTest::mouseMove(&widget, c.at);
        EXPECT_EQ(widget.cursor().shape(), c.shape) << c.action << " " << c.pickedStream << " at " << c.at.x();
    }
    widget.mouse().HitStream = 0;
}
