// The Task menu's data submenus driven through their items: the import of one
// period (cancelled, applied, stopped), the editors of the whole task, the
// variable export listing and the history database.
#include "main_window_fixture.h"

#include "core/appinfo/not_yet_available.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/util/date_text.h"
#include "exchange/measured_import.h"
#include "history/hist_date_lists.h"
#include "history/hist_setup_request.h"
#include "history/history_db.h"
#include "history/history_period_writer.h"
#include "history/history_variables.h"
#include "taskfile/task_family.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window/main_menu_tree.h"

#include <QCoreApplication>

#include <algorithm>
#include <QFile>
#include <QFileInfo>

using namespace voran;

namespace {

using test::recorder;

// Stores the period of 01.03.2024 with one measured value of the first item
// of `kind` into the task's history, created when missing.
bool StoreOnePeriod(const QString& kind, double measured)
{
    // Without an open history there is nothing to write to or close, so the helper gives up here
    // and the caller's ASSERT_TRUE reports it.
    if (!CreateOrOpenHistoryDb())
        return false;
    HistValueRow row;
    row.Kind = kind;
    row.Item = 1;
    row.Measured = measured;
    HistPeriodWrite period;
    period.start = DateSerial(2024, 3, 1);
    // The stored period gets the length the open task balances over.
    period.minutes = gTask.BalancingPeriod;
    // The result is kept so that the history is closed after a failed write as well.
    const bool stored = WriteHistoryPeriod(period, {row});
    CloseHistoryDb(true);
    return stored;
}

// Every test starts with the MASSBAL example open, no history database, an empty log and nothing
// recorded. Import tests put a function of their own in place of the measured values reader: it
// changes the task as an import would, and its return value decides whether the changes stay (-1)
// or are undone (0).
class TaskDataMenusTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        QFile::remove(gFolders.Task + "VORAN.ERR");
        QFile::remove(gFolders.Task + "MASSBAL.DB");
        openExample();
        // Messages and dialogs from opening the example are dropped, so the tests can count their
        // own from zero.
        recorder().clear();
    }
    void TearDown() override
    {
        // The readers refer to local variables of the test that has just ended and must not be
        // called again.
        setMeasuredValuesReader({});
        // The history is closed before its files are removed, since an open database can keep them
        // from being deleted.
        CloseHistoryDb(true);
        // The next tests open the example without a history.
        RemoveHistoryFiles(gFolders.Task, "MASSBAL");
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    // The import kind picker answers `kind`.
    static void chooseImportKind(const QString& kind)
    {
        recorder().onModal("frmSelec", [kind] {
            gSelection.Id = kind;
            gCancelled = false;
        });
    }
    void import() { window->MenuItemClicked("mnuTaskImport", 0); }
    bool shownText(const QString& text) const
    {
        // The whole text has to match; a message that merely contains it does not count.
        for (const MessageRequest& m : recorder().shown)
            if (m.text == text)
                return true;
        return false;
    }
    static QString log() { return QString::fromUtf8(test::readFile(gFolders.Task + "VORAN.ERR")); }
};

TEST_F(TaskDataMenusTest, CancellingTheImportKindChangesNothingAndLeavesModeAndActionAtNone)
{
    gGuiMode = GuiModeNodes;
    gGuiAction = ActMove;
    int reads = 0;
    // The reader counts its calls and reports success, so one that ran in spite of the cancelled
    // picker would show in the count.
    setMeasuredValuesReader([&](StatusPanels*, int, int, const bool&, QString&) { return ++reads, -1; });
    const TaskModel before = gTask;
    import();
    EXPECT_TRUE(recorder().modalsShown.contains("frmSelec"));
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(gGuiMode, GuiModeNone);
    EXPECT_EQ(gGuiAction, ActNone);
}

