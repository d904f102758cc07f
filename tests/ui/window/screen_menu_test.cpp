// Flowsheet > Screen on the real main window: a block selected with the mouse
// and moved, Stop moving, the zoom rectangle and Match 1 screen, the scroll
// bars while a route is drawn, To clipboard and Carpet image.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "taskfile/recent_tasks.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/screen_geometry.h"
#include "ui/main/pictures/picture_fixture.h"
#include "ui/main/window/main_menu_tree.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace voran;
using voran::test::MainWindowTest;

namespace {

// Runs the Screen commands by calling the menu slots and sending mouse events to the flowsheet,
// then checks the globals the window works on: gGuiMode, gGuiAction, gView and gLayout. A command
// such as Move area or Zoom only sets a mode and an action; the drag that follows completes it, so
// the order of click and drag matters. Dialogs are answered by handlers registered in the
// recorder, which also counts beeps and keeps the messages shown.
constexpr int kMatch = 0, kZoom = 2, kMoveArea = 3, kToClipboard = 6;

class ScreenMenuTest : public MainWindowTest {
protected:
    // The base class comes first because it provides the window. The mode and action are set after
    // the example is open, so each test starts from full editing with no command active. The
    // recorder is cleared last: later checks on the number of messages must not count those from
    // logging in or opening.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        flowsheet = window->findChild<FlowsheetWidget*>();
        ASSERT_NE(flowsheet, nullptr);
        QApplication::processEvents();
        gGuiMode = GuiModeFull;
        gGuiAction = ActNone;
        test::recorder().clear();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave a command active, so the action is reset
        // before the base class takes the window down.
        gGuiAction = ActNone;
        MainWindowTest::TearDown();
    }
    // Sends one whole gesture: press, a move to the midpoint, a move to the end, release. Points
    // are rounded to whole pixels, so the widget sees integer positions even when the caller
    // computed fractions.
    void drag(QPointF from, QPointF to)
    {
        QTest::mousePress(flowsheet, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        QTest::mouseMove(flowsheet, ((from + to) / 2).toPoint());
        QTest::mouseMove(flowsheet, to.toPoint());
        QTest::mouseRelease(flowsheet, Qt::LeftButton, Qt::NoModifier, to.toPoint());
    }
    // A rectangle around node 1 wide enough to be a selection.
    std::pair<QPointF, QPointF> aroundNode(int node)
    {
        const PixelRect r = GetNodeRect(gView, gLayout, node, 0);
        // The margin is 5 pixels on each side of the node, with a floor of 90 layout units so that
        // the size check accepts it. For a node 60 pixels wide at scale 1 this gives max(70, 90) =
        // 90, a rectangle of 90 by 67.5. The height follows from the width alone, not from the
        // node's height.
        const double w = std::max(r.width() + 10, 90 * gView.ScaleX);
        const QPointF from(r.Left - 5, r.Top - 5);
        return {from, from + QPointF(w, w * 0.75)};
    }
    // True only when every main menu in the range is disabled and Stop moving is visible. One
    // enabled menu is enough for false, so a false result alone does not show that Stop moving is
    // hidden.
    bool menusLocked()
    {
        for (int i = menu::kTask; i <= menu::kCalculation; ++i)
            if (item("mnuGUI", i)->isEnabled())
                return false;
        return item("mnuGUI", menu::kStopMoving)->isVisible();
    }

    FlowsheetWidget* flowsheet = nullptr;
};

}  // namespace

