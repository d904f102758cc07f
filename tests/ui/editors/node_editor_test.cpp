// The node editor as a user drives it: identifier and elevation checks, the
// pressure picker, the enabling rules of the task's basis and components, the
// heat and reaction node boxes, the symbol, the nested windows and the
// closing question.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/node/node_editor.h"
#include "ui/equations/selection/selection_request.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// The editor learns which node to show from the global gEdit and reads the node itself from gTask.
// SetUp opens N1, and Open() called again before the form is built selects another node or mode.
// Tests that loop over cases call SetUp themselves to get a fresh task each time.
class FrmNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({50, 255, 256, 258, 259, 423, 424, 425, 426, 449, 848, 849, 894, 938, 1220, 1611});
        // The task must exist before Open, which copies the identifier and name of the node out of
        // it. The modified flag is cleared after both, so that it reflects the editor alone.
        test::BuildNodeTask();
        Open(1, GuiModeNodes);
        gAppState.TaskModified = false;
        gCancelled = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        // Some handlers capture locals of their test by reference, so they are dropped before the
        // next test runs.
        test::recorder().modalHandlers.clear();
        ResetLanguageTexts();
    }
    static void Open(int node, int mode)
    {
        // The context is emptied first, so that nothing a nested window or an earlier case left in
        // it reaches the editor.
        gEdit = EditContext {};
        gEdit.Kind = 2;
        gEdit.Index = node;
        gEdit.CaptionPrefix = gTask.Nodes.Id[node];
        gEdit.Description = gTask.Nodes.FullName[node];
        gEdit.Mode = mode;
    }
    template <class T>
    static T* Find(QWidget& form, const char* name)
    {
        return form.findChild<T*>(QLatin1String(name));
    }
    static void Click(QWidget& form, const char* name)
    {
        // The click goes near the top left corner instead of the centre. A check box reacts only
        // on its indicator and label, and the centre of a wide box can lie beside them.
        QTest::mouseClick(Find<QWidget>(form, name), Qt::LeftButton, {}, QPoint(5, 5));
    }
    static void ClickOk(frmNode& editor) { QTest::mouseClick(editor.okButton(), Qt::LeftButton); }
    static QString LastMessage()
    {
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
};

}  // namespace

TEST_F(FrmNodeTest, EnvironIsRefusedInAnyCaseTheOwnIdentifierAccepted)
{
    frmNode editor;
    bool stayed = false;
    const EditorOutcome outcome = test::RunEditor(editor, [&] {
        auto* id = Find<QLineEdit>(editor, "txtNodeID");
        id->setText(QStringLiteral("environ"));
        ClickOk(editor);
        // Noted between the two OK clicks, since the second one closes the form.
        stayed = editor.isVisible();
        EXPECT_EQ(editor.focusWidget(), id);
        id->setText(QStringLiteral("n1"));
        ClickOk(editor);
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("environ"))) << test::recorder().shown[0].text.toStdString();
    EXPECT_TRUE(outcome.accepted);
    // Typed as "n1", the identifier is still N1 in the task.
    EXPECT_EQ(gTask.Nodes.Id[1], QStringLiteral("N1"));
}