TEST_F(TaskDataMenusTest, AnAppliedImportKeepsTheValuesAndLogsTheUser)
{
    chooseImportKind("2");
    gGuiMode = GuiModeNodes;
    // No import kind used here is -1, so the check for 2 also proves that the reader was called
    // and that the picker's text "2" reached it as a number.
    int kindRead = -1;
    setMeasuredValuesReader([&](StatusPanels*, int method, int kind, const bool&, QString&) {
        EXPECT_EQ(method, 0);
        kindRead = kind;
        gTask.Streams.MeasuredValue[1] = 123.5;
        // With -1 the reader reports success, and the value it put into the task stays.
        return -1;
    });
    import();
    EXPECT_EQ(kindRead, 2);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 123.5);
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_TRUE(shownText(GetText(1159) + "\r\n" + GetText(676)));
    EXPECT_TRUE(log().contains(GetText(1478) + ' ' + GetText(586)));
    EXPECT_TRUE(log().contains(GetText(402) + " KELPO"));
    // Mode and action are put back.
    EXPECT_EQ(gGuiMode, GuiModeNodes);
}

TEST_F(TaskDataMenusTest, AnImportThatReadsNothingRestoresTheTask)
{
    chooseImportKind("1");
    setMeasuredValuesReader([](StatusPanels*, int, int, const bool&, QString&) {
        // Two different parts of the task are changed before the reader reports 0, so restoring
        // the measured values alone would not be enough.
        gTask.Streams.MeasuredValue[1] = -7;
        gTask.BalanceEnd = QStringLiteral("01.02.2026 10:00");
        return 0;
    });
    const TaskModel before = gTask;
    import();
    EXPECT_TRUE(gTask == before);
    EXPECT_TRUE(log().contains(GetText(422)));
}

TEST_F(TaskDataMenusTest, StopImportingDuringALongImportRestoresTheTaskAndSaysSo)
{
    chooseImportKind("1");
    gGuiMode = GuiModeNodes;
    const TaskModel before = gTask;
    bool offeredOnlyStop = false;
    int yields = 0;
    // The stop flag comes in by reference and is read again on every pass, which is how a click
    // made during the import reaches the loop.
    setMeasuredValuesReader([&](StatusPanels*, int, int, const bool& stop, QString& message) {
        gTask.Streams.MeasuredValue[1] = 999;
        // The upper bound ends the test even if the stop request never arrives.
        for (; yields < 100000 && !stop; ++yields) {
            // The menu can only react while events are processed, so a long import has to yield
            // like this on each pass.
            QCoreApplication::processEvents();
            if (yields == 10) {
                bool othersOff = true;
                // While the import runs, the entries from kTask to kVariants must be off and only
                // the stop entry offered. This is looked at before the click, because afterwards
                // the menu is put back.
                for (int i = menu::kTask; i <= menu::kVariants; ++i)
                    othersOff = othersOff && !item("mnuGUI", i)->isEnabled();
                offeredOnlyStop = othersOff && item("mnuGUI", menu::kStopImporting)->isVisible();
                item("mnuGUI", menu::kStopImporting)->trigger();
            }
        }
        if (stop) {
            // The reader hands its reason back in message; the import writes it to the log and
            // shows it once.
            message = GetText(573);
            return 0;
        }
        return -1;
    });
    EXPECT_EQ(window->SingleImport(), ImportOutcome::Stopped);
    EXPECT_TRUE(offeredOnlyStop);
    // The click comes on the pass with yields at 10. The loop then counts to 11, sees the flag and
    // ends, so 11 is expected and 12 is the limit.
    EXPECT_LE(yields, 12) << "the import ends at its next test of the flag";
    EXPECT_TRUE(gTask == before);
    // The flag is cleared after the stop; left set, it would end the next import at once.
    EXPECT_FALSE(gStopImport);
    EXPECT_TRUE(log().contains(GetText(573) + ": " + GetText(422)));
    EXPECT_EQ(std::count_if(recorder().shown.begin(), recorder().shown.end(),
                            [](const MessageRequest& m) { return m.text == GetText(573); }),
              1);
    EXPECT_FALSE(item("mnuGUI", menu::kStopImporting)->isVisible());
    EXPECT_TRUE(item("mnuGUI", menu::kTask)->isEnabled());

    // Through the menu a stopped import puts mode and action back.
    import();
    EXPECT_EQ(gGuiMode, GuiModeNodes);
}

