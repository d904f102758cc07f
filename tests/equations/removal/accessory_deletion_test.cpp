// Removing items of the accessory lists: every reference in the task keeps
// pointing at the same item after the later items moved up one place.
#include "core/config/app_state.h"
#include "core/task/reference_fields.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/checks/where_used.h"
#include "equations/removal/accessory_deletion.h"
#include "support/test_env.h"
#include "core/task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

class AccessoryDeletion : public test::SmallTaskTest {
protected:
    static DeletedVariable LastRemoved() { return gTask.DeletedVariables.value(gTask.DeletedVariables.size() - 1); }
};

}  // namespace

TEST_F(AccessoryDeletion, SecondOfThreeAuxiliaryVariables)
{
    TaskModel& t = gTask;
    t.Auxiliaries.Count = 3;
    t.HeatFunctions.Count = 1;
    ResizeModelArrays();
    for (int i = 1; i <= 3; ++i) {
        t.Auxiliaries.Name[i] = QString("V%1").arg(i);
        t.Auxiliaries.MeasuredValue[i] = i;
    }
    t.AuxiliaryPreproc[3] = 1;
    t.Density[1].Variable = 3;
    t.Viscosity[4].Variable = 1;
    t.Equations.Code[1] = "[V<3>]+[V<1>]";
    t.Components.HeatingValue[1] = "[V<3>]";
    t.Components.CompositionCount[1] = -1;
    t.Components.CompositionAmount.Resize(2, 1);
    t.Components.CompositionAmount(1, 1) = "[v<3>]*2";
    t.Reactions.CoefVar(1, 2) = 3;
    t.Reactions.HeatVar[2] = 3;
    t.HeatFunctions.CoefVar(1, 1) = 3;
    t.Groups.Members(1, 2, kGroupKind) = "V";
    t.Groups.Members(1, 2, kGroupIndex) = "3";

    ASSERT_TRUE(DelAccessory(Kind::V, 2));

    EXPECT_EQ(t.Auxiliaries.Count, 2);
    EXPECT_EQ(UpperBound(t.Auxiliaries.Name), 2);
    EXPECT_EQ(t.Auxiliaries.Name[2], "V3");
    EXPECT_EQ(t.Auxiliaries.MeasuredValue[2], 3);
    EXPECT_EQ(t.AuxiliaryPreproc[2], 1);
    EXPECT_EQ(t.Density[1].Variable, 2);
    EXPECT_EQ(t.Viscosity[4].Variable, 1);
    EXPECT_EQ(t.Equations.Code[1], "[V<2>]+[V<1>]");
    EXPECT_EQ(t.Components.HeatingValue[1], "[V<2>]");
    EXPECT_EQ(t.Components.CompositionAmount(1, 1), "[V<2>]*2");
    EXPECT_EQ(t.Reactions.CoefVar(1, 2), 2);
    EXPECT_EQ(t.Reactions.HeatVar[2], 2);
    EXPECT_EQ(t.HeatFunctions.CoefVar(1, 1), 2);
    EXPECT_EQ(Row(1, 2), "V,2,");
    EXPECT_EQ(LastRemoved(), (DeletedVariable {"V", 2, 0}));
    EXPECT_TRUE(gAppState.TaskModified);
}

TEST_F(AccessoryDeletion, FirstTemperatureLowersTheExchangerEnds)
{
    TaskModel& t = gTask;
    t.Temperatures.Count = 4;
    ResizeModelArrays();
    for (int i = 1; i <= 4; ++i)
        t.Temperatures.Name[i] = QString("T%1").arg(i);
    t.Exchangers.HotIn(1, kEndTemperature) = 4;
    t.Exchangers.ColdIn(1, kEndTemperature) = 2;
    t.ModelTemperature[2].Variable = 3;
    t.HeatNodes.StreamVars(1, 1, kEndTemperature) = 2;
    t.Equations.Code[1] = "[T<4>]-[T<2>]";

    ASSERT_TRUE(DelAccessory(Kind::T, 1));

    EXPECT_EQ(t.Temperatures.Count, 3);
    EXPECT_EQ(t.Temperatures.Name[1], "T2");
    EXPECT_EQ(t.Exchangers.HotIn(1, kEndTemperature), 3);
    EXPECT_EQ(t.Exchangers.ColdIn(1, kEndTemperature), 1);
    EXPECT_EQ(t.ModelTemperature[2].Variable, 2);
    EXPECT_EQ(t.HeatNodes.StreamVars(1, 1, kEndTemperature), 1);
    EXPECT_EQ(t.Equations.Code[1], "[T<3>]-[T<1>]");
    // The group's T4 member follows its temperature.
    EXPECT_EQ(Row(1, 2), "T,3,");
}

