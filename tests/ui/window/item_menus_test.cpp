// The Streams, Exchangers and Comments menus: the pending command each item
// chooses, the refusals before it, and the items that do nothing while the
// task is only viewed.
#include "core/config/app_state.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/item_menus.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Three material streams and one energy stream, one exchanger.
class ItemMenusTest : public ::testing::Test {
protected:
    // The counts are set before ResizeModelArrays so that the per-item arrays reach index 4 when
    // Energy[4] is written. The arrays count from 1, so streams 1 to 3 stay material and stream 4
    // carries energy.
    void SetUp() override
    {
        test::StartEmptyTask();
        gTask.Streams.Count = 4;
        gTask.Exchangers.Count = 1;
        ResizeModelArrays();
        gTask.Energy[4] = 1;
        gGuiMode = GuiModeFull;
        gGuiAction = ActNone;
        // An open task and a user who may change it.
        gTaskFile.Name = QStringLiteral("PLANT");
        gUser.Id = QStringLiteral("KELPO");
        gUser.Rights = QStringLiteral("7");
        // Cleared last, so the messages and beeps a test finds come from its own commands.
        test::recorder().clear();
    }
    // These globals outlive the fixture. The limits are among them because the refusal test lowers
    // them; the task itself is started afresh by SetUp.
    void TearDown() override
    {
        gTaskFile = TaskFileSpec{};
        gUser = UserSettings{};
        gGuiMode = GuiModeNone;
        gGuiAction = ActNone;
        gLimits = ModelLimits{};
    }
    // With nothing shown this gives an empty text, so a comparison fails instead of reading the
    // back of an empty list.
    QString lastMessage() const
    {
        const auto& shown = test::recorder().shown;
        return shown.empty() ? QString() : shown.back().text;
    }
};

}  // namespace

TEST_F(ItemMenusTest, EachItemChoosesItsModeAndAction)
{
    struct Case {
        const char* menu;
        int index;
        int mode;
        int action;
    };
    const Case cases[] = {
        {"mnuStreams", 0, GuiModeStreams, ActNew},          {"mnuStreams", 1, GuiModeStreams, ActMove},
        {"mnuStreams", 2, GuiModeStreams, ActReverse},      {"mnuStreams", 3, GuiModeStreams, ActRouteSelect},
        {"mnuStreams", 4, GuiModeStreams, ActRename},       {"mnuStreams", 5, GuiModeStreams, ActDelete},
        {"mnuStreams", 8, GuiModeStreams, ActImports},      {"mnuStreams", 10, GuiModeStreams, ActTrends},
        {"mnuExchangers", 0, GuiModeExchangers, ActNew},    {"mnuExchangers", 1, GuiModeExchangers, ActMove},
        {"mnuExchangers", 3, GuiModeExchangers, ActDelete}, {"mnuExchangers", 6, GuiModeExchangers, ActBalance},
        {"mnuExchangers", 9, GuiModeExchangers, ActTrends}, {"mnuDesc", 0, GuiModeComments, ActNew},
        {"mnuDesc", 2, GuiModeComments, ActDelete},         {"mnuDesc", 3, GuiModeComments, ActParameters},
        {"mnuRM", 1, GuiModeStreams, ActNew},               {"mnuRM", 2, GuiModeExchangers, ActNew},
        {"mnuRM", 3, GuiModeComments, ActNew},
    };
    // Mode and action are reset for each row, so a value left by the row before cannot satisfy the
    // checks.
    for (const Case& c : cases) {
        gGuiMode = GuiModeFull;
        gGuiAction = ActNone;
        const QString menu = QLatin1String(c.menu);
        // A handler returns false for an item it does not own, and the first to return true ends
        // the chain. For mnuRM 2 the stream handler has to decline, or the exchanger mode would
        // never be set.
        EXPECT_TRUE(RunStreamMenuItem(menu, c.index) || RunExchangerMenuItem(menu, c.index) ||
                    RunCommentMenuItem(menu, c.index))
            << c.menu << " " << c.index;
        EXPECT_EQ(gGuiMode, c.mode) << c.menu << " " << c.index;
        EXPECT_EQ(gGuiAction, c.action) << c.menu << " " << c.index;
    }
    // Three material streams, one exchanger and the limits in force get every row past the
    // refusals.
    EXPECT_TRUE(test::recorder().shown.empty());
    // Wording is not these menus' own.
    EXPECT_FALSE(RunStreamMenuItem(QStringLiteral("mnuStreams"), 14));
    EXPECT_FALSE(RunExchangerMenuItem(QStringLiteral("mnuExchangers"), 13));
}

