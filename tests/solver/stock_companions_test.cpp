// Opening stocks: the companion of a stock stream, its start values from the
// history of the period before, and a run that refuses a missing one.

#include "solver/equation_system.h"
#include "solver/equations/stock_companions.h"
#include "solver/run_base.h"
#include "solver/run_services.h"
#include "solver/stock_task.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/balance_intervals.h"
#include "core/task/grid_data.h"
#include "core/task/missing_value.h"
#include "exchange/history_reads.h"
#include "exchange/imported_values.h"
#include "exchange/measured_import.h"
#include "history/history_access.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class StockCompanionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gAppState = AppState{};
        gHistoryDb = HistoryDbState{};
        gSilentRun = true;
        folder_ = test::freshFolder(QStringLiteral("stock"));
        ASSERT_TRUE(test::loadStockTask(folder_, task_));
        // As the run sets them before it adds the companions.
        gTask.PeriodFactor = GetIntervalSeconds(gTask.BalanceStart);
    }
    void TearDown() override
    {
        CloseHistoryDb(false);
        gHistoryDb = HistoryDbState{};
        gAppState = AppState{};
        gSilentRun = false;
        test::recorder().clear();
    }
    QString runLog() { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }

    QString folder_;
    test::StockTask task_;
};

TEST_F(StockCompanionsTest, ATaskWithoutStockStreamsIsLeftAsItIs)
{
    ASSERT_TRUE(test::loadExampleForRun(test::freshFolder(QStringLiteral("nostock")), QStringLiteral("MASSBAL")));
    const TaskModel before = gTask;
    StockStartValues values;
    EXPECT_EQ(AddStockCompanions(kStockFromHistory, values, &gGridData), -1);
    EXPECT_EQ(gTask, before);
    EXPECT_EQ(values.Names, QStringList{QString()});
}

TEST_F(StockCompanionsTest, TheCompanionRunsBackFixedWithTheOpeningStockOfTheHistory)
{
    EXPECT_EQ(gTask.BalanceStart, QStringLiteral("01.01.2024 06:00"));
    ASSERT_TRUE(test::storeOpeningStock(task_.stock, 476));
    // Stored under the start of the period before.
    EXPECT_EQ(RetrieveHistoryValue(QStringLiteral("SELECT DTM FROM HIST2"), true), QStringLiteral("2023-12-31 06:00:00"));
    gAppState.AutomaticMode = true;
    const int streams = gTask.Streams.Count;
    StockStartValues values;
    ASSERT_EQ(AddStockCompanions(kStockFromHistory, values, &gGridData), -1);
    const int c = streams + 1;
    ASSERT_EQ(gTask.Streams.Count, c);
    EXPECT_EQ(gTask.Streams.Name[c], QStringLiteral("T1&PZ"));
    EXPECT_EQ(gTask.FromNode[c], 0);
    EXPECT_EQ(gTask.ToNode[c], task_.tank);
    EXPECT_EQ(gTask.Streams.Type[c], QStringLiteral("F"));
    EXPECT_EQ(gTask.Streams.MaxError[c], 0);
    EXPECT_EQ(gTask.Streams.MeasuredValue[c], 476);
    EXPECT_EQ(gTask.Stock[c], 1);
    EXPECT_EQ(gTask.StockCount, 2);
    EXPECT_EQ(values.Names, QStringList{QStringLiteral("M&T1&PZ")});
    EXPECT_EQ(values.Units, QStringList{QStringLiteral("T")});
    EXPECT_EQ(values.Values, QStringList{QStringLiteral("476")});
    // The tank's node list holds the companion as an inlet.
    bool inlet = false;
    for (int k = 1; k <= gTask.Nodes.StreamCount[task_.tank]; ++k)
        inlet = inlet || gTask.Nodes.Streams(task_.tank, k) == c;
    EXPECT_TRUE(inlet);
}

