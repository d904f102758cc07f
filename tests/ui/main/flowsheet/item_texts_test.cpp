// The status bar over the flowsheet: the prompt of the pending command and
// the description of the item under the pointer.
#include "core/messages/language_texts.h"
#include "core/messages/main_status.h"
#include "core/messages/status_line.h"
#include "core/messages/task_dialogs.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "flowsheet_fixture.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"

#include <gtest/gtest.h>

using namespace voran;

// CommandPromptText returns an optional, and no value tells the caller to leave the panel alone.
// The rows without a value, such as action 102 in stream mode, are as much part of the contract as
// those with a text.
TEST(CommandPrompt, TextsByModeAndAction)
{
    struct Case {
        int mode, action;
        int text;  // 0: the prompt stays as it is
    } const cases[] = {
        {GuiModeNodes, ActNew, 313},
        {GuiModeNodes, ActNewDraw, 322},
        {GuiModeNodes, ActMoveDrag, 356},
        {GuiModeNodes, ActResize, 358},
        {GuiModeNodes, ActViewParameters, 343},
        {GuiModeNodes, ActTrends, 1977},
        {GuiModeNodes, ActReverse, 0},
        {GuiModeStreams, ActNewDraw, 338},
        {GuiModeStreams, 102, 0},  // the later segments of a new route
        {GuiModeStreams, ActRouteSelect, 347},
        {GuiModeStreams, ActRouteStart, 348},
        {GuiModeStreams, 401, 344},
        {GuiModeStreams, 402, 0},  // and of a changed one
        {GuiModeStreams, ActBalance, 0},
        {GuiModeStreams, ActTrends, 1984},
        {GuiModeExchangers, ActResize, 357},
        {GuiModeExchangers, ActTrends, 1981},
        {GuiModeComments, ActNewDraw, 0},
        {GuiModeComments, ActParameters, 513},
        {GuiModeViewOnly, ActViewParameters, 353},
        {GuiModeViewOnly, ActNone, 353},
    };
    for (const Case& c : cases) {
        const std::optional<QString> text = CommandPromptText(c.mode, c.action);
        // A missing prompt becomes "-" before the comparison, so a lost text is reported as an
        // ordinary mismatch with its mode and action instead of an exception from value().
        if (c.text == 0)
            EXPECT_FALSE(text.has_value()) << c.mode << "/" << c.action;
        else
            EXPECT_EQ(text.value_or(QStringLiteral("-")), GetText(c.text)) << c.mode << "/" << c.action;
    }
    // Without a mode the prompt is a single blank, which is a real value, so an older prompt gets
    // overwritten rather than kept.
    EXPECT_EQ(CommandPromptText(GuiModeNone, ActNone), QStringLiteral(" "));
    EXPECT_EQ(CommandPromptText(GuiModeVariant, ActVariantParameters), GetText(2076) + QStringLiteral(": ") + GetText(2075));
    EXPECT_EQ(CommandPromptText(GuiModeFull, ActNone), GetText(386));
    // The comparisons above would also pass if both sides were empty, so a sample of the text
    // numbers is checked for visible content.
    for (int n : {313, 322, 356, 358, 344, 353, 386, 1977, 2075, 2076})
        EXPECT_FALSE(GetText(n).trimmed().isEmpty()) << n;
}

TEST(CommandPrompt, WritesPanelOneAndLeavesItForLaterSegments)
{
    test::StatusPanelsStub panels;
    SetMainStatusWindow(&panels);
    gGuiMode = GuiModeStreams;
    gGuiAction = 101;
    ShowCommandPrompt();
    EXPECT_EQ(panels.captions[1], GetText(338));
    // Action 102 has no text of its own, so the second call must not touch the panel and the
    // caption written for 101 has to survive.
    gGuiAction = 102;
    ShowCommandPrompt();
    EXPECT_EQ(panels.captions[1], GetText(338));
    gGuiMode = GuiModeNodes;
    gGuiAction = ActMove;
    ShowCommandPrompt();
    EXPECT_EQ(panels.captions[1], GetText(334));
    EXPECT_TRUE(panels.captions[2].isEmpty());
    // The stub is local to this test. The registered pointer must be cleared before it goes out of
    // scope, and the mode and action are globals that later tests share.
    SetMainStatusWindow(nullptr);
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
}

TEST(ItemDescriptions, CommentsNodesExchangersAndStreams)
{
    test::StartFlowsheetTask(2, 1, 1);
    gTask.Nodes.FullName[1] = QStringLiteral("Feed heater");
    gTask.Streams.Description[1] = QStringLiteral("Feed water");
    // The arrays are used from index 1, so they must be sized for two comments before entry 2 is
    // written.
    gTask.Comments.Count = 2;
    ResizeCommentArrays(2);
    gTask.Comments.Text[2] = QStringLiteral("Unit 4");
    gTask.Exchangers.Count = 1;
    ResizeExchangerArrays(1);
    gTask.Exchangers.Id[1] = QStringLiteral("E1");

    // A comment without text keeps the blank after its word and gets no brackets. With a text, a
    // further blank and the bracket follow, which explains the two spaces expected for comment 2.
    EXPECT_EQ(DescribeComment(1), GetText(124) + QStringLiteral(" "));
    EXPECT_EQ(DescribeComment(2), GetText(124) + QStringLiteral("  [Unit 4]"));
    EXPECT_EQ(DescribeNode(1), GetText(50) + QStringLiteral(" N1 (Feed heater)"));
    EXPECT_EQ(DescribeNode(2), GetText(50) + QStringLiteral(" N2"));
    EXPECT_EQ(DescribeExchanger(1), GetText(542) + QStringLiteral(" E1"));

    // S1 runs from N1 to N2; drawn against its route it names N2 first.
    const QString unit = GetVariableUnit(Kind::S, 1);
    // The direction belongs to the layout. It swaps the two names in the description, while the
    // test leaves the stream's own end nodes in the task untouched.
    gLayout.StreamDirection[1] = 1;
    EXPECT_EQ(DescribeStream(1), GetText(132) + QStringLiteral(" S1 (Feed water) [N1 -> N2] - ") + unit);
    gLayout.StreamDirection[1] = -1;
    EXPECT_EQ(DescribeStream(1), GetText(132) + QStringLiteral(" S1 (Feed water) [N2 -> N1] - ") + unit);
}
