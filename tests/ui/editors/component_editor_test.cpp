// The component editor as a user drives it, over a small components database
// made by the test: the first component of an empty task, the keys of the two
// grids, binding through the picker, member variables and heating values,
// the checks of OK, deleting and printing.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/excel_sheets.h"
#include "support/test_env.h"
#include "ui/editors/chemical_fixture.h"
#include "ui/editors/components/component_editor.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_test_support.h"
#include "ui/equations/selection/selection_request.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Gives each test its own database and resets the globals the editor reads and writes. Tests that
// loop over cases call SetUp themselves, because the framework calls it once per test and not once
// per case.
class FrmCompTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Texts come out as their number in «», so the expected messages below do not depend on a
        // language.
        test::UseNumberedTexts({162, 408, 412, 413, 421, 422, 435, 451, 729, 781, 864, 879, 894, 938, 984, 1611,
                                1837, 1848, 242, 85, 2277});
        // When this fails during the framework's own call, the test body is skipped but TearDown
        // still runs and puts the data folder back.
        ASSERT_TRUE(test::MakeChemicalDatabase());
        gEdit = EditContext {};
        gGuiMode = 0;
        gAppState.TaskModified = false;
        gCancelled = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        // A picker answer that a test registered but did not use up must not reach the next test.
        test::recorder().modalHandlers.clear();
        test::DropChemicalDatabase();
        ResetLanguageTexts();
    }

    // Returns once the editor is closed, so `drive` has to end it by OK, Cancel, reject() or
    // hide().
    static EditorOutcome Run(frmComp& editor, std::function<void()> drive) { return test::RunEditor(editor, drive); }
    // The next picker answers with `id` after checking the kind it was asked for.
    static void Pick(const QString& kind, const QString& id)
    {
        // The texts are captured by value because the handler runs later, when a click opens the
        // picker, and Pick has returned by then. An empty id stands for choosing nothing, which is
        // not the same as cancelling: gCancelled is false in both cases.
        test::recorder().onModal(QStringLiteral("frmSelec"), [kind, id] {
            EXPECT_EQ(PickCodeText(gSelection.Code), kind);
            gSelection.Id = id;
            gCancelled = false;
        });
    }
    // Looks a control up by its Qt object name at whatever depth it sits in the form. The result
    // is null when the name or the type does not match, and the callers use it unchecked.
    template <class T>
    static T* Find(QWidget& form, const char* name)
    {
        return form.findChild<T*>(QLatin1String(name));
    }
    // A click into the composition grid selects the composition page.
    static void ClickComposition(frmComp& editor)
    {
        // The click goes to the viewport because that is the widget of an item view that receives
        // mouse events.
        QTest::mouseClick(editor.grdComp2()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    }
    // Without a message the result is an empty string, so a test can compare it with an empty
    // expectation to say that nothing was shown.
    static QString LastMessage()
    {
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
    // Writes members straight into the task, as if an earlier editing session had left them. The
    // tests pass a negative count, -2 for two members with variables, which is the form the editor
    // itself stores. Both lists need the same length.
    static void SetMembers(int component, int count, const QStringList& names, const QStringList& amounts)
    {
        ComponentList& c = gTask.Components;
        // Set before ResizeModelArrays, so that there is room for the entries written below.
        c.CompositionCount[component] = count;
        ResizeModelArrays();
        for (int k = 0; k < names.size(); ++k) {
            c.CompositionName(component, k + 1) = names[k];
            c.CompositionAmount(component, k + 1) = amounts[k];
        }
    }
};

}  // namespace

