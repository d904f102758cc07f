// The heat and reaction node editor as a user drives it: the OK checks with
// the failing node, stream and column made current, picks stored at once,
// removing reactions and nodes, the refused additions, the database heat
// flag and the closing question.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/node/node_group_editor.h"
#include "ui/equations/selection/selection_request.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Drives the node editor frmNode2 through clicks, cell changes and OK, then compares its grids,
// the recorded messages and gTask with what is expected. Page selects heat or reaction nodes
// through the global gEdit and has to run before the editor is constructed. A picker is answered
// by a handler registered before the click that opens it. Checks inside the drive given to
// RunEditor see the open window, those after it see the task as the editor left it.
class FrmNode2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected messages name these texts as «253» and so on, so no check depends on the
        // wording of a language.
        test::UseNumberedTexts({50, 101, 108, 110, 112, 249, 253, 255, 256, 258, 894, 938});
        test::BuildNodeTask();
        Page(0);
        // A test starts from an unchanged task. The one in which OK ends as a cancel depends on
        // this.
        gAppState.TaskModified = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        // A handler that no dialog has used up would otherwise answer a picker of the next test.
        test::recorder().modalHandlers.clear();
        ResetLanguageTexts();
    }
    static void Page(int kind)
    {
        // A fresh context drops what a former test left behind. Kind 0 selects the heat nodes and
        // 1 the reaction nodes; the same number stands in button names such as cmdAdd(0) and
        // cmdAdd(1).
        gEdit = EditContext {};
        gEdit.Kind = kind;
        gEdit.GridKind = kind == 0 ? QStringLiteral("HNODE") : QStringLiteral("RNODE");
    }
    static void Click(QWidget& form, const char* name)
    {
        // The name has to be the exact object name of a child widget, since findChild gives null
        // for any other.
        QTest::mouseClick(form.findChild<QWidget*>(QLatin1String(name)), Qt::LeftButton, {}, QPoint(5, 5));
    }
    static void Answer(const char* id)
    {
        // The handler runs later, when the picker opens, and keeps only the pointer, so the id
        // must still exist then; string literals do. Clearing gCancelled makes the id count as
        // chosen.
        test::recorder().onModal(QStringLiteral("frmSelec"), [id] {
            gSelection.Id = QLatin1String(id);
            gCancelled = false;
        });
    }
    static QString LastMessage()
    {
        // An empty text when nothing was shown lets the comparison fail normally, where back() on
        // an empty list would be undefined.
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
};

}  // namespace

TEST_F(FrmNode2Test, AHeatNodeWhoseStreamLacksAMethodFailsOkOnItsCell)
{
    frmNode2 editor;
    test::RunEditor(editor, [&] {
        EXPECT_EQ(gEdit.GridKind, QStringLiteral("HNODE"));
        Answer("N2");
        Click(editor, "cmdAdd(0)");
        EXPECT_EQ(editor.nodeGrid()->table()->At(1, 0), QStringLiteral("N2"));
        // Going back to N1 shows that it is OK, not the earlier click, that makes N2 and its
        // stream current again.
        editor.nodeGrid()->setCurrentCell(0, 0);
        EXPECT_EQ(editor.streamGrid()->table()->At(0, 0), QStringLiteral("iS1"));
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.nodeGrid()->currentRow(), 1);
        EXPECT_EQ(editor.streamGrid()->currentRow(), 0);
        // Column 1 holds the method. N2 was just added, so its stream S2 has none yet and OK stops
        // there with text 255.
        EXPECT_EQ(editor.streamGrid()->currentColumn(), 1);
        EXPECT_EQ(editor.streamGrid()->table()->At(0, 0), QStringLiteral("iS2"));
        editor.hide();
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("«253»N2'  -  «258»S2' :\n«255»"));
}