TEST_F(StockCompanionsTest, TwoStockStreamsSharingAModelTemperatureShareOneCompanion)
{
    TaskModel& t = gTask;
    t.Temperatures.Count = 1;
    ResizeModelArrays();
    t.Temperatures.Name[1] = QStringLiteral("TT");
    t.Temperatures.Type[1] = QStringLiteral("M");
    t.Temperatures.MeasuredValue[1] = 20;
    t.Temperatures.MaxError[1] = 1;
    const int second = test::addStockTaskStream(QStringLiteral("T2"), task_.tank, 0, QStringLiteral("M"), 80, 1, true);
    t.ModelTemperature[task_.stock].Variable = 1;
    t.ModelTemperature[second].Variable = 1;
    t.StockCount = CountStockStreams(true);
    StockStartValues values;
    ASSERT_EQ(AddStockCompanions(kStockOwnValues, values, &gGridData), -1);
    EXPECT_EQ(values.Names, QStringList({"M&T1&PZ", "T&TT&PZ", "M&T2&PZ"}));
    EXPECT_EQ(values.Values, QStringList({"500", "20", "80"}));
    ASSERT_EQ(t.Temperatures.Count, 2);
    EXPECT_EQ(t.Temperatures.Name[2], QStringLiteral("TT&PZ"));
    EXPECT_EQ(t.Temperatures.Type[2], QStringLiteral("F"));
    EXPECT_EQ(t.ModelTemperature[t.Streams.Count - 1].Variable, 2);
    EXPECT_EQ(t.ModelTemperature[t.Streams.Count].Variable, 2);
    // The stock streams keep their own.
    EXPECT_EQ(t.ModelTemperature[task_.stock].Variable, 1);
}

TEST_F(StockCompanionsTest, GivenValuesAreTakenByPositionAndABlankOneIsRefused)
{
    const TaskModel before = gTask;
    StockStartValues values{{}, {}, {QStringLiteral("450")}};
    ASSERT_EQ(AddStockCompanions(kStockGivenValues, values, &gGridData), -1);
    EXPECT_EQ(gTask.Streams.MeasuredValue[gTask.Streams.Count], 450);

    gTask = before;
    values.Values = QStringList{QStringLiteral(" ")};
    EXPECT_EQ(AddStockCompanions(kStockGivenValues, values, &gGridData), 0);
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(runLog().contains(QStringLiteral("T1&PZ"))) << runLog().toStdString();
}

// Nothing in the history and nothing from the sources: run unattended the
// period ends unsolved and the run log names the value; interactively the
// answer No runs nothing; Yes with the value typed in runs.
TEST_F(StockCompanionsTest, AMissingOpeningStockIsNeverBalanced)
{
    const TaskModel before = gTask;
    gAppState.AutomaticMode = true;
    EXPECT_EQ(RunBase(nullptr, &gGridData), 0);
    EXPECT_FALSE(RunSolved());
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(runLog().contains(GetText(9613) + QStringLiteral(" T1&PZ (01.01.2024 06:00)")))
        << runLog().toStdString();

    gAppState.AutomaticMode = false;
    gSilentRun = true;
    test::recorder().scriptAnswer(MsgAnswer::No);
    EXPECT_EQ(RunBase(nullptr, &gGridData), 0);
    EXPECT_FALSE(RunSolved());
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());

    // Confirmed without a value: refused with a message naming it.
    test::recorder().clear();
    test::recorder().onModal(QStringLiteral("frmEdit"), [] { gCancelled = false; });
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_EQ(RunBase(nullptr, &gGridData), 0);
    EXPECT_FALSE(RunSolved());
    EXPECT_EQ(gTask, before);
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown.back().text.contains(QStringLiteral("T1&PZ")));

    // Typed in: the run balances the tank with it.
    test::recorder().clear();
    test::recorder().onModal(QStringLiteral("frmEdit"), [] {
        EXPECT_EQ(gEdit.GridKind, QStringLiteral("STOCK"));
        EXPECT_EQ(gGridData(0, 0), QStringLiteral("T1&PZ"));
        gGridData(0, 4) = QStringLiteral("476");
        ApplyImportedValues(ImportedValueRows(gGridData), false);
        gCancelled = false;
    });
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_EQ(RunBase(nullptr, &gGridData), 0);
    ASSERT_TRUE(RunSolved());
    EXPECT_TRUE(runLog().contains(GetText(402) + QStringLiteral(" ")));
}

