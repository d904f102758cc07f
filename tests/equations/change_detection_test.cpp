/*
 * Checks how a task and its flowsheet layout are compared with a saved reference, and how the
 * first difference is named. The fixture builds a task in gTask, brings its derived counts up to
 * date and copies it as the reference; each test then changes one side and compares. The
 * comparison recounts the derived counts of the record it examines but not those of the reference,
 * so the order in SetUp matters. Layout changes are found by a comparison of their own, and
 * IsTaskModified covers both.
 */
#include "equations/checks/change_detection.h"

#include "core/task/node_incidence.h"
#include "core/task/task_lookup.h"
#include "core/task/task_sizing.h"
#include "equation_task_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace voran {
namespace {

class ChangeDetection : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        TaskModel& t = gTask;
        t.BalancingPeriod = 60;
        t.FromNode[1] = 0;
        t.ToNode[1] = 1;
        t.FromNode[2] = 1;
        t.ToNode[2] = 0;
        t.Streams.MeasuredValue[1] = 1.0;
        t.Hydraulic[3] = 1;
        t.PumpCoef(3, 1) = 0.125;
        t.Wetnesses.Source[1] = "tag.x1";
        t.Streams.Source[1] = "tag.f1";
        t.Components.ConcType(1, 2) = "F";
        t.Components.ConcMaxError(1, 2) = 1.0;
        // The case with the export flag writes to index 3, so the arrays need their size before
        // the reference is copied.
        t.OutOfExport.resize(14);
        t.OutOfExportValues.resize(4);
        // The derived counts as a saved task holds them.
        BuildNodeIncidence();
        // A comparison recounts these, so a reference copied with old counts would differ from an
        // unchanged task.
        t.HydraulicCount = CountHydraulicStreams();
        t.Nodes.HydraulicCount = CountHydraulicNodes();
        t.EnergyCount = CountHeatFlowStreams();
        t.StockCount = CountStockStreams(true);
        reference = t;
    }
    TaskModel reference;
};

TEST_F(ChangeDetection, IdenticalRecordsGiveNoChangeAndAnEmptyLabel)
{
    // Starts with a text so that the test shows the label being emptied and not just left alone.
    QString label = "old";
    EXPECT_FALSE(IsBDTChanged(reference, label));
    EXPECT_TRUE(label.isEmpty());
}

TEST_F(ChangeDetection, FirstDifferenceIsLabelled)
{
    struct Case {
        const char* what;
        std::function<void(TaskModel&)> change;
        const char* label;  // nullptr: no change
    };
    // A label names the section and the row, with a second index for values held in a matrix:
    // "Streams #1/3" is component 3 of stream 1. A stream's source is compared without regard to
    // case or a blank at the end, but a wetness source is compared exactly. Numbers have no
    // tolerance, as the change in the last digits of 0.125 shows.
    const Case cases[] = {
        {"stream source case", [](TaskModel& t) { t.Streams.Source[1] = "TAG.F1 "; }, nullptr},
        {"wetness source case", [](TaskModel& t) { t.Wetnesses.Source[1] = "TAG.X1"; }, "Wetnesses #1"},
        {"measured value", [](TaskModel& t) { t.Streams.MeasuredValue[1] = 1.001; }, "Streams #1"},
        {"tiny value change", [](TaskModel& t) { t.Streams.MeasuredValue[1] = 1.00000001; }, "Streams #1"},
        {"wetness unit", [](TaskModel& t) { t.Units.Wetness = "%"; }, "Header and units"},
        {"period", [](TaskModel& t) { t.BalancingPeriod = 30; }, "Header and units"},
        {"error of a fixed concentration", [](TaskModel& t) { t.Components.ConcMaxError(1, 2) = 2.0; }, nullptr},
        {"concentration type", [](TaskModel& t) { t.Components.ConcType(1, 3) = "M"; }, "Streams #1/3"},
        {"pump coefficient", [](TaskModel& t) { t.PumpCoef(3, 1) = 0.12500000000000003; }, "Streams #3/1"},
        {"node name", [](TaskModel& t) { t.Nodes.FullName[2] = "Mixer"; }, "Nodes #2"},
        {"equation code", [](TaskModel& t) { t.Equations.Code[2] = " x "; }, "UDE #2"},
        {"reaction list", [](TaskModel& t) { t.Reactors.Reactions(1, 2) = 2; }, "Reactors #1/2"},
        {"group member", [](TaskModel& t) {
             t.Groups.Count = 1;
             // Works on gTask, which is the task that t refers to here. It must come after the new
             // count, because Name[1] is written next.
             ResizeModelArrays();
             t.Groups.Name[1] = "G1";
         }, "Groups"},
        {"export flag", [](TaskModel& t) { t.OutOfExport[3] = 1; }, "Out of export #3"},
    };
    for (const Case& c : cases) {
        // Starts each case from the reference, so the label can only come from that case's own
        // change.
        gTask = reference;
        c.change(gTask);
        QString label;
        const bool changed = IsBDTChanged(reference, label);
        EXPECT_EQ(changed, c.label != nullptr) << c.what;
        EXPECT_EQ(label, c.label ? QString::fromLatin1(c.label) : QString()) << c.what;
    }
}