TEST_F(ScreenMenuTest, ABlockIsSelectedWithItsMarksAndMovedByTheMouse)
{
    const int screenMode = gView.ScreenMode;
    window->mnuSystemZoom_Click(kMoveArea);
    EXPECT_EQ(gGuiMode, GuiModeNodes);
    EXPECT_EQ(gGuiAction, ActArea);
    EXPECT_EQ(gView.ScreenMode, 3);
    EXPECT_EQ(window->panelCaption(1), GetText(2350));
    // Computed after the command, because the command changes gView and the node's pixel rectangle
    // is derived from it.
    const auto [from, to] = aroundNode(1);
    drag(from, to);
    // The rectangle keeps its height at 0.75 of its width.
    EXPECT_NEAR(gRubberBox.Height, 0.75 * gRubberBox.Width, 1e-9);
    // Releasing the button turned the action from selecting into moving, so the next drag shifts
    // the block instead of drawing another rectangle.
    EXPECT_EQ(gGuiAction, ActAreaMove);
    EXPECT_TRUE(menusLocked());
    EXPECT_TRUE(item("mnuSystemZoom", kMoveArea)->isChecked());
    // The selected node shows its green corner marks, also after a redraw.
    const PixelRect marked = GetNodeRect(gView, gLayout, 1, 0);
    const QPoint corner = QPointF(marked.Left + 1, marked.Top + 1).toPoint();
    EXPECT_EQ(flowsheet->image().pixelColor(corner), QColor(0, 255, 0));
    flowsheet->redraw();
    EXPECT_EQ(flowsheet->image().pixelColor(corner), QColor(0, 255, 0));

    // The edges are read before the move. The expected values below pass each of them through the
    // layout conversion with the pixel offset of the drag, 40 across and 20 down.
    const int left = gLayout.NodeX1[1], top = gLayout.NodeY1[1], right = gLayout.NodeX2[1];
    const PixelRect r = GetNodeRect(gView, gLayout, 1, 0);
    // The node's centre is used as the grip so that the press lands on something selected; a press
    // that finds nothing ends the command.
    const QPointF grip((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    drag(grip, grip + QPointF(40, 20));
    EXPECT_EQ(gLayout.NodeX1[1], MovedLayoutX(gView, left, 40));
    EXPECT_EQ(gLayout.NodeY1[1], MovedLayoutY(gView, top, 20));
    EXPECT_EQ(gLayout.NodeX2[1], MovedLayoutX(gView, right, 40));
    EXPECT_TRUE(gAppState.TaskModified);
    // The block is given up: mode, action and screen mode as before.
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_EQ(gView.ScreenMode, screenMode);
    EXPECT_FALSE(menusLocked());
    // Checked separately, since menusLocked() returns false at the first enabled menu without
    // looking at this item.
    EXPECT_FALSE(item("mnuGUI", menu::kStopMoving)->isVisible());
}

TEST_F(ScreenMenuTest, StopMovingMovesNothingAndRestoresScreenModeAndMenus)
{
    const int screenMode = gView.ScreenMode;
    // A copy of the whole layout, so the comparison also catches a change to something other than
    // node 1.
    const FlowsheetLayout before = gLayout;
    window->mnuSystemZoom_Click(kMoveArea);
    const auto [from, to] = aroundNode(1);
    drag(from, to);
    // Without this check the test could pass with no block ever selected.
    ASSERT_TRUE(menusLocked());
    window->mnuGUI_Click(menu::kStopMoving);
    EXPECT_TRUE(gLayout == before);
    EXPECT_EQ(gView.ScreenMode, screenMode);
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_FALSE(menusLocked());
}

TEST_F(ScreenMenuTest, TooSmallOrEmptySelectionsChangeNothing)
{
    const int screenMode = gView.ScreenMode;
    window->mnuSystemZoom_Click(kMoveArea);
    const PixelRect r = GetNodeRect(gView, gLayout, 1, 0);
    // 40 layout units across.
    drag(QPointF(r.Left, r.Top), QPointF(r.Left + 40 * gView.ScaleX, r.Top + 30 * gView.ScaleX));
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown.back().text, GetText(339));
    // The refused rectangle leaves the selection command active, so the drag further down can try
    // again without another menu click.
    EXPECT_EQ(gGuiAction, ActArea);
    EXPECT_FALSE(menusLocked());

    // A rectangle over empty space: the press beeps and everything comes back.
    const QPointF far(flowsheet->width() - 5, flowsheet->height() - 5);
    // Moving the origin far away puts the nodes out of view, while the rectangle stays valid
    // because it is given in widget pixels.
    gView.OriginX = 30000;
    gView.OriginY = 30000;
    const double w = 90 * gView.ScaleX;
    drag(far - QPointF(w, w * 0.75), far);
    // On release an empty rectangle is still accepted when it is large enough. That it holds
    // nothing comes out only at the next press.
    ASSERT_EQ(gGuiAction, ActAreaMove);
    const int beeps = test::recorder().beeps;
    QTest::mouseClick(flowsheet, Qt::LeftButton, Qt::NoModifier, (far - QPointF(10, 10)).toPoint());
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_EQ(gView.ScreenMode, screenMode);
    EXPECT_FALSE(menusLocked());
}

TEST_F(ScreenMenuTest, MatchOneScreenLeavesAZoomForNormalSizeFirst)
{
    // The zoom starts from normal size, so the first Match below has that size to go back to.
    window->mnuSystemZoom_Click(1);
    ASSERT_EQ(gView.ScreenMode, 1);
    window->mnuSystemZoom_Click(kZoom);
    EXPECT_EQ(gGuiAction, ActZoom);
    EXPECT_EQ(window->panelCaption(1), GetText(337));
    drag(QPointF(100, 100), QPointF(300, 400));
    EXPECT_EQ(gView.ScreenMode, 2);
    EXPECT_GT(gView.ScaleX, gView.NormalScaleX);
    // The zoom needs no second gesture: releasing the button applies it and ends the command.
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_EQ(window->panelCaption(1), GetText(375));
    // Zoom while zoomed only beeps.
    const int beeps = test::recorder().beeps;
    window->mnuSystemZoom_Click(kZoom);
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_EQ(gGuiAction, ActNone);

    window->mnuSystemZoom_Click(kMatch);
    EXPECT_EQ(gView.ScreenMode, 1);
    EXPECT_DOUBLE_EQ(gView.ScaleX, gView.NormalScaleX);
    EXPECT_EQ(window->panelCaption(1), GetText(378));
    // Match goes back one step at a time: the first call went from screen mode 2 to 1, this one
    // goes from 1 to 0, where the scale is the one that fits the drawing.
    window->mnuSystemZoom_Click(kMatch);
    EXPECT_EQ(gView.ScreenMode, 0);
    EXPECT_DOUBLE_EQ(gView.ScaleX, gView.FitScale);
    EXPECT_EQ(window->panelCaption(1), GetText(370));
    EXPECT_TRUE(item("mnuSystemZoom", kMatch)->isChecked());
}

TEST_F(ScreenMenuTest, ScrollingWhileARouteIsDrawnKeepsTheRubberSegmentOnItsFixedPoint)
{
    window->mnuSystemZoom_Click(1);
    auto* hsb = window->findChild<QScrollBar*>(QStringLiteral("hsbGui"));
    ASSERT_NE(hsb, nullptr);
    // The drawing reaches beyond the working area of 5 screens.
    const ScrollBarSetting setting = HorizontalScrollSetting(gView);
    EXPECT_GT(setting.Max, 3200);
    EXPECT_EQ(hsb->maximum(), setting.Max);
    EXPECT_EQ(hsb->pageStep(), setting.LargeChange);
    // Sets by hand the state of a route being drawn: mode, action and a segment that starts at
    // 300, 200.
    gGuiMode = GuiModeStreams;
    gGuiAction = ActNew + 2;
    gStreamSegments[2] = StreamSegmentRecord{300, 200, 320, 200, true};
    // The scroll bar holds whole numbers, so a fraction in the origin shows whether scrolling adds
    // the difference or copies the bar's value. From 100.25, a step of 40 must give 140.25 and not
    // 140.
    gView.OriginX += 0.25;
    const double origin = gView.OriginX;
    hsb->setValue(hsb->value() + 40);
    EXPECT_DOUBLE_EQ(gView.OriginX, origin + 40);
    // The fixed end stays at layout position 300, so its pixel position must follow the new
    // origin. With an origin of 140.25 and a scale of 2 it is 319.5.
    EXPECT_DOUBLE_EQ(gRouteLine.X1, (300 - gView.OriginX) * gView.ScaleX);
    gStreamSegments[2] = StreamSegmentRecord{};
}

TEST_F(ScreenMenuTest, ToClipboardLeavesAPictureOfTheWindow)
{
    // Cleared first so that an image left from earlier cannot satisfy the check.
    QApplication::clipboard()->clear();
    window->mnuSystemZoom_Click(kToClipboard);
    const QImage copy = QApplication::clipboard()->image();
    // The picture is in device pixels: a window of 1000 by 700 at a ratio of 2 gives 2000 by 1400.
    EXPECT_EQ(copy.size(), window->size() * window->devicePixelRatio());
}

TEST_F(ScreenMenuTest, CarpetImageRemovesThePictureOnANameInAngleBrackets)
{
    // Without the image library the command says so.
    window->mnuSubmenu_Click(QStringLiteral("mnuSystem"), 3);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown.back().text.contains(QStringLiteral("not available")));

    gLayout.PictureName = QStringLiteral("PLANT");
    QString offered;
    // The handler takes the place of the dialog. gEdit.Code carries the current name in and the
    // chosen name out.
    test::recorder().onModal(QStringLiteral("frmImag"), [&offered] {
        offered = gEdit.Code;
        gEdit.Code = QStringLiteral("<none>");
    });
    window->mnuSubmenu_Click(QStringLiteral("mnuSystem"), 3);
    EXPECT_EQ(offered, QStringLiteral("PLANT"));
    EXPECT_TRUE(gLayout.PictureName.isEmpty());
    EXPECT_TRUE(gAppState.TaskModified);
    // An empty answer changes nothing.
    gLayout.PictureName = QStringLiteral("PLANT");
    // This handler replaces the previous one. The modified flag is already set by the removal
    // above, so only the name can show that nothing changed.
    test::recorder().onModal(QStringLiteral("frmImag"), [] { gEdit.Code.clear(); });
    window->mnuSubmenu_Click(QStringLiteral("mnuSystem"), 3);
    EXPECT_EQ(gLayout.PictureName, QStringLiteral("PLANT"));
}

