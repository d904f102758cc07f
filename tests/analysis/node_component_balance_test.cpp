// The component and element balances of a node and the component flow of a
// stream for the flowsheet.

#include "analysis/balances/node_component_balance.h"

#include "core/messages/language_texts.h"
#include "core/platform/number_formats.h"
#include "core/task/element_matrix.h"
#include "core/task/missing_value.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "solver/component_task.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Components A and B (mass %), node N; flows in T/H.
class NodeComponentBalanceTest : public ::testing::Test {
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
        test::AddComponent(QStringLiteral("A"), QString());
        test::AddComponent(QStringLiteral("B"), QString());
        node_ = test::AddNode(QStringLiteral("N"), QString());
        gTaskSolved = gTaskEmpty;
        elements_ = gElements;
    }
    void TearDown() override
    {
        gTask = gTaskEmpty;
        gTaskSolved = gTaskEmpty;
        gElements = elements_;
    }
    int stream(const QString& name, bool inlet, double value, double a, double b, bool energy = false)
    {
        const int s = inlet ? test::AddStream(name, 0, node_) : test::AddStream(name, node_, 0);
        test::SetStreamValue(s, QStringLiteral("M"), value, 1, energy ? QStringLiteral("GJ/H") : QStringLiteral("T/H"));
        gTask.Energy[s] = energy ? 1 : 0;
        gTask.Components.ConcType(s, 1) = gTask.Components.ConcType(s, 2) = QStringLiteral("M");
        gTask.Components.ConcMeasured(s, 1) = a;
        gTask.Components.ConcMeasured(s, 2) = b;
        return s;
    }
    // As after a run: reconciled values equal to the measured ones.
    void markSolved()
    {
        TaskModel& t = gTask;
        t.Solved = -1;
        t.Streams.CalculatedValue = t.Streams.MeasuredValue;
        t.Components.ConcCalculated = t.Components.ConcMeasured;
        gTaskSolved = t;
    }
    template <class Build>
    auto unchanged(Build build)
    {
        BuildNodeIncidence();
        const TaskModel before = gTask;
        auto result = build();
        EXPECT_EQ(gTask, before) << "the task is the same afterwards";
        return result;
    }
    // E1: all of A and a quarter of B; E2: half of B (the rest of B is
    // not counted), so element sums differ from mass flows.
    void setElements()
    {
        ElementMatrix& m = gElements;
        m = ElementMatrix {};
        ResizeReactionArrays(2, 2, m);
        m.ElementCount = 2;
        m.Symbols[1] = QStringLiteral("E1");
        m.Symbols[2] = QStringLiteral("E2");
        m.MassFractions(1, 1) = 1.0;
        m.MassFractions(1, 2) = 0.25;
        m.MassFractions(2, 2) = 0.5;
    }
    int node_ = 0;
    ElementMatrix elements_;
};

TEST_F(NodeComponentBalanceTest, ComponentFlowsTotalsAndDifferences)
{
    stream(QStringLiteral("S1"), true, 100, 60, 40);
    stream(QStringLiteral("Q"), true, 5, 0, 0, true);
    stream(QStringLiteral("S3"), false, 80, 75, 25);
    stream(QStringLiteral("S2"), false, 20, 0, 100);
    const NodeComponentBalance b = unchanged([&] { return BuildNodeFlowBalance(node_, BalanceValues::Measured); });
    EXPECT_TRUE(b.Complete);
    // The energy stream has no row.
    ASSERT_EQ(b.Inlets.Upper1(), 1);
    EXPECT_EQ(b.Inlets(0, 0), QStringLiteral("S1"));
    EXPECT_EQ(b.Inlets(0, 2), FormatAdaptive2(60));
    EXPECT_EQ(b.Inlets(1, 0), GetText(446));
    ASSERT_EQ(b.Outlets.Upper1(), 2);
    EXPECT_EQ(b.Outlets(0, 0), QStringLiteral("S2"));
    EXPECT_EQ(b.Outlets(0, 3), FormatAdaptive2(20));
    EXPECT_EQ(b.Outlets(2, 1), FormatAdaptive2(100));
    EXPECT_EQ(b.OutletSums, QList<double>({100, 60, 40}));
    // Equal sums: every relative cell empty, the row cut.
    EXPECT_EQ(b.Differences.Upper1(), 0);
    EXPECT_EQ(b.Differences(0, 0), GetText(2003));
    EXPECT_EQ(b.Differences(0, 2), FormatAdaptive2(0));
}

TEST_F(NodeComponentBalanceTest, AComponentThatOnlyLeavesShowsAHundredPercent)
{
    stream(QStringLiteral("S1"), true, 100, 100, 0);
    stream(QStringLiteral("S2"), false, 100, 90, 10);
    const NodeComponentBalance b = unchanged([&] { return BuildNodeFlowBalance(node_, BalanceValues::Measured); });
    ASSERT_EQ(b.Differences.Upper1(), 1);
    EXPECT_TRUE(b.Differences(1, 1).isEmpty());
    EXPECT_EQ(b.Differences(1, 2), FormatAdaptive2(200.0 * -10 / 190) + QLatin1Char('%'));
    EXPECT_EQ(b.Differences(1, 3), QStringLiteral("100%"));
    EXPECT_EQ(b.Differences(1, 0), GetText(2003));
}

