// The heat-node variables of a stream at its two nodes: read, written and
// exchanged at the stream's position in each node's stream list.
#include "flowsheet_fixture.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/heat_node_stream_vars.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Streams 1 and 2 from node 1 to node 2; heat nodes at both nodes.
void StartTask()
{
    test::StartFlowsheetTask(2, 2, 1);
    gTask.HeatNodes.Count = 2;
    ResizeModelArrays();
    gTask.HeatNodes.Node[1] = 1;
    gTask.HeatNodes.Node[2] = 2;
    BuildNodeIncidence();
}

}  // namespace

TEST(HeatNodeStreamVars, AreKeptAtTheStreamsPositionAndSwappedBetweenItsNodes)
{
    StartTask();
    SetHeatNodeStreamVars(2, 1, {-3, 4, 5, 6});
    SetHeatNodeStreamVars(2, 2, {7, 8, 0, 0});
    EXPECT_EQ(GetHeatNodeStreamVars(2, 1), (HeatNodeStreamVars{-3, 4, 5, 6}));
    EXPECT_EQ(GetHeatNodeStreamVars(1, 1), HeatNodeStreamVars{});  // stream 1 keeps its own entry
    EXPECT_EQ(gTask.HeatNodes.StreamVars(1, 2, kEndTemperature), 4);  // stream 2 is second at node 1
    SwapHeatNodeStreamVars(2, 1, 2);
    EXPECT_EQ(GetHeatNodeStreamVars(2, 1), (HeatNodeStreamVars{7, 8, 0, 0}));
    EXPECT_EQ(GetHeatNodeStreamVars(2, 2), (HeatNodeStreamVars{-3, 4, 5, 6}));
}

TEST(HeatNodeStreamVars, EnergyStreamsAndNodesWithoutHeatNodeHaveNone)
{
    StartTask();
    gTask.Energy[1] = 1;
    SetHeatNodeStreamVars(1, 1, {2, 3, 4, 5});
    EXPECT_EQ(GetHeatNodeStreamVars(1, 1), HeatNodeStreamVars{});
    // A method of 0 writes nothing.
    SetHeatNodeStreamVars(2, 1, {0, 3, 4, 5});
    EXPECT_EQ(GetHeatNodeStreamVars(2, 1), HeatNodeStreamVars{});
    // Without a heat node at node 2 nothing is exchanged.
    SetHeatNodeStreamVars(2, 1, {1, 3, 4, 5});
    gTask.HeatNodes.Node[2] = 0;
    SwapHeatNodeStreamVars(2, 1, 2);
    EXPECT_EQ(GetHeatNodeStreamVars(2, 1), (HeatNodeStreamVars{1, 3, 4, 5}));
}
