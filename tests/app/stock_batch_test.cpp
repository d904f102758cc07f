// Mode AC on a task with a tank: its stock stream T1 needs the opening stock
// of the period from the task's history, and its feed is computed by a
// pre-processing function.
#include "app/batch_process.h"
#include "core/task/task_model.h"
#include "history/history_db.h"
#include "solver/stock_task.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace voran;

namespace {

int runCalculation(const QString& home, const QString& task)
{
    return test::runProgram(home, {"/A=AC", "/tN=" + home + "TASK/" + task + ".BDT", "/d1=01.01.2024", "/d2=01.01.2024",
                                 "/nI", "/nH", "/nE"})
        .exitCode;
}

// The tank task written into a fresh root, with its history when asked.
QString rootWithTankTask(const QString& name, bool withHistory)
{
    const QString home = test::freshFolder(name);
    QDir().mkpath(home + "TASK");
    test::StockTask tank;
    EXPECT_TRUE(test::loadStockTask(test::freshFolder(name + "-build"), tank));
    TaskModel& t = gTask;
    // FEED is measured as PRODUCT is.
    t.Equations.Count = 1;
    ResizeModelArrays();
    t.Equations.Name[1] = "FEEDPRE";
    t.Equations.Code[1] = "[S<6>]";
    t.Equations.Kind[1] = kEquationPreprocessing;
    t.FlowPreproc[1].Equation = 1;
    t.BalanceEnd.clear();
    gTaskFile.Folder = home + "TASK/";
    gTaskFile.Name = "TANK";
    EXPECT_TRUE(WriteTaskFile(home + "TASK/TANK.BDT"));
    if (withHistory)
        EXPECT_TRUE(test::storeOpeningStock(tank.stock, 476));
    CloseHistoryDb(false);
    return home;
}

QString batchLog(const QString& home)
{
    return test::runLog(home, "TANK");
}

TEST(StockBatch, TheOpeningStockComesFromTheHistory)
{
    const QString home = rootWithTankTask("app-tank", true);
    const int code = runCalculation(home, "TANK");
    const QString log = batchLog(home);
    EXPECT_EQ(code, 0) << log.toStdString();
    EXPECT_TRUE(log.contains("Balance: [01.01.2024 06:00; 02.01.2024 06:00)\r\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("not available")) << log.toStdString();
    EXPECT_FALSE(log.contains("Opening stock missing")) << log.toStdString();
    // Solved, and the tank balances with the stock of the history: the
    // change of 24 t against 500 t without a companion would be a gross error.
    const QString gross = QString::fromUtf8(test::readFile(home + "LOGBOOK/TANK.GER"));
    EXPECT_TRUE(gross.contains("N o   g r o s s   e r r o r")) << gross.toStdString();
}

TEST(StockBatch, AMissingOpeningStockLeavesThePeriodUnsolvedAndNamesIt)
{
    const QString home = rootWithTankTask("app-tank-missing", false);
    const int code = runCalculation(home, "TANK");
    const QString log = batchLog(home);
    EXPECT_NE(code, 0) << log.toStdString();
    EXPECT_TRUE(log.contains("Opening stock missing in the history and in the data sources: T1&PZ (01.01.2024 06:00)"))
        << log.toStdString();
    EXPECT_FALSE(test::readFile(home + "LOGBOOK/TANK.GER").contains("N o   g r o s s"));
}

}  // namespace