TEST_F(AccessoryDeletion, ReactionLeavesItsNodesWithTheExtentsFollowing)
{
    TaskModel& t = gTask;
    t.Reactions.Count = 3;
    t.Reactors.Count = 2;
    t.Nodes.Count = 3;
    ResizeModelArrays();
    t.Reactions.Name[3] = "R3";
    ReactorList& r = t.Reactors;
    r.Node[1] = 3;
    r.ReactionCount[1] = 3;
    const double extents[] = {0.1, 0.2, 0.3};
    const char* tags[] = {"TAG1", "TAG2", "TAG3"};
    for (int k = 1; k <= 3; ++k) {
        r.Reactions(1, k) = k;
        r.Extent(1, k) = extents[k - 1];
        r.ExtentTag(1, k) = tags[k - 1];
    }
    // A node whose only reaction was 2 and that keeps no invariant balance.
    r.Node[2] = 1;
    r.InvariantBalance[2] = 0;
    r.ReactionCount[2] = 1;
    r.Reactions(2, 1) = 2;
    t.Equations.Code[1] = "[NR<1:3>]+[R<3>]";
    t.Groups.Members(1, 2, kGroupKind) = "RE";
    t.Groups.Members(1, 2, kGroupIndex) = "3";
    t.Groups.Members(1, 2, kGroupSubIndex) = "3";

    ASSERT_TRUE(DelAccessory(Kind::R, 2));

    EXPECT_EQ(t.Reactions.Count, 2);
    EXPECT_EQ(t.Reactions.Name[2], "R3");
    ASSERT_EQ(r.Count, 1);
    EXPECT_EQ(r.ReactionCount[1], 2);
    EXPECT_EQ(r.Reactions(1, 1), 1);
    EXPECT_EQ(r.Reactions(1, 2), 2);
    EXPECT_EQ(r.Extent(1, 2), 0.3);
    EXPECT_EQ(r.ExtentTag(1, 2), "TAG3");
    EXPECT_EQ(t.Equations.Code[1], "[NR<1:2>]+[R<2>]");
    EXPECT_EQ(Row(1, 2), "RE,3,2");
    EXPECT_TRUE(t.DeletedVariables.contains(DeletedVariable {"RE", 2, 0}));
}

TEST_F(AccessoryDeletion, LastItemOnlyLowersTheCount)
{
    gTask.Pressures.Count = 2;
    ResizeModelArrays();
    gTask.Pressures.Name[2] = "P2";
    gTask.Nodes.PressureVar[1] = 1;
    TaskModel expected = gTask;
    ASSERT_TRUE(DelAccessory(Kind::P, 2));
    EXPECT_EQ(gTask.Pressures.Count, 1);
    EXPECT_EQ(gTask.Pressures.Name, expected.Pressures.Name.mid(0, 2));
    EXPECT_EQ(gTask.Nodes.PressureVar, expected.Nodes.PressureVar);
    EXPECT_EQ(gTask.Equations, expected.Equations);
    EXPECT_EQ(gTask.Groups, expected.Groups);
}

TEST_F(AccessoryDeletion, WetnessUsedAsLiquidWaterIsCountedAndFollows)
{
    TaskModel& t = gTask;
    t.Wetnesses.Count = 2;
    ResizeModelArrays();
    t.Wetnesses.Name[2] = "X2";
    t.LiquidWater[1] = 2;
    EXPECT_FALSE(GetVariableUsers(Kind::X, 2).isEmpty());
    EXPECT_TRUE(GetVariableUsers(Kind::X, 1).isEmpty());
    ASSERT_TRUE(DelAccessory(Kind::X, 1));
    EXPECT_EQ(t.LiquidWater[1], 1);
    EXPECT_EQ(t.Wetnesses.Name[1], "X2");
}

TEST_F(AccessoryDeletion, SecondOfTwoComponentsDropsTheReactionData)
{
    TaskModel& t = gTask;
    t.Master[3] = 2;
    t.DependantCount[2] = 1;
    t.FlowBasis[3] = 1;
    t.ConcBasis[3] = 0;
    t.Equations.Code[1] = "[C<4:1>]";

    ASSERT_TRUE(DelAccessory(Kind::C, 2));

    EXPECT_EQ(t.Components.Count, 1);
    EXPECT_EQ(t.Components.Name[1], "H2O");
    EXPECT_EQ(t.Reactions.Count, 0);
    EXPECT_EQ(t.Reactors.Count, 0);
    for (int s = 1; s <= t.Streams.Count; ++s) {
        EXPECT_EQ(t.Master[s], s);
        EXPECT_EQ(t.DependantCount[s], 0);
        EXPECT_EQ(t.ConcBasis[s], t.FlowBasis[s]);
    }
    EXPECT_EQ(t.Equations.Code[1], "[C<4:1>]");
    // The removed extents and reactions are recorded for the variants.
    EXPECT_TRUE(t.DeletedVariables.contains(DeletedVariable {"C", 2, 0}));
    EXPECT_TRUE(t.DeletedVariables.contains(DeletedVariable {"RE", 3, 2}));
    EXPECT_TRUE(t.DeletedVariables.contains(DeletedVariable {"RE", 1, 0}));
}

