// The Flowsheet menu of the main window: the values kept shown, Undo all,
// the task check, the component-tracking window and Escape.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/window/flowsheet_menu.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/tracking_panel.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>

using namespace voran;
using voran::test::recorder;

namespace {

// Positions of the commands within mnuSystem, in the numbering that item() takes. The kinds of
// values lie without a gap from kFlowrates to kAllBrief, and checkedValues() relies on that when
// it turns the place of a flag into an item index.
constexpr int kCheck = 7;
constexpr int kFlowrates = 10;
constexpr int kAllBrief = 14;
constexpr int kTracking = 16;
constexpr int kUndoAll = 18;

// Gives each test a logged-in user, an opened example task and an empty message recorder. The
// tests drive the menu through choose() and then read the outcome from the globals (gView, gTask,
// gGuiMode, gGuiAction) and from what the recorder collected.
class FlowsheetMenuTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        openExample();
        // Cleared last, so that whatever the login and the open reported is not counted by the
        // tests that expect no message or exactly one.
        recorder().clear();
    }
    void TearDown() override
    {
        // The source check is set globally. It is taken out here because
        // CheckOfTheSourcesNamedByTheDefinitions sets none itself and must not meet the one of an
        // earlier test.
        SetImportSourceCheck(nullptr);
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    // Triggers a Flowsheet item as the menu does, enabled or not.
    void choose(int index)
    {
        QAction* a = item("mnuSystem", index);
        // QAction::trigger() does nothing on a disabled action, hence the enabling first. An item
        // found disabled after choose() was therefore disabled by the command itself, as the
        // tracking test expects.
        a->setEnabled(true);
        a->trigger();
    }
    // The checked View values items (10 to 14) and the view's flags, which
    // must say the same.
    QList<int> checkedValues()
    {
        QList<int> checked;
        for (int i = kFlowrates; i <= kAllBrief; ++i)
            if (item("mnuSystem", i)->isChecked())
                checked << i;
        // The order must be that of the menu items: the flag at place 3, ShowWetnesses, stands for
        // item 10 + 3 = 13.
        const qint16 flags[] = {gView.ShowFlows, gView.ShowTemperatures, gView.ShowPressures, gView.ShowWetnesses,
                                gView.ShowAllBrief};
        QList<int> flagged;
        for (int i = 0; i < 5; ++i)
            if (flags[i] != 0)
                flagged << kFlowrates + i;
        // A mismatch fails the test here but does not stop it; the caller still gets the list read
        // from the menu.
        EXPECT_EQ(checked, flagged);
        return checked;
    }
    // Twelve components, C1 to C12, the fourth with a database name and the
    // fifth with a description only.
    static void giveTwelveComponents()
    {
        ComponentList& c = gTask.Components;
        c.Count = 12;
        // The lists are read from index 1, so an empty entry fills index 0 and C1 lands at index
        // 1. Each list is replaced, not extended, which drops the names of the example.
        c.Name = {QString()};
        c.DatabaseName = {QString()};
        c.Description = {QString()};
        for (int k = 1; k <= 12; ++k) {
            c.Name << QStringLiteral("C%1").arg(k);
            c.DatabaseName << (k == 4 ? QStringLiteral("METHANE") : QString());
            c.Description << (k == 5 ? QStringLiteral("Ethane") : QString());
        }
    }
    ComponentTrackingPanel* panel() { return window->trackingPanel(); }
    QWidget* area() { return window->findChild<QWidget*>(QStringLiteral("taskView")); }
};

}  // namespace