TEST_F(FrmNode2Test, PicksAreStoredAtOnceAndTheEmptyChoiceRemovesTheAssignment)
{
    // The indices are looked up once, before the editor opens; they stay valid because this test
    // adds and removes no node.
    const int h = FindHeatNodeByNode(QStringLiteral("N1"));
    const int k = FindStreamOfNode(QStringLiteral("S1"), 1);
    frmNode2 editor;
    const EditorOutcome outcome = test::RunEditor(editor, [&] {
        test::recorder().onModal(QStringLiteral("frmSelec"), [] {
            EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("T*"));
            // An empty id with gCancelled false is a choice of "nothing", which is stored as 0; it
            // differs from leaving the picker.
            gSelection.Id.clear();
            gCancelled = false;
        });
        emit editor.streamGrid()->buttonClicked(0, 2);
        EXPECT_EQ(gTask.HeatNodes.StreamVars(h, k, kEndTemperature), 0);
        // The heat function now lacks its temperature.
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        EXPECT_TRUE(editor.isVisible());
        test::recorder().onModal(QStringLiteral("frmSelec"), [] {
            gSelection.Id = QStringLiteral("T3");
            gCancelled = false;
        });
        // The second pick stores 3 for T3, which completes the assignment of S1, so the next OK is
        // accepted.
        emit editor.streamGrid()->buttonClicked(0, 2);
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("«253»N1'  -  «258»S1' :\n«256»"));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gTask.HeatNodes.StreamVars(h, k, kEndTemperature), 3);
}

TEST_F(FrmNode2Test, OkOnAnUnchangedTaskEndsAsACancel)
{
    // Even a stream without a method is not checked when nothing changed.
    const int h = FindHeatNodeByNode(QStringLiteral("N1"));
    // Written straight into gTask while TaskModified stays false. Function 0 means no method,
    // which OK would refuse with a message if it ran its checks.
    gTask.HeatNodes.StreamVars(h, FindStreamOfNode(QStringLiteral("S2"), 1), kEndFunction) = 0;
    frmNode2 editor;
    const EditorOutcome outcome = test::RunEditor(editor, [&] { QTest::mouseClick(editor.okButton(), Qt::LeftButton); });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(gCancelled);
    // Any message shown here is an error, and the loop prints its text and title to tell which one
    // it was.
    for (const auto& m : test::recorder().shown)
        ADD_FAILURE() << m.text.toStdString() << " | " << m.title.toStdString();
}

TEST_F(FrmNode2Test, RemovingTheLastReactionRemovesTheNodeAndTheNextBecomesCurrent)
{
    Page(1);
    frmNode2 editor;
    test::RunEditor(editor, [&] {
        EXPECT_EQ(gEdit.GridKind, QStringLiteral("RNODE"));
        EXPECT_EQ(editor.nodeGrid()->table()->At(0, 0), QStringLiteral("N1"));
        editor.reactionGrid()->setCurrentCell(0, 0);
        Click(editor, "cmdDeleteR(1)");
        EXPECT_EQ(ItemRowCount(*editor.nodeGrid()->table()), 1);
        EXPECT_EQ(editor.nodeGrid()->currentRow(), 0);
        EXPECT_EQ(editor.nodeGrid()->table()->At(0, 0), QStringLiteral("N2"));
        // Entries count from 1 and follow the reactor list, not the nodes: N2 was entry 2 and
        // becomes entry 1 once the entry of N1 is gone.
        EXPECT_EQ(editor.currentEntry(), 1);
        EXPECT_EQ(editor.reactionGrid()->table()->At(0, 0), QStringLiteral("R1"));
        editor.hide();
    });
    EXPECT_EQ(gTask.Reactors.Count, 1);
    // The first number is the reactor entry, the second the position in its reaction list. Only
    // the entry moved, so <2:3> becomes <1:3>.
    EXPECT_EQ(gTask.Equations.Code[1], QStringLiteral("[NR<1:3>]"));
}

