// The main window's presentations, its sizes and its closing sequence.
#include "main_window_fixture.h"

#include "core/config/run_flags.h"
#include "core/folders/folder_tree.h"
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/flowsheet_layout.h"
#include "solver/checks/task_check.h"
#include "solver/equation_system.h"
#include "support/day_logs.h"
#include "taskfile/task_lock.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QScrollBar>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMenuBar>
#include <QTest>

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

namespace {

// Counts the lines of the user day log that contain the word. Callers compare a count taken before
// an action with one taken after it, so lines already in the log do not disturb them.
int logbookLines(const QString& word)
{
    const QByteArray text = test::dayLogBytes(gFolders.Logbook, ".USR");
    return int(QString::fromUtf8(text).split('\n').filter(word).size());
}

// Changes the open task so that it counts as modified.
void modifyTask()
{
    // Only the model changes here; TaskModified is left alone, so the window has to notice the
    // difference by itself when it closes.
    gTask.Title = QStringLiteral("Changed title");
}

}  // namespace

TEST_F(MainWindowTest, EmptyStartShowsTheOpeningScreen)
{
    window->show();
    window->Activate();
    EXPECT_EQ(visibleItems("mnuGUI"), QList<int> {0});
    EXPECT_TRUE(window->menuBar()->findChild<QAction*>("mnuMain")->isVisible());
    // Separators are left out by default, so the list holds commands only.
    const QList<int> enabled = enabledItems("mnuTask");
    for (int i : {3, 4, 8, 9, 11, 12, 13, 14, 15, 16})
        EXPECT_FALSE(enabled.contains(i)) << "Task item " << i;
    for (int i : {0, 1, 6})
        EXPECT_TRUE(enabled.contains(i)) << "Task item " << i;
    // Index 23 is the separator in front of item 24; both have to be hidden, or a stray line would
    // stay in the menu.
    EXPECT_FALSE(item("mnuTask", 24)->isVisible());
    EXPECT_FALSE(item("mnuTask", 23)->isVisible());
    EXPECT_TRUE(window->findChild<QLabel*>("Image1")->isVisible());
    EXPECT_EQ(window->windowTitle(), GetProgramCaption(true));
}

TEST_F(MainWindowTest, InAutomaticModeTheWindowIsNeverPreparedAndLeavesAtItsFirstActivation)
{
    gAppState.AutomaticMode = true;
    // A second window is needed because the mode must be set before FormLoad, and SetUp has
    // already loaded the fixture's window with it off.
    frmGUI batch;
    ASSERT_TRUE(batch.FormLoad());
    EXPECT_FALSE(batch.isPrepared());
    batch.show();
    batch.Activate();
    EXPECT_FALSE(batch.isVisible());
    EXPECT_TRUE(recorder().shown.empty());
    // TearDown does not reset this flag, and the fixture's own window is still to be destroyed.
    gAppState.AutomaticMode = false;
}