TEST_F(ScreenMenuTest, CarpetImagePlacesTheChosenPictureInItsProportions)
{
    test::StorePicture(QStringLiteral("PLANT"), 1000, 500);
    int mode = -1;
    test::recorder().onModal(QStringLiteral("frmImag"), [&mode] {
        mode = gEdit.Kind;
        // Lower case on purpose: the picture stored as PLANT must still be found, and the layout
        // keeps the name as it was entered.
        gEdit.Code = QStringLiteral("plant");
    });
    window->mnuSubmenu_Click(QStringLiteral("mnuSystem"), 3);
    // The same dialog is opened with kind 0 when the library is administered.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(gLayout.PictureName, QStringLiteral("plant"));
    // The width becomes 800 and the height follows the picture: 800 * 500 / 1000 = 400.
    EXPECT_EQ(QRect(QPoint(gLayout.PictureX1, gLayout.PictureY1), QPoint(gLayout.PictureX2, gLayout.PictureY2)),
              QRect(QPoint(0, 0), QPoint(800, 400)));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(flowsheet->placedPicture().Image.size(), QSize(1000, 500));
    EXPECT_GE(gView.MaxX, 800);
    EXPECT_GE(gView.MaxY, 400);
    // A refusal for a user who may not change the layout.
    gGuiMode = GuiModeViewOnly;
    // The handler is still registered, so a mode that stays at -1 proves the dialog was not
    // opened.
    mode = -1;
    window->mnuSubmenu_Click(QStringLiteral("mnuSystem"), 3);
    EXPECT_EQ(mode, -1);
}

