/*
 * Checks how the arrays of the global task, its layout and the legacy import definitions follow
 * the item counts. A test writes counts into gTask, calls ResizeModelArrays, and then reads upper
 * bounds and cells. Items are numbered from 1, and slot 0 of the node tables stands for the
 * environment. The fixture brings the globals back to an empty, sized task before a test, and
 * MakeTask fills in a small connected plant. Later tests cover what builds on that sizing:
 * capacity limits, node incidence, result arrays and copies of the task.
 */
#include "core/task/element_matrix.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "sources/source_tables.h"
#include "taskfile/legacy/legacy_import.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class TaskSizing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The limits come first because the resize reads them: the group member tables get their
        // width from gLimits, and the node-stream table is capped by it.
        SetModelLimits();
        gLayout = gLayoutEmpty;
        // The assignment is needed besides ClearModel, which leaves some fields as they are, such
        // as the calculated variant and the id in node slot 0.
        gTask = gTaskEmpty;
        ClearModel();
        // ClearModel leaves the allocation counts at -1, so this resize is what gives the lists a
        // slot 0 that tests can index.
        ResizeModelArrays();
    }
};

// A task with streams 1..n from node 1 to node 2 (stream 1 from the
// environment), two components and one heat node at node 1.
void MakeTask(int streams)
{
    // Counts go in before the resize and cells after it, since the cells below exist once the
    // arrays have been sized to these counts.
    gTask.Nodes.Count = 2;
    gTask.Components.Count = 2;
    gTask.Streams.Count = streams;
    gTask.HeatNodes.Count = 1;
    ResizeModelArrays();
    gTask.Nodes.Id[1] = "N1";
    gTask.Nodes.Id[2] = "N2";
    gTask.HeatNodes.Node[1] = 1;
    for (int s = 1; s <= streams; ++s) {
        gTask.Streams.Name[s] = QString("S%1").arg(s);
        gTask.Streams.MeasuredValue[s] = 10.0 * s;
        // Node 0 is the environment. With three streams, stream 1 runs 0 to 1 and streams 2 and 3
        // run 1 to 2, so node 1 touches three streams and node 2 touches two.
        gTask.FromNode[s] = s == 1 ? 0 : 1;
        gTask.ToNode[s] = s == 1 ? 1 : 2;
        gTask.Master[s] = s;
        gTask.PumpCoef(s, 3) = s + 0.5;
        // The values encode their own position, so a shifted row or column shows up: stream 2
        // holds 2.1 for component 1 and 2.2 for component 2.
        gTask.Components.ConcMeasured(s, 1) = s + 0.1;
        gTask.Components.ConcMeasured(s, 2) = s + 0.2;
        gTask.Components.ConcSource(s, 2) = QString("src%1").arg(s);
        gTask.HeatNodes.StreamVars(1, s, kEndTemperature) = s;
        gLayout.SegmentCount[s] = s;
    }
    // The incidence is derived from FromNode and ToNode, so it is built after the loop has set the
    // ends.
    BuildNodeIncidence();
}

}  // namespace

