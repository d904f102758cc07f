#include "core/task/item_limits.h"

#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/captions.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equation_task_fixture.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class ItemLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        test::recorder().clear();
    }
};

TEST_F(ItemLimits, OneBelowTheLimitFitsAndTheLimitRefuses)
{
    gTask.Streams.Count = gLimits.MaxStreams - 1;
    EXPECT_FALSE(WouldExceedItemLimit(Kind::S, 1));
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(WouldExceedItemLimit(Kind::S, 2));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, GetText(168) + "\r\n" + GetText(422));
    EXPECT_EQ(test::recorder().shown[0].title, GetFormCaption(false, true));
}

TEST_F(ItemLimits, KindsAndTheirLists)
{
    struct Case {
        const char* kind;
        int* count;
        int limit;
    };
    TaskModel& t = gTask;
    const Case cases[] = {
        {"C", &t.Components.Count, gLimits.MaxComponents}, {"R", &t.Reactions.Count, gLimits.MaxItems},
        {"F", &t.HeatFunctions.Count, gLimits.MaxItems},   {"EPS", &t.Roughnesses.Count, gLimits.MaxItems},
        {"V", &t.Auxiliaries.Count, gLimits.MaxItems},     {"UDE", &t.Equations.Count, gLimits.MaxEquations},
    };
    for (const Case& c : cases) {
        *c.count = c.limit;
        EXPECT_TRUE(WouldExceedItemLimit(ParseKind(c.kind), 1)) << c.kind;
        *c.count = c.limit - 1;
        EXPECT_FALSE(WouldExceedItemLimit(ParseKind(c.kind), 1)) << c.kind;
    }
    test::recorder().clear();
    EXPECT_TRUE(WouldExceedItemLimit(Kind::N, 1));  // not a list the editors ask about
    EXPECT_TRUE(WouldExceedItemLimit(ParseKind("XYZ"), 0));
    EXPECT_EQ(test::recorder().shown.size(), 2u);
}

TEST_F(ItemLimits, LoadedTaskAboveALimit)
{
    EXPECT_FALSE(ExceedsItemLimits());
    gTask.Temperatures.Count = gLimits.MaxItems + 1;
    EXPECT_TRUE(ExceedsItemLimits());
    gTask.Temperatures.Count = 5;
    gTask.HeatFunctions.Count = gLimits.MaxItems + 1;  // heat functions are not tested
    EXPECT_FALSE(ExceedsItemLimits());
}

TEST(ConfigMaxima, OpeningATaskRaisesTheDrawingMaxima)
{
    const QString savedConf = gFolders.Conf;
    const TypeCFG savedCfg = gCfg;
    gFolders.Conf = test::freshFolder(QStringLiteral("LIMITCONF"));
    gCfg.IncidMax = gProgramCfg.IncidMax = 2;
    gCfg.FractMax = gProgramCfg.FractMax = 1;
    ASSERT_TRUE(ReadTaskFile(test::sourceDir() + QStringLiteral("examples/MASSBAL.BDT")));
    // The splitter and the mixer hold three streams; stream TOA is drawn in three segments.
    EXPECT_EQ(gCfg.IncidMax, 3);
    EXPECT_EQ(gCfg.FractMax, 3);
    QString value;
    ASSERT_TRUE(ReadIniValue(ProgramConfigPath(), "COMMON", "INCIDMAX", value));
    EXPECT_EQ(value, "3");
    ASSERT_TRUE(ReadIniValue(ProgramConfigPath(), "COMMON", "FRACTMAX", value));
    EXPECT_EQ(value, "3");
    EXPECT_GE(gTask.Nodes.AdjacentNodes.Upper2(), 3);
    gFolders.Conf = savedConf;
    gCfg = savedCfg;
    gProgramCfg.IncidMax = savedCfg.IncidMax;
    gProgramCfg.FractMax = savedCfg.FractMax;
}

}  // namespace
}  // namespace voran
