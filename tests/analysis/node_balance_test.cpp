// The mass and energy balance of a node: rows in name order, totals, the
// difference out minus in with its relative row, unobservable streams, the
// label of a reaction node, water heat flows at a heat node, and stock
// outlets against the opening stock of a real history database.

#include "analysis/balances/node_balance.h"

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/number_formats.h"
#include "core/task/missing_value.h"
#include "core/task/node_incidence.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/util/number_parse.h"
#include "history/history_db.h"
#include "solver/stock_task.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace voran {
namespace {

// A node N with its streams, in T/H and GJ/H, all measured.
class NodeBalanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearModel();
        TaskUnits& u = gTask.Units;
        u.FlowRate = QStringLiteral("T/H");
        u.Concentration = QStringLiteral("%");
        u.Temperature = QStringLiteral("C");
        u.Pressure = QStringLiteral("BAR");
        u.Energy = QStringLiteral("GJ");
        InitTaskUnits(gTask);
        gTask.AtmPressure = 1.01325;
        node_ = test::AddNode(QStringLiteral("N"), QString());
        gTaskSolved = gTaskEmpty;
    }
    void TearDown() override
    {
        gTask = gTaskEmpty;
        gTaskSolved = gTaskEmpty;
    }
    int stream(const QString& name, bool inlet, double value, bool energy = false)
    {
        const int s = inlet ? test::AddStream(name, 0, node_) : test::AddStream(name, node_, 0);
        test::SetStreamValue(s, QStringLiteral("M"), value, 1, energy ? QStringLiteral("GJ/H") : QStringLiteral("T/H"));
        gTask.Energy[s] = energy ? 1 : 0;
        return s;
    }
    NodeBalance build(BalanceValues values = BalanceValues::Measured)
    {
        BuildNodeIncidence();
        const TaskModel before = gTask;
        NodeBalance b = BuildNodeBalance(node_, values);
        EXPECT_EQ(gTask, before) << "the task is the same afterwards";
        return b;
    }
    int node_ = 0;
};

// Mass totals of the two sides and what the difference rows show.
TEST_F(NodeBalanceTest, DifferencesAndTheirRelativeRow)
{
    struct Case {
        std::vector<double> in, out;
        double imbalance, percentage;
        QString relative;  // row 1, column 1; "-" when the row is cut
    };
    const Case cases[] = {
        {{}, {5}, 5, 100, QStringLiteral("100%")},
        {{3, 2}, {5}, 0, 0, QStringLiteral("-")},
        {{4}, {5}, 1, 200.0 / 9, FormatAdaptive2(200.0 / 9) + QLatin1Char('%')},
        {{5}, {}, -5, 100, QStringLiteral("100%")},
    };
    for (const Case& c : cases) {
        SetUp();
        int i = 0;
        for (double v : c.in)
            stream(QStringLiteral("I%1").arg(++i), true, v);
        for (double v : c.out)
            stream(QStringLiteral("O%1").arg(++i), false, v);
        const NodeBalance b = build();
        SCOPED_TRACE(c.relative.toStdString());
        EXPECT_TRUE(b.Complete);
        EXPECT_NEAR(b.Imbalance, c.imbalance, 1e-12);
        EXPECT_NEAR(b.Percentage, c.percentage, 1e-12);
        EXPECT_EQ(b.Differences(0, kBalanceName), GetText(2003));
        EXPECT_EQ(b.Differences(0, kBalanceMassFlow), FormatAdaptive2(c.imbalance));
        if (c.relative == QLatin1String("-")) {
            EXPECT_EQ(b.Differences.Upper1(), 0);
        } else {
            ASSERT_EQ(b.Differences.Upper1(), 1);
            EXPECT_EQ(b.Differences(1, kBalanceName), GetText(2003));
            EXPECT_EQ(b.Differences(1, kBalanceMassFlow), c.relative);
        }
        if (c.in.empty()) {
            // One empty inlet row, no total row.
            EXPECT_EQ(b.Inlets.Upper1(), 0);
            for (int col = 0; col < kBalanceColumns; ++col)
                EXPECT_TRUE(b.Inlets(0, col).isEmpty());
        }
    }
}

