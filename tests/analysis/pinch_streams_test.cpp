// The stream tables of the pinch analysis built from a small task: the two
// sides of an exchanger, heat nodes on both ends of a heat stream, a heat
// node whose outlet has no temperature, and what the analysis hands on.

#include "analysis/pinch/pinch_streams.h"

#include "taskfile/task_builders.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/zero_tolerance.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

using pinch::StreamKind;

// The builders read the task from the global gTask, so the model is cleared before and after each
// test. Otherwise nodes, streams or a solved flag from one test would show up in the next.
class PinchStreamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearModel();
        SetZeroTolerance(1e-14);
        gTask.Units.Temperature = QStringLiteral("C");
    }
    void TearDown() override { ClearModel(); }

    // Returns the index of the new variable, which is what exchanger ends and heat nodes store
    // instead of the value itself.
    int temperature(const QString& name, double value)
    {
        return test::AddVariable(gTask.Temperatures, name, QStringLiteral("M"), value, 1, QStringLiteral("C"));
    }
    int stream(const QString& name, int from, int to, double flow)
    {
        const int s = test::AddStream(name, from, to);
        gTask.Streams.MeasuredValue[s] = flow;
        // The calculated flow differs from the measured one by 1, so a test can tell which of the
        // two a table was built from.
        gTask.Streams.CalculatedValue[s] = flow + 1;
        return s;
    }
    // A heat stream is an ordinary stream with the energy flag set. Its measured value stays 0 and
    // only the calculated value carries the load, so reading the wrong one would be noticed.
    int heatStream(const QString& name, int from, int to, double q)
    {
        const int s = stream(name, from, to, 0);
        gTask.Energy[s] = 1;
        gTask.Streams.CalculatedValue[s] = q;
        return s;
    }
};

TEST_F(PinchStreamsTest, AnExchangerGivesItsHotSideThenItsColdSide)
{
    const int a = test::AddNode(QStringLiteral("A"), {}), b = test::AddNode(QStringLiteral("B"), {});
    const int hotS = stream(QStringLiteral("HOT"), a, b, 12.5);
    const int coldS = stream(QStringLiteral("COLD"), b, a, 20);
    // The count has to be set before the arrays are resized, because the resize makes room for the
    // entry at index 1 that is filled next.
    gTask.Exchangers.Count = 1;
    ResizeModelArrays();
    gTask.Exchangers.Id[1] = QStringLiteral("E1");
    gTask.Exchangers.HotStream[1] = hotS;
    gTask.Exchangers.ColdStream[1] = coldS;
    gTask.Exchangers.HeatDuty[1] = 500;
    gTask.Exchangers.HotIn(1, kEndTemperature) = temperature(QStringLiteral("T1"), 150);
    gTask.Exchangers.HotOut(1, kEndTemperature) = temperature(QStringLiteral("T2"), 90);
    gTask.Exchangers.ColdIn(1, kEndTemperature) = temperature(QStringLiteral("T3"), 40);
    // No temperature variable at the cold outlet: it reads 0.
    BuildNodeIncidence();

    // The table must be built after the node incidence. One exchanger gives two rows, hot before
    // cold, with the same unit name and duty.
    const auto rows = BuildExchangerStreamTable();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].unit, "E1");
    EXPECT_EQ(rows[0].kind, StreamKind::Hot);
    EXPECT_EQ(rows[0].label, "HOT");
    EXPECT_EQ(rows[0].flow, 12.5);  // not solved: measured values
    EXPECT_EQ(rows[0].tIn, 150);
    EXPECT_EQ(rows[0].tOut, 90);
    EXPECT_EQ(rows[0].q, 500);
    EXPECT_EQ(rows[1].kind, StreamKind::Cold);
    EXPECT_EQ(rows[1].label, "COLD");
    EXPECT_EQ(rows[1].tIn, 40);
    // A missing temperature does not drop the exchanger side, unlike a heat node, which loses its
    // row when its outlet has none.
    EXPECT_EQ(rows[1].tOut, 0);

    // A nonzero flag marks the task as solved. The next build then takes the calculated flow, 12.5
    // + 1 = 13.5, which shows that the table is read afresh from the task.
    gTask.Solved = -1;
    EXPECT_EQ(BuildExchangerStreamTable()[0].flow, 13.5);
}