// The task starts with no components, so C1 has to come from the editor itself. It must survive
// Cancel, which shows that the added component belongs to the state Cancel returns to and does not
// count as a change.
TEST_F(FrmCompTest, AnEmptyTaskGetsC1AndCancelAtOnceKeepsItWithoutAQuestion)
{
    test::TaskWithComponents({});
    frmComp editor;
    const EditorOutcome outcome = Run(editor, [&] {
        EXPECT_EQ(editor.componentTable().At(0, 0), QStringLiteral("C1"));
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(test::recorder().shown.empty());
    ASSERT_EQ(gTask.Components.Count, 1);
    EXPECT_EQ(gTask.Components.Name[1], QStringLiteral("C1"));
    EXPECT_EQ(gTask.Components.ConcType(1, 1), QStringLiteral("F"));
}

// Compares the Return key at the end of both grids: the list grows by a row, the composition keeps
// its size because the database fixes its members.
TEST_F(FrmCompTest, EnterOnTheLastListCellAddsAComponentOnTheLastCompositionCellItOnlyBeeps)
{
    test::TaskWithComponents({"Natural gas", ""});
    frmComp editor;
    Run(editor, [&] {
        EditorGrid* list = editor.grdComp();
        // With two components, row 1 and column 2 is the last cell. Return there takes the count
        // from 2 to 3 and moves to the first cell of the new row 2.
        list->setCurrentCell(1, 2);
        // Beeps are compared with the number just before the key, so earlier ones do not matter.
        int beeps = test::recorder().beeps;
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(test::recorder().beeps, beeps + 1);
        EXPECT_EQ(gTask.Components.Count, 3);
        EXPECT_EQ(editor.componentTable().At(2, 0), QStringLiteral("C3"));
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(list->currentColumn(), 0);

        // Back to Natural gas, whose three members give an upper index of 2; its last composition
        // cell is therefore (2, 2).
        list->setCurrentCell(0, 0);
        EditorGrid* composition = editor.grdComp2();
        ASSERT_EQ(editor.compositionTable().Upper1(), 2);
        ClickComposition(editor);
        EXPECT_EQ(editor.currentPage(), 1);
        composition->setCurrentCell(2, 2);
        beeps = test::recorder().beeps;
        QTest::keyClick(composition, Qt::Key_Return);
        EXPECT_EQ(test::recorder().beeps, beeps + 1);
        EXPECT_EQ(editor.compositionTable().Upper1(), 2);
        // Keys in the composition grid rename nothing.
        QTest::keyClick(composition, Qt::Key_Up);
        QTest::keyClicks(composition, QStringLiteral("XY"));
        EXPECT_EQ(gTask.Components.Count, 3);
        EXPECT_EQ(gTask.Components.Name[1], QStringLiteral("C1"));

        // Find works on the list page only.
        beeps = test::recorder().beeps;
        // Called directly, because the button is disabled on this page and a click would not reach
        // the slot.
        editor.cmdFind_Click();
        EXPECT_EQ(test::recorder().beeps, beeps + 1);
        EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
        EXPECT_FALSE(Find<QPushButton>(editor, "cmdFind")->isEnabled());
        // The added component is an unsaved change, so reject() asks. Yes drops it, and the count
        // after Run is 2 again.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_EQ(gTask.Components.Count, 2);
}

// Picks a database name for a component that already has member variables and a heating value.
// These belong to the old composition, so they stay only when the same name is chosen again.
TEST_F(FrmCompTest, BindingTheSameNameKeepsTheMembersAnotherNameOrNoneClearsThem)
{
    for (const QString& chosen : {QStringLiteral("Natural gas"), QStringLiteral("Methane"), QString()}) {
        // Starts each choice from a new database, a cleared recorder and reset globals.
        SetUp();
        test::TaskWithComponents({"Natural gas"});
        SetMembers(1, -2, {"Ethane", "Methane"}, {"[V<1>]", "[V<2>]"});
        gTask.Components.HeatingValue[1] = QStringLiteral("+[V<3>]");
        frmComp editor;
        Run(editor, [&] {
            Pick(QStringLiteral("NMA*"), chosen);
            // Emits the signal of the button in the database name column instead of hitting it
            // with the mouse.
            emit editor.grdComp()->buttonClicked(0, 2);
            EXPECT_EQ(editor.componentTable().At(0, 2), chosen);
            // Hiding ends the run without OK or Cancel, so the task is not put back and the checks
            // below read what the pick wrote.
            editor.hide();
        });
        const ComponentList& c = gTask.Components;
        EXPECT_EQ(c.DatabaseName[1], chosen);
        const bool same = chosen == QLatin1String("Natural gas");
        EXPECT_EQ(c.CompositionCount[1], same ? -2 : 0) << qPrintable(chosen);
        EXPECT_EQ(c.CompositionName.At(1, 1), same ? QStringLiteral("Ethane") : QString()) << qPrintable(chosen);
        EXPECT_EQ(c.CompositionAmount.At(1, 2), same ? QStringLiteral("[V<2>]") : QString()) << qPrintable(chosen);
        EXPECT_EQ(c.HeatingValue[1], same ? QStringLiteral("+[V<3>]") : QString()) << qPrintable(chosen);
    }
}

// The task stores just the members that have a variable, packed from slot 1, with their number as
// a negative count. The test follows these slots through two picks and one clearing.
TEST_F(FrmCompTest, VariablesOnTwoOfThreeMembersAreStoredInTableOrderAndClearingOneMovesTheOtherUp)
{
    test::TaskWithComponents({"Natural gas"});
    frmComp editor;
    const EditorOutcome outcome = Run(editor, [&] {
        const StringTable& members = editor.compositionTable();
        ASSERT_EQ(members.Upper1(), 2);
        // Members are listed by name, although the MIX rows insert Methane before Ethane.
        EXPECT_EQ(members(0, 0), QStringLiteral("Ethane"));
        EXPECT_EQ(members(1, 0), QStringLiteral("Methane"));
        EXPECT_EQ(members(2, 0), QStringLiteral("Nitrogen"));
        EXPECT_EQ(members(1, 1), QStringLiteral("0.85"));
        EXPECT_EQ(editor.typeCode(), QStringLiteral("-1"));
        // Nitrogen in row 2 is picked before Ethane in row 0. The slots still follow the table:
        // Ethane with V2 comes first, Nitrogen with V4 second, and the count is -2.
        Pick(QStringLiteral("V*"), QStringLiteral("V4"));
        emit editor.grdComp2()->buttonClicked(2, 2);
        Pick(QStringLiteral("V*"), QStringLiteral("V2"));
        emit editor.grdComp2()->buttonClicked(0, 2);
        const ComponentList& c = gTask.Components;
        EXPECT_EQ(c.CompositionCount[1], -2);
        EXPECT_EQ(c.CompositionName(1, 1), QStringLiteral("Ethane"));
        EXPECT_EQ(c.CompositionAmount(1, 1), QStringLiteral("[V<2>]"));
        EXPECT_EQ(c.CompositionName(1, 2), QStringLiteral("Nitrogen"));
        EXPECT_EQ(c.CompositionAmount(1, 2), QStringLiteral("[V<4>]"));

        // An empty choice takes the variable off Ethane. Nitrogen moves from slot 2 to slot 1, the
        // count goes from -2 to -1, and slot 2 must read as empty rather than keep a stale copy.
        Pick(QStringLiteral("V*"), QString());
        emit editor.grdComp2()->buttonClicked(0, 2);
        EXPECT_EQ(c.CompositionCount[1], -1);
        EXPECT_EQ(c.CompositionName(1, 1), QStringLiteral("Nitrogen"));
        EXPECT_EQ(c.CompositionAmount(1, 1), QStringLiteral("[V<4>]"));
        EXPECT_EQ(c.CompositionName.At(1, 2), QString());
        EXPECT_EQ(c.CompositionAmount.At(1, 2), QString());
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Components.CompositionCount[1], -1);
}

// Both heating values share one text field of the task: "[V<1>]" is a lower value, "+[V<3>]" a
// higher one. Setting one therefore replaces the other, and its label has to be emptied.
TEST_F(FrmCompTest, AHigherHeatingValueAfterALowerOneStartsWithPlusAndEmptiesTheLowerLabel)
{
    test::TaskWithComponents({"Natural gas", "Methane", ""});
    frmComp editor;
    Run(editor, [&] {
        auto* low = Find<QPushButton>(editor, "cmdCHeatLow");
        auto* high = Find<QPushButton>(editor, "cmdCHeatHigh");
        auto* lowAux = Find<QLabel>(editor, "lblCHeatLowAux");
        auto* highAux = Find<QLabel>(editor, "lblCHeatHighAux");
        EXPECT_FALSE(low->isEnabled());  // list page
        // The heating value buttons work on the composition page only, so the page is changed
        // before the first click.
        ClickComposition(editor);
        ASSERT_TRUE(low->isEnabled());
        EXPECT_FALSE(Find<QLabel>(editor, "lblCHeatLow")->text().isEmpty());
        EXPECT_FALSE(Find<QLabel>(editor, "lblCHeatHigh")->text().isEmpty());
        EXPECT_FALSE(Find<QLabel>(editor, "lblFHeat")->text().isEmpty());
        Pick(QStringLiteral("V*"), QStringLiteral("V1"));
        QTest::mouseClick(low, Qt::LeftButton);
        EXPECT_EQ(gTask.Components.HeatingValue[1], QStringLiteral("[V<1>]"));
        EXPECT_EQ(lowAux->text(), QStringLiteral("V1"));
        Pick(QStringLiteral("V*"), QStringLiteral("V3"));
        QTest::mouseClick(high, Qt::LeftButton);
        EXPECT_EQ(gTask.Components.HeatingValue[1], QStringLiteral("+[V<3>]"));
        EXPECT_EQ(lowAux->text(), QString());
        EXPECT_EQ(highAux->text(), QStringLiteral("V3"));

        // A compound of type 0 and an unbound component take no heating value.
        test::recorder().modalHandlers.clear();
        // Comparing the number of pickers before and after shows that none was opened.
        const qsizetype pickers = test::recorder().modalsShown.size();
        for (int row : {1, 2}) {
            editor.grdComp()->setCurrentCell(row, 0);
            ClickComposition(editor);
            // Direct calls get past a disabled button, so this tests the check inside the slot
            // itself.
            editor.cmdCHeat_Click(false);
            editor.cmdCHeat_Click(true);
        }
        EXPECT_EQ(test::recorder().modalsShown.size(), pickers);
        editor.hide();
    });
    EXPECT_EQ(gTask.Components.HeatingValue[2], QString());
    EXPECT_EQ(gTask.Components.HeatingValue[3], QString());
}

// Either all components are bound or none is: a mixed list is refused at the unbound one, and so
// is a name the database does not hold. After a refusal the editor stays open with the cursor on
// the database name of the faulty row.
TEST_F(FrmCompTest, OkChecksTheDatabaseNames)
{
    // Rows count from 0, so row 1 is C2.
    const struct {
        QStringList names;
        QString message;  // empty: OK passes
        int row;
    } cases[] = {
        {{"Natural gas", ""}, QStringLiteral("«781» 'C2' - «879»: \r\n«1611»"), 1},
        {{"Methane", "Nowhere"}, QStringLiteral("«781» 'C2':\r\n«984»"), 1},
        {{"", ""}, QString(), 0},
        {{"Methane", "Fuel blend"}, QString(), 0},
    };
    for (const auto& c : cases) {
        SetUp();
        test::TaskWithComponents(c.names);
        frmComp editor;
        bool open = false;
        int row = -1, column = -1;
        const EditorOutcome outcome = Run(editor, [&] {
            // The state is read right after the click, while the editor still exists as the user
            // would see it; after hide() it would no longer count as open.
            QTest::mouseClick(editor.okButton(), Qt::LeftButton);
            open = editor.isVisible();
            row = editor.grdComp()->currentRow();
            column = editor.grdComp()->currentColumn();
            editor.hide();
        });
        // The joined names tell which case failed.
        EXPECT_EQ(LastMessage(), c.message) << qPrintable(c.names.join(u','));
        EXPECT_EQ(outcome.accepted, c.message.isEmpty()) << qPrintable(c.names.join(u','));
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(open);
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, 2);
        }
    }
}

// The drive just hides the editor and clicks no OK, so the message about the missing name has to
// come without it.
TEST_F(FrmCompTest, OkOnASingleComponentWithoutANameReportsItAtOnce)
{
    test::TaskWithComponents({""});
    gTask.Components.Name[1].clear();
    frmComp editor;
    Run(editor, [&] { editor.hide(); });
    EXPECT_EQ(LastMessage(), QStringLiteral("«729»"));
}

// Reactions depend on the components, so deleting one asks first. The test answers No, then Yes,
// then tries the last remaining component, and finally closes without OK to see everything
// restored.
TEST_F(FrmCompTest, DeletingOneOfTwoComponentsWithReactionsAsksAndNoKeepsBoth)
{
    test::TaskWithComponents({"", ""});
    // One reaction is enough to bring up the question; the arrays are resized to match the new
    // count.
    gTask.Reactions.Count = 1;
    ResizeModelArrays();
    frmComp editor;
    Run(editor, [&] {
        editor.grdComp()->setCurrentCell(1, 0);
        test::recorder().scriptAnswer(MsgAnswer::No);
        QTest::mouseClick(Find<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(gTask.Components.Count, 2);
        EXPECT_EQ(editor.componentTable().Upper1(), 1);
        // Stops here if there was no message, since the next lines read entry 0.
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«412»\r\n«162»"));
        EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("«408»"));

        // Yes deletes the component, and the reactions with it.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(Find<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(gTask.Components.Count, 1);
        EXPECT_EQ(gTask.Reactions.Count, 0);
        EXPECT_EQ(editor.componentTable().Upper1(), 0);
        EXPECT_EQ(editor.componentTable().At(0, 0), QStringLiteral("C1"));

        // The only component is never deleted.
        QTest::mouseClick(Find<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(gTask.Components.Count, 1);
        // The deletion is an unsaved change, so reject() asks and needs this answer.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    // Closing without OK puts both back.
    EXPECT_EQ(gTask.Components.Count, 2);
    EXPECT_EQ(gTask.Reactions.Count, 1);
}

// What is printed depends on the page: three sheets from the list page, one from the composition
// page.
TEST_F(FrmCompTest, PrintOnTheListPageWritesTheUseTheListAndTheDataSheet)
{
    // Fuel blend already contains Methane, so binding Methane on its own as well tests that the
    // data sheet names it once.
    test::TaskWithComponents({"Fuel blend", "Methane"});
    // Collects the sheets the editor writes so that their names and tables can be checked.
    test::WrittenSheets recorded;
    QList<ExcelSheet>& written = recorded.sheets;
    frmComp editor;
    Run(editor, [&] {
        QTest::mouseClick(Find<QPushButton>(editor, "cmdExcel"), Qt::LeftButton);
        ASSERT_EQ(written.size(), 3);
        EXPECT_EQ(written[0].name, QStringLiteral("Use"));
        EXPECT_EQ(written[1].name, QStringLiteral("«242»"));
        EXPECT_EQ(written[1].table.At(2, 0), QStringLiteral("Fuel blend"));
        EXPECT_EQ(written[2].name, QStringLiteral("«85»"));
        // Ethane and methane, methane once.
        EXPECT_EQ(written[2].table.Upper1(), 2);

        ClickComposition(editor);
        // Emptied so that the size below counts the second print alone.
        written.clear();
        QTest::mouseClick(Find<QPushButton>(editor, "cmdExcel"), Qt::LeftButton);
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written[0].name, QStringLiteral("«1837»"));
        EXPECT_EQ(written[0].columnTitles.size(), 7);
        editor.hide();
    });
}

// The picker answers "c3" in lower case and still finds C3, so case must not matter. The result is
// grid row 2 but component 3, because rows count from 0 and components from 1.
TEST_F(FrmCompTest, FindOnTheListPageShowsTheChosenComponent)
{
    test::TaskWithComponents({"", "", "Methane"});
    frmComp editor;
    Run(editor, [&] {
        Pick(QStringLiteral("C"), QStringLiteral("c3"));
        QTest::mouseClick(Find<QPushButton>(editor, "cmdFind"), Qt::LeftButton);
        EXPECT_EQ(editor.grdComp()->currentRow(), 2);
        EXPECT_EQ(editor.currentComponent(), 3);
        // Type 0 is that of Methane, which shows that the details were loaded for the new row too.
        EXPECT_EQ(editor.typeCode(), QStringLiteral("0"));
        editor.hide();
    });
}
