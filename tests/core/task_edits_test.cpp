#include "core/config/app_state.h"
#include "core/task/item_limits.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace voran;

class TaskEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeSmallTask();
        test::recorder().clear();
    }
};

TEST_F(TaskEdits, HeatNodesAddAndRemoveKeepArraysInStep)
{
    int index = 0;
    AddHeatNodeOfNode(3, index);
    EXPECT_EQ(index, 2);
    // N3: S3 enters (position 1), S4 leaves (2), S5 enters (3, energy).
    gTask.HeatNodes.StreamVars(2, 1, kEndPressure) = 1;
    gTask.HeatNodes.StreamVars(2, 2, kEndPressure) = 1;
    gTask.HeatNodes.StreamVars(2, 3, kEndPressure) = 9;
    RemoveHeatNodeOfNode(2);
    EXPECT_EQ(gTask.HeatNodes.Count, 1);
    EXPECT_EQ(gTask.HeatNodes.Node[1], 3);
    EXPECT_EQ(UpperBound(gTask.HeatNodes.Node), 1);
    EXPECT_EQ(gTask.HeatNodes.StreamVars(1, 2, kEndPressure), 1);
    EXPECT_EQ(gTask.HeatNodes.StreamVars(1, 3, kEndPressure), 0);  // energy stream: no data
    EXPECT_EQ(gTask.HeatNodes.StreamVars.Upper1(), 1);
    EXPECT_TRUE(gAppState.TaskModified);
    RemoveHeatNodeOfNode(1);  // none: nothing
    EXPECT_EQ(gTask.HeatNodes.Count, 1);
}

TEST_F(TaskEdits, RemovingTheOnlyReactionRemovesTheReactionNode)
{
    int index = 0;
    AddReactorOfNode(1, index);
    ASSERT_EQ(index, 2);
    ASSERT_TRUE(AddReactionToReactor(2, 1));
    gTask.Reactors.ExtentTag(1, 2) = "tag";
    RemoveReactionFromReactor(1, 1);
    EXPECT_EQ(gTask.Reactors.ReactionCount[1], 1);
    EXPECT_EQ(gTask.Reactors.Reactions(1, 1), 1);
    EXPECT_EQ(gTask.Reactors.ExtentTag(1, 1), "tag");
    EXPECT_EQ(gTask.DeletedVariables.last(), (DeletedVariable{"RE", 3, 2}));
    RemoveReactionFromReactor(2, 1);
    EXPECT_EQ(gTask.Reactors.Count, 1);
    EXPECT_EQ(gTask.Reactors.Node[1], 3);
    EXPECT_EQ(UpperBound(gTask.Reactors.Node), 1);

    gTask.Reactors.InvariantBalance[1] = 1;
    RemoveReactionFromReactor(1, 1);
    EXPECT_EQ(gTask.Reactors.ReactionCount[1], 1);
}

