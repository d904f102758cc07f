// The Task and Calculation menus driven through their items: opening a task
// through the file dialog, calculating it, the save rules around a run, new
// tasks, deleted recent tasks and the statistics program.
#include "main_window_fixture.h"

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/db/db_openers.h"
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "scenarios/ui/whatif_window.h"
#include "scenarios/whatif/whatif_db.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_save.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/tracking_panel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace voran;

namespace {

using test::recorder;

// Every test starts from a writable copy of MASSBAL in the task folder with no listing, warnings,
// backup or log beside it, so a file found afterwards was written by the command under test. The
// usual path is openThroughTheDialog, a change to the global task, a triggered menu item, then a
// look at the files, the globals and what the recorder saw.
class TaskMenusTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        // QFile::copy refuses to overwrite, so a copy left by an earlier test has to go first.
        QFile::remove(examplePath());
        ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/MASSBAL.BDT", examplePath()));
        // The copy takes over the permissions of its source. From a read-only source tree it could
        // not be written, and the tests that save the task would fail.
        QFile::setPermissions(examplePath(), QFile::ReadOwner | QFile::WriteOwner);
        // A listing or warnings file left from an earlier run would satisfy, or break, the
        // existence checks of the tests.
        for (const char* ext : {".RES", ".WRN", ".BAK"})
            QFile::remove(gFolders.Task + "MASSBAL" + ext);
        QFile::remove(gFolders.Task + "VORAN.ERR");
    }
    void TearDown() override
    {
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    // Task > Open with the file dialog answering the example.
    void openThroughTheDialog()
    {
        // The handler plays the user: it fills gTaskFile with the chosen file, and DialogResult
        // true stands for a confirmed dialog.
        recorder().onModal("frmLoad", [] {
            gTaskFile.Folder = gFolders.Task;
            gTaskFile.Name = QStringLiteral("MASSBAL");
            gTaskFile.Extension = QStringLiteral(".BDT");
            gTaskFile.DialogResult = true;
        });
        window->show();
        window->Activate();
        item("mnuTask", menu::kTaskOpen)->trigger();
        ASSERT_TRUE(window->isTaskShown());
        ASSERT_EQ(gTaskFile.Name, QStringLiteral("MASSBAL"));
    }
    void calculate() { item("mnuSolver", menu::kCalculate)->trigger(); }
    static QString taskFile(const char* ext) { return gFolders.Task + "MASSBAL" + ext; }
    // The question box of the save question, answered.
    static void answerSaveQuestion(bool save)
    {
        // The form is registered with an empty body, and the recorder's handler gives the answer:
        // -1 to save, 0 to decline.
        registerModalForm("frmOkNo", [] {});
        recorder().onModal("frmOkNo", [save] {
            gQuestion.Answer = save ? -1 : 0;
            gQuestion.Option = 0;
        });
    }
};

TEST_F(TaskMenusTest, OpenThenCalculateWritesTheListingAndShowsTheSolvedTask)
{
    openThroughTheDialog();
    // An unmodified task is the precondition here: the run goes ahead without the save question.
    EXPECT_FALSE(gAppState.TaskModified);
    calculate();
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_TRUE(QFileInfo(taskFile(".RES")).size() > 0);
    EXPECT_EQ(gRunFiles.RunLog, gFolders.Task + "VORAN.ERR");
    // The run's own lines decide whether the log is shown (after the
    // listing) and kept as the task's warnings.
    const bool shown = recorder().modalsShown.contains("frmBrow") && gBrowsePath == gRunFiles.RunLog;
    // Both outcomes are allowed, but they must agree: a log that was shown is kept as .WRN, and
    // one that was not shown leaves no such file. Because the log comes after the listing,
    // gBrowsePath still names it when it was shown.
    EXPECT_EQ(QFileInfo::exists(taskFile(".WRN")), shown);
    EXPECT_EQ(gCallerForm, static_cast<StatusPanels*>(window.get()));
}

TEST_F(TaskMenusTest, CalculateWhileTrackingClosesTheTrackingWindowAndLeavesViewOnly)
{
    openThroughTheDialog();
    gGuiMode = GuiModeStreams;
    // Triggering a disabled QAction does nothing, so the item is enabled first.
    item("mnuSystem", 16)->setEnabled(true);
    item("mnuSystem", 16)->trigger();
    ComponentTrackingPanel* panel = window->trackingPanel();
    ASSERT_FALSE(panel->isHidden());
    // The first component as its button chooses it (the example's task
    // balances no component, so the window has no button to click).
    window->optComp_Click(0);
    ASSERT_EQ(gGuiMode, GuiModeViewOnly);
    // Buttons count from 0 and components from 1, so button 0 tracks component 1, and 0 is left to
    // mean that none is tracked.
    ASSERT_EQ(gView.TrackedComponent, 1);
    calculate();
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(panel->Tag.isEmpty());
    EXPECT_EQ(gView.TrackedComponent, 0);
    // The editing menus work again: the mode is no longer view-only.
    EXPECT_NE(gGuiMode, GuiModeViewOnly);
}