TEST_F(FrmNode2Test, RemovingTheFirstOfSeveralReactionsRenumbersTheLaterExtents)
{
    Page(1);
    frmNode2 editor;
    const EditorOutcome outcome = test::RunEditor(editor, [&] {
        editor.nodeGrid()->setCurrentCell(1, 0);
        EXPECT_EQ(editor.currentEntry(), 2);
        editor.reactionGrid()->setCurrentCell(0, 0);
        Click(editor, "cmdDeleteR(1)");
        EXPECT_EQ(editor.reactionGrid()->table()->At(0, 0), QStringLiteral("R2"));
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Reactors.ReactionCount[2], 2);
    // N2 listed R1, R2 and R3, and the equation used the third. Without R1 that reaction is the
    // second, so <2:3> becomes <2:2>.
    EXPECT_EQ(gTask.Equations.Code[1], QStringLiteral("[NR<2:2>]"));
}

TEST_F(FrmNode2Test, AddingAReactionWhereAllAreListedBeepsWithoutAPicker)
{
    Page(1);
    frmNode2 editor;
    test::RunEditor(editor, [&] {
        editor.nodeGrid()->setCurrentCell(1, 0);
        // Beeps are counted from here, so that those made while the editor opened do not matter.
        const int beeps = test::recorder().beeps;
        Click(editor, "cmdAddR(1)");
        EXPECT_EQ(test::recorder().beeps, beeps + 1);
        // N1 lists one reaction: the picker offers the others.
        editor.nodeGrid()->setCurrentCell(0, 0);
        Answer("R1");
        Click(editor, "cmdAddR(1)");
        EXPECT_EQ(ItemRowCount(*editor.reactionGrid()->table()), 2);
        editor.hide();
    });
    // One picker in the whole test proves that the first click, at N2, opened none.
    ASSERT_EQ(test::recorder().modalsShown.size(), 1);
    EXPECT_EQ(test::recorder().modalsShown[0], QStringLiteral("frmSelec"));
}

TEST_F(FrmNode2Test, ADatabaseHeatFlagWithoutFormationHeatsIsClearedWithTheReason)
{
    // Set before the editor opens, because it is the opening that tests the flag, clears it in the
    // task and shows the message.
    gTask.Reactors.DatabaseHeat[1] = 1;
    Page(1);
    frmNode2 editor;
    test::RunEditor(editor, [&] {
        EXPECT_FALSE(editor.findChild<QCheckBox*>(QStringLiteral("chkRHeat"))->isChecked());
        EXPECT_EQ(gTask.Reactors.DatabaseHeat[1], 0);
        editor.hide();
    });
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_FALSE(LastMessage().isEmpty());
    EXPECT_GE(test::recorder().beeps, 1);
}

TEST_F(FrmNode2Test, ClosingAfterAChangeAsksAndYesRestoresTheTask)
{
    // A full copy by value, so that the final comparison covers the whole task and not only the
    // reactor count.
    const TaskModel before = gTask;
    Page(1);
    frmNode2 editor;
    const EditorOutcome outcome = test::RunEditor(editor, [&] {
        Answer("N3");
        Click(editor, "cmdAdd(1)");
        EXPECT_EQ(gTask.Reactors.Count, 3);
        // The answer has to be scripted before reject, which asks its question at once. No keeps
        // the window open, Yes closes it.
        test::recorder().scriptAnswer(MsgAnswer::No);
        editor.reject();
        EXPECT_TRUE(editor.isVisible());
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_FALSE(outcome.accepted);
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«894»\n«938»"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("«101»"));
    EXPECT_EQ(gTask, before);
}

TEST_F(FrmNode2Test, AddingAReactionNodeWhenEveryNodeIsOneBeeps)
{
    Page(1);
    // N3 gets an element balance entry: now all three nodes are reaction nodes.
    gTask.Reactors.Count = 3;
    // The arrays must grow to the new count before entry 3 is written.
    ResizeModelArrays();
    gTask.Reactors.Node[3] = 3;
    gTask.Reactors.InvariantBalance[3] = 1;
    frmNode2 editor;
    test::RunEditor(editor, [&] {
        const int beeps = test::recorder().beeps;
        Click(editor, "cmdAdd(1)");
        EXPECT_EQ(test::recorder().beeps, beeps + 1);
        editor.hide();
    });
    EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
}
