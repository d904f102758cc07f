#include "core/task/property_methods.h"
#include "core/task/result_codes.h"
#include "core/task/task_edits.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

class HeatNodeData : public ::testing::Test {
protected:
    void SetUp() override { test::MakeSmallTask(); }
};

TEST_F(HeatNodeData, AssignmentsTheMethodDoesNotNeedAreCleared)
{
    EnsurePropertyMethods();
    const int pxMethod = FindVariableIndex(Kind::F2, "H2O(P,X)");
    const int tpMethod = FindVariableIndex(Kind::F2, "h2o(t,p)");
    ASSERT_GT(pxMethod, 0);
    ASSERT_GT(tpMethod, 0);
    Table3D<int>& v = gTask.HeatNodes.StreamVars;  // heat node 1 at N2: S2 (1), S3 (2)
    const int rows[2][4] = {{-pxMethod, 1, 1, 1}, {-tpMethod, 2, 1, 1}};
    for (int k = 1; k <= 2; ++k)
        for (int c = 0; c < 4; ++c)
            v(1, k, c) = rows[k - 1][c];
    UpdateHeatNodeNeeds(1);
    EXPECT_EQ(v(1, 1, kEndTemperature), 0);  // P,X method: no T
    EXPECT_EQ(v(1, 1, kEndPressure), 1);
    EXPECT_EQ(v(1, 1, kEndWetness), 1);
    EXPECT_EQ(v(1, 2, kEndTemperature), 2);
    EXPECT_EQ(v(1, 2, kEndWetness), 1);  // kept for the two-phase region

    gTask.Exchangers.HotIn(1, kEndFunction) = -pxMethod;
    gTask.Exchangers.HotIn(1, kEndTemperature) = 2;
    UpdateExchangerNeeds(1);
    EXPECT_EQ(gTask.Exchangers.HotIn(1, kEndTemperature), 0);
}

TEST_F(HeatNodeData, NodeStreamTableListsTheNonEnergyStreams)
{
    gTask.HeatNodes.StreamVars(1, 2, kEndTemperature) = 1;
    gTask.HeatNodes.StreamVars(1, 2, kEndPressure) = 1;
    const Table2D<QString> table = GetNodeStreamTable(2);
    ASSERT_EQ(table.Upper1(), 1);
    EXPECT_EQ(table(0, 0), "iS2");
    EXPECT_EQ(table(1, 0), "oS3");
    EXPECT_EQ(table(1, 2), "T1");
    EXPECT_EQ(table(1, 3), "P1");
    const Table2D<QString> none = GetNodeStreamTable(9);
    EXPECT_EQ(none.Upper1(), 0);
    EXPECT_EQ(none.Upper2(), 4);
    EXPECT_EQ(none(0, 0), "");
}

TEST_F(HeatNodeData, DataFollowsAStreamToItsNewPosition)
{
    Table3D<int>& v = gTask.HeatNodes.StreamVars;
    v(1, 1, kEndTemperature) = 1;  // S2 at position 1
    v(1, 2, kEndTemperature) = 2;  // S3 at position 2
    const NodeTable old = gTask.Nodes.Streams;
    // S1 now also enters N2 ahead of the others.
    gTask.ToNode[1] = 2;
    gTask.Nodes.Streams(2, 1) = 1;
    gTask.Nodes.Streams(2, 2) = 2;
    gTask.Nodes.Streams(2, 3) = -3;
    gTask.Nodes.StreamCount[2] = 3;
    SetHeatNodeStreamData(2, 1, old);
    EXPECT_EQ(v(1, 1, kEndTemperature), 0);
    EXPECT_EQ(v(1, 2, kEndTemperature), 1);
    EXPECT_EQ(v(1, 3, kEndTemperature), 2);
}

TEST(ResultCodes, CodesPositionsAndTexts)
{
    int position = -1;
    EXPECT_EQ(GetResultCode(2, position), "CHI");
    EXPECT_EQ(position, 0);
    EXPECT_EQ(GetResultCode(10, position), "INDEP");
    EXPECT_EQ(position, 5);
    EXPECT_EQ(GetResultCode(11, position), "");
    EXPECT_EQ(FindResultCode("qmin"), 1);
    EXPECT_EQ(FindResultCode("X"), 0);
    EXPECT_EQ(GetResultCodeCount(), 10);
    int code = 0;
    EXPECT_EQ(GetResultListTextNumber(2, code), 18);
    EXPECT_EQ(code, 9);
    EXPECT_EQ(GetResultListTextNumber(9, code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(GetResultCodeTextNumber(6), 2028);
    EXPECT_EQ(FindVariableIndex(Kind::QMIN, "stat"), 4);
    EXPECT_EQ(GetVariableName(Kind::QMIN, 9), "QMIN2");
}
