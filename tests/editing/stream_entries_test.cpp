// The write-back of the stream editor's entries into the task: what is shown
// as stored keeps what is stored, the pipe of a hydraulic stream, and the
// master counted once however often it runs.
#include "core/task/task_model.h"
#include "editing/grid/variable_row.h"
#include "editing/stream/stream_entries.h"
#include "editing/stream/stream_rows.h"
#include "editing/stream_task.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// The entry shows 100 while the task holds 100.0000001. Writing back the shown text would lose the
// last digits, so a value that still reads as the stored one must not replace it. The typed 120
// differs from what is shown and is taken.
TEST(StreamEntries, AnUntouchedFlowKeepsItsStoredPrecisionAndATypedOneIsTaken)
{
    test::BuildStreamRulesTask({});
    gTask.Streams.MeasuredValue[1] = 100.0000001;
    gTask.Streams.MaxError[1] = 2;
    StreamEntries e = test::StreamRulesEntries(1, kSortMaterial);
    // A change elsewhere in the same row proves that the row was written back although the value
    // stayed.
    e.rate(0, 1) = QStringLiteral("Feed");
    AcceptStreamEntries(e);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 100.0000001);
    EXPECT_EQ(gTask.Streams.Description[1], QStringLiteral("Feed"));
    EXPECT_EQ(gTask.Streams.Type[1], QStringLiteral("M"));
    EXPECT_EQ(gTask.Components.ConcMeasured(1, 1), 60);
    // An empty type shows as F and stays empty.
    EXPECT_TRUE(gTask.Components.ConcType(1, 2).isEmpty());
    e.rate(0, 3) = QStringLiteral("120");
    AcceptStreamEntries(e);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 120);
}

// Names in the pipe row become places in their lists: EPS1 is stored as 1, T1 and T2 as 1 and 2.
// The first pump cell is the count, and the next one is coefficient 0.
TEST(StreamEntries, AHydraulicStreamTakesPipeAndPumpsAndOtherSortsClearThem)
{
    test::BuildStreamRulesTask({});
    StreamEntries e = test::StreamRulesEntries(2, kSortHydraulic);
    e.reductionChecked = true;
    AcceptStreamEntries(e);
    // A reference to the global task, so the expectations after the second write-back see the new
    // state.
    const TaskModel& t = gTask;
    EXPECT_EQ(t.Hydraulic[2], 1);
    EXPECT_EQ(t.HydraulicCount, 1);
    EXPECT_EQ(t.PipeLength[2], 50);
    EXPECT_EQ(t.PipeDiameter[2], 0.2);
    EXPECT_EQ(t.PipeRoughness[2], 1);
    EXPECT_EQ(t.PipeTemperature1[2], 1);
    EXPECT_EQ(t.PipeTemperature2[2], 2);
    EXPECT_EQ(t.PumpCount[2], 2);
    EXPECT_EQ(t.PumpCoef(2, 0), 5);
    EXPECT_EQ(t.Reduction[2], 1);
    // Only the sort changes; the pipe and pump cells stay filled and the reduction stays ticked.
    // The sort alone decides that all of it is cleared in the task.
    e.sort = kSortMaterial;
    AcceptStreamEntries(e);
    EXPECT_EQ(t.Hydraulic[2], 0);
    EXPECT_EQ(t.HydraulicCount, 0);
    EXPECT_EQ(t.PipeLength[2], 0);
    EXPECT_EQ(t.PumpCount[2], 0);
    EXPECT_EQ(t.Reduction[2], 0);
}

// The write-back runs twice with the same master to show that the count of S4 stays 1 and does not
// reach 2. Giving the master up makes the stream its own master again, number 1, and takes the
// count back to 0.
TEST(StreamEntries, TheMasterIsCountedOnceAndItsDependantGivesUpItsComposition)
{
    test::BuildStreamRulesTask({});
    gTask.Components.ConcMeasured(1, 1) = 60;
    StreamEntries e = test::StreamRulesEntries(1, kSortMaterial);
    e.dependChecked = e.dependentNow = true;
    e.masterChosen = 4;
    AcceptStreamEntries(e);
    AcceptStreamEntries(e);
    EXPECT_EQ(gTask.Master[1], 4);
    EXPECT_EQ(gTask.DependantCount[4], 1);
    EXPECT_EQ(gTask.Components.ConcMeasured(1, 1), 0);
    EXPECT_TRUE(gTask.Components.ConcType(1, 1).isEmpty());
    e.dependChecked = e.dependentNow = false;
    AcceptStreamEntries(e);
    EXPECT_EQ(gTask.Master[1], 1);
    EXPECT_EQ(gTask.DependantCount[4], 0);
}

// The task has four streams, so 9 lies outside its arrays and the write-back must leave the task
// alone.
TEST(StreamEntries, NothingForAStreamOutsideTheTask)
{
    test::BuildStreamRulesTask({});
    // A copy, not a reference; otherwise the comparison below would set the task against itself.
    const TaskModel kept = gTask;
    AcceptStreamEntries(test::StreamRulesEntries(9, kSortMaterial));
    EXPECT_EQ(gTask.Streams.Name, kept.Streams.Name);
    EXPECT_EQ(gTask.HydraulicCount, kept.HydraulicCount);
}

// The last argument is the last column, 5, and the other cells are found by counting back from it.
// An error given in percent comes back negative, so "2%" reads as -2.
TEST(VariableRow, TheColumnsCountFromTheEnd)
{
    // The table takes its highest row and column, so this is one row of six cells.
    StringTable table(0, 5);
    const char* cells[] = {"S1", "Feed", "M", "100", "2%", "U1"};
    for (int c = 0; c < 6; ++c)
        table(0, c) = QLatin1String(cells[c]);
    const VariableRow v = ReadVariableRow(table, 0, 5);
    EXPECT_EQ(v.name, QStringLiteral("S1"));
    EXPECT_EQ(v.description, QStringLiteral("Feed"));
    EXPECT_EQ(v.type, QStringLiteral("M"));
    EXPECT_EQ(v.value, 100);
    EXPECT_EQ(v.tolerance, -2);
}

}  // namespace