TEST_F(TaskSizing, ClearModelGivesTheEmptyTask)
{
    gTask.Title = "old";
    gTask.BalancingPeriod = 60;
    gTask.Variant.Id = 3;
    gTask.Variant.CalculatedVariant = 2;
    gTask.Nodes.Id[0] = "ENVIRON";
    gTask.Streams.Count = 5;
    // Real arrays for five streams are allocated here, so that the clear below has something to
    // release.
    ResizeModelArrays();
    gTask.DeletedVariables.append(DeletedVariable{"S", 1, 1});

    ClearModel();
    const TaskModel& t = gTask;
    EXPECT_EQ(t.Title, "");
    EXPECT_EQ(t.StartingHour, "0");
    EXPECT_EQ(t.PeriodFactor, 1);
    EXPECT_EQ(t.BalancingPeriod, 0);
    EXPECT_EQ(t.Variant.Id, 0);
    EXPECT_EQ(t.Variant.CalculatedVariant, 2);  // not touched
    // -1 means not sized at all, which differs from the 0 that a resize for zero items records
    // further down.
    EXPECT_EQ(t.Streams.AllocCount, -1);
    EXPECT_EQ(t.Nodes.AllocCount, -1);
    EXPECT_EQ(t.DeletedVariables.size(), 1);
    EXPECT_EQ(t.OutOfExport.size(), 14);
    EXPECT_EQ(t.OutOfExportValues.size(), 4);
    EXPECT_EQ(gElements.ElementCount, 0);

    // Sizing a cleared task with zero counts must still leave slot 0 in place, hence upper bounds
    // of 0 below and not -1.
    ResizeModelArrays();
    const VariableList* lists[] = {&t.Streams, &t.Temperatures, &t.Pressures, &t.Wetnesses,
                                   &t.Roughnesses, &t.Auxiliaries};
    for (const VariableList* v : lists) {
        EXPECT_EQ(v->Count, 0);
        EXPECT_EQ(v->AllocCount, 0);
        EXPECT_EQ(UpperBound(v->Name), 0);
        EXPECT_EQ(UpperBound(v->Comment), 0);
    }
    EXPECT_EQ(t.Nodes.Id.value(0), "ENVIRON");  // slot 0 survives
    EXPECT_EQ(UpperBound(t.Master), 0);
    EXPECT_EQ(UpperBound(t.Nodes.Id), 0);
    EXPECT_EQ(t.Components.ConcMeasured.Upper1(), 0);
    EXPECT_EQ(t.Components.ConcMeasured.Upper2(), 0);
    EXPECT_EQ(t.Components.CompositionName.Upper2(), 0);
    // The third dimension keeps its fixed bound even though there are no heat nodes and no
    // streams.
    EXPECT_EQ(t.HeatNodes.StreamVars.Upper3(), 4);
    // The second dimension of the member tables is taken from the limits and not from a count, so
    // it is full width even with no groups.
    EXPECT_EQ(t.Groups.Members.Upper2(), gLimits.MaxGroupRows);
    EXPECT_EQ(t.YieldGroups.Members.Upper2(), gLimits.MaxGroupRows);
    EXPECT_EQ(t.YieldGroups.AllocCount, 0);
    EXPECT_EQ(UpperBound(gLayout.NodeX1), 0);
    EXPECT_EQ(UpperBound(gLegacyImport.Temperatures.Definition), 0);
    // An empty removal list still has one blank entry in slot 0. The entry appended before the
    // clear must be gone, not merely moved there.
    EXPECT_TRUE(t.DeletedVariables.size() == 1 && t.DeletedVariables[0] == DeletedVariable{});
}

TEST_F(TaskSizing, GrowingStreamsKeepsEveryValue)
{
    MakeTask(3);
    gTask.Streams.Count = 4;
    ResizeModelArrays();
    const TaskModel& t = gTask;
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(t.Streams.Name[s], QString("S%1").arg(s));
        EXPECT_EQ(t.Streams.MeasuredValue[s], 10.0 * s);
        EXPECT_EQ(t.PumpCoef(s, 3), s + 0.5);
        EXPECT_EQ(t.Components.ConcMeasured(s, 2), s + 0.2);
        EXPECT_EQ(t.Components.ConcSource(s, 2), QString("src%1").arg(s));
        EXPECT_EQ(t.HeatNodes.StreamVars(1, s, kEndTemperature), s);
        EXPECT_EQ(gLayout.SegmentCount[s], s);
    }
    // The incidence is not rebuilt after the resize, so these entries show that the wider table
    // kept its cells: the first stream of node 2 is still stream 2.
    EXPECT_EQ(t.Nodes.Streams(2, 1), 2);
    EXPECT_EQ(t.Nodes.Streams(1, 1), 1);
    // The slots gained by growing must be blank or zero, not a copy of a neighbour.
    EXPECT_EQ(t.Streams.Name[4], "");
    EXPECT_EQ(t.Master[4], 0);
    EXPECT_EQ(t.Components.ConcMeasured(4, 2), 0);
    EXPECT_EQ(t.Nodes.Streams.Upper2(), 4);
    EXPECT_EQ(t.HeatNodes.StreamVars.Upper2(), 4);
    EXPECT_EQ(UpperBound(gLayout.SegmentCount), 4);
    EXPECT_EQ(UpperBound(gLegacyImport.Streams.Definition), 4);
}

TEST_F(TaskSizing, LoweringComponentsCutsTheLastColumn)
{
    MakeTask(2);
    gTask.Components.Count = 1;
    ResizeModelArrays();
    EXPECT_EQ(gTask.Components.ConcMeasured.Upper2(), 1);
    // Narrowing a table must keep the remaining cells at their row and column. Stream 2 was given
    // 2 + 0.1 for component 1.
    EXPECT_EQ(gTask.Components.ConcMeasured(2, 1), 2.1);
    EXPECT_EQ(gTask.ConcPreproc.Upper2(), 1);
    EXPECT_EQ(gTask.Reactions.Coef.Upper2(), 1);
    EXPECT_EQ(UpperBound(gTask.Components.Name), 1);
}