TEST_F(FrmNodeTest, ElevationTextsAndTheMissingPressureVariable)
{
    struct Case {
        const char* elevation;
        const char* message;  // empty: goes on to the pressure variable
    };
    // An empty elevation and one that is not a number get different texts, 1611 and 1220. "12,5"
    // passes as 12.5, so the check moves on to the pressure variable, which is still missing.
    const Case cases[] = {{"", "«848» [M]: \n«1611» !"}, {"abc", "«848» [M]: \n«1220» !"}, {"12,5", ""}};
    for (const Case& c : cases) {
        SetUp();
        int pickers = 0;
        test::recorder().onModal(QStringLiteral("frmSelec"), [&] {
            ++pickers;
            EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("P*"));
            gSelection.Id = QStringLiteral("P2");
            gCancelled = false;
        });
        frmNode editor;
        test::RunEditor(editor, [&] {
            // The box is ticked first because the elevation and pressure fields are disabled while
            // the node is not hydraulic.
            Click(editor, "chkHydraulicNode");
            Find<QLineEdit>(editor, "txtAboveSea")->setText(QLatin1String(c.elevation));
            ClickOk(editor);
            EXPECT_TRUE(editor.isVisible()) << c.elevation;
            if (*c.message) {
                EXPECT_EQ(editor.focusWidget(), Find<QLineEdit>(editor, "txtAboveSea"));
                editor.hide();
                return;
            }
            // No pressure variable: 259, and the picker opened at once.
            EXPECT_EQ(LastMessage(), QStringLiteral("«849»: \n«259»"));
            EXPECT_EQ(pickers, 1);
            EXPECT_EQ(Find<QLineEdit>(editor, "txtPresName")->text(), QStringLiteral("P2"));
            // The first OK only led to the picker. With P2 filled in, this second one passes and
            // closes the form.
            ClickOk(editor);
        });
        if (*c.message) {
            EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message)) << c.elevation;
            // The box was ticked in the form, but the editor ended without a successful OK, so the
            // node in the task is still not hydraulic.
            EXPECT_EQ(gTask.Nodes.Hydraulic[1], 0);
        } else {
            EXPECT_EQ(gTask.Nodes.Hydraulic[1], 1);
            EXPECT_DOUBLE_EQ(gTask.Nodes.Elevation[1], 12.5);
            // The task stores the index of the pressure variable, 2 for P2, and OK also brings the
            // count of hydraulic nodes up to date.
            EXPECT_EQ(gTask.Nodes.PressureVar[1], 2);
            EXPECT_EQ(gTask.Nodes.HydraulicCount, 1);
        }
    }
}

TEST_F(FrmNodeTest, TheElevationFieldTakesACommaAsPoint)
{
    frmNode editor;
    test::RunEditor(editor, [&] {
        Click(editor, "chkHydraulicNode");
        auto* field = Find<QLineEdit>(editor, "txtAboveSea");
        field->setFocus();
        // Sent as single keys, so that the field can judge each one: the x is dropped and the
        // comma becomes a point.
        QTest::keyClicks(field, QStringLiteral("12x,5"));
        EXPECT_EQ(field->text(), QStringLiteral("12.5"));
        editor.hide();
    });
}

// The hydraulic fields are usable exactly when the node is hydraulic: each
// field is drawn as its label is.
TEST_F(FrmNodeTest, TheHydraulicFieldsFollowTheHydraulicBoxWithTheirLabels)
{
    gTask.Nodes.Hydraulic[1] = 0;
    frmNode editor;
    test::RunEditor(editor, [&] {
        // The order matters: the first pass checks the fields with the box cleared and then ticks
        // it, which sets the stage for the second pass.
        for (bool hydraulic : {false, true}) {
            for (const char* field : {"lblAboveSea", "txtAboveSea", "lblPresName", "txtPresName", "cmdPresName"})
                EXPECT_EQ(Find<QWidget>(editor, field)->isEnabled(), hydraulic) << field << hydraulic;
            if (!hydraulic)
                Click(editor, "chkHydraulicNode");
        }
        editor.hide();
    });
}

TEST_F(FrmNodeTest, CountBasisClearsAndDisablesTheHydraulicBox)
{
    gTask.BalanceBasis = 4;
    // The node starts as hydraulic with an elevation and a pressure variable, so that the clearing
    // can be seen. The box is already off when the form opens, and OK then writes zeros over the
    // 1, 3 and 1 given here.
    gTask.Nodes.Hydraulic[1] = 1;
    gTask.Nodes.Elevation[1] = 3;
    gTask.Nodes.PressureVar[1] = 1;
    frmNode editor;
    test::RunEditor(editor, [&] {
        auto* box = Find<QCheckBox>(editor, "chkHydraulicNode");
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(Find<QLineEdit>(editor, "txtAboveSea")->isEnabled());
        ClickOk(editor);
    });
    EXPECT_EQ(gTask.Nodes.Hydraulic[1], 0);
    EXPECT_DOUBLE_EQ(gTask.Nodes.Elevation[1], 0);
    EXPECT_EQ(gTask.Nodes.PressureVar[1], 0);
}