TEST_F(FlowsheetMenuTest, ViewValuesShowAtMostOneKindAndASecondClickClearsIt)
{
    // The steps run in order and each starts from the state the one before left. Row three clears
    // item 11 only because row two has just checked it.
    struct Step {
        int index;
        QList<int> checked;
    } const steps[] = {
        {kFlowrates, {kFlowrates}},
        {kFlowrates + 1, {kFlowrates + 1}},  // another kind replaces it
        {kFlowrates + 1, {}},                // a second click clears it
        {kFlowrates + 3, {kFlowrates + 3}},
        {kAllBrief, {kAllBrief}},  // All (brief) clears the others
        {kFlowrates + 2, {kFlowrates + 2}},
        {kAllBrief, {kAllBrief}},
        {kAllBrief, {}},
    };
    for (const Step& s : steps) {
        choose(s.index);
        EXPECT_EQ(checkedValues(), s.checked) << s.index;
        // The view's flags use -1 for on and 0 for off; both globals below must follow whether any
        // kind is checked.
        const qint16 shown = s.checked.isEmpty() ? 0 : -1;
        EXPECT_EQ(gView.ShowValues, shown) << s.index;
        EXPECT_EQ(gPermanentBubbles, shown) << s.index;
        EXPECT_EQ(gView.TrackedComponent, 0);
    }
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(FlowsheetMenuTest, UndoAllDoesNothingWithoutChangesAndRestoresTheSavedTaskOnYes)
{
    // Copies taken before anything is touched; the end of the test compares the restored state
    // with them.
    const TaskModel saved = gTask;
    const FlowsheetLayout savedLayout = gLayout;
    const TaskFileSpec savedFile = gTaskFile;
    choose(kUndoAll);
    EXPECT_TRUE(recorder().shown.empty());

    // Touches the model, the layout and the file name, so that the restoring of each is seen. It
    // does not set gAppState.TaskModified: the question that follows has to come from the changed
    // data.
    const auto change = [] {
        gTask.Nodes.Id[1] = QStringLiteral("CHANGED");
        gLayout.NodeX1[1] += 40;
        gTaskFile.Name = QStringLiteral("OTHER");
    };
    change();
    // The answer is scripted before the command, because the question is asked and answered inside
    // trigger().
    recorder().scriptAnswer(MsgAnswer::No);
    choose(kUndoAll);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(448) + QStringLiteral("\r\n") + GetText(162));
    EXPECT_EQ(gTask.Nodes.Id[1], QStringLiteral("CHANGED"));

    // The No above left the change in place, so the same command can be tried again without a new
    // change.
    recorder().scriptAnswer(MsgAnswer::Yes);
    choose(kUndoAll);
    EXPECT_EQ(gTask.Nodes.Id[1], saved.Nodes.Id[1]);
    EXPECT_EQ(gLayout, savedLayout);
    EXPECT_EQ(gTaskFile.Name, savedFile.Name);
    EXPECT_EQ(gTaskFile.Folder, savedFile.Folder);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_EQ(gTask.Solved, 0);
}

TEST_F(FlowsheetMenuTest, CheckOfAConsistentTaskWithReachableSourcesSaysSoWithoutTheLog)
{
    SetImportSourceCheck([] { return true; });
    choose(kCheck);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(774));
    EXPECT_TRUE(recorder().modalsShown.isEmpty());
    EXPECT_EQ(recorder().beeps, 0);
}

TEST_F(FlowsheetMenuTest, CheckWithAnUnreachableSourceBeepsAndShowsTheLog)
{
    // The check writes its own line to the run log before it reports failure; that line must turn
    // up in the file shown.
    SetImportSourceCheck([] {
        AppendToLog(gRunFiles.RunLog, QStringLiteral("Source PI1 cannot be reached"));
        return false;
    });
    QString shown;
    // The path is taken at the moment the log window opens, so the hook must be in place before
    // choose().
    recorder().onModal("frmBrow", [&shown] { shown = gBrowsePath; });
    choose(kCheck);
    EXPECT_EQ(recorder().modalsShown, QStringList({"frmBrow"}));
    EXPECT_EQ(recorder().beeps, 1);
    const QString log = QString::fromUtf8(test::readFile(shown));
    EXPECT_TRUE(log.contains(QStringLiteral("Source PI1 cannot be reached"))) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith(GetText(1924))) << log.toStdString();
}

