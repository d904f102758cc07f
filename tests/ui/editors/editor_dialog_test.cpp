// The life cycle every task editor shares, through a small list editor:
// Cancel, Esc and the close box ask only after a change, No keeps the editor
// open, Yes puts the saved task back; OK checks, writes and ends accepted
// even after a nested picker was cancelled.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_test_support.h"
#include "ui/main/form_base.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Starts each test with the temperatures T1 and T2, no unsaved change and an empty recorder. Later
// checks also rely on a measured value of 300 for T1 and an error of 1 for T2.
class EditorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts();
        test::TaskWithTemperatures({QStringLiteral("T1"), QStringLiteral("T2")});
        gAppState.TaskModified = false;
        gCancelled = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        // Drops picker handlers a test left behind, so they cannot answer in the next one.
        test::recorder().modalHandlers.clear();
        ResetLanguageTexts();
    }

    // Runs the editor; `drive` acts on it once it shows. A safety net hides
    // an editor that a failing test left open.
    static EditorOutcome Run(test::TemperatureListEditor& editor, std::function<void()> drive)
    {
        return test::RunEditor(editor, drive);
    }

    // Types a name into column 0 without a closing Return. Grid row 0 is temperature 1 of the
    // task, and the name reaches the task while it is being typed.
    static void Rename(test::TemperatureListEditor& editor, int row, const QString& name)
    {
        editor.grid()->setFocus();
        editor.grid()->setCurrentCell(row, 0);
        test::TypeIntoGrid(editor.grid(), name);
    }
};

}  // namespace

// No answer is scripted, and the whole task is compared with a copy taken before the editor
// opened, so opening and cancelling must leave no trace in it.
TEST_F(EditorDialogTest, CancelRightAfterOpeningAsksNothing)
{
    const TaskModel before = gTask;
    test::TemperatureListEditor editor;
    const EditorOutcome outcome = Run(editor, [&] { QTest::mouseClick(editor.cancelButton(), Qt::LeftButton); });
    EXPECT_EQ(outcome, (EditorOutcome {false, false}));
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(IsEmptyTable(gGridData));  // the grid state is reset
}

