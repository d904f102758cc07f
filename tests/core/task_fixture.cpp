#include "task_fixture.h"

#include "core/config/app_state.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"

namespace voran::test {

void MakeSmallTask()
{
    SetModelLimits();
    gLayout = gLayoutEmpty;
    gTask = gTaskEmpty;
    ClearModel();
    TaskModel& t = gTask;
    t.Nodes.Count = 3;
    t.Streams.Count = 5;
    t.Components.Count = 2;
    t.Temperatures.Count = 2;
    t.Pressures.Count = 1;
    t.Wetnesses.Count = 1;
    t.Roughnesses.Count = 1;
    t.Auxiliaries.Count = 1;
    t.Exchangers.Count = 1;
    t.HeatNodes.Count = 1;
    t.Reactions.Count = 2;
    t.Reactors.Count = 1;
    t.Equations.Count = 2;
    t.Groups.Count = 1;
    ResizeModelArrays();

    t.Nodes.Id[0] = "ENVIRON";
    for (int n = 1; n <= 3; ++n)
        t.Nodes.Id[n] = QString("N%1").arg(n);
    const int ends[6][2] = {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 3}};
    for (int s = 1; s <= 5; ++s) {
        t.Streams.Name[s] = QString("S%1").arg(s);
        t.Streams.Type[s] = "M";
        t.Streams.MeasuredValue[s] = 10.0 * s;
        t.Streams.CalculatedValue[s] = 10.0 * s + 1;
        t.Streams.MaxError[s] = s;
        t.FromNode[s] = ends[s][0];
        t.ToNode[s] = ends[s][1];
        t.Master[s] = s;
        for (int c = 1; c <= 2; ++c) {
            t.Components.ConcMeasured(s, c) = s + 0.1 * c;
            t.Components.ConcType(s, c) = "M";
        }
        gLayout.SegmentCount[s] = s;
    }
    t.Master[3] = 2;
    t.Energy[5] = 1;
    t.EnergyCount = 1;
    t.Components.Name[1] = "H2O";
    t.Components.Name[2] = "CO2";
    t.Temperatures.Name[1] = "T1";
    t.Temperatures.Name[2] = "T1&PZ";
    t.Pressures.Name[1] = "P1";
    t.Wetnesses.Name[1] = "X1";
    t.Roughnesses.Name[1] = "EPS1";
    t.Auxiliaries.Name[1] = "V1";
    t.Exchangers.Id[1] = "E1";
    t.Exchangers.HotStream[1] = 4;
    t.Exchangers.ColdStream[1] = 2;
    t.Exchangers.HeatDuty[1] = 7;
    t.HeatNodes.Node[1] = 2;
    t.Reactions.Name[1] = "R1";
    t.Reactions.Name[2] = "R2";
    t.Reactors.Node[1] = 3;
    t.Reactors.ReactionCount[1] = 2;
    t.Reactors.Reactions(1, 1) = 2;
    t.Reactors.Reactions(1, 2) = 1;
    t.Reactors.Extent(1, 1) = 0.25;
    t.Equations.Name[1] = "F1";
    t.Equations.Code[1] = "[S<4>]*2";
    t.Equations.Kind[1] = kEquationPreprocessing;
    t.Equations.Name[2] = "BAL";
    t.Equations.Code[2] = "[S<2>]+[C<4:1>]-[S<1>]";
    t.Equations.Kind[2] = kEquationBalance;
    t.Groups.Name[1] = "G1";
    const char* rows[][3] = {{"S", "4", ""}, {"T", "4", ""}, {"S", "2", ""}, {"C", "5", "1"}, {"S", "1", ""}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            t.Groups.Members(1, r + 1, c) = rows[r][c];
    BuildNodeIncidence();
}

void SmallTaskTest::SetUp()
{
    MakeSmallTask();
    recorder().clear();
    gAppState.TaskModified = false;
}

QString GroupRowText(int group, int row)
{
    const Table3D<QString>& m = gTask.Groups.Members;
    return m(group, row, 0) + "," + m(group, row, 1) + "," + m(group, row, 2);
}

}  // namespace voran::test