TEST_F(TaskDataMenusTest, ClosingTheWindowDuringAnImportStopsItAndKeepsTheWindow)
{
    chooseImportKind("1");
    window->show();
    const TaskModel before = gTask;
    // Starting from true, the variable turns false only if the reader ran and the window refused
    // to close.
    bool closed = true;
    setMeasuredValuesReader([&](StatusPanels*, int, int, const bool& stop, QString&) {
        gTask.Streams.MeasuredValue[1] = 999;
        // Closing in the middle of the import is refused and taken as a request to stop. The loop
        // below then waits for the flag, for at most 1000 passes.
        closed = window->close();
        for (int i = 0; i < 1000 && !stop; ++i)
            QCoreApplication::processEvents();
        return stop ? 0 : -1;
    });
    EXPECT_EQ(window->SingleImport(), ImportOutcome::Stopped);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(gTask == before);
}

TEST_F(TaskDataMenusTest, EditorsOfTheWholeTaskNeedAVariableList)
{
    // Item 4 opens the import editor and item 7 the export editor; both start on the streams of
    // the whole task.
    for (const int index : {4, 7}) {
        recorder().clear();
        window->MenuItemClicked("mnuTaskImport", index);
        ASSERT_TRUE(recorder().modalsShown.contains(index == 4 ? "frmImp" : "frmExp")) << index;
        EXPECT_EQ(gEdit.Kind, 0);
        EXPECT_EQ(gEdit.GridKind, QStringLiteral("S"));
    }
    // The streams and the five other variable lists are all emptied, since a single list with
    // entries would still give the editor something to show.
    gTask.Streams.Count = 0;
    for (VariableList* list : {&gTask.Temperatures, &gTask.Pressures, &gTask.Wetnesses, &gTask.Roughnesses,
                               &gTask.Auxiliaries})
        list->Count = 0;
    recorder().clear();
    window->MenuItemClicked("mnuTaskImport", 4);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(595) + "\r\n" + GetText(596) + "\r\n" + GetText(422));
    EXPECT_FALSE(recorder().modalsShown.contains("frmImp"));
}

TEST_F(TaskDataMenusTest, ExportVariablesLeavesTheTasksExportTargetUnchanged)
{
    gTask.Target = QStringLiteral("PLANTDB");
    QString offered;
    recorder().onModal("frmSelec", [&] {
        // What the picker is offered is noted before the choice overwrites it: the kind of list
        // and, as the preselected entry, the task's own target.
        offered = PickCodeText(gSelection.Code) + '|' + gSelection.Id;
        gSelection.Id = QStringLiteral("OTHERDB");
        gCancelled = false;
    });
    window->MenuItemClicked("mnuTaskImport", 9);
    EXPECT_EQ(offered, QStringLiteral("ET|PLANTDB"));
    // OTHERDB was chosen for this one listing only, so the task still names PLANTDB.
    EXPECT_EQ(gTask.Target, QStringLiteral("PLANTDB"));
}

TEST_F(TaskDataMenusTest, ImportAndExportRefusesAnInconsistentTask)
{
    // The bad equation is the only thing wrong with the task, and it is enough to keep the dialog
    // closed.
    addUnparsableEquation();
    window->MenuItemClicked("mnuTaskImport", 1);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, GetText(775) + "\r\n" + GetText(422));
    EXPECT_FALSE(recorder().modalsShown.contains("frmImp2"));
}

TEST_F(TaskDataMenusTest, CycleImportAndHistoryGroupsWantAModifiedTaskSavedFirst)
{
    // The history is created first, because the second command of the table works on it.
    window->MenuItemClicked("mnuTaskHistory", 0);
    registerModalForm("frmOkNo", [] {});
    const std::pair<const char*, int> commands[] = {{"mnuTaskImport", 1}, {"mnuTaskHistory", 6}};
    for (const auto& [array, index] : commands) {
        // The index alone tells the two commands apart: 1 belongs to the cycle import, 6 to the
        // history groups.
        const QString form = index == 1 ? "frmImp2" : "frmGrp";
        const QString title = QStringLiteral("Title before ") + form;
        // The title differs in each round. It makes the task modified again after the save of the
        // round before, and finding it in the file proves that this round saved.
        gTask.Title = title;
        recorder().clear();
        recorder().onModal("frmOkNo", [] {
            gQuestion.Answer = 0;
            gQuestion.Option = 0;
        });
        window->MenuItemClicked(array, index);
        EXPECT_TRUE(recorder().modalsShown.contains("frmOkNo")) << array;
        EXPECT_FALSE(recorder().modalsShown.contains(form)) << array << " opened although the save was declined";

        recorder().clear();
        recorder().onModal("frmOkNo", [] {
            // The same command is given again, now with the save accepted: the file is written and
            // the form opens.
            gQuestion.Answer = -1;
            gQuestion.Option = 0;
        });
        recorder().onModal(form, [] {});
        window->MenuItemClicked(array, index);
        EXPECT_TRUE(recorder().modalsShown.contains(form)) << array;
        EXPECT_TRUE(test::readFile(examplePath()).contains(title.toUtf8())) << array;
        // Saved once, it is not asked again.
        recorder().clear();
        window->MenuItemClicked(array, index);
        EXPECT_FALSE(recorder().modalsShown.contains("frmOkNo")) << array;
    }
}

