// The heat exchanger editor as a user drives it: typing, the checks of OK
// with their messages and focus, the grids that take no typing, the pickers,
// the nested windows and the closing question.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "core/xlsx/xlsx_reader.h"
#include "startup/login.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/exchanger/exchanger_editor.h"
#include "ui/equations/selection/selection_request.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// The editor works on globals, so the fixture rebuilds the task, the edit request and the recorder
// before each test. The recorder stands in for the user and the screen: it keeps messages and
// beeps, and runs a handler in place of a nested window.
class FrmExchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({3, 59, 133, 134, 135, 136, 214, 424, 425, 426, 443, 444, 514, 542, 894, 938, 9551});
        test::BuildExchangerTask();
        // A fresh context also empties the fields not assigned below, such as GridKind, which two
        // tests expect to be empty after a nested window has closed.
        gEdit = EditContext {};
        gEdit.Kind = 3;
        gEdit.Index = 1;
        gEdit.CaptionPrefix = QStringLiteral("E1");
        gEdit.Mode = GuiModeExchangers;
        gAppState.TaskModified = false;
        gCancelled = false;
        // Cleared last, so message and beep counts start at zero whatever the steps above
        // recorded.
        test::recorder().clear();
    }
    void TearDown() override
    {
        // Some handlers capture locals of their test by reference, so they must not outlive it.
        test::recorder().modalHandlers.clear();
        ResetLanguageTexts();
    }

    // The drive callback acts while the editor is open. It has to end by closing the window,
    // through an OK that passes, a confirmed Cancel or hide().
    static EditorOutcome Run(frmExch& editor, std::function<void()> drive) { return test::RunEditor(editor, drive); }
    template <class T>
    static T* Find(QWidget& form, const char* name)
    {
        // findChild gives null when the name or the widget type does not match, and the tests use
        // the result unchecked, so a renamed widget crashes the test rather than failing an
        // expectation.
        return form.findChild<T*>(QLatin1String(name));
    }
    static void ClickOk(frmExch& editor) { QTest::mouseClick(editor.okButton(), Qt::LeftButton); }
    static QString LastMessage()
    {
        // With nothing shown this returns a null string, so a comparison fails cleanly instead of
        // calling back() on an empty list.
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
};

}  // namespace

TEST_F(FrmExchTest, IdentifierTypedInLowerCaseShowsInUpperCase)
{
    frmExch editor;
    Run(editor, [&] {
        auto* id = Find<QLineEdit>(editor, "txtExchID");
        id->clear();
        QTest::keyClicks(id, QStringLiteral("hx-1a"));
        EXPECT_EQ(id->text(), QStringLiteral("HX-1A"));
        ClickOk(editor);
    });
    EXPECT_EQ(gTask.Exchangers.Id[1], QStringLiteral("HX-1A"));
}