TEST_F(NodeBalanceTest, RowsInNameOrderWithTheTotalRow)
{
    stream(QStringLiteral("ZETA"), true, 2);
    stream(QStringLiteral("ALPHA"), true, 3.5);
    stream(QStringLiteral("OUT"), false, 5.5);
    const NodeBalance b = build();
    ASSERT_EQ(b.Inlets.Upper1(), 2);
    EXPECT_EQ(b.Inlets(0, kBalanceName), QStringLiteral("ALPHA"));
    EXPECT_EQ(b.Inlets(0, kBalanceMassFlow), FormatAdaptive2(3.5));
    EXPECT_EQ(b.Inlets(1, kBalanceName), QStringLiteral("ZETA"));
    EXPECT_EQ(b.Inlets(2, kBalanceName), GetText(446));
    EXPECT_EQ(b.Inlets(2, kBalanceMassFlow), FormatAdaptive2(5.5));
    EXPECT_EQ(b.Outlets(1, kBalanceMassFlow), FormatAdaptive2(5.5));
    EXPECT_EQ(b.Imbalance, 0);
    EXPECT_EQ(b.Differences.Upper1(), 0);
}

// Within FixedNodeLinks the streams are sorted once: the values of later
// builds are the task's new ones in the first order; afterwards the names
// count again.
TEST_F(NodeBalanceTest, FixedNodeLinksKeepTheFirstOrderWhileValuesChange)
{
    const int zeta = stream(QStringLiteral("ZETA"), true, 2);
    stream(QStringLiteral("ALPHA"), true, 3.5);
    stream(QStringLiteral("OUT"), false, 5.5);
    {
        const FixedNodeLinks fixed;
        EXPECT_EQ(build().Inlets(0, kBalanceName), QStringLiteral("ALPHA"));
        gTask.Streams.Name[zeta] = QStringLiteral("AA");
        gTask.Streams.MeasuredValue[zeta] = 4;
        const NodeBalance again = build();
        EXPECT_EQ(again.Inlets(1, kBalanceName), QStringLiteral("ZETA"));
        EXPECT_EQ(again.Inlets(1, kBalanceMassFlow), FormatAdaptive2(4));
        EXPECT_EQ(again.Inlets(2, kBalanceMassFlow), FormatAdaptive2(7.5));
    }
    EXPECT_EQ(build().Inlets(0, kBalanceName), QStringLiteral("AA"));
}

// +10 and -10 GJ/H sum to 0: no heat share, while the mass share stays.
TEST_F(NodeBalanceTest, HeatTotalsOfOppositeSignLeaveTheHeatShareEmpty)
{
    stream(QStringLiteral("A"), true, 4);
    stream(QStringLiteral("QIN"), true, 10, true);
    stream(QStringLiteral("B"), false, 5);
    stream(QStringLiteral("QOUT"), false, -10, true);
    const NodeBalance b = build();
    EXPECT_EQ(b.Inlets(1, kBalanceHeatFlow), FormatAdaptive2(10));
    EXPECT_TRUE(b.Inlets(1, kBalanceMassFlow).isEmpty());
    EXPECT_EQ(b.Differences(0, kBalanceHeatFlow), FormatAdaptive2(-20));
    ASSERT_EQ(b.Differences.Upper1(), 1);
    EXPECT_TRUE(b.Differences(1, kBalanceHeatFlow).isEmpty());
    EXPECT_EQ(b.Differences(1, kBalanceMassFlow), FormatAdaptive2(200.0 / 9) + QLatin1Char('%'));
}

TEST_F(NodeBalanceTest, AnUnobservableStreamShowsNNAndDoesNotCount)
{
    stream(QStringLiteral("A"), true, 4);
    const int b2 = stream(QStringLiteral("B"), true, 1);
    stream(QStringLiteral("C"), false, 5);
    TaskModel& t = gTask;
    t.Solved = -1;
    t.Streams.CalculatedValue = t.Streams.MeasuredValue;
    t.Streams.CalculatedValue[b2] = 1.5;
    BuildNodeIncidence();
    gTaskSolved = t;
    gTaskSolved.Streams.Type[b2] = QStringLiteral("NN");
    const NodeBalance reconciled = build(BalanceValues::Reconciled);
    EXPECT_EQ(reconciled.Inlets(1, kBalanceMassFlow), QStringLiteral("NN"));
    EXPECT_EQ(reconciled.Inlets(2, kBalanceMassFlow), FormatAdaptive2(4));
    EXPECT_NEAR(reconciled.Imbalance, 1, 1e-12);
    // The measured view knows no status.
    const NodeBalance measured = build(BalanceValues::Measured);
    EXPECT_EQ(measured.Inlets(1, kBalanceMassFlow), FormatAdaptive2(1));
    EXPECT_EQ(measured.Imbalance, 0);
}