// PRODUCT - OUT over a day is the change of the stock: 24 t of 0.6 t/h.
TEST_F(StockCompanionsTest, TheTankBalancesTheChangeOfItsStock)
{
    ASSERT_TRUE(test::storeOpeningStock(task_.stock, 476));
    gAppState.AutomaticMode = true;
    const TaskModel before = gTask;
    ASSERT_EQ(RunBase(nullptr, &gGridData), 0);
    ASSERT_TRUE(RunSolved()) << runLog().toStdString();
    const int c = before.Streams.Count + 1;
    ASSERT_GT(gTaskSolvedInternal.Streams.Count, before.Streams.Count);
    EXPECT_EQ(gTaskSolvedInternal.Streams.Name[c], QStringLiteral("T1&PZ"));
    // Back to the task's own streams, the stock closing the tank's balance.
    EXPECT_EQ(gTask.Streams.Count, before.Streams.Count);
    const double in = gTask.Streams.CalculatedValue[6] * 24;
    const double out = gTask.Streams.CalculatedValue[task_.out] * 24;
    EXPECT_NEAR(in - out, gTask.Streams.CalculatedValue[task_.stock] - 476, 1e-6);
    EXPECT_EQ(gTask.Streams.MeasuredValue, before.Streams.MeasuredValue);
}

// One variable's value of a period from the history: the stored calculated
// value in the task's unit, else the current measured value, marked so.
TEST_F(StockCompanionsTest, HistoryValuesOfAPeriodAreReadInTheTaskUnit)
{
    HistoryReadInfo info;
    EXPECT_EQ(ReadHistoryVariableValue(Kind::S, task_.stock, 0, QStringLiteral("01.01.2024 06:00"), info), 500);
    EXPECT_TRUE(info.NotFromHistory);
    EXPECT_EQ(info.Label, GetText(1803) + QStringLiteral("  [T]"));

    ASSERT_TRUE(CreateOrOpenHistoryDb());
    bool ok = false;
    HistValueRow row;
    row.Kind = QStringLiteral("M");
    row.Item = task_.stock;
    row.Unit = QStringLiteral("KG");
    row.Measured = 470000.0;
    row.Reconciled = 471000.0;
    ASSERT_TRUE(SaveHistValue(HistPeriodStart(QStringLiteral("01.01.2024 06:00"), ok), row));
    EXPECT_NEAR(ReadHistoryVariableValue(Kind::S, task_.stock, 0, QStringLiteral("01.01.2024 06:00"), info),
                471, 1e-9);
    EXPECT_FALSE(info.NotFromHistory);
    EXPECT_EQ(info.Label, GetText(1799) + QStringLiteral("  [KG]"));
    // Another period holds nothing.
    EXPECT_EQ(ReadHistoryVariableValue(Kind::S, task_.stock, 0, QStringLiteral("02.01.2024 06:00"), info), 500);
    EXPECT_TRUE(info.NotFromHistory);
}

// Run interactively without a data time, the run asks for the period by its
// start; cancelled, nothing runs.
TEST_F(StockCompanionsTest, AnInteractiveRunAsksForThePeriodOfTheStock)
{
    ASSERT_TRUE(test::storeOpeningStock(task_.stock, 476));
    gTask.BalanceEnd.clear();
    gTask.StartingHour = QStringLiteral("6");
    const TaskModel before = gTask;
    QString asked;
    setDateDialogRunner([&](DateDialogIO& d) {
        asked = d.Caption;
        EXPECT_TRUE(d.DateOnly);
        d.Cancelled = true;
    });
    EXPECT_EQ(RunBase(nullptr, &gGridData), 0);
    EXPECT_FALSE(RunSolved());
    EXPECT_EQ(asked, GetText(803) + QStringLiteral("  ( ") + GetText(511).toUpper() + QStringLiteral(" )"));
    EXPECT_EQ(gTask.BalanceEnd, QString());

    gTask = before;
    setDateDialogRunner([](DateDialogIO& d) {
        d.DateText = QStringLiteral("01.01.2024");
        d.Cancelled = false;
    });
    EXPECT_EQ(RunBase(nullptr, &gGridData), 0);
    setDateDialogRunner({});
    ASSERT_TRUE(RunSolved()) << runLog().toStdString();
    EXPECT_EQ(gTask.BalanceEnd, QStringLiteral("02.01.2024 06:00"));
}