TEST_F(FrmExchTest, AnotherExchangersIdentifierIsRefusedTheOwnOneKept)
{
    frmExch editor;
    bool stayed = false;
    const EditorOutcome outcome = Run(editor, [&] {
        auto* id = Find<QLineEdit>(editor, "txtExchID");
        // The other exchanger is E2, so the duplicate check has to ignore case. The message quotes
        // the text as entered, 'e2'.
        id->setText(QStringLiteral("e2"));
        ClickOk(editor);
        stayed = editor.isVisible();
        EXPECT_EQ(editor.focusWidget(), id);
        // The exchanger's own identifier is already in the task, so the duplicate check must skip
        // the entry being edited. The single recorded message shows that this second OK raised
        // none.
        id->setText(QStringLiteral("E1"));
        ClickOk(editor);
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«425» 'e2' «426»\r\n«424»"));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Exchangers.Id[1], QStringLiteral("E1"));
}

TEST_F(FrmExchTest, AnAreaThatIsNoPositiveNumberIsRefused)
{
    for (const char* area : {"0", "-1", "abc"}) {
        // Called again for each value so that the message and the stored area belong to this pass
        // and not to the one before.
        SetUp();
        frmExch editor;
        Run(editor, [&] {
            auto* txtArea = Find<QLineEdit>(editor, "txtArea");
            // setText sends no key events, so text such as "abc" reaches the check made by OK
            // instead of being stopped while typing.
            txtArea->setText(QLatin1String(area));
            ClickOk(editor);
            EXPECT_TRUE(editor.isVisible()) << area;
            EXPECT_EQ(editor.focusWidget(), txtArea) << area;
            // OK was refused and the window is still open; hiding it ends the run without storing
            // anything, so the area stays 12.5.
            editor.hide();
        });
        EXPECT_EQ(LastMessage(), QStringLiteral("«214» [M^2] - «514»")) << area;
        EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("«542»: E1")) << area;
        EXPECT_DOUBLE_EQ(gTask.Exchangers.Area[1], 12.5) << area;
    }
}

TEST_F(FrmExchTest, AreaFieldRefusesLettersAndTakesACommaAsPoint)
{
    frmExch editor;
    Run(editor, [&] {
        auto* txtArea = Find<QLineEdit>(editor, "txtArea");
        txtArea->clear();
        // The x is dropped with a beep and the comma turns into a point, so four keys leave the
        // three characters 2.5.
        QTest::keyClicks(txtArea, QStringLiteral("2x,5"));
        EXPECT_EQ(txtArea->text(), QStringLiteral("2.5"));
        editor.hide();
    });
    EXPECT_GE(test::recorder().beeps, 1);
}

TEST_F(FrmExchTest, EveryKeyButEnterInTheGridsBeepsAndChangesNothing)
{
    frmExch editor;
    Run(editor, [&] {
        for (EditorGrid* grid : {editor.hotGrid(), editor.coldGrid()}) {
            const StringTable before = *grid->table();
            grid->setFocus();
            grid->setCurrentCell(0, 2);
            // The recorder is not cleared between the two grids, so the beeps are counted as a
            // difference: four refused keys, four beeps.
            const int beeps = test::recorder().beeps;
            QWidget* pane = grid->paneOf(2);
            QTest::keyClick(pane, 'a');
            QTest::keyClick(pane, '5');
            QTest::keyClick(pane, Qt::Key_Delete);
            QTest::keyClick(pane, Qt::Key_Backspace);
            EXPECT_EQ(test::recorder().beeps - beeps, 4);
            EXPECT_EQ(*grid->table(), before);
            QTest::keyClick(pane, Qt::Key_Return);
            EXPECT_EQ(grid->currentColumn(), 3);
        }
        // Enter at the end of the hot outlet row goes on in the cold grid.
        editor.hotGrid()->setFocus();
        // Row 1, column 4 is the last cell of the hot grid. The cold grid is entered at row 0,
        // column 1, because column 0 holds the row label.
        editor.hotGrid()->setCurrentCell(1, 4);
        QTest::keyClick(editor.hotGrid()->paneOf(4), Qt::Key_Return);
        // Focus may rest on the grid itself or on the pane that shows column 1, and either counts
        // as being in the cold grid.
        EXPECT_TRUE(editor.focusWidget() == editor.coldGrid() || editor.focusWidget() == editor.coldGrid()->paneOf(1));
        EXPECT_EQ(editor.coldGrid()->currentRow(), 0);
        EXPECT_EQ(editor.coldGrid()->currentColumn(), 1);
        editor.hide();
    });
}

TEST_F(FrmExchTest, HotAndColdMustBeDifferentStreams)
{
    frmExch editor;
    Run(editor, [&] {
        // The handler plays the picker: it first checks that the editor passed in the current cold
        // stream S2, then chooses S1, which is already the hot stream.
        test::recorder().onModal(QStringLiteral("frmSelec"), [] {
            EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("MF"));
            EXPECT_EQ(gSelection.Id, QStringLiteral("S2"));
            gSelection.Id = QStringLiteral("S1");
            // The flag tells the editor that the choice stands; a cancelled picker sets it to
            // true.
            gCancelled = false;
        });
        QTest::mouseClick(Find<QPushButton>(editor, "cmdColdStrm"), Qt::LeftButton);
        EXPECT_EQ(Find<QLabel>(editor, "lblColdStrm2")->text(), QStringLiteral("S1"));
        ClickOk(editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.focusWidget(), Find<QPushButton>(editor, "cmdColdStrm"));
        editor.hide();
    });
    EXPECT_EQ(LastMessage(), QStringLiteral("«9551»"));
    // The label already showed S1, but the refused OK left the task with stream 2.
    EXPECT_EQ(gTask.Exchangers.ColdStream[1], 2);
}