TEST_F(FlowsheetMenuTest, CheckOfTheSourcesNamedByTheDefinitionsWritesWhatIsWrong)
{
    // A definition that names a source the register does not hold.
    gTask.Streams.Source[1] = QStringLiteral("NOSUCH:FI101[KG/H]");
    QString shown;
    recorder().onModal("frmBrow", [&shown] { shown = gBrowsePath; });
    choose(kCheck);
    EXPECT_EQ(recorder().modalsShown, QStringList({"frmBrow"}));
    EXPECT_GE(recorder().beeps, 1);
    const QString log = QString::fromUtf8(test::readFile(shown));
    // Only the part before the colon is the source's name: NOSUCH:FI101[KG/H] is reported as
    // NOSUCH.
    EXPECT_TRUE(log.contains(GetText(1922) + QStringLiteral(" NOSUCH"))) << log.toStdString();
}

TEST_F(FlowsheetMenuTest, TwelveComponentsGiveTwelveButtonsWithTheirAccessKeys)
{
    giveTwelveComponents();
    choose(kTracking);
    ASSERT_FALSE(panel()->isHidden());
    EXPECT_FALSE(item("mnuSystem", kTracking)->isEnabled());
    ASSERT_EQ(panel()->buttonCount(), 12);
    for (int k = 1; k <= 12; ++k) {
        // Buttons count from 0 and components from 1, so C12 is button(11) with the text "&12
        // C12".
        QRadioButton* b = panel()->button(k - 1);
        EXPECT_EQ(b->text(), QStringLiteral("&%1 C%1").arg(k));
        EXPECT_FALSE(b->isChecked());
        // Each below the one before, at the same left.
        if (k > 1) {
            EXPECT_EQ(b->x(), panel()->button(k - 2)->x());
            EXPECT_GE(b->y(), panel()->button(k - 2)->geometry().bottom());
        }
    }
    // The database name or the description is followed by a space in the tip; a component with
    // neither, such as C1, has an empty tip.
    EXPECT_EQ(panel()->button(3)->toolTip(), QStringLiteral("METHANE "));
    EXPECT_EQ(panel()->button(4)->toolTip(), QStringLiteral("Ethane "));
    EXPECT_EQ(panel()->button(0)->toolTip(), QString());
    EXPECT_EQ(panel()->title()->text(), GetText(2285).remove(QLatin1Char('&')) + QLatin1Char(':'));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1; 15 pixels stay free
    // below. A last button ending at row 299 asks for a height of 315.
    EXPECT_EQ(panel()->height(), panel()->button(11)->geometry().bottom() + 1 + 15);
    EXPECT_GE(panel()->width(), panel()->button(11)->geometry().right());
}

TEST_F(FlowsheetMenuTest, OpenedNearTheBottomRightTheWindowMovesInside)
{
    giveTwelveComponents();
    QApplication::processEvents();
    // Only 20 pixels are left to the right and below, too few for twelve buttons, so opening has
    // to shift the panel.
    panel()->move(area()->width() - 20, area()->height() - 20);
    choose(kTracking);
    const QRect r = panel()->geometry();
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_LE(r.right(), area()->width() - bar);
    EXPECT_LE(r.bottom(), area()->height() - bar);
    EXPECT_GE(r.top(), 0);
    EXPECT_GE(r.left(), 0);
    // Dragged by its title beyond the right edge, it comes back.
    QLabel* title = panel()->title();
    QTest::mousePress(title, Qt::LeftButton, {}, {5, 5});
    // The event states the left button as held, which makes it a drag. From the press at x = 5 to
    // 400 it asks for 395 pixels to the right.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 5), title->mapToGlobal(QPointF(400, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(title, &move);
    QTest::mouseRelease(title, Qt::LeftButton, {}, {400, 5});
    EXPECT_LE(panel()->geometry().right(), area()->width() - bar);
}

TEST_F(FlowsheetMenuTest, ClosingAfterSeveralPicksGivesBackTheModeFromBefore)
{
    giveTwelveComponents();
    gGuiMode = GuiModeStreams;
    choose(kTracking);
    panel()->button(2)->click();
    EXPECT_EQ(gGuiMode, GuiModeViewOnly);
    EXPECT_EQ(gView.TrackedComponent, 3);
    // By this second pick the mode is already GuiModeViewOnly. The mode given back on closing must
    // be the one from before the first pick, not the one found now.
    panel()->button(6)->click();
    EXPECT_EQ(gView.TrackedComponent, 7);
    // The pale green background tells that a component is tracked.
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    EXPECT_EQ(flowsheet->image().pixelColor(2, 2), QColor(0xE9, 0xFF, 0xE9));
    panel()->closeButton()->click();
    EXPECT_TRUE(panel()->isHidden());
    EXPECT_EQ(gGuiMode, GuiModeStreams);
    EXPECT_EQ(gView.TrackedComponent, 0);
    EXPECT_TRUE(panel()->Tag.isEmpty());
    EXPECT_TRUE(item("mnuSystem", kTracking)->isEnabled());
}

