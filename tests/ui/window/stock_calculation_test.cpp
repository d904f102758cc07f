// Calculation > Calculate on a task with a tank whose stock stream needs the
// opening stock of the period: from the task's history, or asked for.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "history/history_db.h"
#include "solver/stock_task.h"
#include "taskfile/task_file.h"
#include "ui/main/window/main_menu_tree.h"

#include <QFile>

using namespace voran;

namespace {

using test::recorder;

// Calculates a saved tank task through the menus and checks where its opening stock comes from.
// SetUp builds the task and writes it as TANK.BDT; openAndCalculate() opens that file, with a
// handler answering the load dialog, and starts the run. A test must store the history or script
// its answer before that call, and reads gTask and the recorder after it.
class StockCalculationTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        logIn("KELPO", "7");
        ASSERT_TRUE(test::loadStockTask(test::freshFolder("stock-window-build"), tank));
        gTaskFile.Folder = gFolders.Task;
        gTaskFile.Name = QStringLiteral("TANK");
        gTaskFile.Extension = QStringLiteral(".BDT");
        // Files left by an earlier run must not influence this one; an old .BAK would also fail
        // the check that none remains.
        for (const char* ext : {".BDT", ".DB", ".RES", ".WRN", ".BAK"})
            QFile::remove(gFolders.Task + "TANK" + ext);
        ASSERT_TRUE(WriteTaskFile(gFolders.Task + "TANK.BDT"));
    }
    void TearDown() override
    {
        CloseHistoryDb(false);
        gRunFiles.InteractiveLog.clear();
        test::MainWindowTest::TearDown();
    }
    void openAndCalculate()
    {
        recorder().onModal("frmLoad", [] {
            gTaskFile.Folder = gFolders.Task;
            gTaskFile.Name = QStringLiteral("TANK");
            gTaskFile.Extension = QStringLiteral(".BDT");
            gTaskFile.DialogResult = true;
        });
        window->show();
        window->Activate();
        item("mnuTask", menu::kTaskOpen)->trigger();
        // A failed ASSERT leaves only this helper, so the run is not started but the calling test
        // goes on.
        ASSERT_EQ(gTaskFile.Name, QStringLiteral("TANK"));
        ASSERT_EQ(gTask.BalanceEnd, QStringLiteral("02.01.2024 06:00"));
        item("mnuSolver", menu::kCalculate)->trigger();
    }
    bool asked(int text) const
    {
        // Compares the beginning only, so a message may continue after the catalogue text.
        for (const MessageRequest& m : recorder().shown)
            if (m.text.startsWith(GetText(text)))
                return true;
        return false;
    }

    test::StockTask tank;
};

TEST_F(StockCalculationTest, TheOpeningStockOfTheHistoryIsUsedWithoutAQuestion)
{
    ASSERT_TRUE(test::storeOpeningStock(tank.stock, 476));
    CloseHistoryDb(false);
    openAndCalculate();
    EXPECT_EQ(gTask.Solved, -1);
    // The companions are gone with the run: the task itself is unchanged.
    EXPECT_FALSE(QFile::exists(gFolders.Task + "TANK.BAK"));
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_FALSE(asked(1804));
    EXPECT_FALSE(recorder().modalsShown.contains("frmEdit"));
}

TEST_F(StockCalculationTest, NoToTheMissingStockQuestionRunsNothing)
{
    // Scripted beforehand because the question comes up while the menu item is still being
    // handled.
    recorder().scriptAnswer(MsgAnswer::No);
    openAndCalculate();
    EXPECT_TRUE(asked(1804));
    EXPECT_NE(gTask.Solved, -1);
    EXPECT_FALSE(recorder().modalsShown.contains("frmEdit"));
    // The stock stream is the last one, so a count equal to its index shows that no stream was
    // left behind it.
    EXPECT_EQ(gTask.Streams.Count, tank.stock);
}

}  // namespace