TEST_F(TaskDataMenusTest, SaveToHistoryOnAnUnsolvedTaskOnlyBeeps)
{
    window->MenuItemClicked("mnuTaskHistory", 0);
    ASSERT_TRUE(QFileInfo::exists(gFolders.Task + "MASSBAL.DB"));
    recorder().clear();
    // The history exists, so the missing solution is the only reason left for the refusal, which
    // shows neither a message nor a dialog.
    gTask.Solved = 0;
    window->MenuItemClicked("mnuTaskHistory", 1);
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_TRUE(recorder().modalsShown.isEmpty());
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(TaskDataMenusTest, CompactDatabaseClosesTheHistoryAndCompactsItsFile)
{
    window->MenuItemClicked("mnuTaskHistory", 0);
    const QString file = gFolders.Task + "MASSBAL.DB";
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_TRUE(recorder().shown[0].text.startsWith(GetText(1796)));
    EXPECT_TRUE(recorder().shown[0].text.contains(file));
    {
        // Space left behind by removed rows.
        Db db = Db::openFile(file, false);
        ASSERT_TRUE(db.isOpen());
        ASSERT_FALSE(RunStatement(db, SqlStatement("CREATE TABLE JUNK (X BLOB)")).error.failed());
        // The table takes up 2,000,000 bytes. Dropping it frees the pages inside the file but does
        // not by itself make the file smaller, which leaves the compaction something to remove.
        ASSERT_FALSE(RunStatement(db, SqlStatement("INSERT INTO JUNK VALUES (zeroblob(2000000))")).error.failed());
        ASSERT_FALSE(RunStatement(db, SqlStatement("DROP TABLE JUNK")).error.failed());
    }
    const qint64 before = QFileInfo(file).size();
    // The history is open at this point, so finding it closed below is the work of the command.
    ASSERT_TRUE(IsHistOpen());
    ASSERT_TRUE(gHistoryDb.Database.isOpen());
    window->MenuItemClicked("mnuTaskHistory", 4);
    EXPECT_FALSE(gHistoryDb.Database.isOpen());
    // Nearly all of the file was free space, so less than half of the old size is a cautious
    // limit.
    EXPECT_LT(QFileInfo(file).size(), before / 2);
    EXPECT_TRUE(PassesIntegrityCheck(file));
}

TEST_F(TaskDataMenusTest, DeleteRemovesTheHistoryFileAfterTheQuestion)
{
    window->MenuItemClicked("mnuTaskHistory", 0);
    const QString file = gFolders.Task + "MASSBAL.DB";
    ASSERT_TRUE(QFileInfo::exists(file));
    window->UpdateTaskMenu();
    EXPECT_FALSE(item("mnuTaskHistory", 0)->isEnabled());
    // Cancel has to come first: it must leave the file in place for the round with Ok, which
    // deletes it.
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
        recorder().clear();
        recorder().scriptAnswer(answer);
        window->MenuItemClicked("mnuTaskHistory", 3);
        ASSERT_EQ(recorder().shown.size(), 1u);
        EXPECT_EQ(QFileInfo::exists(file), answer == MsgAnswer::Cancel);
    }
    // Create is offered again.
    EXPECT_TRUE(item("mnuTaskHistory", 0)->isEnabled());
}