TEST_F(ItemMenusTest, RefusalsBeforeTheCommand)
{
    // A full task: the new stream's action is set all the same.
    gLimits.MaxStreams = 4;
    // A refused command still counts as handled and returns true. The limit is reached at
    // equality, 4 streams against 4, and the energy stream counts towards it.
    EXPECT_TRUE(RunStreamMenuItem(QStringLiteral("mnuStreams"), 0));
    EXPECT_EQ(lastMessage(), TaskText(318) + QStringLiteral(" (4)"));
    EXPECT_EQ(gGuiAction, ActNew);

    // The stream refusal left ActNew behind. Starting clean lets the checks at the end cover all
    // three exchanger refusals.
    gGuiMode = GuiModeFull;
    gGuiAction = ActNone;
    gLimits.MaxExchangers = 1;
    EXPECT_TRUE(RunExchangerMenuItem(QStringLiteral("mnuExchangers"), 0));
    EXPECT_EQ(lastMessage(), TaskText(324));
    // Without exchangers, moving one has nothing to work on, which gives a different text from the
    // full task.
    gTask.Exchangers.Count = 0;
    EXPECT_TRUE(RunExchangerMenuItem(QStringLiteral("mnuExchangers"), 1));
    EXPECT_EQ(lastMessage(), TaskText(908));
    // One material stream is not enough for any exchanger command.
    gTask.Exchangers.Count = 1;
    // Lowering the count to 2 puts stream 4 out of use, and marking stream 2 as energy leaves
    // stream 1 as the only material one. The exchanger is back, so the missing streams alone cause
    // this refusal.
    gTask.Streams.Count = 2;
    gTask.Energy[2] = 1;
    EXPECT_TRUE(RunExchangerMenuItem(QStringLiteral("mnuExchangers"), 9));
    EXPECT_EQ(lastMessage(), TaskText(909));
    // Unlike the new stream above, a refused exchanger command leaves both mode and action
    // untouched.
    EXPECT_EQ(gGuiMode, GuiModeFull);
    EXPECT_EQ(gGuiAction, ActNone);
}

TEST_F(ItemMenusTest, ViewingKeepsTheModeAndIgnoresTheEditingItems)
{
    for (const int mode : {int(GuiModeViewOnly), int(GuiModeVariant)}) {
        // The first pair spells out its type, which the bare braces after it then take.
        for (const auto& [menu, index] : {std::pair{"mnuStreams", 0}, {"mnuStreams", 3}, {"mnuStreams", 9},
                                          {"mnuExchangers", 0}, {"mnuExchangers", 7}, {"mnuDesc", 0},
                                          {"mnuDesc", 2}}) {
            gGuiMode = mode;
            // None of the listed items chooses this action, so finding it afterwards shows that
            // the item was taken but did nothing.
            gGuiAction = ActViewParameters;
            const QString m = QLatin1String(menu);
            EXPECT_TRUE(RunStreamMenuItem(m, index) || RunExchangerMenuItem(m, index) || RunCommentMenuItem(m, index));
            EXPECT_EQ(gGuiMode, mode) << menu << " " << index;
            EXPECT_EQ(gGuiAction, ActViewParameters) << menu << " " << index;
        }
        // Trends and the exchanger balance still work on what is shown.
        gGuiMode = mode;
        // The same item switches to GuiModeStreams in full mode; here only the action changes and
        // the viewing mode stays.
        EXPECT_TRUE(RunStreamMenuItem(QStringLiteral("mnuStreams"), 10));
        EXPECT_EQ(gGuiAction, ActTrends);
        EXPECT_TRUE(RunExchangerMenuItem(QStringLiteral("mnuExchangers"), 6));
        EXPECT_EQ(gGuiMode, mode);
        EXPECT_EQ(gGuiAction, ActBalance);
    }
}

TEST_F(ItemMenusTest, AUserWhoMayNotChangeTheTaskIsRefusedTheEditingItemsWithABeep)
{
    // The menus would be disabled; a command reached all the same asks the rights.
    gUser.Rights = QStringLiteral("1");
    for (const auto& [menu, index] : {std::pair{"mnuStreams", 0}, {"mnuStreams", 5}, {"mnuExchangers", 3},
                                      {"mnuDesc", 0}}) {
        const QString m = QLatin1String(menu);
        // The recorder's count runs on through the loop, so each item is measured against the
        // count just before it. Exactly one more beep also means that the handlers passing the
        // item on stay silent.
        const int beeps = test::recorder().beeps;
        EXPECT_TRUE(RunStreamMenuItem(m, index) || RunExchangerMenuItem(m, index) || RunCommentMenuItem(m, index));
        EXPECT_EQ(test::recorder().beeps, beeps + 1) << menu << " " << index;
        // The rights are asked before anything is set, so no command is left pending.
        EXPECT_EQ(gGuiMode, GuiModeFull) << menu << " " << index;
        EXPECT_EQ(gGuiAction, ActNone) << menu << " " << index;
    }
    // Looking at a stream's parameters needs no right to change it.
    EXPECT_TRUE(RunStreamMenuItem(QStringLiteral("mnuStreams"), 6));
    EXPECT_EQ(gGuiAction, ActParameters);
}