TEST_F(TaskEdits, UserEquationsAddUpdateRenameDelete)
{
    int index = -1;
    AddUserEquation("F2", "", "  ", 0, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(gTask.Equations.Count, 2);
    AddUserEquation("F2", "second", "[T<1>]", 0, index);
    EXPECT_EQ(index, 3);
    UpdateUserEquation("f2", "changed", "[T<2>]", 3, index);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(gTask.Equations.Name[3], "f2");
    EXPECT_EQ(gTask.Equations.Kind[3], 3);
    EXPECT_TRUE(RenameUserEquation(" F2 ", "F3"));
    EXPECT_FALSE(RenameUserEquation("none", "x"));

    // Pre-processing references above the deleted function are lowered.
    gTask.FlowPreproc[2].Equation = 3;
    gTask.TemperaturePreproc[1] = 3;
    gTask.ConcPreproc(4, 2) = 3;
    gTask.Density[1].Equation = 1;
    DeleteUserEquation(1);
    EXPECT_EQ(gTask.Equations.Count, 2);
    EXPECT_EQ(gTask.Equations.Name[1], "BAL");
    EXPECT_EQ(gTask.Equations.Name[2], "F3");
    EXPECT_EQ(gTask.FlowPreproc[2].Equation, 2);
    EXPECT_EQ(gTask.TemperaturePreproc[1], 2);
    EXPECT_EQ(gTask.ConcPreproc(4, 2), 2);
    EXPECT_EQ(gTask.Density[1].Equation, 0);
    EXPECT_EQ(gTask.DeletedVariables.last(), (DeletedVariable{"UDE", 1, 0}));
}

TEST_F(TaskEdits, SwappedEquationsKeepEveryAssignment)
{
    int index = 0;
    const QString balance = gTask.Equations.Code[2];
    AddUserEquation("F3", "third", "[T<2>]", 3, index);
    ASSERT_EQ(index, 3);
    // Every kind of assignment of both functions, and one of neither.
    gTask.Density[1].Equation = 2;
    gTask.Viscosity[2].Equation = 3;
    gTask.FlowPreproc[3].Equation = 2;
    gTask.ConcPreproc(4, 2) = 3;
    gTask.TemperaturePreproc[1] = 2;
    gTask.AuxiliaryPreproc[1] = 3;
    gTask.PressurePreproc[1] = 1;
    SwapUserEquations(2, 3);
    EXPECT_EQ(gTask.Equations.Name[2], "F3");
    EXPECT_EQ(gTask.Equations.Code[3], balance);
    EXPECT_EQ(gTask.Equations.Kind[2], 3);
    EXPECT_EQ(gTask.Density[1].Equation, 3);
    EXPECT_EQ(gTask.Viscosity[2].Equation, 2);
    EXPECT_EQ(gTask.FlowPreproc[3].Equation, 3);
    EXPECT_EQ(gTask.ConcPreproc(4, 2), 2);
    EXPECT_EQ(gTask.TemperaturePreproc[1], 3);
    EXPECT_EQ(gTask.AuxiliaryPreproc[1], 2);
    EXPECT_EQ(gTask.PressurePreproc[1], 1);

    const TaskModel before = gTask;
    for (auto [a, b] : {std::pair {2, 2}, {0, 2}, {2, 4}})
        SwapUserEquations(a, b);
    EXPECT_TRUE(gTask == before);
}

TEST_F(TaskEdits, EquationLimitRefusesWithAMessage)
{
    gTask.Equations.Count = gLimits.MaxEquations;
    ResizeModelArrays();
    int index = -1;
    AddUserEquation("NEW", "", "[S<1>]", 1, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(gTask.Equations.Count, gLimits.MaxEquations);
    EXPECT_EQ(test::recorder().shown.size(), 1u);
}

TEST_F(TaskEdits, RemovedVariablesByKind)
{
    struct Case { Kind kind; int index; int sub; DeletedVariable stored; };
    const Case cases[] = {
        {Kind::S, 5, 5, {"HF", 5, 0}}, {Kind::S, 1, 1, {"MF", 1, 0}}, {Kind::T, 2, 7, {"T", 2, 0}},
        {Kind::R, 1, 3, {"RE", 1, 0}}, {Kind::NR, 3, 2, {"RE", 3, 2}}, {Kind::UDE, 4, 1, {"UDE", 4, 0}},
        {Kind::HTC, 2, 9, {"HTC", 2, 0}},
    };
    for (const Case& c : cases) {
        RecordRemovedVariable(c.kind, c.index, c.sub);
        EXPECT_EQ(gTask.DeletedVariables.last(), c.stored) << KindCode(c.kind).toStdString();
    }
    const auto size = gTask.DeletedVariables.size();
    RecordRemovedVariable(Kind::E, 1, 0);
    EXPECT_EQ(gTask.DeletedVariables.size(), size);
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(TaskEdits, CountsAndLookups)
{
    EXPECT_EQ(CountHeatFlowStreams(), 1);
    EXPECT_EQ(CountUserTemperatures(), 1);
    EXPECT_EQ(CountActiveEquations(), 1);
    int in = 0, out = 0;
    CountNodeStreams(1, in, out);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 2);
    EXPECT_EQ(CountNonHeatStreamsOfNode(3), 2);
    EXPECT_EQ(CountParentStreamsOfNode(2), 1);  // S2 and S3 share master S2
    CountSubStreams();
    EXPECT_EQ(gTask.DependantCount[2], 1);
    EXPECT_EQ(FindStreamOfNode("S3", 2), 2);
    EXPECT_EQ(FindReactorByNode("n3"), 1);
    EXPECT_EQ(FindHeatNodeByNode("N2"), 1);
    EXPECT_EQ(FindReactionOfReactor(1, "r1"), 2);
    int stream = 0;
    EXPECT_EQ(FirstHeatStreamOfNode(1, stream), 3);
    EXPECT_EQ(stream, 5);
    EXPECT_EQ(GetStreamEndName(3, -1), "oS3");
    EXPECT_EQ(GetStreamEndName(3, 0), "");
}

TEST_F(TaskEdits, HeatNodeAndReactionListsForTheEditors)
{
    gTask.Reactions.Description[2] = "Second";
    const Table2D<QString> heat = ListHeatNodes();
    ASSERT_EQ(heat.Upper1(), 0);
    EXPECT_EQ(heat(0, 0), gTask.Nodes.Id[2]);

    Table2D<QString> reactions = GetReactorReactions(1, true);
    ASSERT_EQ(reactions.Upper1(), 1);
    ASSERT_EQ(reactions.Upper2(), 1);
    EXPECT_EQ(reactions(0, 0), "R2");
    EXPECT_EQ(reactions(0, 1), "Second");
    EXPECT_EQ(reactions(1, 0), "R1");
    EXPECT_EQ(GetReactorReactions(1, false).Upper2(), 0);
    // Outside the reactors: one empty row of two columns.
    reactions = GetReactorReactions(2, false);
    EXPECT_EQ(reactions.Upper1(), 0);
    EXPECT_EQ(reactions.Upper2(), 1);
    EXPECT_TRUE(reactions(0, 0).isEmpty());

    // Without heat nodes or reactions: one empty row.
    gTask.HeatNodes.Count = 0;
    gTask.Reactors.ReactionCount[1] = 0;
    EXPECT_EQ(ListHeatNodes().Upper1(), 0);
    EXPECT_TRUE(ListHeatNodes()(0, 0).isEmpty());
    EXPECT_EQ(GetReactorReactions(1, false).Upper1(), 0);
    EXPECT_TRUE(GetReactorReactions(1, false)(0, 0).isEmpty());
}

TEST_F(TaskEdits, SubStreamNamesAreShortenedBeyondTheMaximum)
{
    gTask.Streams.Count = 8;
    ResizeModelArrays();
    const char* names[] = {"", "M", "A", "B", "C", "D", "E", "F", "G"};
    for (int s = 1; s <= 8; ++s) {
        gTask.Streams.Name[s] = names[s];
        gTask.Master[s] = 1;
    }
    EXPECT_EQ(GetSubStreamNames(1, 4), "A, B, ..., G");
    gTask.Master[8] = 8;
    EXPECT_EQ(GetSubStreamNames(1, 4), "A, B, C, D, E, F");
    EXPECT_EQ(GetSubStreamNames(2, 4), "");
}

TEST_F(TaskEdits, NewItemNameGoesToTheNewSlot)
{
    ASSERT_TRUE(IncrementItemCount(Kind::V));
    ResizeModelArrays();
    SetNewItemName(Kind::V, "V2");
    EXPECT_EQ(gTask.Auxiliaries.Name[2], "V2");
    SortStreamsByName();
    EXPECT_EQ(gStreamOrder[1], 1);
    EXPECT_EQ(gStreamOrder[5], 5);
}

TEST_F(TaskEdits, StreamOrderFollowsTheNamesAsTheyChange)
{
    // Each step renames streams (or spoils the order kept from the step
    // before) and sorts again; equal names keep the list's order.
    const int n = gTask.Streams.Count;
    ASSERT_EQ(n, 5);
    struct Step {
        std::vector<const char*> names;  // streams 1..5
        std::vector<int> order;
        int spoil = 0;  // swaps this slot of the kept order with the next before sorting
        bool shorter = false;  // the kept order lost its last slot
    };
    const Step steps[] = {
        {{"E", "D", "C", "B", "A"}, {5, 4, 3, 2, 1}},
        {{"E", "D", "C", "B", "A"}, {5, 4, 3, 2, 1}},
        {{"A", "D", "C", "B", "A"}, {1, 5, 4, 3, 2}},
        {{"B", "B", "A", "B", "A"}, {3, 5, 1, 2, 4}},
        {{"B", "B", "A", "B", "A"}, {3, 5, 1, 2, 4}, 3},
        {{"B", "B", "A", "B", "A"}, {3, 5, 1, 2, 4}, 0, true},
        {{"b", "B", "a", "B", "A"}, {5, 2, 4, 3, 1}},
    };
    for (const Step& step : steps) {
        for (int s = 1; s <= n; ++s)
            gTask.Streams.Name[s] = QString::fromLatin1(step.names[static_cast<std::size_t>(s - 1)]);
        if (step.spoil > 0)
            std::swap(gStreamOrder[step.spoil], gStreamOrder[step.spoil + 1]);
        if (step.shorter)
            gStreamOrder.removeLast();
        SortStreamsByName();
        ASSERT_EQ(gStreamOrder.size(), n + 1);
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(gStreamOrder[i], step.order[static_cast<std::size_t>(i - 1)]) << step.names[0] << " " << i;
    }
}

TEST_F(TaskEdits, CapacityChecksOfTheLists)
{
    EXPECT_FALSE(WouldExceedItemLimit(Kind::S, 1));
    EXPECT_TRUE(test::recorder().shown.empty());
    gTask.Streams.Count = gLimits.MaxStreams;
    EXPECT_TRUE(WouldExceedItemLimit(Kind::S, 1));
    EXPECT_TRUE(WouldExceedItemLimit(Kind::N, 1));  // kinds outside the checked lists are refused
    EXPECT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_FALSE(ExceedsItemLimits());
    gTask.Temperatures.Count = gLimits.MaxItems + 1;
    EXPECT_TRUE(ExceedsItemLimits());
    gTask.Temperatures.Count = 2;
    gTask.HeatFunctions.Count = gLimits.MaxItems + 1;
    EXPECT_FALSE(ExceedsItemLimits());
}