// No cell of the tables holds the missing-value mark or a sum with it.
void ExpectNoMark(const Table2D<QString>& table)
{
    for (int r = 0; r <= table.Upper1(); ++r)
        for (int c = 1; c <= table.Upper2(); ++c) {
            double x = 0;
            if (TryParseNumber(QString(table(r, c)).remove(QLatin1Char('%')), x)) {
                EXPECT_LT(std::abs(x), 1e20) << r << "," << c << ": " << table(r, c).toStdString();
            }
        }
}

// A mixer whose inlet B has no measured value: B's cell, the inlet total and
// the mass difference stay empty, and the node has no imbalance, never one
// computed with the missing-value mark (which gave an absolute imbalance the
// history stored as NULL beside a relative one of 100 %).
TEST_F(NodeBalanceTest, AMissingMeasuredFlowLeavesTheMassTotalsUnknown)
{
    stream(QStringLiteral("A"), true, 4);
    const int b2 = stream(QStringLiteral("B"), true, 1);
    stream(QStringLiteral("C"), false, 5);
    gTask.Streams.MeasuredValue[b2] = kMissingValue;
    const NodeBalance b = build();
    EXPECT_TRUE(b.Complete);
    EXPECT_EQ(b.Inlets(1, kBalanceName), QStringLiteral("B"));
    EXPECT_TRUE(b.Inlets(1, kBalanceMassFlow).isEmpty());
    EXPECT_EQ(b.Inlets(2, kBalanceName), GetText(446));
    EXPECT_TRUE(b.Inlets(2, kBalanceMassFlow).isEmpty());
    EXPECT_EQ(b.Outlets(1, kBalanceMassFlow), FormatAdaptive2(5));
    EXPECT_FALSE(b.MassKnown);
    EXPECT_TRUE(b.HeatKnown);
    EXPECT_EQ(b.MissingValues, 1);
    EXPECT_EQ(b.Imbalance, kMissingValue);
    EXPECT_EQ(b.Percentage, kMissingValue);
    EXPECT_EQ(b.MassIn, kMissingValue);
    EXPECT_NEAR(b.MassOut, 5, 1e-12);
    EXPECT_EQ(b.Differences(0, kBalanceName), GetText(2003));
    EXPECT_TRUE(b.Differences(0, kBalanceMassFlow).isEmpty());
    EXPECT_EQ(b.Differences.Upper1(), 0) << "no relative row";
    ExpectNoMark(b.Inlets);
    ExpectNoMark(b.Outlets);
    ExpectNoMark(b.Differences);
    // With the value back the node balances.
    gTask.Streams.MeasuredValue[b2] = 1;
    const NodeBalance closed = build();
    EXPECT_TRUE(closed.MassKnown);
    EXPECT_EQ(closed.Imbalance, 0);
    EXPECT_EQ(closed.Percentage, 0);
}

// An energy stream without a value leaves the heat total unknown, the mass
// balance stays.
TEST_F(NodeBalanceTest, AMissingHeatFlowLeavesTheHeatTotalsUnknown)
{
    stream(QStringLiteral("A"), true, 4);
    const int q = stream(QStringLiteral("Q"), true, 10, true);
    stream(QStringLiteral("C"), false, 5);
    stream(QStringLiteral("QOUT"), false, 7, true);
    gTask.Streams.MeasuredValue[q] = kMissingValue;
    const NodeBalance b = build();
    EXPECT_TRUE(b.MassKnown);
    EXPECT_FALSE(b.HeatKnown);
    EXPECT_TRUE(b.Inlets(1, kBalanceHeatFlow).isEmpty());
    EXPECT_TRUE(b.Inlets(2, kBalanceHeatFlow).isEmpty());
    EXPECT_EQ(b.Outlets(2, kBalanceHeatFlow), FormatAdaptive2(7));
    EXPECT_EQ(b.HeatIn, kMissingValue);
    EXPECT_TRUE(b.Differences(0, kBalanceHeatFlow).isEmpty());
    EXPECT_EQ(b.Differences(0, kBalanceMassFlow), FormatAdaptive2(1));
    ASSERT_EQ(b.Differences.Upper1(), 1);
    EXPECT_TRUE(b.Differences(1, kBalanceHeatFlow).isEmpty());
    EXPECT_NEAR(b.Imbalance, 1, 1e-12);
    ExpectNoMark(b.Differences);
}

