// Where-used search over the task record and its equation texts.

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equation_task_fixture.h"
#include "equations/checks/where_used.h"
#include "equations/checks/where_used_items.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

QStringList Names(const ItemUsers& users)
{
    QStringList n;
    for (const ItemUser& u : users)
        n.append(u.name);
    return n;
}

class WhereUsed : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        TaskModel& t = gTask;
        t.FromNode[2] = 1;
        t.ToNode[2] = 2;
        t.Exchangers.HotStream[1] = 2;
        t.Exchangers.ColdIn(1, kEndTemperature) = 3;
        t.Exchangers.HotOut(2, kEndPressure) = 4;
        t.HeatNodes.Count = 1;
        ResizeTask();
        t.HeatNodes.Node[1] = 2;
        // the same temperature at two stream positions of one heat node
        t.HeatNodes.StreamVars(1, 1, kEndTemperature) = 3;
        t.HeatNodes.StreamVars(1, 2, kEndTemperature) = 3;
        t.Equations.Code[1] = "[S<2>] + [T<3>]";
        t.Equations.Kind[1] = kEquationPreprocessing;
        t.Equations.Code[2] = "[C<12:2>] + [D<1:3-:3:2:1>]";
        t.Equations.Code[3] = "[S<12>] + [#NOTABLE<3>]";
        t.Equations.Description[2] = "second";
        t.Groups.Count = 1;
        ResizeTask();
        t.Groups.Name[1] = "G1";
        t.Groups.Members(1, 1, kGroupKind) = "T";
        t.Groups.Members(1, 1, kGroupIndex) = "3";
        t.Groups.Members(1, 2, kGroupKind) = "C";
        t.Groups.Members(1, 2, kGroupIndex) = "4";
        t.Groups.Members(1, 2, kGroupSubIndex) = "2";
        t.Density[4].Equation = 2;
        t.TemperaturePreproc[5] = 2;
    }
    static void ResizeTask();
};

}  // namespace

void WhereUsed::ResizeTask()
{
    ResizeModelArrays();
}

TEST_F(WhereUsed, StreamUses)
{
    bool pre = false;
    const ItemUsers users = GetVariableUsers(Kind::MF, 2, &pre);
    // from-node, to-node, hot side of E1, and equation UE1 (stream 12 is not stream 2... nor 1)
    EXPECT_EQ(Names(users), (QStringList{"Prod", "Prod", "Prod", "UE1"}));
    EXPECT_TRUE(pre);
    // its two nodes (the environment) and the stream part of UE2's D token
    EXPECT_EQ(Names(GetVariableUsers(Kind::S, 1)), (QStringList{"FEED", "FEED", "UE2"}));
}

TEST_F(WhereUsed, MeasurementDefinitionsThatReferToAnItemAreUses)
{
    TaskModel& t = gTask;
    t.Temperatures.Source[1] = "PI:T1[C]0.5[S<2>]";
    t.Temperatures.Description[1] = "inlet";
    t.Components.ConcSource(3, 1) = "LAB:N2[%][MF<2>]";
    t.Streams.Source[2] = "PI:F2[T/H][S<2>]";  // its own: goes with the stream
    t.Auxiliaries.Source[2] = "PI:V2[1][T<3>]";
    const ItemUsers users = GetVariableUsers(Kind::S, 2);
    EXPECT_EQ(Names(users), (QStringList{"Prod", "Prod", "Prod", "UE1", "S3: N2", "T1"}));
    EXPECT_EQ(users[4].use, GetText(952) + ": " + GetText(188));
    EXPECT_EQ(users[5].use, GetText(952) + ": " + GetText(134));
    EXPECT_EQ(users[5].description, "inlet");
    EXPECT_EQ(Names(GetVariableUsers(Kind::T, 3)), (QStringList{"E1", "N2", "UE1", "UE2", "V2", "G1"}));
    EXPECT_TRUE(GetVariableUsers(Kind::V, 2).isEmpty());
}