TEST_F(MainWindowTest, TheExampleOpensInTheTaskView)
{
    logIn("KELPO", "7");
    openExample();
    EXPECT_TRUE(window->windowTitle().contains("MASSBAL")) << window->windowTitle().toStdString();
    EXPECT_FALSE(window->findChild<QLabel*>("Image1")->isVisible());
    EXPECT_EQ(visibleItems("mnuGUI"), (QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(window->findChild<QLabel*>(QString("Panels(%1)").arg(i))->isVisible()) << i;
    EXPECT_TRUE(window->panelCaption(2).contains("MASSBAL"));
    EXPECT_TRUE(window->panelCaption(3).contains("KELPO"));
    // The text after << is evaluated only when the check fails, that is when a message exists, so
    // front() never meets an empty list.
    EXPECT_TRUE(recorder().shown.empty()) << recorder().shown.front().text.toStdString();
}

TEST_F(MainWindowTest, TheFlowsheetFillsTheTaskViewAndScrollsWhereTheWindowIsSmaller)
{
    logIn("KELPO", "7");
    openExample();
    QApplication::processEvents();
    auto* flowsheet = window->findChild<FlowsheetWidget*>("picFlowsheet");
    auto* taskView = window->findChild<QWidget*>("taskView");
    auto* hsb = window->findChild<QScrollBar*>("hsbGui");
    auto* vsb = window->findChild<QScrollBar*>("vsbGui");
    ASSERT_TRUE(flowsheet && taskView && hsb && vsb);
    // A visible bar takes its thickness from the other direction: the vertical bar narrows the
    // drawing, the horizontal one lowers it. With a view 800 wide and a vertical bar of 17, the
    // flowsheet must be 783 wide. Its image must have exactly the widget's size.
    const auto expectFilled = [&] {
        EXPECT_EQ(flowsheet->width(), taskView->width() - (vsb->isVisible() ? vsb->width() : 0));
        EXPECT_EQ(flowsheet->height(), taskView->height() - (hsb->isVisible() ? hsb->height() : 0));
        EXPECT_EQ(flowsheet->image().size(), flowsheet->size());
    };
    expectFilled();

    // In a smaller window the drawing reaches beyond the view: the bars come
    // and move the view over it.
    window->showNormal();
    // Half the width the drawing has just filled is too little for it, which brings the horizontal
    // bar the rest of the test works with.
    window->resize(flowsheet->width() / 2, flowsheet->height() / 2 + 100);
    QApplication::processEvents();
    expectFilled();
    ASSERT_TRUE(hsb->isVisible());
    EXPECT_GT(hsb->maximum(), 0);
    // Dividing the pixel width by ScaleX turns it into the units of OriginX and MaxX, so the right
    // side is the right edge of what is in view.
    EXPECT_GE(gView.MaxX, gView.OriginX + flowsheet->width() / gView.ScaleX);
    hsb->setValue(hsb->maximum());
    // The bar's value is the origin itself, with no conversion between them.
    EXPECT_EQ(gView.OriginX, hsb->maximum());
    // The drawing's right end is now in view.
    EXPECT_LE(gView.MaxX, gView.OriginX + flowsheet->width() / gView.ScaleX + 1);
}

TEST_F(MainWindowTest, RestoredWindowsBelowTheirLeastSizeSnapBack)
{
    // The limits are in twips. Where a pixel is 15 twips, 8500 gives 567 pixels and 1600 gives
    // 107.
    const int width = qRound(8500 / TwipsPerPixelX());
    window->show();
    window->Activate();
    window->resize(100, 40);
    EXPECT_GE(window->width(), width);
    EXPECT_GE(window->height(), qRound(1600 / TwipsPerPixelY()));

    openExample();
    window->showNormal();
    window->resize(100, 40);
    EXPECT_GE(window->width(), width);
    EXPECT_GE(window->height(), qRound(1300 / TwipsPerPixelY()));
    // With a task open the height limit drops from 1600 to 1300 twips while the width limit stays.
    // At 15 twips to the pixel the height must end up between 87 and 107.
    EXPECT_LT(window->height(), qRound(1600 / TwipsPerPixelY()) + 1);
}

TEST_F(MainWindowTest, ClosingAConsistentModifiedTaskSavesItOnceAfterABackup)
{
    logIn("KELPO", "7");
    openExample();
    modifyTask();
    registerModalForm("frmOkNo", [] {});
    // Option 1 is the choice that keeps a backup before saving, as the checks below show; the
    // failing save further down answers with Option 0.
    recorder().onModal("frmOkNo", [] {
        gQuestion.Answer = -1;
        gQuestion.Option = 1;
    });
    const QString bak = gFolders.Task + "MASSBAL.BAK";
    // Removed first, so that a backup found afterwards can only come from this close.
    QFile::remove(bak);
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(recorder().modalsShown.count("frmOkNo"), 1);
    EXPECT_TRUE(QFileInfo(bak).isFile());
    EXPECT_TRUE(test::readFile(examplePath()).contains("Changed title"));
    // The backup must hold the file as it was before the change, so it has to be made before the
    // save overwrites it.
    EXPECT_FALSE(test::readFile(bak).contains("Changed title"));
    EXPECT_FALSE(gAppState.TaskModified);
}

TEST_F(MainWindowTest, ClosingAnInconsistentModifiedTaskAsksTwiceAndTheSecondNoKeepsTheWindow)
{
    logIn("KELPO", "7");
    openExample();
    // The feed turned round: the splitter has no inlet any more.
    const int from = gTask.FromNode[1];
    gTask.FromNode[1] = gTask.ToNode[1];
    gTask.ToNode[1] = from;
    ASSERT_FALSE(IsTaskOK(QString(), QString()));
    // Do not save; then do not throw the changes away.
    recorder().scriptAnswer(MsgAnswer::No);
    recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_FALSE(closeWindow());
    // An ASSERT, because the lines below index the first two messages.
    ASSERT_EQ(recorder().shown.size(), 2u);
    EXPECT_EQ(recorder().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(recorder().shown[0].text.startsWith(GetText(775)));
    EXPECT_EQ(recorder().shown[1].text, GetText(448) + "\r\n" + GetText(938));
    // The refused close must leave the edit in place: the stream still ends where it used to
    // begin.
    EXPECT_EQ(gTask.ToNode[1], from);
    EXPECT_TRUE(window->isVisible());

    // Yes to the second question puts the task back as it was opened (the
    // logout question then keeps the window, so the task can be looked at).
    recorder().clear();
    // Answers are used up in the order they are scripted: saving, throwing away, logging out.
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::No})
        recorder().scriptAnswer(a);
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(recorder().shown.size(), 3u);
    EXPECT_EQ(gTask.FromNode.value(1), from);
    EXPECT_FALSE(gAppState.TaskModified);
}

TEST_F(MainWindowTest, AFailingSaveKeepsTheWindowAndTheModifiedFlag)
{
    logIn("KELPO", "7");
    openExample();
    modifyTask();
    // The task file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QFile::remove(examplePath()));
    // A folder at the file's own path makes writing fail whatever rights the account running the
    // tests has, which a read-only file would not ensure.
    ASSERT_TRUE(QDir().mkpath(examplePath()));
    // The program's question box, answered Save.
    registerModalForm("frmOkNo", [] {});
    recorder().onModal("frmOkNo", [] {
        gQuestion.Answer = -1;
        gQuestion.Option = 0;
    });
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(recorder().modalsShown.count("frmOkNo"), 1);
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gTask.Title, QStringLiteral("Changed title"));
    EXPECT_TRUE(window->isVisible());
    // QFile::remove does not delete a folder, so one left here would block the copy in a later
    // openExample under the same root.
    QDir(examplePath()).removeRecursively();
}