TEST_F(FlowsheetMenuTest, ChoosingValuesWhileTrackingClosesTheWindowAndGivesBackTheMode)
{
    giveTwelveComponents();
    gGuiMode = GuiModeNodes;
    choose(kTracking);
    panel()->button(0)->click();
    choose(kFlowrates);
    EXPECT_TRUE(panel()->isHidden());
    EXPECT_EQ(gGuiMode, GuiModeNodes);
    EXPECT_EQ(gView.TrackedComponent, 0);
}

// Each part sets the mode and the action it needs before pressing Escape, since what Escape does
// depends on that pair.
TEST_F(FlowsheetMenuTest, EscapeGivesUpThePendingCommand)
{
    // A command waiting for its click returns to none.
    gGuiMode = GuiModeStreams;
    gGuiAction = ActDelete;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_EQ(gGuiMode, GuiModeStreams);

    // A route being drawn is interrupted: its menus come back and the next
    // click starts a new route.
    gGuiAction = ActNewDraw + 1;
    // The lock is set by hand, as no route is really drawn here; Escape must lift it as well as
    // change the action.
    window->LockMenusForStreamDrawing(true);
    ASSERT_TRUE(item("mnuGUI", menu::kInterrupt)->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(item("mnuGUI", menu::kInterrupt)->isVisible());
    EXPECT_TRUE(item("mnuGUI", menu::kNodes)->isEnabled());
    // The action goes back to ActNew rather than ActNone, so drawing stays chosen.
    EXPECT_EQ(gGuiAction, ActNew);

    // A zoom not yet drawn gives back the pair from before it.
    gGuiMode = GuiModeExchangers;
    gGuiAction = ActMove;
    // The zoom command replaces the pending action, so the pair set just above has to be
    // remembered for Escape to give it back.
    item("mnuSystemZoom", 2)->trigger();
    ASSERT_EQ(gGuiAction, ActZoom);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(gGuiMode, GuiModeExchangers);
    EXPECT_EQ(gGuiAction, ActMove);

    // A selection not yet drawn ends as Stop moving does.
    const int screenMode = gView.ScreenMode;
    gGuiMode = GuiModeNodes;
    gGuiAction = ActNone;
    item("mnuSystemZoom", 3)->trigger();
    ASSERT_EQ(gGuiAction, ActArea);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(gGuiAction, ActNone);
    EXPECT_EQ(gView.ScreenMode, screenMode);

    // Viewing keeps its click command.
    gGuiMode = GuiModeViewOnly;
    gGuiAction = ActViewParameters;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(gGuiAction, ActViewParameters);
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(FlowsheetMenuTest, DataReviewDetailedNeedsNodesOrExchangers)
{
    const int nodes = gTask.Nodes.Count;
    const int exchangers = gTask.Exchangers.Count;
    ASSERT_GT(nodes, 0);
    // Stands for the opening of the menu, which sets the state of its items anew; it is called
    // again after the counts change.
    window->mnuGUI_Click(menu::kFlowsheet);
    EXPECT_TRUE(item("mnuSystemData", 1)->isEnabled());
    gTask.Nodes.Count = 0;
    gTask.Exchangers.Count = 0;
    window->mnuGUI_Click(menu::kFlowsheet);
    EXPECT_FALSE(item("mnuSystemData", 1)->isEnabled());
    // Only the counts were set to zero, the entries themselves stayed, so putting the counts back
    // makes the task whole again.
    gTask.Nodes.Count = nodes;
    gTask.Exchangers.Count = exchangers;
}