TEST_F(FrmExchTest, AHeatFunctionWithoutTemperatureFailsWithTheTerminalMessage)
{
    // Index 0 means that no temperature is assigned. The hot outlet is row 1 of the hot grid and
    // its temperature is column 2, which is where the cursor must land.
    gTask.Exchangers.HotOut(1, kEndTemperature) = 0;
    frmExch editor;
    Run(editor, [&] {
        ClickOk(editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.hotGrid()->currentRow(), 1);
        EXPECT_EQ(editor.hotGrid()->currentColumn(), 2);
        editor.hide();
    });
    EXPECT_EQ(LastMessage(), QStringLiteral(" '«444»':\n«3»«134»' !"));
}

TEST_F(FrmExchTest, ABuiltInMethodNeedingTAndPPassesWithoutWetness)
{
    // The cold side uses H2OL(T,P) with no wetness assigned.
    frmExch editor;
    const EditorOutcome outcome = Run(editor, [&] { ClickOk(editor); });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(FrmExchTest, PickingATerminalCellStoresTheChosenNameAndACancelledPickerDoesNotCancelOk)
{
    // The inner scope destroys the editor before the checks below, so they read what it left in
    // the globals.
    const EditorOutcome outcome = [&] {
        frmExch editor;
        return Run(editor, [&] {
            test::recorder().onModal(QStringLiteral("frmSelec"), [] {
                EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("P*"));
                EXPECT_EQ(gSelection.Id, QStringLiteral("P1"));
                gSelection.Id = QStringLiteral("P2");
                gCancelled = false;
            });
            // Emitting the signal stands for a click on the cell's button. Row 0, column 3 is the
            // pressure of the cold inlet.
            emit editor.coldGrid()->buttonClicked(0, 3);
            EXPECT_EQ(editor.coldGrid()->table()->At(0, 3), QStringLiteral("P2"));
            // This handler replaces the first one. The cancelled pick must leave its cell as it
            // was, and the gCancelled it sets must be false again once OK has passed.
            test::recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
            emit editor.coldGrid()->buttonClicked(1, 1);
            EXPECT_EQ(editor.coldGrid()->table()->At(1, 1), QStringLiteral("H2OL(T,P)"));
            ClickOk(editor);
        });
    }();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(gEditAccepted);
    // The name P2 is stored as index 2, and the changed input sets Solved to 0.
    EXPECT_EQ(gTask.Exchangers.ColdIn(1, kEndPressure), 2);
    EXPECT_EQ(gTask.Solved, 0);
}

TEST_F(FrmExchTest, OkWithoutChangeKeepsTheResults)
{
    frmExch editor;
    const EditorOutcome outcome = Run(editor, [&] { ClickOk(editor); });
    EXPECT_TRUE(outcome.accepted);
    // The window closes as accepted, yet gEditAccepted stays false because nothing changed, so
    // Solved keeps its -1.
    EXPECT_FALSE(gEditAccepted);
    EXPECT_EQ(gTask.Solved, -1);
    EXPECT_FALSE(gAppState.TaskModified);
}