TEST_F(MainWindowTest, ClosingTheVariantViewLeavesItInstead)
{
    logIn("KELPO", "7");
    openExample();
    // A copy by value, taken while the task is still the base, to compare with after the variant
    // is left.
    const TaskModel base = gTask;
    SaveSolutionSnapshot();
    gGuiMode = GuiModeVariant;
    gVariantMode = true;
    gTask.Variant.Id = 3;
    // As a variant opens: the copies it is compared with on leaving.
    gVariantLoaded = gTask;
    // With both copies equal to the task, leaving finds no change to ask about, which is why no
    // message is expected.
    gVariantMerged = gTask;
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(recorder().shown.empty());
    // The base view is back: the variant is left, not the program.
    EXPECT_FALSE(gVariantMode);
    EXPECT_EQ(gGuiMode, GuiModeNone);
    EXPECT_TRUE(gTask == base);
    EXPECT_TRUE(item("mnuGUI", 0)->isVisible());
}

TEST_F(MainWindowTest, AnInteractiveLoginIsAskedToLogOutAndLeavesTwoLogbookLines)
{
    logIn("KELPO", "7");
    // Taken before the refused close, so the before + 1 further down also proves that the refusal
    // wrote no such line.
    const int before = logbookLines(GetText(1656, 0) + ": ");
    recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(933));
    EXPECT_EQ(recorder().shown[0].title, "VORAN");

    const int ended = logbookLines(GetText(1367, 0) + ": ");
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(logbookLines(GetText(1656, 0) + ": "), before + 1);
    EXPECT_EQ(logbookLines(GetText(1367, 0) + ": "), ended + 1);
}

TEST_F(MainWindowTest, AUserHandedOverOnTheCommandLineIsNotAskedToLogOut)
{
    logIn("KELPO", "7");
    // The command line gives the name in lower case and the login has it in upper case; the
    // handover is expected to count all the same.
    window->setCommandLine({"VORAN_USER:kelpo", "VORAN_LANG:0"});
    const int before = logbookLines(GetText(1656, 0));
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(logbookLines(GetText(1656, 0)), before);
}

// A user who may only view the task is told so in the status line as soon
// as the task shows, and again after a login that leaves the view only.
TEST_F(MainWindowTest, AViewOnlyTaskSaysSoInTheStatusLine)
{
    // Rights "1" lead to the view-only mode, while the "7" of the other tests lets the same task
    // open for editing.
    logIn("VIEWER", "1");
    openExample();
    ASSERT_EQ(gGuiMode, GuiModeViewOnly);
    EXPECT_EQ(window->panelCaption(1), GetText(353));
    // The login form returns without changing the user, so the status line must be written again
    // for the same rights.
    recorder().onModal("frmPass", [] {});
    item("mnuProgram", 0)->trigger();
    EXPECT_EQ(window->panelCaption(1), GetText(353));
    recorder().modalHandlers.erase("frmPass");
}

TEST_F(MainWindowTest, AViewOnlyCloseAsksNoSaveQuestionButStillLogsOut)
{
    logIn("VIEWER", "1");
    openExample();
    EXPECT_EQ(gGuiMode, GuiModeViewOnly);
    // With the task changed in memory, the single question below shows that it is the view-only
    // mode which suppresses the save question, not an unchanged task.
    modifyTask();
    recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(933));
}

TEST_F(MainWindowTest, ATaskThatABatchRunHoldsOpensForViewingOnly)
{
    logIn("KELPO", "7");
    // The test itself holds the lock in place of a batch run, on the path the opening looks at.
    // tryLock(0) makes one attempt without waiting.
    QLockFile batchRun(TaskLockPath(examplePath()));
    ASSERT_TRUE(batchRun.tryLock(0));
    openExample();
    // The user's rights would allow editing; the held lock outweighs them.
    EXPECT_EQ(gGuiMode, GuiModeViewOnly);
    EXPECT_TRUE(gTaskViewOnly);
    ASSERT_EQ(recorder().shown.size(), 1u);
    // Only the fixed start and end of the message are compared, since the part in parentheses
    // varies.
    EXPECT_TRUE(recorder().shown[0].text.startsWith(GetText(9184) + " (")) << recorder().shown[0].text.toStdString();
    EXPECT_TRUE(recorder().shown[0].text.endsWith(GetText(9185)));

    // Once the run has ended, the next opening may edit again.
    batchRun.unlock();
    // Drops the message of the first opening, so the last check speaks for the second one alone.
    recorder().clear();
    openExample();
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_FALSE(gTaskViewOnly);
    EXPECT_TRUE(recorder().shown.empty());
}