TEST_F(WhereUsed, TemperatureUses)
{
    const ItemUsers users = GetVariableUsers(Kind::T, 3);
    // cold side of E1, the heat node once, UE1, UE2 (field 3 of D), the group
    EXPECT_EQ(Names(users), (QStringList{"E1", "N2", "UE1", "UE2", "G1"}));
    EXPECT_EQ(users[3].description, "second");
    EXPECT_EQ(Names(GetVariableUsers(Kind::T, 1)), QStringList{});
    EXPECT_EQ(Names(GetVariableUsers(Kind::P, 4)), QStringList{"E2"});
}

TEST_F(WhereUsed, ComponentsAndFunctions)
{
    EXPECT_EQ(Names(GetVariableUsers(Kind::C, 2)), (QStringList{"UE2", "G1"}));
    gTask.Components.Count = 1;
    EXPECT_TRUE(GetVariableUsers(Kind::C, 1).isEmpty());  // the only component
    gTask.Components.Count = 3;
    EXPECT_EQ(Names(GetVariableUsers(Kind::UE, 2)), (QStringList{"S4", "T5"}));
    EXPECT_TRUE(GetVariableUsers(Kind::QMIN, 1).isEmpty());
    QString list;
    EXPECT_TRUE(HasNonUdfUsers(Kind::T, 3, list));
    EXPECT_FALSE(list.contains("UE1"));  // a pre-processing function is a UDF use
    int row = 0;
    EXPECT_TRUE(FindGroupMember(1, Kind::C, "", "2", row));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(FindGroupMember(1, Kind::C, "5", "2", row));
    EXPECT_FALSE(FindGroupMember(0, Kind::T, "3", "", row));
}

TEST_F(WhereUsed, RowsAreTrimmedAndNeverEmpty)
{
    ItemUsers users;
    EXPECT_EQ(AddUserRow(users, " it's ", " A ", " B "), 1);
    EXPECT_EQ(users[0].use, "its");
    EXPECT_EQ(users[0].name, "A");
    EXPECT_EQ(AddUserRow(users, " ", "", " "), 1);
}

TEST_F(WhereUsed, SingleItemQuestions)
{
    TaskModel& t = gTask;
    t.Components.HeatingValue[2] = "[V<2>]";
    t.Reactions.HeatVar[1] = 3;
    t.HeatFunctions.CoefVar(2, 4) = 1;
    EXPECT_TRUE(IsAuxUsedByComponent(2, Kind::V, 2));
    EXPECT_FALSE(IsAuxUsedByComponent(2, Kind::T, 2));  // only auxiliary variables
    EXPECT_TRUE(IsAuxUsedByReaction(1, Kind::V, 3));
    EXPECT_FALSE(IsAuxUsedByReaction(2, Kind::V, 3));
    EXPECT_TRUE(IsAuxUsedByHeatFunction(2, Kind::V, 1));
    t.AuxiliaryPreproc[1] = 3;
    t.Equations.Kind[3] = kEquationPostprocessing;
    EXPECT_TRUE(IsUdfDefinedAuxiliary(1));
    EXPECT_FALSE(IsUdfDefinedAuxiliary(2));

    int item = 0, component = 0;
    QString use, kind;
    EXPECT_FALSE(IsFunctionUnused(2, item, component, use, kind));  // density function of S4
    EXPECT_EQ(item, 4);
    EXPECT_EQ(kind, "S");
    EXPECT_FALSE(IsFunctionUnused(3, item, component, use, kind));  // pre-processing of V1
    EXPECT_EQ(item, 1);
    EXPECT_EQ(kind, "V");
    EXPECT_TRUE(IsFunctionUnused(1, item, component, use, kind));
    EXPECT_TRUE(IsFunctionUnused(0, item, component, use, kind));

    // users table: row 0 empty, items apart by an empty row, unknown names left out
    const QList<QStringList> table = GetUsersTable(Kind::T, {{"T4", "four"}, {"nope", ""}, {"T1", "one"}});
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[1][0], "T4");
    EXPECT_EQ(table[1][1], "four");
    EXPECT_TRUE(table[2].join("").isEmpty());
    EXPECT_EQ(table[3][0], "T1");
}

TEST_F(WhereUsed, StreamEditorUses)
{
    gTask.Master[3] = 2;
    const ItemUsers users = GetStreamUsersText(2);
    // S3 takes its composition from Prod, E1 uses it, UE1 refers to it
    EXPECT_EQ(Names(users), (QStringList{"S3", "E1", "UE1"}));
}
