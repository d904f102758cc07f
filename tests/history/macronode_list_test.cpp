// The macronodes of the history lists: the node groups of the balance
// topology after a silent solve of the example, found once and kept; a task
// that cannot be solved lists nothing, and the task and the solver record
// come back as they were either way.

#include "history/group_lists.h"
#include "history/item_lists.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/grid_data.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/units/unit_factor_cache.h"
#include "solver/equation_system.h"
#include "solver/stock_task.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace voran {
namespace {

class MacronodeList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetMacronodeList();
        ASSERT_TRUE(test::loadExampleForRun(test::freshFolder(QStringLiteral("macronodes")), QStringLiteral("MASSBAL")));
        gSolver.Iteration = 77;  // a mark of the record as it stood
        gFactorMassFlow = 0.25;
    }
    void TearDown() override { ForgetMacronodeList(); }

    // The list, checking that task, solver record, silent flag and unit
    // factors are as they were.
    ItemList listed()
    {
        const TaskModel before = gTask;
        const ItemList list = ListHistItems(15);
        EXPECT_TRUE(gTask == before) << "the task is put back";
        EXPECT_EQ(gSolver.Iteration, 77) << "the solver record is put back";
        EXPECT_FALSE(gSilentRun);
        EXPECT_EQ(gFactorMassFlow, 0.25);
        return list;
    }
};

TEST_F(MacronodeList, TheGroupsOfTheSolvedTaskAreListed)
{
    // TOB and FROMB are unmeasured: SPLIT, LINEB and MIX form one group.
    const ItemList list = listed();
    ASSERT_EQ(list.Names.size(), 2) << list.Names.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(list.Map, (QList<int> {0, 1}));
    QStringList members = GetMacroNodeMembers(list.Names.at(1)).mid(1);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (QStringList {"LINEB", "MIX", "SPLIT"}));
    // Found once: a changed task keeps the list until it is forgotten. With
    // TOB measured only LINEB and MIX stay joined.
    gTask.Streams.Type[3] = QStringLiteral("M");
    gTask.Streams.MaxError[3] = 1;
    EXPECT_EQ(listed().Names, list.Names);
    ForgetMacronodeList();
    const ItemList changed = listed();
    ASSERT_EQ(changed.Names.size(), 2);
    members = GetMacroNodeMembers(changed.Names.at(1)).mid(1);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (QStringList {"LINEB", "MIX"}));
}

TEST_F(MacronodeList, ATaskThatCannotBeSolvedListsNothing)
{
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        gTask.Streams.Type[s] = QStringLiteral("N");
    const ItemList list = listed();
    EXPECT_EQ(list.Names, QStringList {QString()});
    EXPECT_EQ(list.Map, QList<int> {0});
}

// Filling a list of the history dialog asks nothing: a stock stream without a
// value of its own leaves the task unsolved and the list empty, and neither
// the opening-stocks question nor its editor comes up.
TEST_F(MacronodeList, AStockWithoutItsOwnValueListsNothingAndAsksNobody)
{
    test::StockTask tank;
    ASSERT_TRUE(test::loadStockTask(test::freshFolder(QStringLiteral("macronodes-stock")), tank));
    gTask.Streams.MeasuredValue[tank.stock] = kMissingValue;
    gAppState = AppState {};
    test::recorder().clear();
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    const TaskModel before = gTask;
    const ItemList list = ListHistItems(15, false, MacronodeSolve {nullptr, &gGridData});
    EXPECT_TRUE(gTask == before) << "the task is put back";
    EXPECT_EQ(list.Names, QStringList {QString()});
    EXPECT_TRUE(test::recorder().shown.empty()) << test::recorder().shown.front().text.toStdString();
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());

    // With its own value the stock opens the period, and the task is listed.
    gTask.Streams.MeasuredValue[tank.stock] = 500;
    ForgetMacronodeList();
    EXPECT_GT(ListHistItems(15, false, MacronodeSolve {nullptr, &gGridData}).Names.size(), 1);
    EXPECT_TRUE(test::recorder().shown.empty());
    test::recorder().clear();
}

}  // namespace
}  // namespace voran