TEST_F(FrmExchTest, CancelAfterAChangeMadeOnlyThroughBalanceAsksAndYesRestoresTheTask)
{
    // A full copy by value, so the end of the test can compare the whole task and not just the
    // exchanger.
    const TaskModel before = gTask;
    EditContext seen;
    test::recorder().onModal(QStringLiteral("frmBal"), [&] {
        seen = gEdit;
        // The change is made outside the exchanger's own fields, so Cancel can notice it only by
        // looking at more of the task than the editor's entries.
        gTask.Temperatures.Description[1] = QStringLiteral("outlet of the preheater");
    });
    frmExch editor;
    bool stayed = false;
    const EditorOutcome outcome = Run(editor, [&] {
        QTest::mouseClick(Find<QPushButton>(editor, "cmdBalance"), Qt::LeftButton);
        // The request came back as it was.
        EXPECT_EQ(gEdit.Kind, 3);
        EXPECT_EQ(gEdit.Index, 1);
        EXPECT_TRUE(gEdit.GridKind.isEmpty());
        // The answer is queued before the click because the question is asked during it. No keeps
        // the window open; Yes closes it and undoes the change.
        test::recorder().scriptAnswer(MsgAnswer::No);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        stayed = editor.isVisible();
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(seen.Kind, 3);
    EXPECT_FALSE(outcome.accepted);
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«894»\n«938»"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("«542»: E1"));
    EXPECT_EQ(gTask, before);
    EXPECT_TRUE(gCancelled);
}

TEST_F(FrmExchTest, NestedWindowsSeeTheCurrentEntriesAndDefinitionsGetKindS)
{
    QString seenDescription;
    EditContext seen;
    test::recorder().onModal(QStringLiteral("frmImp"), [&] {
        seen = gEdit;
        // Read while the nested window is open, to show that the editor writes its entries to the
        // task before opening it.
        seenDescription = gTask.Exchangers.Description[1];
    });
    gUser.Id = QStringLiteral("KELPO");
    gUserRights.Rank = 7;
    frmExch editor;
    Run(editor, [&] {
        Find<QLineEdit>(editor, "txtExchDesc")->setText(QStringLiteral("changed"));
        QTest::mouseClick(Find<QPushButton>(editor, "cmdImports"), Qt::LeftButton);
        EXPECT_TRUE(gEdit.GridKind.isEmpty());
        editor.hide();
    });
    // SetUp does not reset gUser, so the test clears the identifier itself.
    gUser.Id.clear();
    EXPECT_EQ(seenDescription, QStringLiteral("changed"));
    EXPECT_EQ(seen.Kind, 3);
    EXPECT_EQ(seen.GridKind, QStringLiteral("S"));
    EXPECT_EQ(seen.Index, 1);
}

TEST_F(FrmExchTest, ImportAndExportDefinitionsNeedAUserWithRights)
{
    gUser.Id.clear();
    frmExch editor;
    Run(editor, [&] {
        // The balance button serves as the control: isVisible() is false for any child of a window
        // not shown, so the two hidden buttons prove something only if this one is visible.
        EXPECT_TRUE(Find<QPushButton>(editor, "cmdBalance")->isVisible());
        EXPECT_FALSE(Find<QPushButton>(editor, "cmdImports")->isVisible());
        EXPECT_FALSE(Find<QPushButton>(editor, "cmdExports")->isVisible());
        editor.hide();
    });
}

TEST_F(FrmExchTest, TheTerminalTableGoesToAWorkbook)
{
    const QString folder = test::freshFolder(QStringLiteral("exchprint"));
    QString path;
    frmExch editor;
    Run(editor, [&] {
        path = editor.exportTable(folder);
        editor.hide();
    });
    ASSERT_FALSE(path.isEmpty());
    XlsxSheet sheet;
    ASSERT_TRUE(ReadXlsxSheet(path, QString(), sheet));
    EXPECT_EQ(sheet.name, QStringLiteral("«542»"));
    // Row 14 is read below, so at least 15 rows are needed. The headings are in row 6 and the
    // export table starts at row 7 with its empty row, which puts the hot inlet in row 9 and the
    // cold outlet in row 14.
    ASSERT_GE(sheet.rows.size(), 15);
    EXPECT_EQ(sheet.rows[6].value(0).toString(), GetText(132));
    EXPECT_EQ(sheet.rows[6].value(2).toString(), QStringLiteral("«134»"));
    EXPECT_TRUE(sheet.rows[7].value(0).toString().isEmpty());
    EXPECT_EQ(sheet.rows[9].value(1).toString(), QStringLiteral("F1"));
    EXPECT_EQ(sheet.rows[14].value(2).toString(), QStringLiteral("T4"));
}

TEST_F(FrmExchTest, OpenerShowsTheEditorOnlyInTheExchangersMode)
{
    int shown = 0;
    // The handler counts openings, so the final count of 1 shows that the view-only call returned
    // false without opening the window.
    test::recorder().onModal(QStringLiteral("frmExch"), [&] { ++shown; gCancelled = false; });
    EXPECT_FALSE(EditExchanger(QStringLiteral("E1"), 1, GuiModeViewOnly));
    EXPECT_TRUE(EditExchanger(QStringLiteral("E1"), 1, GuiModeExchangers));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gEdit.Kind, 3);
    EXPECT_EQ(gEdit.Index, 1);
}