TEST_F(NodeComponentBalanceTest, AnEnergyInletAloneLeavesTheTotalRowAlone)
{
    stream(QStringLiteral("Q"), true, 5, 0, 0, true);
    stream(QStringLiteral("S2"), false, 100, 90, 10);
    const NodeComponentBalance b = unchanged([&] { return BuildNodeFlowBalance(node_, BalanceValues::Measured); });
    ASSERT_EQ(b.Inlets.Upper1(), 0);
    EXPECT_EQ(b.Inlets(0, 0), GetText(446));
    EXPECT_EQ(b.Inlets(0, 1), FormatAdaptive2(0));
}

TEST_F(NodeComponentBalanceTest, ElementTablesShowMassFlowsMeasuredAndElementSumsReconciled)
{
    stream(QStringLiteral("S1"), true, 100, 60, 40);
    stream(QStringLiteral("S2"), false, 100, 60, 40);
    setElements();
    markSolved();
    // S1: E1 = 60 + 10 = 70, E2 = 20; their sum 90.
    const NodeComponentBalance m = unchanged([&] { return BuildNodeElementBalance(node_, BalanceValues::Measured); });
    EXPECT_TRUE(m.Complete);
    ASSERT_EQ(m.Inlets.Upper2(), 3);
    EXPECT_EQ(m.Inlets(0, 1), FormatAdaptive2(100));
    EXPECT_EQ(m.Inlets(0, 2), FormatAdaptive2(70));
    EXPECT_EQ(m.Inlets(0, 3), FormatAdaptive2(20));
    EXPECT_EQ(m.InletSums, QList<double>({100, 70, 20}));
    const NodeComponentBalance r = unchanged([&] { return BuildNodeElementBalance(node_, BalanceValues::Reconciled); });
    EXPECT_EQ(r.Inlets(0, 1), FormatAdaptive2(90));
    EXPECT_EQ(r.Inlets(1, 1), FormatAdaptive2(90));
    EXPECT_EQ(r.InletSums, QList<double>({90, 70, 20}));
    EXPECT_EQ(r.Differences.Upper1(), 0);
    EXPECT_EQ(r.Differences.Upper2(), 3);
}

// Values not available: a stream without a flow leaves its whole row and
// every sum empty; a concentration without a value only its component's
// cells and sums (and the element that component holds). Nothing is summed
// with the missing-value mark.
TEST_F(NodeComponentBalanceTest, MissingValuesLeaveTheirSumsUnknown)
{
    const int s1 = stream(QStringLiteral("S1"), true, 100, 60, 40);
    stream(QStringLiteral("S2"), false, 100, 60, 40);
    gTask.Components.ConcMeasured(s1, 2) = kMissingValue;
    NodeComponentBalance b = unchanged([&] { return BuildNodeFlowBalance(node_, BalanceValues::Measured); });
    EXPECT_TRUE(b.Complete);
    EXPECT_EQ(b.Inlets(0, 1), FormatAdaptive2(100));
    EXPECT_EQ(b.Inlets(0, 2), FormatAdaptive2(60));
    EXPECT_TRUE(b.Inlets(0, 3).isEmpty());
    EXPECT_TRUE(b.Inlets(1, 3).isEmpty());
    EXPECT_EQ(b.InletSums.at(2), kMissingValue);
    EXPECT_EQ(b.Differences(0, 2), FormatAdaptive2(0));
    EXPECT_TRUE(b.Differences(0, 3).isEmpty());
    EXPECT_EQ(b.Differences.Upper1(), 0);
    // The element E1 holds B, so it is unknown too; with E2 as well.
    setElements();
    b = unchanged([&] { return BuildNodeElementBalance(node_, BalanceValues::Measured); });
    EXPECT_TRUE(b.Complete);
    EXPECT_EQ(b.Inlets(0, 1), FormatAdaptive2(100));
    EXPECT_TRUE(b.Inlets(0, 2).isEmpty());
    EXPECT_TRUE(b.Inlets(1, 2).isEmpty());
    EXPECT_TRUE(b.Differences(0, 2).isEmpty());
    EXPECT_EQ(b.Differences(0, 1), FormatAdaptive2(0));
    // The flow itself missing: the row holds its name only, every sum is
    // unknown.
    gTask.Components.ConcMeasured(s1, 2) = 40;
    gTask.Streams.MeasuredValue[s1] = kMissingValue;
    b = unchanged([&] { return BuildNodeFlowBalance(node_, BalanceValues::Measured); });
    EXPECT_EQ(b.Inlets(0, 0), QStringLiteral("S1"));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(b.Inlets(0, c).isEmpty()) << c;
        EXPECT_TRUE(b.Inlets(1, c).isEmpty()) << c;
        EXPECT_TRUE(b.Differences(0, c).isEmpty()) << c;
        EXPECT_EQ(b.InletSums.at(c - 1), kMissingValue) << c;
    }
    EXPECT_EQ(b.Outlets(1, 1), FormatAdaptive2(100));
    double flow = -1, share = -1;
    markSolved();
    EXPECT_FALSE(GetStreamComponentFlow(s1, 1, flow, share, BalanceValues::Measured));
    EXPECT_EQ(flow, 0);
    EXPECT_EQ(share, 0);
}