TEST_F(ChangeDetection, ChangedAndChangedBackIsNoChange)
{
    gTask.Streams.MeasuredValue[2] = 7.5;
    gTask.Temperatures.Name[1] = "TX";
    QString label;
    EXPECT_TRUE(IsBDTChanged(reference, label));
    gTask.Streams.MeasuredValue[2] = reference.Streams.MeasuredValue[2];
    gTask.Temperatures.Name[1] = "T1";
    EXPECT_FALSE(IsBDTChanged(reference, label));
    EXPECT_EQ(gTask, reference);  // the recounts change nothing of an up-to-date task
}

TEST_F(ChangeDetection, ARecordIsComparedAndRecountedItselfAndTheProgramsTaskIsLeftAlone)
{
    // The program's task differs from the reference in a value and in a
    // count that the comparison recounts; the record compared differs only
    // in a stale count, which its recount mends.
    TaskModel record = reference;
    record.StockCount = 5;
    gTask.Streams.MeasuredValue[1] = 9;
    gTask.HydraulicCount = 7;
    // Taken after both changes, so a recount that reached the program's task would mend its count
    // of 7 and show up as a difference.
    const TaskModel program = gTask;
    QString label = "old";
    EXPECT_FALSE(IsBDTChanged(record, reference, label));
    EXPECT_TRUE(label.isEmpty());
    EXPECT_EQ(record, reference);
    EXPECT_EQ(gTask, program);
    record.Temperatures.Name[1] = "TX";
    EXPECT_TRUE(IsBDTChanged(record, reference, label));
    EXPECT_EQ(label, "Temperatures #1");
}

TEST_F(ChangeDetection, StaleCountOfTheReferenceIsAChange)
{
    // Only the reference is stale here. Its 5 is compared with the fresh count of gTask and is
    // reported, whereas the same wrong count in the record compared is mended first.
    reference.StockCount = 5;
    QString label;
    EXPECT_TRUE(IsBDTChanged(reference, label));
    EXPECT_EQ(label, "Stocks");
}

TEST_F(ChangeDetection, LayoutOnlyChangeIsSeenByTaskModified)
{
    ResizeLayoutSegmentTables(10, 4);
    ResizeLayoutStreamArrays(gTask.Streams.Count);
    // Set before the layout is copied, so that the end point of the segment is the only thing that
    // differs afterwards.
    gLayout.SegmentCount[2] = 1;
    const FlowsheetLayout layout = gLayout;
    EXPECT_FALSE(IsTaskModified(reference, layout));
    gLayout.SegmentX2(2, 1) = 40;
    QString label;
    EXPECT_FALSE(IsBDTChanged(reference, label));
    EXPECT_TRUE(IsLayoutChanged(layout, label));
    EXPECT_EQ(label, "Streams");
    EXPECT_TRUE(IsTaskModified(reference, layout));
    // The segment must be put back first, or its label "Streams" would be reported again and not
    // that of the picture.
    gLayout = layout;
    gLayout.PictureName = "CARPET";
    EXPECT_TRUE(IsLayoutChanged(layout, label));
    EXPECT_EQ(label, "Background carpet");
}

}  // namespace
}  // namespace voran