TEST_F(PinchStreamsTest, HeatNodesOnBothEndsOfAHeatStreamFormAPair)
{
    const int n1 = test::AddNode(QStringLiteral("N1"), {}), n2 = test::AddNode(QStringLiteral("N2"), {});
    // Node 0 is the environment, so each heat node has one stream coming in from it and one going
    // out to it.
    const int s1 = stream(QStringLiteral("S1"), 0, n1, 10), s2 = stream(QStringLiteral("S2"), n1, 0, 10);
    const int s3 = stream(QStringLiteral("S3"), 0, n2, 5), s4 = stream(QStringLiteral("S4"), n2, 0, 5);
    // The heat runs from N1 to N2, which makes N1 the hot side and N2 the cold side of one unit
    // named after both ends.
    heatStream(QStringLiteral("Q12"), n1, n2, 300);
    BuildNodeIncidence();
    gTask.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    // Each entry ties a stream of the node to its temperature: S1 enters at 150 and S2 leaves at
    // 90.
    test::AddHeatNode(n1, {{s1, temperature(QStringLiteral("T1"), 150)}, {s2, temperature(QStringLiteral("T2"), 90)}});
    test::AddHeatNode(n2, {{s3, temperature(QStringLiteral("T3"), 40)}, {s4, temperature(QStringLiteral("T4"), 120)}});

    auto rows = BuildHeatNodeStreamTable();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].unit, "N1>N2");
    EXPECT_EQ(rows[0].kind, StreamKind::Hot);
    // The label joins the inlet stream and the outlet stream of the node, not the heat stream
    // between the nodes.
    EXPECT_EQ(rows[0].label, "S1>S2");
    EXPECT_EQ(rows[0].tIn, 150);
    EXPECT_EQ(rows[0].tOut, 90);
    EXPECT_EQ(rows[0].q, 300);  // always the calculated value
    EXPECT_EQ(rows[1].unit, "N1>N2");
    EXPECT_EQ(rows[1].kind, StreamKind::Cold);
    EXPECT_EQ(rows[1].label, "S3>S4");
    EXPECT_EQ(rows[1].tIn, 40);
    EXPECT_EQ(rows[1].tOut, 120);

    const pinch::NetworkFigures f = pinch::networkFigures(rows, ZeroTolerance());
    EXPECT_TRUE(f.complete);
    // The ends give 150 - 120 = 30 and 90 - 40 = 50, as for an exchanger in counterflow.
    EXPECT_EQ(f.smallestDifference, 30);

    // The analysis hands its results to the writer once.
    struct Recorder : PinchResultWriter {
        // Results pile up across both analyses below, so the count shows whether the second one
        // wrote anything.
        std::vector<pinch::PinchResult> got;
        void WritePinchResults(const pinch::PinchResult& r) override { got.push_back(r); }
    } writer;
    double dT = 10;
    const pinch::PinchResult r = PinchAnalysis(dT, rows, writer);
    EXPECT_EQ(r.status, pinch::PinchStatus::Ok);
    ASSERT_EQ(writer.got.size(), 1u);
    // The hot and the cold row share a unit name and therefore end up in a single exchanger entry.
    EXPECT_EQ(writer.got[0].exchangers.size(), 1u);
    EXPECT_EQ(writer.got[0].exchangers[0].unit, "N1>N2");

    // Without cold streams nothing is written.
    std::vector<pinch::StreamRow> hotOnly = {rows[0]};
    // Set again so that the second analysis starts from 10 whatever the first one left in the
    // variable.
    dT = 10;
    EXPECT_EQ(PinchAnalysis(dT, hotOnly, writer).status, pinch::PinchStatus::NeedsHotAndCold);
    // Still one result, the one from the first analysis; the failed one is reported through its
    // return value only.
    EXPECT_EQ(writer.got.size(), 1u);
}

TEST_F(PinchStreamsTest, ADroppedHeatNodeLeavesItsPartnerServedByTheEnvironment)
{
    const int n1 = test::AddNode(QStringLiteral("N1"), {}), n2 = test::AddNode(QStringLiteral("N2"), {});
    const int s1 = stream(QStringLiteral("S1"), 0, n1, 10), s2 = stream(QStringLiteral("S2"), n1, 0, 10);
    const int s3 = stream(QStringLiteral("S3"), 0, n2, 5);
    // The index is not kept because S4 gets no temperature below, and that is the case under test.
    stream(QStringLiteral("S4"), n2, 0, 5);
    heatStream(QStringLiteral("Q12"), n1, n2, 300);
    BuildNodeIncidence();
    // This name appears in the unit name once a partner node drops out.
    gTask.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    test::AddHeatNode(n1, {{s1, temperature(QStringLiteral("T1"), 150)}, {s2, temperature(QStringLiteral("T2"), 90)}});
    // The outlet of N2 has no temperature variable.
    test::AddHeatNode(n2, {{s3, temperature(QStringLiteral("T3"), 40)}});

    // N2 cannot form a row without an outlet temperature. N1 keeps its own row and its full load,
    // but its partner is now the environment.
    const auto rows = BuildHeatNodeStreamTable();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].unit, "N1>ENVIRON");
    EXPECT_EQ(rows[0].kind, StreamKind::Hot);

    const pinch::NetworkFigures f = pinch::networkFigures(rows, ZeroTolerance());
    // A single hot row leaves no unit with both sides, while the load of 300 still counts in the
    // sum.
    EXPECT_FALSE(f.complete);
    EXPECT_EQ(f.sumQ, 300);
}

}  // namespace
}  // namespace voran