TEST_F(TaskSizing, CompositionTablesFollowTheLargestMixture)
{
    gTask.Components.Count = 3;
    // This first resize creates the CompositionCount slots. The width of the composition tables
    // depends on the values in them, so a second resize is needed once they are filled.
    ResizeModelArrays();
    gTask.Components.CompositionCount[1] = 3;
    gTask.Components.CompositionCount[2] = -5;
    gTask.Components.CompositionCount[3] = 2;
    // The magnitude counts and the sign is ignored: 3, -5 and 2 give 5, not 3.
    EXPECT_EQ(GetMaxCompositionCount(), 5);
    ResizeModelArrays();
    EXPECT_EQ(gTask.Components.CompositionName.Upper1(), 3);
    EXPECT_EQ(gTask.Components.CompositionName.Upper2(), 5);
    EXPECT_EQ(gTask.Components.CompositionAmount.Upper2(), 5);
}

// Every list grown to 5 and shrunk to 2 keeps the items that remain.
TEST_F(TaskSizing, GrowingAndShrinkingEveryListKeepsContents)
{
    TaskModel& t = gTask;
    // The name is reached through a function and not a stored reference, because a resize may move
    // the strings and leave an earlier reference dangling.
    struct ListCase {
        const char* what;
        int* count;
        std::function<QString&(int)> name;
    };
    const ListCase lists[] = {
        {"streams", &t.Streams.Count, [&](int i) -> QString& { return t.Streams.Name[i]; }},
        {"T", &t.Temperatures.Count, [&](int i) -> QString& { return t.Temperatures.Name[i]; }},
        {"P", &t.Pressures.Count, [&](int i) -> QString& { return t.Pressures.Name[i]; }},
        {"X", &t.Wetnesses.Count, [&](int i) -> QString& { return t.Wetnesses.Name[i]; }},
        {"EPS", &t.Roughnesses.Count, [&](int i) -> QString& { return t.Roughnesses.Name[i]; }},
        {"V", &t.Auxiliaries.Count, [&](int i) -> QString& { return t.Auxiliaries.Name[i]; }},
        {"C", &t.Components.Count, [&](int i) -> QString& { return t.Components.Name[i]; }},
        {"N", &t.Nodes.Count, [&](int i) -> QString& { return t.Nodes.Id[i]; }},
        {"E", &t.Exchangers.Count, [&](int i) -> QString& { return t.Exchangers.Id[i]; }},
        {"R", &t.Reactions.Count, [&](int i) -> QString& { return t.Reactions.Name[i]; }},
        {"F", &t.HeatFunctions.Count, [&](int i) -> QString& { return t.HeatFunctions.Name[i]; }},
        {"comments", &t.Comments.Count, [&](int i) -> QString& { return t.Comments.Text[i]; }},
        {"equations", &t.Equations.Count, [&](int i) -> QString& { return t.Equations.Code[i]; }},
        {"groups", &t.Groups.Count, [&](int i) -> QString& { return t.Groups.Name[i]; }},
        {"yield", &t.YieldGroups.Count, [&](int i) -> QString& { return t.YieldGroups.Name[i]; }},
    };
    // A list goes from 5 to 7 and then to 2 items, and stays at 2 while the next ones run. By the
    // end the listed counts are 2, which the checks after the loop rely on.
    for (const ListCase& l : lists) {
        *l.count = 5;
        ResizeModelArrays();
        for (int i = 1; i <= 5; ++i)
            l.name(i) = QString("%1-%2").arg(l.what).arg(i);
        *l.count = 7;
        ResizeModelArrays();
        EXPECT_EQ(l.name(5), QString("%1-5").arg(l.what));
        EXPECT_EQ(l.name(7), "") << l.what;
        *l.count = 2;
        ResizeModelArrays();
        EXPECT_EQ(l.name(1), QString("%1-1").arg(l.what));
        EXPECT_EQ(l.name(2), QString("%1-2").arg(l.what));
    }
    EXPECT_EQ(UpperBound(t.Exchangers.HtcTag), 2);
    EXPECT_EQ(t.Exchangers.ColdOut.Upper1(), 2);
    EXPECT_EQ(UpperBound(gLayout.ExchangerRadius), 2);
    EXPECT_EQ(UpperBound(gLayout.CommentY), 2);
    EXPECT_EQ(UpperBound(t.TemperaturePreproc), 2);
    EXPECT_EQ(UpperBound(t.AuxiliaryPreproc), 2);
    EXPECT_EQ(t.HeatFunctions.CoefVar.Upper1(), 2);
    EXPECT_EQ(t.Groups.Members.Upper1(), 2);
    EXPECT_EQ(t.Reactions.Coef.Upper1(), 2);
    // Rows follow the reactions and columns follow the components, and both lists ended at 2.
    EXPECT_EQ(t.Reactions.Coef.Upper2(), 2);
}