TEST_F(AccessoryDeletion, SecondComponentIsRefusedWhileAnEquationUsesAnExtent)
{
    gTask.Equations.Code[1] = "[NR<1:1>]*2";
    const TaskModel before = gTask;
    EXPECT_FALSE(DelAccessory(Kind::C, 2));
    EXPECT_EQ(gTask, before);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_EQ(test::recorder().shown.size(), 1u);
}

TEST_F(AccessoryDeletion, FirstOfThreeComponentsMovesTheColumns)
{
    TaskModel& t = gTask;
    t.Components.Count = 3;
    ResizeModelArrays();
    t.Components.Name[3] = "N2";
    t.Components.ConcMeasured(2, 3) = 2.3;
    t.Reactions.Coef(1, 3) = -1.5;
    t.Equations.Code[1] = "[C<2:3>]";
    ASSERT_TRUE(DelAccessory(Kind::C, 1));
    EXPECT_EQ(t.Components.Count, 2);
    EXPECT_EQ(t.Components.Name[2], "N2");
    EXPECT_EQ(t.Components.ConcMeasured(2, 2), 2.3);
    EXPECT_EQ(t.Components.ConcMeasured(2, 1), 2.2);
    EXPECT_EQ(t.Reactions.Coef(1, 2), -1.5);
    EXPECT_EQ(t.Reactions.Count, 2);
    EXPECT_EQ(t.Equations.Code[1], "[C<2:2>]");
}

TEST_F(AccessoryDeletion, RefusedIndexesAndKindsChangeNothing)
{
    const TaskModel before = gTask;
    for (const auto& [kind, index] : {std::pair {"V", 0}, {"V", 2}, {"T", 3}, {"C", 3}, {"R", -1}, {"S", 1}, {"N", 1}})
        EXPECT_FALSE(DelAccessory(ParseKind(kind), index)) << kind << index;
    EXPECT_EQ(gTask, before);
    EXPECT_FALSE(gAppState.TaskModified);
}

TEST_F(AccessoryDeletion, HeatFunctionKeepsBuiltInMethods)
{
    TaskModel& t = gTask;
    t.HeatFunctions.Count = 2;
    ResizeModelArrays();
    t.HeatFunctions.Name[2] = "HF2";
    t.Exchangers.HotIn(1, kEndFunction) = 2;
    t.Exchangers.HotOut(1, kEndFunction) = -3;
    const qsizetype removed = t.DeletedVariables.size();
    ASSERT_TRUE(DelAccessory(Kind::F, 1));
    EXPECT_EQ(t.HeatFunctions.Name[1], "HF2");
    EXPECT_EQ(t.Exchangers.HotIn(1, kEndFunction), 1);
    EXPECT_EQ(t.Exchangers.HotOut(1, kEndFunction), -3);
    EXPECT_EQ(t.DeletedVariables.size(), removed);  // heat functions hold no stored values
}

// The one table of referring fields and the where-used search agree: every
// field that the renumbering lowers is a use that the search reports.
TEST_F(AccessoryDeletion, EveryReferringFieldIsAUse)
{
    const std::pair<RefList, const char*> kinds[] = {{RefList::Temperature, "T"}, {RefList::Pressure, "P"},
                                                     {RefList::Wetness, "X"},     {RefList::Roughness, "EPS"},
                                                     {RefList::Auxiliary, "V"}};
    for (const ReferenceField& field : ReferenceFields()) {
        const char* kind = nullptr;
        for (const auto& [list, code] : kinds)
            if (field.list == list)
                kind = code;
        // Generated wetnesses live in slots after the list's count, never at a user's variable.
        if (!kind || QLatin1String(field.name).contains(QLatin1String("generated")))
            continue;
        test::MakeSmallTask();
        gTask.HeatFunctions.Count = 1;
        ResizeModelArrays();
        for (const ReferenceField& other : ReferenceFields())
            if (other.list == field.list)
                other.forEach(gTask, [](int& n) { n = 0; });
        gTask.Groups.Members(1, 2, kGroupKind) = "";
        ASSERT_TRUE(GetVariableUsers(ParseKind(kind), 1).isEmpty()) << field.name;
        field.forEach(gTask, [](int& n) { n = 1; });
        EXPECT_FALSE(GetVariableUsers(ParseKind(kind), 1).isEmpty()) << field.name;
    }
}