// The task's file names its background picture: the window shows it from
// the first activation on.
TEST_F(MainWindowTest, ATaskThatNamesAPictureIsDrawnOverItWhenOpened)
{
    logIn("KELPO", "7");
    test::StorePicture(QStringLiteral("PLANT"), 400, 300);
    QFile source(test::sourceDir() + "examples/MASSBAL.BDT");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // Makes sure the replacement below finds its text; otherwise the task would be written without
    // a picture and fail much later.
    ASSERT_TRUE(text.contains("[IMAGLAYOUT]\r\n\"\",0,0,0,0"));
    text.replace("[IMAGLAYOUT]\r\n\"\",0,0,0,0", "[IMAGLAYOUT]\r\n\"plant\",0,0,800,600");
    QFile::remove(examplePath());
    QFile target(examplePath());
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(text);
    target.close();
    InitRecentTasks(RecentTasksCapacity() > 0 ? RecentTasksCapacity() : 6);
    // The task enters the recent list before the captions are set, so that the menu item triggered
    // below stands for it.
    PrevRuns_Add(gFolders.Task, QStringLiteral("MASSBAL.BDT"));
    WriteRecentTasks(RecentTasksFile());
    window->SetMainMenuCaptions();
    item("mnuTask", 18)->trigger();
    ASSERT_TRUE(window->isTaskShown()) << (test::recorder().shown.empty() ? std::string()
                                                                           : test::recorder().shown.back().text.toStdString());
    QApplication::processEvents();
    EXPECT_EQ(gLayout.PictureName, QStringLiteral("plant"));
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_NE(flowsheet, nullptr);
    EXPECT_EQ(flowsheet->placedPicture().Image.size(), QSize(400, 300));
    EXPECT_GE(gView.MaxX, 800);
    EXPECT_GE(gView.MaxY, 600);
}

TEST_F(ScreenMenuTest, AZoomGivesBackTheViewOnlyModeAndMoveAreaIsRefusedThereAndInAVariant)
{
    window->mnuSystemZoom_Click(1);
    gGuiMode = GuiModeViewOnly;
    gGuiAction = ActViewParameters;
    window->mnuSystemZoom_Click(kZoom);
    // Zoom borrows the node mode while its rectangle is drawn; the release must give back both the
    // mode and the action that were active before.
    EXPECT_EQ(gGuiMode, GuiModeNodes);
    drag(QPointF(100, 100), QPointF(300, 400));
    EXPECT_EQ(gView.ScreenMode, 2);
    EXPECT_EQ(gGuiMode, GuiModeViewOnly);
    EXPECT_EQ(gGuiAction, ActViewParameters);

    // The view is still zoomed here, so a refusal must also leave screen mode 2 alone.
    for (int mode : {GuiModeViewOnly, GuiModeVariant}) {
        gGuiMode = mode;
        const int beeps = test::recorder().beeps;
        window->mnuSystemZoom_Click(kMoveArea);
        EXPECT_EQ(test::recorder().beeps, beeps + 1) << mode;
        EXPECT_EQ(gGuiMode, mode);
        EXPECT_EQ(gView.ScreenMode, 2);
        EXPECT_FALSE(menusLocked());
    }
}