TEST_F(TaskMenusTest, ARunThatLogsLinesShowsTheLogAndKeepsItOnceAsWarnings)
{
    openThroughTheDialog();
    // A measurement far off its balance leaves warnings in the log.
    gTask.Streams.MeasuredValue[1] *= 40;
    // With the saved copy made equal to the changed task, the distorted value does not count as an
    // unsaved change, and calculate goes straight to the run.
    gTaskSaved = gTask;
    calculate();
    ASSERT_TRUE(recorder().modalsShown.contains("frmBrow"));
    EXPECT_EQ(gBrowsePath, gFolders.Task + "VORAN.ERR");
    ASSERT_TRUE(QFileInfo::exists(taskFile(".WRN")));
    const QByteArray first = test::readFile(taskFile(".WRN"));
    // The second run starts without the old log. Equal bytes in .WRN then show that its warnings
    // replace those of the first run instead of being added to them.
    QFile::remove(gFolders.Task + "VORAN.ERR");
    calculate();
    EXPECT_EQ(test::readFile(taskFile(".WRN")), first);
}

TEST_F(TaskMenusTest, CalculateOnAModifiedTaskAsksToSaveAndNoRunsNothing)
{
    openThroughTheDialog();
    gTask.Title = QStringLiteral("Changed title");
    answerSaveQuestion(false);
    calculate();
    // Declining ends the command: one question, no listing, and the task does not become solved.
    EXPECT_EQ(recorder().modalsShown.count("frmOkNo"), 1);
    EXPECT_FALSE(QFileInfo::exists(taskFile(".RES")));
    EXPECT_NE(gTask.Solved, -1);

    // Saved: the run goes on.
    recorder().clear();
    answerSaveQuestion(true);
    calculate();
    // The title in the file on disk proves that the save really happened, not only that the
    // question was answered.
    EXPECT_TRUE(test::readFile(examplePath()).contains("Changed title"));
    EXPECT_TRUE(QFileInfo::exists(taskFile(".RES")));
}

// Calculate offers to save a modified task. The results item only shows one message and opens no
// listing.
TEST_F(TaskMenusTest, OtherCalculationItemsRefuseAModifiedTask)
{
    openThroughTheDialog();
    gTask.Title = QStringLiteral("Changed title");
    // The menu disables the item; the handler refuses it all the same.
    window->mnuSolver_Click(menu::kCalcResults);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(808) + "\r\n" + GetText(821));
    EXPECT_FALSE(recorder().modalsShown.contains("frmBrow"));
}

TEST_F(TaskMenusTest, AnInconsistentTaskShowsItsLogAndNeverRuns)
{
    openThroughTheDialog();
    // Checked before the run as well, so that the missing listing at the end says something about
    // the run and not about the set-up.
    ASSERT_FALSE(QFileInfo::exists(taskFile(".RES")));
    // An equation that does not parse.
    addUnparsableEquation();
    // The saved copy gets the bad equation too, so the refusal comes from the consistency check
    // and not from the save question.
    gTaskSaved = gTask;
    calculate();
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_EQ(recorder().shown[0].text, GetText(775) + "\r\n" + GetText(422));
    EXPECT_TRUE(recorder().modalsShown.contains("frmBrow"));
    // Should a listing exist after all, its first 400 bytes are printed with the failure.
    EXPECT_FALSE(QFileInfo::exists(taskFile(".RES"))) << test::readFile(taskFile(".RES")).left(400).toStdString();
    EXPECT_TRUE(test::readFile(gFolders.Task + "VORAN.ERR").contains(GetText(775).toUtf8()));
}

TEST_F(TaskMenusTest, AFailingSaveBeforeTheRunRunsNothingAndKeepsTheFlag)
{
    openThroughTheDialog();
    gTask.Title = QStringLiteral("Changed title");
    // A directory now stands under the task's own file name. It cannot be written as a file, so
    // the save fails although the answer is yes.
    ASSERT_TRUE(QFile::remove(examplePath()));
    ASSERT_TRUE(QDir().mkpath(examplePath()));
    answerSaveQuestion(true);
    calculate();
    EXPECT_FALSE(QFileInfo::exists(taskFile(".RES")));
    // After the failed save the change exists only in memory, so the task must still count as
    // modified and keep its new title.
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gTask.Title, QStringLiteral("Changed title"));
    // QFile::remove does not delete a directory. Left standing, it would make the copy in the next
    // SetUp fail.
    QDir(examplePath()).removeRecursively();
}