// A stream measured in moles of a mass-balanced task: the solve's generated
// variable holds its mass flow, which the reconciled balance shows; the
// task keeps its own flow and basis.
TEST_F(NodeBalanceTest, TheGeneratedMassFlowOfAMoleStreamIsShownForTheMoment)
{
    TaskModel& t = gTask;
    const int a = stream(QStringLiteral("A"), true, 4);
    stream(QStringLiteral("B"), false, 18);
    t.FlowBasis[a] = 1;
    t.Auxiliaries.Count = 1;
    ResizeModelArrays();
    t.Auxiliaries.Count = 0;
    t.Solved = -1;
    t.Streams.CalculatedValue = t.Streams.MeasuredValue;
    BuildNodeIncidence();
    gTaskSolved = t;
    gTaskSolved.GeneratedEquationCount = 1;
    gTaskSolved.Auxiliaries.Name[1] = QStringLiteral("[S<%1>]").arg(a);
    gTaskSolved.Auxiliaries.CalculatedValue[1] = 5.0;  // kg/s
    const NodeBalance b = build(BalanceValues::Reconciled);
    EXPECT_EQ(b.Inlets(0, kBalanceMassFlow), FormatAdaptive2(18));
    EXPECT_EQ(b.Imbalance, 0);
    EXPECT_EQ(t.FlowBasis[a], 1);
    EXPECT_EQ(t.Streams.CalculatedValue[a], 4);
}

TEST_F(NodeBalanceTest, AReactionNodeLabelsItsRowsOutMinusIn)
{
    stream(QStringLiteral("A"), true, 4);
    stream(QStringLiteral("B"), false, 5);
    ResizeReactorArrays(1, 1);
    gTask.Reactors.Count = 1;
    gTask.Reactors.Node[1] = node_;
    const NodeBalance b = build();
    EXPECT_EQ(b.Differences(0, kBalanceName), QStringLiteral("Out - In"));
    EXPECT_EQ(b.Differences(1, kBalanceName), QStringLiteral("Out - In"));
}

// Liquid water of 100 C at 10 bar (IAPWS-IF97: h = 419.8 kJ/kg): 36 t/h,
// 10 kg/s, carry 4.198 MW = 15.11 GJ/h.
TEST_F(NodeBalanceTest, WaterAtAHeatNodeCarriesItsEnthalpy)
{
    TaskModel& t = gTask;
    const int w = stream(QStringLiteral("W"), true, 36);
    stream(QStringLiteral("Q"), false, 15.11, true);
    const int tv = test::AddVariable(t.Temperatures, QStringLiteral("T1"), QStringLiteral("M"), 100, 1, QStringLiteral("C"));
    const int pv = test::AddVariable(t.Pressures, QStringLiteral("P1"), QStringLiteral("M"), 10, 0.1, QStringLiteral("BAR"));
    BuildNodeIncidence();
    int hn = 0;
    AddHeatNodeOfNode(node_, hn);
    ASSERT_GT(hn, 0);
    const int k = t.Nodes.Streams(node_, 1) == w ? 1 : 2;
    t.HeatNodes.StreamVars(hn, k, kEndFunction) = -3;
    t.HeatNodes.StreamVars(hn, k, kEndTemperature) = tv;
    t.HeatNodes.StreamVars(hn, k, kEndPressure) = pv;
    const NodeBalance b = build();
    EXPECT_EQ(b.PropertyFailures, 0);
    EXPECT_EQ(b.Inlets(0, kBalanceTemperature), FormatAdaptive2(100));
    EXPECT_EQ(b.Inlets(0, kBalancePressure), FormatAdaptive2(10));
    EXPECT_TRUE(b.Inlets(0, kBalanceWetness).isEmpty());
    double heat = 0;
    ASSERT_TRUE(TryParseNumber(b.Inlets(0, kBalanceHeatFlow), heat)) << b.Inlets(0, kBalanceHeatFlow).toStdString();
    EXPECT_NEAR(heat, 15.11, 0.02);
    EXPECT_NEAR(b.HeatIn, 15.11, 0.02);
    EXPECT_FALSE(b.Inlets(0, kBalanceEnthalpy).isEmpty());
    EXPECT_FALSE(b.Inlets(0, kBalanceHeatCapacity).isEmpty());
    EXPECT_NEAR(b.HeatOut, 15.11, 1e-12);
}