// Asks twice in one session. No must leave the editor open with the change in place, Yes must
// bring back both the old name and the old unsaved mark.
TEST_F(EditorDialogTest, AfterAChangeNoStaysAndYesRestoresTheSavedTask)
{
    test::TemperatureListEditor editor;
    bool stayedOpen = false;
    const EditorOutcome outcome = Run(editor, [&] {
        Rename(editor, 0, QStringLiteral("TIN"));
        ASSERT_EQ(gTask.Temperatures.Name[1], QStringLiteral("TIN"));
        // Set by hand to show that Yes restores this flag together with the task.
        gAppState.TaskModified = true;
        test::recorder().scriptAnswer(MsgAnswer::No);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        // Read between the two clicks, because the second one closes the editor.
        stayedOpen = editor.isVisible();
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(outcome.accepted);
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«894»\n«938»"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("Temperatures:"));
    EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(gTask.Temperatures.Name[1], QStringLiteral("T1"));
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_TRUE(gCancelled);
}

// Tries Esc and the close box in turn. Both must ask as Cancel does: the first attempt is answered
// No and the second Yes, which makes two messages per case.
TEST_F(EditorDialogTest, EscAndTheCloseBoxTakeTheClosingPath)
{
    for (bool closeBox : {false, true}) {
        SetUp();
        test::TemperatureListEditor editor;
        bool stayedOpen = false;
        Run(editor, [&] {
            Rename(editor, 1, QStringLiteral("X"));
            // Return ends the typing in the cell before the form is asked to close.
            test::TypeIntoGrid(editor.grid(), QStringLiteral("\r"));
            test::recorder().scriptAnswer(MsgAnswer::No);
            if (closeBox)
                editor.close();
            else
                QTest::keyClick(&editor, Qt::Key_Escape);
            stayedOpen = editor.isVisible();
            test::recorder().scriptAnswer(MsgAnswer::Yes);
            editor.close();
        });
        EXPECT_TRUE(stayedOpen) << closeBox;
        EXPECT_EQ(test::recorder().shown.size(), 2u) << closeBox;
        // Row 1 of the grid is temperature 2, whose name must be T2 again after Yes.
        EXPECT_EQ(gTask.Temperatures.Name[2], QStringLiteral("T2")) << closeBox;
    }
}

// Types T9, erases the 9 and types 1, which gives T1 as before. The question still comes, so
// having edited counts, not whether the final value differs.
TEST_F(EditorDialogTest, TypedBackToTheOldNameStillAsks)
{
    test::TemperatureListEditor editor;
    Run(editor, [&] {
        Rename(editor, 0, QStringLiteral("T9\b1"));
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(test::recorder().shown.size(), 1u);
}

// The nested picker and the editor share gCancelled. The picker leaves it true, and OK has to
// clear it, or the caller would take the accepted editor for a cancelled one.
TEST_F(EditorDialogTest, OkAfterACancelledNestedPickerReportsAccepted)
{
    test::recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
    test::TemperatureListEditor editor;
    const EditorOutcome outcome = Run(editor, [&] {
        editor.grid()->setFocus();
        editor.grid()->setCurrentCell(0, 3);
        test::TypeIntoGrid(editor.grid(), QStringLiteral("250"));
        QTest::mouseClick(editor.pickButton(), Qt::LeftButton);
        // Makes sure the picker really left the flag set; without that the rest would prove
        // nothing.
        ASSERT_TRUE(gCancelled);
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(outcome, (EditorOutcome {true, true}));
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 250.0);
    EXPECT_TRUE(IsEmptyTable(gGridData));
}

// Empties the error cell of T2 and presses OK. The check must stop the closing and leave the
// cursor on row 1, column 4, where the user has to correct the entry.
TEST_F(EditorDialogTest, FailedCheckKeepsTheEditorOpenOnTheCell)
{
    test::TemperatureListEditor editor;
    bool stayedOpen = false;
    int row = -1, column = -1;
    Run(editor, [&] {
        editor.grid()->setFocus();
        editor.grid()->setCurrentCell(1, 4);
        test::TypeIntoGrid(editor.grid(), QStringLiteral("\b"));  // the error 1 erased
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        stayedOpen = editor.isVisible();
        row = editor.grid()->currentRow();
        column = editor.grid()->currentColumn();
        // The erased value is still a change, so closing asks. Yes brings the error of 1 back.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        editor.close();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 4);
    // The first message is the one from the check; the question on closing comes after it.
    EXPECT_TRUE(test::recorder().shown.at(0).text.endsWith(QStringLiteral("«7» «6».")));
    EXPECT_EQ(gTask.Temperatures.MaxError[2], 1.0);
}

namespace {

// An editor of one item: its OK marks the task as a stream, node or
// exchanger editor does.
class ItemEditor : public test::TemperatureListEditor {
protected:
    // Lets OK itself set the unsaved mark of the task, which the next test measures.
    bool marksTaskOnAccept() const override { return true; }
};

}  // namespace

// Whether this editor changed something and whether the task has unsaved changes are separate
// facts. OK without an entry must not clear an earlier mark, and an earlier mark must not make the
// editor report a change.
TEST_F(EditorDialogTest, ItemEditorOkMarksAChangedTaskAndKeepsAnEarlierMark)
{
    struct Case {
        bool modifiedBefore;
        const char* typed;  // into the first value cell, nothing when empty
        bool modifiedAfter;
        bool changed;
    } cases[] = {
        {false, "", false, false},
        {true, "", true, false},  // changes made before the editor are still unsaved
        {false, "5", true, true},
        {true, "5", true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gAppState.TaskModified = c.modifiedBefore;
        // Starts as solved, so the test can see that a change resets it to 0 while an unchanged OK
        // keeps the 1.
        gTask.Solved = 1;
        ItemEditor editor;
        const EditorOutcome outcome = Run(editor, [&] {
            // An empty text means the grid is not touched at all.
            if (*c.typed) {
                editor.grid()->setFocus();
                editor.grid()->setCurrentCell(0, 3);
                test::TypeIntoGrid(editor.grid(), QLatin1String(c.typed));
            }
            QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(outcome.accepted) << c.modifiedBefore << c.typed;
        EXPECT_EQ(outcome.changed, c.changed) << c.modifiedBefore << c.typed;
        EXPECT_EQ(gAppState.TaskModified, c.modifiedAfter) << c.modifiedBefore << c.typed;
        EXPECT_EQ(gEditAccepted, c.changed) << c.modifiedBefore << c.typed;
        EXPECT_EQ(gTask.Solved, c.changed ? 0 : 1) << c.modifiedBefore << c.typed;
    }
}

namespace {

// An editor that takes its entries into the task when it closes without OK,
// as the stream, node and exchanger editors do.
class TakingEditor : public ItemEditor {
protected:
    bool takesEntriesOnClose() const override { return true; }
    // Differs from the fixture's 300, so an entry taken into the task would show.
    void takeEntries() override { gTask.Temperatures.MeasuredValue[1] = 999; }
};

}  // namespace

// In mode 6 the entries are not taken on closing, so nothing has changed and nothing is asked.
// Mode 3 is the contrast: taking 999 is a change, the question comes, and Yes restores 300.
TEST_F(EditorDialogTest, ClosingInViewOnlyModeTakesNothingAndAsksNothing)
{
    for (int mode : {6, 3}) {
        SetUp();
        gEdit.Mode = mode;
        TakingEditor editor;
        if (mode != 6)
            test::recorder().scriptAnswer(MsgAnswer::Yes);
        const EditorOutcome outcome =
            Run(editor, [&] { QTest::mouseClick(editor.cancelButton(), Qt::LeftButton); });
        EXPECT_FALSE(outcome.accepted) << mode;
        EXPECT_EQ(test::recorder().shown.size(), mode == 6 ? 0u : 1u) << mode;
        EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 300.0) << mode;  // the saved copy either way
    }
    // Set back so that later tests do not run in mode 3.
    gEdit.Mode = 0;
}

// Help is asked for in three ways: F1 on the form, the help button, and F1 inside an open cell
// editor. Each must report topic 16 once.
TEST_F(EditorDialogTest, F1AndTheHelpButtonOpenTheFormsTopic)
{
    QList<int> topics;
    setFormHelpHandler([&](QWidget* form) { topics << HelpContextId(form); });
    test::TemperatureListEditor editor;
    editor.setHelpContextId(16);
    Run(editor, [&] {
        QTest::keyClick(&editor, Qt::Key_F1);
        QTest::mouseClick(editor.helpButton(), Qt::LeftButton);
        // Also while a cell is being typed into.
        editor.grid()->setFocus();
        editor.grid()->setCurrentCell(0, 1);
        test::TypeIntoGrid(editor.grid(), QStringLiteral("x"));
        ASSERT_NE(editor.grid()->cellEditor(), nullptr);
        // Sent to the cell's own input widget, so the key has to find its way from there to the
        // form.
        QTest::keyClick(editor.grid()->cellEditor(), Qt::Key_F1);
        // The typed x is a change, so Cancel asks and needs an answer.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    setFormHelpHandler({});
    EXPECT_EQ(topics, (QList<int> {16, 16, 16}));
}

// Counts how often the font handler is called for the list editor; exactly one call is expected
// for one opening.
TEST_F(EditorDialogTest, EditorTakesTheConfiguredFontWhenItLoads)
{
    int fonts = 0;
    // The comparison adds 1 for this form and 0 for others, so other forms do not disturb the
    // count.
    setFormFontHandler([&](QWidget* form) { fonts += form->objectName() == QLatin1String("frmList"); });
    test::TemperatureListEditor editor;
    Run(editor, [&] { QTest::mouseClick(editor.cancelButton(), Qt::LeftButton); });
    setFormFontHandler({});
    EXPECT_EQ(fonts, 1);
}