TEST_F(NodeComponentBalanceTest, ComponentFlowOfAStreamForTheFlowsheet)
{
    const int s1 = stream(QStringLiteral("S1"), true, 100, 60, 40);
    const int q = stream(QStringLiteral("Q"), true, 5, 0, 0, true);
    const int s0 = stream(QStringLiteral("S0"), false, 0, 50, 50);
    const int s2 = stream(QStringLiteral("S2"), false, 100, 100, 0);
    markSolved();
    BuildNodeIncidence();
    gTaskSolved = gTask;
    const TaskModel before = gTask;
    double flow = -1, share = -1;
    // Nothing tracked.
    EXPECT_TRUE(GetStreamComponentFlow(q, 0, flow, share, BalanceValues::Reconciled));
    EXPECT_EQ(flow, 0);
    EXPECT_EQ(share, 0);
    EXPECT_FALSE(GetStreamComponentFlow(q, 2, flow, share, BalanceValues::Reconciled));
    EXPECT_TRUE(GetStreamComponentFlow(s1, 2, flow, share, BalanceValues::Reconciled));
    EXPECT_NEAR(flow, 40, 1e-9);
    EXPECT_NEAR(share, 40, 1e-9);
    EXPECT_FALSE(GetStreamComponentFlow(s2, 2, flow, share, BalanceValues::Reconciled));
    // No flow: no share, and no division.
    EXPECT_FALSE(GetStreamComponentFlow(s0, 1, flow, share, BalanceValues::Reconciled));
    EXPECT_EQ(flow, 0);
    EXPECT_EQ(share, 0);
    EXPECT_EQ(gTask, before);
    // Before a run every stream reports true.
    gTask.Solved = 0;
    EXPECT_TRUE(GetStreamComponentFlow(q, 2, flow, share, BalanceValues::Reconciled));
}

// A reaction node with element balance whose reconciled values close the
// element balances (A -> B with E1 all of A, B a quarter E1 and three
// quarters E2; element sums in 7 E1 and 3 E2): the element sums of inlets
// and outlets agree, while the measured ones do not.
TEST_F(NodeComponentBalanceTest, ReconciledElementSumsCloseAtAReactionNode)
{
    TaskModel& t = gTask;
    const int in = stream(QStringLiteral("FEED"), true, 36, 60, 40);
    const int out = stream(QStringLiteral("PRODUCT"), false, 35, 50, 50);
    ResizeReactorArrays(1, 1);
    t.Reactors.Count = 1;
    t.Reactors.Node[1] = node_;
    t.Reactors.InvariantBalance[1] = 1;
    ElementMatrix& m = gElements;
    m = ElementMatrix {};
    ResizeReactionArrays(2, 2, m);
    m.ElementCount = 2;
    m.MassFractions(1, 1) = 1.0;
    m.MassFractions(1, 2) = 0.25;
    m.MassFractions(2, 2) = 0.75;
    markSolved();
    // The reconciled composition closes both element balances.
    t.Streams.CalculatedValue[in] = 36;
    t.Streams.CalculatedValue[out] = 36;
    t.Components.ConcCalculated(in, 1) = 60;
    t.Components.ConcCalculated(in, 2) = 40;
    t.Components.ConcCalculated(out, 1) = 60;
    t.Components.ConcCalculated(out, 2) = 40;
    gTaskSolved = t;
    const NodeComponentBalance b = unchanged([&] { return BuildNodeElementBalance(node_, BalanceValues::Reconciled); });
    ASSERT_TRUE(b.Complete);
    ASSERT_EQ(b.InletSums.size(), 3);
    for (int e = 0; e <= 2; ++e)
        EXPECT_NEAR(b.OutletSums[e], b.InletSums[e], 1e-8 * std::abs(b.InletSums[e])) << e;
    EXPECT_NEAR(b.InletSums[1], 36 * 0.7, 1e-9);
    EXPECT_EQ(b.Differences(0, 0), QStringLiteral("Out - In"));
    EXPECT_EQ(b.Differences.Upper1(), 0);
    const NodeComponentBalance measured =
        unchanged([&] { return BuildNodeElementBalance(node_, BalanceValues::Measured); });
    EXPECT_GT(std::abs(measured.OutletSums[1] - measured.InletSums[1]), 1);
    EXPECT_EQ(measured.Differences.Upper1(), 1);
}

}  // namespace
}  // namespace voran
