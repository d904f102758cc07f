#include "equations/checks/task_lookups.h"
#include "history/history_db.h"

#include "core/task/node_entries.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equation_task_fixture.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class TaskLookups : public ::testing::Test {
protected:
    void SetUp() override { test::MakeEquationTask(); }
};

TEST_F(TaskLookups, ExchangerOfAStreamIsTheFirstOne)
{
    TaskModel& t = gTask;
    t.Exchangers.HotStream[1] = 3;
    t.Exchangers.HotStream[2] = 3;
    t.Exchangers.ColdStream[2] = 4;
    int pos = -1;
    EXPECT_TRUE(FindExchangerByHotStream(3, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(FindExchangerByHotStream(4, pos));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(FindExchangerByColdStream(4, pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(IsStreamOfBalancedExchanger(4));
    t.Exchangers.Balancing[2] = 1;
    EXPECT_TRUE(IsStreamOfBalancedExchanger(4));
    EXPECT_TRUE(IsStreamOfBalancedExchanger(3));
    EXPECT_FALSE(IsStreamOfBalancedExchanger(1));
}

TEST_F(TaskLookups, NodeWithBothReactionEntriesIsFoundByBoth)
{
    TaskModel& t = gTask;
    t.Reactors.Count = 2;
    ResizeModelArrays();
    t.Reactors.Node[2] = 3;
    t.Reactors.InvariantBalance[2] = 1;
    int pos = -1;
    EXPECT_TRUE(FindReactionNodeWithReactions(3, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_TRUE(FindInvariantBalanceNode(3, pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(FindInvariantBalanceNode(0, pos));
    EXPECT_EQ(pos, 0);
}

TEST_F(TaskLookups, PipeParameterAndStreamsWithDiameter)
{
    TaskModel& t = gTask;
    // Stream 1: a heat stream with a pipe diameter does not count.
    t.Energy[1] = 1;
    t.Hydraulic[1] = 1;
    t.PipeDiameter[1] = 0.2;
    // Stream 2: hydraulic, diameter value 0, pipe diameter 0.1 counts.
    t.Hydraulic[2] = 1;
    t.PipeDiameter[2] = 0.1;
    // Stream 3: a diameter value counts; stream 4 has none.
    t.Diameter[3].Value = 0.3;
    EXPECT_EQ(GetStreamPipeParameter(1), 0.0);
    EXPECT_EQ(GetStreamPipeParameter(2), 0.1);
    EXPECT_EQ(GetStreamPipeParameter(3), 0.3);
    EXPECT_EQ(CountStreamsWithDiameter(), 2);
    t.PipeDiameter[2] = 1e-30;  // within the zero tolerance
    EXPECT_EQ(CountStreamsWithDiameter(), 1);
}

TEST_F(TaskLookups, FixedVariablesByKind)
{
    TaskModel& t = gTask;
    t.Streams.Type[1] = "F";
    t.Streams.Type[2] = "M";
    t.Temperatures.Type[1] = "Z";
    t.Auxiliaries.Type[2] = "N";
    // Stream 4 takes its composition from stream 3.
    t.Master[4] = 3;
    t.Components.ConcType(3, 2) = "F";
    t.Components.ConcType(4, 2) = "M";
    struct Case {
        Kind kind;
        int index;
        int component;
        bool fixed;
    };
    const Case cases[] = {
        {Kind::S, 1, 0, true},  {Kind::S, 2, 0, false}, {Kind::T, 1, 0, true},  {Kind::V, 2, 0, false},
        {Kind::C, 4, 2, true},  {Kind::C, 3, 1, false}, {Kind::R, 1, 0, true},  {Kind::E, 1, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVariableFixed(c.kind, c.index, c.component), c.fixed) << KindCode(c.kind).toStdString() << c.index;
}

TEST(TaskLookupTexts, TypeCodesAndLongestText)
{
    EXPECT_TRUE(IsVariableTypeCode(" f "));
    EXPECT_TRUE(IsVariableTypeCode("Z"));
    EXPECT_FALSE(IsVariableTypeCode("MC"));
    EXPECT_FALSE(IsVariableTypeCode(""));
    EXPECT_EQ(GetMaxTextLength({"longest at 0", "ab", "abcd"}), 4);
    EXPECT_EQ(GetMaxTextLength({"x"}), 0);
}

TEST(TaskLookupRecords, EmptyRecordNeedsNoItemsAndNoPeriod)
{
    TaskModel t;
    EXPECT_TRUE(IsTaskRecordEmpty(t));
    t.BalancingPeriod = 60;
    EXPECT_FALSE(IsTaskRecordEmpty(t));
    t.BalancingPeriod = 0;
    t.Comments.Count = 1;
    EXPECT_FALSE(IsTaskRecordEmpty(t));
    EXPECT_FALSE(IsHistoryNotEmpty());
}

}  // namespace
}  // namespace voran