TEST_F(TaskSizing, ReactorTablesFollowReactorsAndReactions)
{
    gTask.Reactions.Count = 3;
    gTask.Reactors.Count = 2;
    ResizeModelArrays();
    // The tables are indexed by reactor, then reaction. Raising the reactions from 3 to 4 adds a
    // column, and cell (2, 3) must not slide when the rows get longer.
    gTask.Reactors.Reactions(2, 3) = 3;
    gTask.Reactors.ExtentTag(2, 1) = "tag";
    gTask.Reactions.Count = 4;
    ResizeModelArrays();
    EXPECT_EQ(gTask.Reactors.Reactions(2, 3), 3);
    EXPECT_EQ(gTask.Reactors.ExtentTag(2, 1), "tag");
    EXPECT_EQ(gTask.Reactors.Extent.Upper2(), 4);
}

TEST_F(TaskSizing, IncrementItemCountRaisesOnlyListedKinds)
{
    struct Case { const char* kind; const int* count; bool raised; };
    const TaskModel& t = gTask;
    const Case cases[] = {
        {"R", &t.Reactions.Count, true},     {"F", &t.HeatFunctions.Count, true},
        {"S", &t.Streams.Count, true},       {"T", &t.Temperatures.Count, true},
        {"P", &t.Pressures.Count, true},     {"X", &t.Wetnesses.Count, true},
        {"EPS", &t.Roughnesses.Count, true}, {"V", &t.Auxiliaries.Count, true},
        {"C", &t.Components.Count, true},    {"N", &t.Nodes.Count, false},
        {"E", &t.Exchangers.Count, false},   {"s", &t.Streams.Count, false},
    };
    for (const Case& c : cases) {
        const TaskModel before = gTask;
        // The refused codes include a lower-case "s", so the case of a code matters here. A
        // refusal must leave the whole task equal to the copy taken before the call.
        EXPECT_EQ(IncrementItemCount(ParseKind(c.kind)), c.raised) << c.kind;
        EXPECT_EQ(*c.count, c.raised ? 1 : 0) << c.kind;
        if (!c.raised) {
            EXPECT_TRUE(gTask == before) << c.kind;
        }
        gTask = before;
    }
    // The data-source table counts its own entries.
    const int sources = gSources.Count;
    // The source count lives outside gTask, so restoring the task copy does not touch it. It is
    // therefore compared with its own earlier value.
    EXPECT_TRUE(IncrementItemCount(Kind::SRC));
    EXPECT_EQ(gSources.Count, sources + 1);
    ClearModel();
    EXPECT_EQ(gSources.Count, 0);
}

TEST_F(TaskSizing, AddingBeyondTheCapacityLimitIsRefused)
{
    struct Case { const char* kind; int* count; int limit; };
    TaskModel& t = gTask;
    const Case cases[] = {
        {"S", &t.Streams.Count, 1000},     {"N", &t.Nodes.Count, 1000},
        {"E", &t.Exchangers.Count, 1000},  {"C", &t.Components.Count, 1000},
        {"R", &t.Reactions.Count, 1000},   {"F", &t.HeatFunctions.Count, 1000},
        {"T", &t.Temperatures.Count, 1000}, {"P", &t.Pressures.Count, 1000},
        {"X", &t.Wetnesses.Count, 1000},   {"EPS", &t.Roughnesses.Count, 1000},
        {"V", &t.Auxiliaries.Count, 1000}, {"UE", &t.Equations.Count, 1000},
        {"UF", &t.Equations.Count, 1000},  {"UDE", &t.Equations.Count, 1000},
    };
    // The second argument of FitsItemLimit is the number of items to add. At 999 of 1000 one more
    // fits but two do not, and at 1000 not even one does. UE, UF and UDE share the equation count
    // and so one limit.
    for (const Case& c : cases) {
        EXPECT_EQ(GetItemLimit(ParseKind(c.kind)), c.limit) << c.kind;
        *c.count = c.limit - 1;
        EXPECT_TRUE(FitsItemLimit(ParseKind(c.kind))) << c.kind;
        EXPECT_FALSE(FitsItemLimit(ParseKind(c.kind), 2)) << c.kind;
        *c.count = c.limit;
        EXPECT_FALSE(FitsItemLimit(ParseKind(c.kind))) << c.kind;
        *c.count = 0;
    }
    // An unknown code is refused, while a kind without a capacity reports -1, which must not be
    // taken for a size.
    EXPECT_FALSE(FitsItemLimit(ParseKind("XYZ")));
    EXPECT_EQ(GetItemLimit(ParseKind("G")), -1);
}