TEST_F(TaskMenusTest, ARecentTaskWhoseFileIsGoneSaysSoAndNothingElse)
{
    openThroughTheDialog();
    // The task is in the list while its file is there, and goes afterwards.
    const QString gone = gFolders.Task + "GONE.BDT";
    ASSERT_TRUE(QFile::copy(examplePath(), gone));
    InitRecentTasks(6);
    // The order matters: the entry is added, the list is written and the menu is filled while
    // GONE.BDT still exists. Only then is the file removed, so the menu offers a task that can no
    // longer be opened.
    PrevRuns_Add(gFolders.Task, QStringLiteral("GONE.BDT"));
    WriteRecentTasks(RecentTasksFile());
    window->SetMainMenuCaptions();
    ASSERT_TRUE(QFile::remove(gone));
    recorder().clear();
    item("mnuTask", menu::kTaskRecentFirst)->trigger();
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(459) + "\r\n" + gFolders.Task + "GONE.BDT");
    // The failed opening must not touch the task already open.
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("MASSBAL"));
}

TEST_F(TaskMenusTest, NewWithAnExistingNameAsksBeforeAnythingIsDeletedAndNeedsAComponent)
{
    openThroughTheDialog();
    // This copy is compared after both attempts, as neither may change the open task.
    const TaskModel before = gTask;
    registerModalForm("frmUnits", [] {});
    registerModalForm("frmComp", [] {});
    recorder().onModal("frmLoad", [] {
        gTaskFile.Folder = gFolders.Task;
        gTaskFile.Name = QStringLiteral("MASSBAL");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gTaskFile.DialogResult = true;
    });
    // No: nothing changes.
    recorder().scriptAnswer(MsgAnswer::No);
    item("mnuTask", menu::kTaskNew)->trigger();
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_EQ(recorder().shown[0].text, GetText(12) + " 'MASSBAL' " + GetText(426) + "\r\n" + GetText(162));
    EXPECT_EQ(recorder().shown[0].title, GetText(167));
    EXPECT_TRUE(gTask == before);
    EXPECT_TRUE(QFileInfo::exists(examplePath()));

    // Yes, a header, units, but no component: text 451 and 438, the old task stays.
    recorder().clear();
    recorder().scriptAnswer(MsgAnswer::Yes);
    recorder().onModal("frmLoad", [] {
        gTaskFile.Folder = gFolders.Task;
        gTaskFile.Name = QStringLiteral("MASSBAL");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gTaskFile.DialogResult = true;
    });
    recorder().onModal("frmName", [] { gNameDialog.Name = QStringLiteral("NEW PLANT"); gCancelled = false; });
    recorder().onModal("frmUnits", [] {
        // The units dialog opens as for a new task: the basis can be chosen.
        EXPECT_EQ(gEdit.GridKind, QStringLiteral("N"));
        gCancelled = false;
    });
    // The component dialog is confirmed without adding anything, which is what makes the new task
    // incomplete.
    recorder().onModal("frmComp", [] { gCancelled = false; });
    item("mnuTask", menu::kTaskNew)->trigger();
    // The first message is the question about the existing name and the last one the refusal,
    // hence the look at the back of the list.
    ASSERT_GE(recorder().shown.size(), 2u);
    EXPECT_EQ(recorder().shown.back().text, GetText(451) + "\r\n" + GetText(438));
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(gTaskFile.Name, QStringLiteral("MASSBAL"));
    // The question was answered with yes, yet the old file is still there: agreeing to replace it
    // does not delete it while the new task can still fail.
    EXPECT_TRUE(QFileInfo::exists(examplePath()));
}