TEST_F(TaskDataMenusTest, RemovingStoredPeriodsNeedsAStoredPeriod)
{
    window->MenuItemClicked("mnuTaskHistory", 0);
    recorder().clear();
    int mode = -1;
    // The handler would accept the dialog, so it is the empty history and not a cancelled dialog
    // that ends the first attempt.
    recorder().onModal("frmHist", [&mode] {
        mode = gHistRequest.Mode;
        gCancelled = false;
    });
    // An empty history: a warning names it, and the dialog stays closed.
    window->MenuItemClicked("mnuTaskHistory", 2);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text,
              GetText(1796) + ": " + gTaskFile.Name + ".DB\r\nThe history holds no period.");
    EXPECT_EQ(recorder().shown[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(recorder().modalsShown.contains("frmHist"));
    // One stored period, of measured values only: the dialog opens to remove.
    ASSERT_TRUE(StoreOnePeriod("T", 20.0));
    recorder().clear();
    // The dialog's answer is set up again after the recorder was cleared.
    recorder().onModal("frmHist", [&mode] {
        mode = gHistRequest.Mode;
        gCancelled = false;
    });
    window->MenuItemClicked("mnuTaskHistory", 2);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_TRUE(recorder().modalsShown.contains("frmHist"));
    // Mode 1 asks the shared history dialog to remove periods; Excel and trends use 2 and 3.
    EXPECT_EQ(mode, 1);
}

TEST_F(TaskDataMenusTest, ViewInExcelAndViewTrendsOpenTheHistoryDialogInTheirModes)
{
    window->MenuItemClicked("mnuTaskHistory", 0);
    for (const int index : {menu::kTaskViewInExcel, menu::kTaskViewTrends}) {
        // Nothing stored yet.
        recorder().clear();
        window->MenuItemClicked("mnuTask", index);
        ASSERT_EQ(recorder().shown.size(), 1u) << index;
        EXPECT_TRUE(recorder().shown[0].text.endsWith(GetText(9463))) << index;
        EXPECT_TRUE(recorder().modalsShown.isEmpty()) << index;
    }
    ASSERT_TRUE(StoreOnePeriod("MF", 12.0));
    for (const int index : {menu::kTaskViewInExcel, menu::kTaskViewTrends}) {
        recorder().clear();
        int mode = -1;
        recorder().onModal("frmHist", [&mode] {
            mode = gHistRequest.Mode;
            // The dialog is left as cancelled, so neither output is produced and the test sees
            // only the mode that was asked for.
            gCancelled = true;
        });
        window->MenuItemClicked("mnuTask", index);
        EXPECT_TRUE(recorder().shown.empty()) << index;
        EXPECT_EQ(mode, index == menu::kTaskViewInExcel ? 2 : 3);
        // The history is closed again afterwards.
        EXPECT_FALSE(gHistoryDb.Database.isOpen());
    }
}

TEST_F(TaskDataMenusTest, ReportsAndYieldsOpenTheirManagersByKind)
{
    // Each row gives the menu array and item, the form to expect, and the kind and grid code it is
    // opened with. The kind is not the item's index: item 3 opens kind 2 in both menus.
    const std::tuple<const char*, int, const char*, int, const char*> cases[] = {
        {"mnuTaskReports", 0, "frmRep", 0, ""}, {"mnuTaskReports", 1, "frmRep", 1, ""},
        {"mnuTaskReports", 3, "frmRep", 2, ""}, {"mnuTaskYields", 0, "frmYld", 0, ""},
        {"mnuTaskYields", 3, "frmYld", 2, "N"},
    };
    for (const auto& [array, index, form, kind, code] : cases) {
        // Without this, a form opened by an earlier row would satisfy the check of a later one,
        // since rows share frmRep and frmYld.
        recorder().clear();
        recorder().onModal(form, [] {});
        window->MenuItemClicked(array, index);
        EXPECT_TRUE(recorder().modalsShown.contains(form)) << array << index;
        EXPECT_EQ(gEdit.Kind, kind) << array << index;
        EXPECT_EQ(gEdit.GridKind, QString::fromLatin1(code)) << array << index;
    }
}

}  // namespace