TEST_F(TaskSizing, CopyOfTheTaskSharesNothing)
{
    MakeTask(3);
    gTask.Title = "plant";
    TaskModel copy = gTask;
    ASSERT_TRUE(copy == gTask);

    // The changes touch plain strings, lists, two- and three-dimensional tables and nested
    // structures, since a table type that shared its storage would fail here while the others
    // passed.
    gTask.Title = "changed";
    gTask.Streams.Name[2] = "X";
    gTask.Components.ConcMeasured(2, 1) = -1;
    gTask.HeatNodes.StreamVars(1, 2, kEndTemperature) = 99;
    gTask.Diameter[1].Value = 7;
    gTask.Units.FlowRate = "T/H";
    EXPECT_EQ(copy.Title, "plant");
    EXPECT_EQ(copy.Streams.Name[2], "S2");
    EXPECT_EQ(copy.Components.ConcMeasured(2, 1), 2.1);
    EXPECT_EQ(copy.HeatNodes.StreamVars(1, 2, kEndTemperature), 2);
    EXPECT_EQ(copy.Diameter[1].Value, 0);
    EXPECT_EQ(copy.Units.FlowRate, "");
    EXPECT_FALSE(copy == gTask);

    // The opposite direction is checked too: writing to the copy must not reach the task.
    copy.Nodes.Id[1] = "other";
    EXPECT_EQ(gTask.Nodes.Id[1], "N1");
}

TEST_F(TaskSizing, NodeIncidenceFromStreamEnds)
{
    MakeTask(3);
    gTask.Streams.Count = 4;
    ResizeModelArrays();
    gTask.FromNode[4] = 2;  // a stream from node 2 to node 2
    gTask.ToNode[4] = 2;
    // MakeTask has already built the incidence once, so this second build must start its counts
    // afresh and not add to the old ones.
    BuildNodeIncidence();
    const NodeList& n = gTask.Nodes;
    EXPECT_EQ(n.StreamCount[1], 3);  // stream 1 enters, 2 and 3 leave
    EXPECT_EQ(n.StreamCount[2], 2);  // streams 2 and 3 enter; 4 is left out
    EXPECT_EQ(n.Streams(1, 1), 1);
    // A positive entry is a stream entering the node and a negative one a stream leaving it.
    // AdjacentNodes holds the node at the other end in the same position, so node 1 reads 1, -2,
    // -3 beside 0, 2, 2.
    EXPECT_EQ(n.Streams(1, 2), -2);
    EXPECT_EQ(n.Streams(2, 2), 3);
    EXPECT_EQ(n.AdjacentNodes(1, 1), 0);
    EXPECT_EQ(n.AdjacentNodes(1, 3), 2);
    // The environment has a row of its own: stream 1 leaves it for node 1, so the entry is -1.
    EXPECT_EQ(n.StreamCount[0], 1);
    EXPECT_EQ(n.AdjacentNodes(0, 1), 1);
    EXPECT_EQ(n.Streams(0, 1), -1);
}

TEST_F(TaskSizing, ResultArraysAreEmptiedButStatusesStay)
{
    MakeTask(2);
    gTask.Wetnesses.Count = 1;
    ResizeModelArrays();
    // The measured array now reaches slot 3 while Count stays 1. The result array must take its
    // size from the array, not from the count.
    ResizeKeep(gTask.Wetnesses.MeasuredValue, 3);  // generated wetness slots
    gTask.Streams.CalculatedValue[1] = 5;
    gTask.Streams.Type[1] = "MC";
    gTask.Components.ConcCalculated(1, 1) = 0.5;
    ResetResultArrays();
    EXPECT_EQ(gTask.Streams.CalculatedValue[1], 0);
    EXPECT_EQ(gTask.Streams.Type[1], "MC");
    EXPECT_EQ(gTask.Components.ConcCalculated(1, 1), 0);
    EXPECT_EQ(UpperBound(gTask.Wetnesses.CalculatedValue), 3);
}