TEST_F(FrmNodeTest, VolumeBasisOrOneComponentDisablesTheReactionBoxes)
{
    for (int variant : {0, 1}) {
        // Builds the task anew, so that the second variant does not inherit the basis of the
        // first.
        SetUp();
        if (variant == 0)
            gTask.BalanceBasis = 2;
        else
            gTask.Components.Count = 1;
        frmNode editor;
        test::RunEditor(editor, [&] {
            for (const char* name : {"chkRNode", "chkElements", "chkRHeat"})
                EXPECT_FALSE(Find<QCheckBox>(editor, name)->isEnabled()) << name << variant;
            // Here the two causes part: with basis 2 the button is disabled too, with a single
            // component it stays usable.
            EXPECT_EQ(Find<QPushButton>(editor, "cmdAddR")->isEnabled(), variant == 1);
            editor.hide();
        });
    }
}

TEST_F(FrmNodeTest, ClearingBothBoxesRemovesTheEntries)
{
    frmNode editor;
    const EditorOutcome outcome = test::RunEditor(editor, [&] {
        EXPECT_TRUE(Find<QCheckBox>(editor, "chkRNode")->isEnabled());
        // N1 comes with entries of both kinds and both boxes ticked, so one click on each clears
        // it.
        Click(editor, "chkRNode");
        Click(editor, "chkHNode");
        EXPECT_FALSE(Find<QCheckBox>(editor, "chkRNode")->isChecked());
        EXPECT_FALSE(editor.reactionGrid()->isEnabled());
        ClickOk(editor);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(gEditAccepted);
    // The lookups return 0 when there is no entry, which is unambiguous because the lists count
    // from one.
    EXPECT_EQ(FindReactorByNode(QStringLiteral("N1")), 0);
    EXPECT_EQ(FindHeatNodeByNode(QStringLiteral("N1")), 0);
    EXPECT_EQ(gTask.Equations.Code[1], QStringLiteral("[NR<1:3>]"));
}

TEST_F(FrmNodeTest, AHeatNodeStreamWithoutMethodFailsOnItsCell)
{
    const int h = FindHeatNodeByNode(QStringLiteral("N1"));
    // Takes the method away from S2 at N1. S2 is the second stream in the grid, so OK has to stop
    // on row 1, with the method column 1 as the current cell.
    gTask.HeatNodes.StreamVars(h, FindStreamOfNode(QStringLiteral("S2"), 1), kEndFunction) = 0;
    frmNode editor;
    test::RunEditor(editor, [&] {
        ClickOk(editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.streamGrid()->currentRow(), 1);
        EXPECT_EQ(editor.streamGrid()->currentColumn(), 1);
        editor.hide();
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("«258»S2' :\n«255»"));
}

TEST_F(FrmNodeTest, PickingAStreamParameterAndTypingNothing)
{
    frmNode editor;
    test::RunEditor(editor, [&] {
        test::recorder().onModal(QStringLiteral("frmSelec"), [] {
            EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("T*"));
            EXPECT_EQ(gSelection.Id, QStringLiteral("T1"));
            gSelection.Id = QStringLiteral("T3");
            gCancelled = false;
        });
        // The signal is emitted directly in place of a click on the cell button. The picker opens
        // with the T1 of the stream preselected, and its answer T3 goes into the same cell.
        emit editor.streamGrid()->buttonClicked(0, 2);
        EXPECT_EQ(editor.streamGrid()->table()->At(0, 2), QStringLiteral("T3"));
        // A copy of the table, not the pointer, since comparing the table with itself would prove
        // nothing.
        const StringTable before = *editor.streamGrid()->table();
        editor.streamGrid()->setFocus();
        editor.streamGrid()->setCurrentCell(0, 3);
        const int beeps = test::recorder().beeps;
        // The keys go to the pane that holds column 3, because the grid spreads its columns over
        // panes. The two keys together give one beep and change no cell.
        QWidget* pane = editor.streamGrid()->paneOf(3);
        QTest::keyClick(pane, 'a');
        QTest::keyClick(pane, Qt::Key_Delete);
        EXPECT_EQ(test::recorder().beeps - beeps, 1);
        EXPECT_EQ(*editor.streamGrid()->table(), before);
        ClickOk(editor);
    });
    const int h = FindHeatNodeByNode(QStringLiteral("N1"));
    // The 3 is the index of T3; the grid's text has become an index in the task once OK was
    // clicked.
    EXPECT_EQ(gTask.HeatNodes.StreamVars(h, FindStreamOfNode(QStringLiteral("S1"), 1), kEndTemperature), 3);
}

TEST_F(FrmNodeTest, TheGeneralModeKeepsTheNodeBalancingAfterCancel)
{
    gTask.Nodes.Balancing[2] = 0;
    // EditNode opens the form as a modal window. The handler takes its place and drives a form of
    // its own, cancelling it.
    test::recorder().onModal(QStringLiteral("frmNode"), [] {
        frmNode editor;
        test::RunEditor(editor, [&] {
            // Every parameter is shown disabled in this mode.
            EXPECT_FALSE(editor.findChild<QLineEdit*>(QStringLiteral("txtNodeDesc"))->isEnabled());
            editor.reject();
        });
    });
    EXPECT_FALSE(EditNode(QStringLiteral("N2"), 2, GuiModeFull));
    // The flag was 0 before the call. Opening the node in this mode sets it to 1, and Cancel does
    // not take that back.
    EXPECT_EQ(gTask.Nodes.Balancing[2], 1);
    EXPECT_TRUE(gCancelled);
}

TEST_F(FrmNodeTest, BalanceThenCancelLeavesTheTaskAsItWasSymbolIncluded)
{
    // A full copy, so that the comparison at the end covers the whole task and not just the
    // symbol.
    const TaskModel before = gTask;
    EditContext seen;
    int symbolSeen = -1;
    test::recorder().onModal(QStringLiteral("frmPict"), [] {
        EXPECT_EQ(gEdit.Kind, 0);
        // The symbol window replies through gEdit, with the name in Code and the number in Kind.
        // Kind is thus used for two things, and the editor must set it back to 2, which the
        // handler of the balance window and the check after it confirm.
        gEdit.Code = QStringLiteral("Pump");
        gEdit.Kind = 7;
    });
    test::recorder().onModal(QStringLiteral("frmBal"), [&] {
        seen = gEdit;
        // Read while the balance window is open: the chosen symbol 7 is already in the task by
        // then, so Cancel has to undo it later.
        symbolSeen = gTask.Nodes.Symbol[1];
    });
    frmNode editor;
    const EditorOutcome outcome = test::RunEditor(editor, [&] {
        Click(editor, "cmdPictName");
        EXPECT_EQ(Find<QLineEdit>(editor, "txtPictName")->text(), QStringLiteral("Pump"));
        Click(editor, "cmdBalance");
        EXPECT_EQ(gEdit.Kind, 2);
        // No answers the question whether to give up the changes, so the form stays open. Only the
        // Yes below closes it.
        test::recorder().scriptAnswer(MsgAnswer::No);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(editor.isVisible());
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(seen.Kind, 2);
    EXPECT_EQ(seen.Index, 1);
    EXPECT_EQ(symbolSeen, 7);
    ASSERT_GE(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«894»\n«938»"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("«50»: N1"));
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(gCancelled);
}

TEST_F(FrmNodeTest, HeatNodeBoxOnANodeWithoutStreamsIsRefused)
{
    Open(3, GuiModeNodes);
    frmNode editor;
    test::RunEditor(editor, [&] {
        auto* box = Find<QCheckBox>(editor, "chkHNode");
        // The click ticks the box, and the refusal takes the tick away again, so the box ends
        // unchecked.
        Click(editor, "chkHNode");
        EXPECT_FALSE(box->isChecked());
        editor.hide();
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("«449»"));
}

TEST_F(FrmNodeTest, ViewModeShowsWithoutPickButtonsAndOkDisabled)
{
    Open(1, GuiModeViewOnly);
    frmNode editor;
    test::RunEditor(editor, [&] {
        EXPECT_FALSE(editor.okButton()->isEnabled());
        // The grid stays enabled so that its rows can still be looked through; what is missing is
        // the button for picking a value in the column.
        EXPECT_TRUE(editor.streamGrid()->isEnabled());
        EXPECT_FALSE(editor.streamGrid()->gridModel()->column(2).button);
        EXPECT_FALSE(Find<QCheckBox>(editor, "chkHNode")->isEnabled());
        editor.reject();
    });
    // No message is expected, not even the question on closing. Each one that did appear is
    // reported with its text, which says more than a wrong count.
    for (const auto& m : test::recorder().shown)
        ADD_FAILURE() << m.text.toStdString() << " | " << m.title.toStdString();
}