// A terminal temperature without a value: its cell stays empty and the
// water's heat is not computed from the mark; the heat totals are unknown.
TEST_F(NodeBalanceTest, AMissingTerminalTemperatureLeavesTheHeatUnknown)
{
    TaskModel& t = gTask;
    const int w = stream(QStringLiteral("W"), true, 36);
    stream(QStringLiteral("Q"), false, 15.11, true);
    const int tv = test::AddVariable(t.Temperatures, QStringLiteral("T1"), QStringLiteral("M"), 100, 1, QStringLiteral("C"));
    const int pv = test::AddVariable(t.Pressures, QStringLiteral("P1"), QStringLiteral("M"), 10, 0.1, QStringLiteral("BAR"));
    t.Temperatures.MeasuredValue[tv] = kMissingValue;
    BuildNodeIncidence();
    int hn = 0;
    AddHeatNodeOfNode(node_, hn);
    ASSERT_GT(hn, 0);
    const int k = t.Nodes.Streams(node_, 1) == w ? 1 : 2;
    t.HeatNodes.StreamVars(hn, k, kEndFunction) = -3;
    t.HeatNodes.StreamVars(hn, k, kEndTemperature) = tv;
    t.HeatNodes.StreamVars(hn, k, kEndPressure) = pv;
    const NodeBalance b = build();
    EXPECT_TRUE(b.Inlets(0, kBalanceTemperature).isEmpty());
    EXPECT_EQ(b.Inlets(0, kBalancePressure), FormatAdaptive2(10));
    EXPECT_EQ(b.Inlets(0, kBalanceMassFlow), FormatAdaptive2(36));
    EXPECT_TRUE(b.Inlets(0, kBalanceHeatFlow).isEmpty());
    EXPECT_FALSE(b.HeatKnown);
    EXPECT_TRUE(b.MassKnown);
    EXPECT_EQ(b.MissingValues, 1);
    ExpectNoMark(b.Inlets);
    ExpectNoMark(b.Differences);
}

// The tank of the mass-balance example: PRODUCT 99.6 t/h in, OUT 99 t/h
// out and the stock T1 of 500 t at the end of a daily period.
class StockNodeBalanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gAppState = AppState {};
        gHistoryDb = HistoryDbState {};
        ASSERT_TRUE(test::loadStockTask(test::freshFolder(QStringLiteral("nodebalance")), task_));
        gTaskSolved = gTaskEmpty;
    }
    void TearDown() override
    {
        CloseHistoryDb(false);
        gHistoryDb = HistoryDbState {};
        gAppState = AppState {};
        gTask = gTaskEmpty;
    }
    NodeBalance build()
    {
        const TaskModel before = gTask;
        const QString log = gRunFiles.RunLog;
        NodeBalance b = BuildNodeBalance(task_.tank, BalanceValues::Measured);
        EXPECT_EQ(gTask, before);
        EXPECT_EQ(gRunFiles.RunLog, log);
        return b;
    }
    test::StockTask task_;
};

TEST_F(StockNodeBalanceTest, AStockOutletShowsItsChangeAgainstTheOpeningStock)
{
    ASSERT_TRUE(test::storeOpeningStock(task_.stock, 476));
    const NodeBalance b = build();
    ASSERT_EQ(b.Outlets.Upper1(), 2);
    EXPECT_EQ(b.Outlets(0, kBalanceName), QStringLiteral("OUT"));
    EXPECT_EQ(b.Outlets(1, kBalanceName), QStringLiteral("T1"));
    // (500 t - 476 t) over one day: 1 t/h.
    double change = 0;
    ASSERT_TRUE(TryParseNumber(b.Outlets(1, kBalanceMassFlow), change));
    EXPECT_NEAR(change, 1, 1e-9);
    EXPECT_NEAR(b.MassOut, 100, 1e-9);
    EXPECT_NEAR(b.Imbalance, 100 - 99.6, 1e-9);
}