TEST_F(TaskSizing, CopyVariableCountsDropsItemsAddedByARun)
{
    MakeTask(2);
    // The copy is taken before the extra items are added, as its counts decide what is cut off
    // again.
    const TaskModel saved = gTask;
    gTask.Streams.Count = 3;
    gTask.Auxiliaries.Count = 4;
    ResizeModelArrays();
    gTask.Streams.Name[3] = "&PZ";
    CopyVariableCounts(saved);
    EXPECT_EQ(gTask.Streams.Count, 2);
    EXPECT_EQ(UpperBound(gTask.Streams.Name), 2);
    EXPECT_EQ(gTask.Auxiliaries.Count, 0);
    // The incidence must match the restored counts. Of the two streams left, stream 2 alone ends
    // at node 2.
    EXPECT_EQ(gTask.Nodes.StreamCount[2], 1);
}

TEST_F(TaskSizing, SpareAuxiliarySlots)
{
    gTask.Auxiliaries.Count = 2;
    ResizeModelArrays();
    EXPECT_EQ(CountSpareAuxiliarySlots(), 0);
    ResizeKeep(gTask.Auxiliaries.Name, 5);
    // Spare slots are those above Count: an upper bound of 5 less 2 counted items gives 3.
    EXPECT_EQ(CountSpareAuxiliarySlots(), 3);
}

TEST_F(TaskSizing, GrowLayoutArraysSizesTheFixedTables)
{
    gTask.Nodes.AdjacentNodes.Resize(2, 2);
    gTask.Nodes.AdjacentNodes(2, 2) = 7;
    // The first argument becomes the second bound of the adjacency table and the other that of the
    // segment tables. The first bounds come from the limits, not from the item counts.
    GrowLayoutArrays(10, 254);
    EXPECT_EQ(gTask.Nodes.AdjacentNodes.Upper1(), gLimits.MaxNodes);
    EXPECT_EQ(gTask.Nodes.AdjacentNodes.Upper2(), 10);
    EXPECT_EQ(gTask.Nodes.AdjacentNodes(2, 2), 7);
    EXPECT_EQ(gLayout.SegmentX1.Upper1(), gLimits.MaxStreams);
    EXPECT_EQ(gLayout.SegmentY2.Upper2(), 254);
}

// Beyond the stream capacity the node-stream table does not take a column
// per stream of the task (nodes x streams would not fit in memory on a large
// plant); the incidence build still gives the busiest node all its streams.
TEST_F(TaskSizing, NodeStreamTableOfAPlantBeyondTheCapacity)
{
    const ModelLimits limits = gLimits;
    gLimits.MaxStreams = 10;
    TaskModel& t = gTask;
    t = gTaskEmpty;
    t.Nodes.Count = 30;
    t.Streams.Count = 40;
    ResizeModelArrays();
    EXPECT_EQ(t.Nodes.Streams.Upper1(), 30);
    // The width is the smaller of 40 streams and the capacity of 10.
    EXPECT_EQ(t.Nodes.Streams.Upper2(), 10);
    // Node 1 collects 12 streams from the environment.
    for (int i = 1; i <= t.Streams.Count; ++i) {
        // Streams 13 to 40 form a ring over the 30 nodes. Stream 29 runs from node 30 to node 1
        // and stream 30 from node 1 to node 2, which adds two to the twelve already at node 1.
        t.FromNode[i] = i <= 12 ? 0 : i % 30 + 1;
        t.ToNode[i] = i <= 12 ? 1 : (i + 1) % 30 + 1;
    }
    BuildNodeIncidence();
    EXPECT_EQ(t.Nodes.StreamCount[1], 14);  // and streams 29 and 30 of the ring
    // The build has to widen the table from 10 columns to hold these streams. The check is a lower
    // bound, so extra room is allowed.
    EXPECT_GE(t.Nodes.Streams.Upper2(), 14);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(t.Nodes.Streams(1, k), k);
    // The EXPECT checks above do not leave the test when they fail, so this line is reached. An
    // ASSERT placed before it could return early and skip the restore.
    gLimits = limits;
}