// A task made with Task > New and saved is the first recent task, in the
// menu and in the list file, as the window shows the list again from it.
TEST_F(TaskMenusTest, ANewTaskOnceSavedIsTheFirstRecentTask)
{
    static frmGUI* shown = nullptr;
    // A static can be used in the handler without a capture. It is assigned on its own line
    // because a static initializer runs only once, while each run of the test has a new window.
    shown = window.get();
    SetRecentTasksChangedHandler([] { shown->SetMainMenuCaptions(); });
    openThroughTheDialog();
    registerModalForm("frmUnits", [] {});
    registerModalForm("frmComp", [] {});
    // A file left under this name would bring up the question about an existing task, which this
    // test does not answer at that point.
    QFile::remove(gFolders.Task + "NEWPLANT.BDT");
    recorder().onModal("frmLoad", [] {
        gTaskFile.Folder = gFolders.Task;
        gTaskFile.Name = QStringLiteral("NEWPLANT");
        gTaskFile.Extension = QStringLiteral(".BDT");
        gTaskFile.DialogResult = true;
    });
    recorder().onModal("frmName", [] { gNameDialog.Name = QStringLiteral("NEW PLANT"); gCancelled = false; });
    recorder().onModal("frmUnits", [] { gCancelled = false; });
    recorder().onModal("frmComp", [] {
        // The count comes first, then the resize that gives the arrays room for it, and only then
        // the name. Index 1 is the first component.
        gTask.Components.Count = 1;
        ResizeModelArrays();
        gTask.Components.Name[1] = QStringLiteral("WATER");
        gCancelled = false;
    });
    item("mnuTask", menu::kTaskNew)->trigger();
    ASSERT_EQ(gTaskFile.Name, QStringLiteral("NEWPLANT"));
    // A task without streams yet is saved after its question.
    recorder().scriptAnswer(MsgAnswer::Yes);
    item("mnuTask", menu::kTaskSave)->trigger();
    // The handler reaches the window through a plain pointer, so it is taken off before the window
    // is destroyed.
    SetRecentTasksChangedHandler(nullptr);
    ASSERT_TRUE(QFileInfo::exists(gFolders.Task + "NEWPLANT.BDT"));
    EXPECT_TRUE(item("mnuTask", menu::kTaskRecentFirst)->text().contains("NEWPLANT.BDT"))
        << item("mnuTask", menu::kTaskRecentFirst)->text().toStdString();
    EXPECT_TRUE(QString::fromUtf8(test::readFile(RecentTasksFile())).startsWith(gFolders.Task + "NEWPLANT.BDT"));
    QFile::remove(gFolders.Task + "NEWPLANT.BDT");
}

TEST_F(TaskMenusTest, TheStatisticsProgramGetsTheUserTheLanguageAndTheTaskFolder)
{
    openThroughTheDialog();
    const QString out = gFolders.Task + "stats.args";
    QFile::remove(out);
    const QString program = StatisticsProgramPath();
    {
        // The inner block closes the file before the program is started: the script is then
        // complete on disk and no longer open for writing, which could keep the system from
        // executing it.
        QFile stub(program);
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        // The script writes each argument it receives on a line of its own. The quotes around $@
        // keep an argument with blanks in one piece.
        stub.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out + "'\n").toUtf8());
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString blanks = gFolders.Task + "with blanks/";
    QDir().mkpath(blanks);
    // The folder name holds a blank, so an argument split on the way to the program would show up
    // as an extra line.
    gTaskFile.Folder = blanks;
    window->mnuTask_Click(menu::kTaskStatistics);
    // The program runs as a process of its own. The test polls for its output for up to 50 times
    // 100 ms, that is 5 seconds.
    for (int i = 0; i < 50 && !QFileInfo::exists(out); ++i)
        QTest::qWait(100);
    // The shell creates the output file before the loop writes to it, so its existence does not
    // yet mean that the lines are there.
    QTest::qWait(100);
    EXPECT_EQ(QString::fromUtf8(test::readFile(out)),
              "VORAN_USER:KELPO\nVORAN_LANG:" + QString::number(gUser.Language) + "\nVORAN_TASK:" + blanks + "\n");
    QFile::remove(program);
}

}  // namespace

