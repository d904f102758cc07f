#include "core/config/app_state.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/reference_fields.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/reference_update.h"
#include "equations/removal/stream_deletion.h"
#include "support/test_env.h"
#include "core/task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

class StreamDeletion : public test::SmallTaskTest {};

TEST_F(StreamDeletion, EveryReferenceKeepsPointingAtTheSameStream)
{
    // Heat node at N2: S2 enters, S3 leaves; give S3 (position 2) its data.
    gTask.HeatNodes.StreamVars(1, 1, kEndTemperature) = 1;
    gTask.HeatNodes.StreamVars(1, 2, kEndTemperature) = 2;
    DeleteStream(2);
    const TaskModel& t = gTask;

    ASSERT_EQ(t.Streams.Count, 4);
    EXPECT_EQ(UpperBound(t.Streams.Name), 4);
    const QStringList names = {"", "S1", "S3", "S4", "S5"};
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(t.Streams.Name[s], names[s]);
    EXPECT_EQ(t.Streams.MeasuredValue[2], 30);
    EXPECT_EQ(t.Components.ConcMeasured(2, 1), 3.1);
    EXPECT_EQ(t.Energy[4], 1);
    EXPECT_EQ(gLayout.SegmentCount[2], 3);
    // S3 had S2 as master: it now carries its own composition.
    EXPECT_EQ(t.Master[2], 2);
    EXPECT_EQ(t.Master[3], 3);
    // Exchanger: hot S4 -> 3; cold side was the deleted S2: cleared.
    EXPECT_EQ(t.Exchangers.HotStream[1], 3);
    EXPECT_EQ(t.Exchangers.ColdStream[1], 0);
    // Equations: S4 -> S3, C<4:1> -> C<3:1>; S1 unchanged; the reference to
    // the deleted S2 becomes 0 (no stream) rather than pointing at S3.
    EXPECT_EQ(t.Equations.Code[1], "[S<3>]*2");
    EXPECT_EQ(t.Equations.Code[2].left(16), "[S<0>]+[C<3:1>]-");
    // Group: the S2 row is removed, S4 -> 3, C5 -> 4, T4 untouched.
    EXPECT_EQ(Row(1, 1), "S,3,");
    EXPECT_EQ(Row(1, 2), "T,4,");
    EXPECT_EQ(Row(1, 3), "C,4,1");
    EXPECT_EQ(Row(1, 4), "S,1,");
    EXPECT_EQ(Row(1, 5), ",,");
    // Heat node N2 keeps only S3's data, moved to position 1.
    EXPECT_EQ(t.HeatNodes.StreamVars(1, 1, kEndTemperature), 2);
    EXPECT_EQ(t.HeatNodes.StreamVars(1, 2, kEndTemperature), 0);
    // Node incidence rebuilt: N2 now only has S3 (now 2) leaving.
    EXPECT_EQ(t.Nodes.StreamCount[2], 1);
    EXPECT_EQ(t.Nodes.Streams(2, 1), -2);
    // Removed variable recorded with its quantity code.
    ASSERT_GE(t.DeletedVariables.size(), 2);
    EXPECT_EQ(t.DeletedVariables.last(), (DeletedVariable{"MF", 2, 0}));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(StreamDeletion, MeasurementDefinitionsKeepReferringToTheSameStreams)
{
    TaskModel& t = gTask;
    t.Streams.Source[1] = "PI:F1[T/H]0.5[S<4>]";
    t.Streams.Source[4] = "PI:F4[T/H][S<2>]";    // refers to the deleted stream
    t.Streams.Source[5] = "pi:F5 [*] 1L [S<5>]";  // the last stream refers to itself
    t.Components.ConcSource(1, 2) = "LAB:C[%][C<4:1>]";
    t.Temperatures.Source[1] = "PI:T1[C][S<1>]";
    t.Temperatures.Source[2] = "PI:T2[C] [ s<3> ]";
    t.Pressures.Source[1] = "PI:P1[BAR]";
    t.Auxiliaries.Source[1] = "PI:V1[1][T<1>]";
    DeleteStream(2);

    EXPECT_EQ(t.Streams.Source[1], "PI:F1[T/H]0.5[S<3>]");
    EXPECT_EQ(t.Streams.Source[2], "");  // S3 had none
    EXPECT_EQ(t.Streams.Source[3], "PI:F4[T/H][S<0>]");
    EXPECT_EQ(t.Streams.Source[4], "pi:F5 [*] 1L [S<4>]");
    EXPECT_EQ(t.Components.ConcSource(1, 2), "LAB:C[%][C<3:1>]");
    EXPECT_EQ(t.Temperatures.Source[1], "PI:T1[C][S<1>]");
    EXPECT_EQ(t.Temperatures.Source[2], "PI:T2[C] [S<2>]");
    EXPECT_EQ(t.Pressures.Source[1], "PI:P1[BAR]");
    EXPECT_EQ(t.Auxiliaries.Source[1], "PI:V1[1][T<1>]");
}

TEST_F(StreamDeletion, CountsFollowTheDeletedStreamsSort)
{
    DeleteStream(5);
    EXPECT_EQ(gTask.EnergyCount, 0);
    EXPECT_EQ(gTask.DeletedVariables.last().Kind, "HF");
}

TEST_F(StreamDeletion, DeletingTheLastStreamsLeavesEmptyTables)
{
    for (int s = 5; s >= 1; --s)
        DeleteStream(s);
    EXPECT_EQ(gTask.Streams.Count, 0);
    EXPECT_EQ(gTask.Nodes.StreamCount[0], 0);
    EXPECT_EQ(gTask.Nodes.StreamCount[1], 0);
    EXPECT_EQ(UpperBound(gTask.Master), 0);
}

TEST_F(StreamDeletion, NumberOutsideTheStreamsChangesNothing)
{
    const TaskModel before = gTask;
    DeleteStream(0);
    DeleteStream(6);
    EXPECT_TRUE(gTask == before);
}

TEST(ReferenceTexts, LowerAndRenumber)
{
    EXPECT_EQ(LowerReferenceNumbers("[V<3>]+[V<5>]", Kind::V, 4), "[V<3>]+[V<4>]");
    EXPECT_EQ(LowerReferenceNumbers("[V<3>]+[V<5>]", Kind::T, 4), "[V<3>]+[V<5>]");
    EXPECT_EQ(LowerReferenceNumbers(" [v<5>] + x ", Kind::V, 4), "[V<4>] + X");
    // A reference to the removed variable never moves on to its successor.
    EXPECT_EQ(LowerReferenceNumbers("[V<4>]+[V<5>]", Kind::V, 4), "[V<0>]+[V<4>]");
    EXPECT_EQ(RenumberStreamReferences("[C<2:1>]*[S<2>]", 2, 7), "[C<7:1>]*[S<7>]");
    EXPECT_EQ(RenumberStreamReferences("", 2, 7), "");
    EXPECT_EQ(UpdateReferencesAfterDelete("[IEE([S<3>]>0,[T<3>],[MF<5>])]", Kind::S, 2, 0),
              "[IEE([S<2>]>0,[T<3>],[MF<4>])]");
    EXPECT_EQ(UpdateReferencesAfterDelete("[C<4:2>]+[MWC<3>]", Kind::C, 1, 0), "[C<4:1>]+[MWC<2>]");
}

TEST_F(StreamDeletion, GroupUpdatesFollowTheirColumnRules)
{
    UpdateGroupAfterDelete(1, Kind::S, "", "", 2);
    EXPECT_EQ(Row(1, 1), "S,3,");
    EXPECT_EQ(Row(1, 2), "T,4,");
    EXPECT_EQ(Row(1, 5), "S,1,");
    UpdateGroupAfterDelete(1, Kind::C, "", "x", 0);  // deleted 0: nothing
    UpdateGroupAfterDelete(1, Kind::C, "", "", 1);   // both texts empty: nothing
    EXPECT_EQ(Row(1, 4), "C,5,1");
    UpdateGroupAfterDelete(1, Kind::C, "", "c", 0);
    RenumberGroupItems(1, Kind::C, "", "c", 1, 2);  // column 2
    EXPECT_EQ(Row(1, 4), "C,5,2");
    gTask.YieldGroups.Count = 1;
    ResizeModelArrays();
    gTask.YieldGroups.Members(1, 1, 0) = "N";
    gTask.YieldGroups.Members(1, 1, 1) = "3";
    UpdateYieldAfterDelete(1, Kind::S, "", "", 1);
    EXPECT_EQ(gTask.YieldGroups.Members(1, 1, 1), "3");
    UpdateYieldAfterDelete(1, Kind::N, "", "", 1);
    EXPECT_EQ(gTask.YieldGroups.Members(1, 1, 1), "2");
}

TEST_F(StreamDeletion, WhereUsedFindsTheFieldsOfTheTable)
{
    gTask.ModelTemperature[3].Variable = 2;
    gTask.Exchangers.HotIn(1, kEndTemperature) = 2;
    const QStringList fields = FindReferenceFields(gTask, RefList::Temperature, 2);
    EXPECT_EQ(fields, QStringList({"ModelTemperature", "Exchanger ends (T)"}));
    EXPECT_EQ(FindReferenceFields(gTask, RefList::Stream, 4), QStringList{"Exchangers.HotStream"});
}