TEST_F(StockNodeBalanceTest, WithoutAPeriodOrAnOpeningStockTheStockShowsStars)
{
    // No opening stock in the history.
    NodeBalance b = build();
    EXPECT_EQ(b.Outlets(1, kBalanceMassFlow), QStringLiteral("***"));
    EXPECT_NEAR(b.MassOut, 99, 1e-9);
    // A period of 0 s.
    ASSERT_TRUE(test::storeOpeningStock(task_.stock, 476));
    gTask.BalancingPeriod = 0;
    b = build();
    EXPECT_EQ(b.Outlets(1, kBalanceMassFlow), QStringLiteral("***"));
    EXPECT_NEAR(b.MassOut, 99, 1e-9);
}

// With a heat node the stock's heat flow is the heat of its content now
// less that of its content at the start, at the temperature the history
// holds for then: h = 4.2 kJ/(kg K) t.
TEST_F(StockNodeBalanceTest, AStockOutletGivesTheHeatOfItsChangeOfContent)
{
    TaskModel& t = gTask;
    t.Units.Temperature = QStringLiteral("C");
    t.Units.Energy = QStringLiteral("GJ");
    ResizeHeatFunctionArrays(1);
    t.HeatFunctions.Count = 1;
    t.HeatFunctions.Name[1] = QStringLiteral("LIQ");
    t.HeatFunctions.Coef(1, 0) = 1;
    t.HeatFunctions.Coef(1, 1) = 4.2;
    const int tv = test::AddVariable(t.Temperatures, QStringLiteral("TT"), QStringLiteral("M"), 50, 1, QStringLiteral("C"));
    int hn = 0;
    AddHeatNodeOfNode(task_.tank, hn);
    ASSERT_GT(hn, 0);
    const int k = FindStreamOfNode(QStringLiteral("T1"), task_.tank);
    ASSERT_GT(k, 0);
    t.HeatNodes.StreamVars(hn, k, kEndFunction) = 1;
    t.HeatNodes.StreamVars(hn, k, kEndTemperature) = tv;
    ASSERT_TRUE(test::storeOpeningStock(task_.stock, 476));
    bool ok = false;
    HistValueRow row;
    row.Kind = QStringLiteral("T");
    row.Item = tv;
    row.ItemName = QStringLiteral("TT");
    row.Unit = QStringLiteral("C");
    row.Type = QStringLiteral("M");
    row.Measured = 40.0;
    row.Reconciled = 40.0;
    row.Error = 0.0;
    ASSERT_TRUE(SaveHistValue(HistPeriodStart(QStringLiteral("01.01.2024 06:00"), ok), row));
    ASSERT_TRUE(ok);

    const NodeBalance b = build();
    EXPECT_EQ(b.PropertyFailures, 0);
    EXPECT_EQ(b.Outlets(1, kBalanceTemperature), FormatAdaptive2(50));
    const double day = 86400;
    const double watts = 500000.0 / day * 4200 * 50 - 476000.0 / day * 4200 * 40;
    double heat = 0;
    ASSERT_TRUE(TryParseNumber(b.Outlets(1, kBalanceHeatFlow), heat)) << b.Outlets(1, kBalanceHeatFlow).toStdString();
    EXPECT_NEAR(heat, watts * 3600 / 1e9, 0.01);
    EXPECT_NEAR(b.HeatOut, watts * 3600 / 1e9, 1e-9);
}

TEST_F(StockNodeBalanceTest, AStockInletIsListedByNameOnly)
{
    TaskModel& t = gTask;
    std::swap(t.FromNode[task_.stock], t.ToNode[task_.stock]);
    BuildNodeIncidence();
    const NodeBalance b = build();
    ASSERT_EQ(b.Inlets.Upper1(), 2);
    EXPECT_EQ(b.Inlets(1, kBalanceName), QStringLiteral("T1"));
    EXPECT_TRUE(b.Inlets(1, kBalanceMassFlow).isEmpty());
    EXPECT_NEAR(b.MassIn, 99.6, 1e-9);
}

}  // namespace
}  // namespace voran