// Not in the history: the data sources are read for the start of the
// period, and only the opening stock is taken from them.
TEST_F(StockCompanionsTest, AStockMissingInTheHistoryIsReadFromTheSourcesAtTheStart)
{
    gTask.Streams.Source[task_.stock] = QStringLiteral("PI1:TANK.LEVEL[T]");
    gAppState.AutomaticMode = false;
    QString readFor;
    setMeasuredValuesReader([&](StatusPanels*, int, int, const bool&, QString&) {
        readFor = gAppState.DataTime + (gAppState.AutomaticMode ? " automatic" : "");
        gTask.Streams.MeasuredValue[task_.stock] = 470;
        gTask.Streams.MeasuredValue[task_.out] = 1;
        return -1;
    });
    StockStartValues values;
    const int result = AddStockCompanions(kStockFromHistory, values, &gGridData);
    setMeasuredValuesReader({});
    ASSERT_EQ(result, -1);
    EXPECT_EQ(readFor, QStringLiteral("01.01.2024 06:00 automatic"));
    EXPECT_FALSE(gAppState.AutomaticMode);
    EXPECT_EQ(values.Values, QStringList{QStringLiteral("470")});
    EXPECT_EQ(gTask.Streams.MeasuredValue[gTask.Streams.Count], 470);
    EXPECT_EQ(gTask.Streams.MeasuredValue[task_.stock], 500);
    EXPECT_EQ(gTask.Streams.MeasuredValue[task_.out], 99);
    EXPECT_EQ(gGridData(0, 2), QStringLiteral("T  [") + GetText(1801) + QLatin1Char(']'));
    EXPECT_TRUE(test::recorder().shown.empty());
}

// The import lists the rows it read in the program's grid, which is the
// table the opening-stocks editor shows: the stock rows must come back, and
// the values read must land in them, not in the import's rows.
TEST_F(StockCompanionsTest, TheStockTableOutlivesTheImportOfTheMissingValues)
{
    gTask.Streams.Source[task_.stock] = QStringLiteral("PI1:TANK.LEVEL[T]");
    setMeasuredValuesReader([&](StatusPanels*, int, int, const bool&, QString&) {
        gGridData.Recreate(2, 1);
        for (int r = 0; r <= 2; ++r)
            gGridData(r, 0) = gGridData(r, 1) = QStringLiteral("imported");
        gTask.Streams.MeasuredValue[task_.stock] = 470;
        return -1;
    });
    StockStartValues values;
    const int result = AddStockCompanions(kStockFromHistory, values, &gGridData);
    setMeasuredValuesReader({});
    ASSERT_EQ(result, -1);
    EXPECT_EQ(values.Values, QStringList{QStringLiteral("470")});
    ASSERT_EQ(gGridData.Upper1(), 0);
    ASSERT_EQ(gGridData.Upper2(), 8);
    EXPECT_EQ(gGridData(0, 2), QStringLiteral("T  [") + GetText(1801) + QLatin1Char(']'));
    EXPECT_EQ(gGridData(0, 4), QStringLiteral("470"));
    EXPECT_NE(gGridData(0, 0), QStringLiteral("imported"));
}

// With components the companion carries its master's composition: its
// concentrations are listed after it, and one the history lacks is the
// master's, never a reason to refuse the run.
TEST_F(StockCompanionsTest, TheCompanionOfAStockWithComponentsCarriesItsComposition)
{
    TaskModel& t = gTask;
    t.Components.Count = 2;
    ResizeModelArrays();
    t.Components.Name[1] = QStringLiteral("WATER");
    t.Components.Name[2] = QStringLiteral("OIL");
    for (int s = 1; s <= t.Streams.Count; ++s)
        for (int j = 1; j <= 2; ++j) {
            t.Components.ConcType(s, j) = QStringLiteral("M");
            t.Components.ConcMeasured(s, j) = j == 1 ? 30 : 70;
            t.Components.ConcMaxError(s, j) = 1;
        }
    ASSERT_TRUE(test::storeOpeningStock(task_.stock, 476));
    gSolver.ComponentBalance = 1;
    gAppState.AutomaticMode = true;
    StockStartValues values;
    const int result = AddStockCompanions(kStockFromHistory, values, &gGridData);
    gSolver.ComponentBalance = 0;
    ASSERT_EQ(result, -1) << runLog().toStdString();
    EXPECT_EQ(values.Names, QStringList({"M&T1&PZ", "C&WATER<T1&PZ>", "C&OIL<T1&PZ>"}));
    EXPECT_EQ(values.Values, QStringList({"476", "30", "70"}));
    const int c = t.Streams.Count;
    EXPECT_EQ(t.Master[c], task_.stock);
    EXPECT_EQ(t.Components.ConcType(c, 1), QStringLiteral("F"));
    EXPECT_EQ(t.Components.ConcMaxError(c, 2), 0);
    // The stock stream's own composition is untouched.
    EXPECT_EQ(t.Components.ConcType(task_.stock, 1), QStringLiteral("M"));
}

}  // namespace
}  // namespace voran