// The what-if application opened over the open task, another task chosen
// there: the main window goes on with its own task, file and settings.
TEST_F(TaskMenusTest, WhatIfOnAnotherTaskLeavesTheOpenTaskItsFileAndItsConfiguration)
{
    openThroughTheDialog();
    // Copies of all that the what-if window could change are taken before it opens and compared
    // after it has closed.
    const TaskModel task = gTask;
    const TaskModel saved = gTaskSaved;
    const QString path = gTaskFile.path();
    const TypeCFG cfg = gCfg;
    const FolderSet folders = gFolders;
    const QString heater = gFolders.Task + QStringLiteral("HEATER.BDT");
    QFile::remove(heater);
    ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/HEATER.BDT", heater));
    QFile::setPermissions(heater, QFile::ReadOwner | QFile::WriteOwner);
    // The heater's own settings: its data source and an export prefix of
    // its own, which the start of its queries reads.
    const QString heaterSettings = gFolders.Task + QStringLiteral("HEATER.CFG");
    ASSERT_TRUE(SetProfileString(heaterSettings, QStringLiteral("QIR"), QStringLiteral("DTB"), QStringLiteral("PLANT")));
    ASSERT_TRUE(SetProfileString(heaterSettings, QStringLiteral("EXPORT"), QStringLiteral("PREF"), QStringLiteral("HX_")));
    const TaskDataSettings taskData = gTaskData;
    Db whatIf;
    ASSERT_TRUE(OpenWhatIfDatabase(gFolders.Task + QStringLiteral("HEATER@W.MDB"), whatIf, false));
    // Only the database file is wanted here; the connection is closed before the window works with
    // it.
    whatIf.close();
    selectionSources().targets = [] {
        SourceEntry plant;
        plant.Id = QStringLiteral("PLANT");
        return QList<SourceEntry> {plant};
    };
    QString prefixOfTheQueries;
    // The prefix has to be caught while the query dialog opens, since gCfg is back to the main
    // task's settings once the window has closed.
    recorder().onModal("frmQiR3", [&] { prefixOfTheQueries = gCfg.ExportPrefix; });
    registerWhatIfWindow();
    // This handler runs the registered form itself, so the real window opens instead of a stub.
    // That is why registerWhatIfWindow comes first.
    recorder().onModal("frmQiR", [] { (*findModalForm(QStringLiteral("frmQiR")))(); });
    recorder().onModal("frmSelec", [heater] {
        gSelection.Id = heater;
        gCancelled = false;
    });
    QStringList seen;
    // The timer is queued before the trigger and fires inside the event loop of the modal window.
    // The final reject ends that loop and lets the trigger return.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<frmQiR*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen << form->launcher().taskLabel();
        form->cmdTask_Click();
        seen << form->launcher().taskLabel() << gSnapTask.Title << gTaskFile.Name;
        form->cmdCalc_Click();
        form->reject();
    });
    item("mnuSolver", menu::kCalcWhatIf)->trigger();
    // One label before the change of task and three values after it make four. Fewer mean that the
    // steps in the timer did not get that far.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], QStringLiteral("MASSBAL"));
    EXPECT_EQ(seen[1], QStringLiteral("HEATER"));
    EXPECT_NE(seen[2], task.Title);
    EXPECT_EQ(seen[3], QStringLiteral("HEATER"));
    EXPECT_TRUE(gTask == task);
    EXPECT_TRUE(gTaskSaved == saved);
    EXPECT_EQ(gTaskFile.path(), path);
    EXPECT_EQ(prefixOfTheQueries, QStringLiteral("HX_"));
    EXPECT_TRUE(gCfg == cfg);
    EXPECT_TRUE(gTaskData == taskData);
    EXPECT_EQ(gFolders.Task, folders.Task);
    EXPECT_EQ(gUser.Id, QStringLiteral("KELPO"));
    EXPECT_TRUE(window->isTaskShown());
    // The source list is shared by the whole program, so the test's own entry is taken out again.
    selectionSources().targets = nullptr;
}

// Calculation > Restore M-types draws the flowsheet anew from the restored
// types: a stream measured again is drawn solid at once, as a redraw of the
// Flowsheet menu draws it.
TEST_F(TaskMenusTest, RestoredMeasurementTypesAreDrawnAtOnce)
{
    openThroughTheDialog();
    auto* flowsheet = window->findChild<FlowsheetWidget*>();
    ASSERT_TRUE(flowsheet);
    ASSERT_EQ(gTask.Streams.Type[1].left(1), QStringLiteral("M"));
    // A separate copy of the pixels, which later redraws of the widget cannot change.
    const QImage measured = flowsheet->image().copy();
    gTask.Streams.Type[1] = QStringLiteral("N");
    item("mnuSystem", 0)->trigger();
    const QImage unmeasured = flowsheet->image().copy();
    // If both drawings looked alike, the comparison at the end would prove nothing about the
    // redraw.
    ASSERT_NE(unmeasured, measured);
    registerModalForm("frmEditTp", [] {});
    recorder().onModal("frmEditTp", [] {
        gTask.Streams.Type[1] = QStringLiteral("M");
        gCancelled = false;
    });
    item("mnuSolver", menu::kCalcRestoreTypes)->trigger();
    EXPECT_EQ(gTask.Streams.Type[1], QStringLiteral("M"));
    EXPECT_EQ(flowsheet->image(), measured);
    // The pictures are saved for viewing only when the environment variable names a folder; the
    // result of the test does not depend on them.
    if (const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR"); !dir.isEmpty()) {
        unmeasured.save(dir + "/restore-types-before.png");
        flowsheet->image().save(dir + "/restore-types-after.png");
    }
}
