// The reaction editor as a user drives it, over the small components
// database of the component editor's tests: the mass balance that OK
// demands, the conversion of amounts into masses and back, the keys and
// pickers of the coefficients and the heat, adding, deleting and printing.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/excel_sheets.h"
#include "editing/reactions/reaction_entries.h"
#include "support/test_env.h"
#include "ui/editors/chemical_fixture.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/reactions/reaction_editor.h"
#include "ui/equations/selection/selection_request.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace voran;

namespace {

// Opens the reaction editor frmReac over a small component database and follows each input into
// gTask. Task writes components, molar masses, basis and coefficients into gTask, and has to run
// before an editor is constructed. Run then shows the editor and calls the drive, which types,
// clicks and calls OK, while the recorder collects messages and beeps and answers pickers through
// handlers set beforehand. A drive whose last OK is refused has to close the window itself.
class FrmReacTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({105, 124, 126, 137, 138, 140, 143, 144, 729, 781, 833, 864, 874, 894, 923, 938, 1507,
                                1719, 1856, 2081, 2195, 2196, 2277, 2288, 2289, 2290, 2291});
        // Without the database the component look-ups could not work, so a failure here ends the
        // test before its body runs.
        ASSERT_TRUE(test::MakeChemicalDatabase());
        // The editors share these globals, so each is put back to its starting value; otherwise
        // one test could change the course of the next.
        gEdit = EditContext {};
        gGuiMode = 0;
        gAppState.TaskModified = false;
        gCancelled = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        test::DropChemicalDatabase();
        ResetLanguageTexts();
    }

    // Components C1..C3 bound to database entries with the molar masses 2, 32
    // and 18 (hydrogen, oxygen, water), on the basis given, and the reactions
    // named, each with the coefficients given.
    static void Task(int basis, const QList<QList<double>>& reactions, const QStringList& bindings = {"Methane", "Oxygen", "Water"})
    {
        // Comes first, because it sets up the task with its components; the basis, the masses and
        // the reactions are then written into that task.
        test::TaskWithComponents(bindings);
        TaskModel& t = gTask;
        t.BalanceBasis = basis;
        t.Reactions.Count = int(reactions.size());
        // The counts have to be final before this call, which sizes the arrays that are filled
        // below.
        ResizeModelArrays();
        // Whole numbers keep the expected sums exact. As they are not 0, the editor does not look
        // them up. There are three, so a task may have three components at most.
        const double masses[] = {2, 32, 18};
        for (int j = 1; j <= t.Components.Count; ++j)
            t.Components.MolarMass[j] = masses[j - 1];
        for (int i = 1; i <= t.Reactions.Count; ++i) {
            t.Reactions.Name[i] = QStringLiteral("R%1").arg(i);
            // value gives 0 past the end of the list, so a reaction may name fewer coefficients
            // than there are components.
            for (int j = 1; j <= t.Components.Count; ++j)
                t.Reactions.Coef(i, j) = reactions[i - 1].value(j - 1);
        }
    }
    static EditorOutcome Run(frmReac& editor, std::function<void()> drive) { return test::RunEditor(editor, drive); }
    template <class T>
    static T* Find(QWidget& form, const char* name)
    {
        // Gives null when the name or the widget type does not match.
        return form.findChild<T*>(QLatin1String(name));
    }
    static QList<double> Coefficients(int reaction)
    {
        QList<double> values;
        for (int j = 1; j <= gTask.Components.Count; ++j)
            values.append(gTask.Reactions.Coef(reaction, j));
        return values;
    }
    static QString LastMessage()
    {
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
    static void Pick(const QString& kind, const QString& id)
    {
        // Kind and id are captured by value, because the handler runs only when the picker opens.
        // It also checks that the picker was asked for the right kind, such as V* for variables.
        test::recorder().onModal(QStringLiteral("frmSelec"), [kind, id] {
            EXPECT_EQ(PickCodeText(gSelection.Code), kind);
            gSelection.Id = id;
            gCancelled = false;
        });
    }
};

}  // namespace

TEST_F(FrmReacTest, AmountsFailOnAMassBasisUntilConvertedIntoMassesAndUndoGivesThemBack)
{
    // Both reactions balance only after the conversion: 2*2 + 1*32 - 2*18 = 0 and 9*2 - 1*18 = 0.
    Task(0, {{2, 1, -2}, {9, 0, -1}});
    frmReac editor;
    const EditorOutcome outcome = Run(editor, [&] {
        auto* calc = Find<QPushButton>(editor, "cmdCalc");
        auto* undo = Find<QPushButton>(editor, "cmdUndo");
        ASSERT_TRUE(editor.conversionAvailable());
        EXPECT_TRUE(calc->isVisible());
        // The captions name the direction: calc turns amounts into masses, undo goes back.
        EXPECT_EQ(calc->text(), QStringLiteral("«2196» [KMOL] --> [KG]"));
        EXPECT_EQ(undo->text(), QStringLiteral("«1719» [KG]"));
        EXPECT_TRUE(calc->isEnabled());
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_EQ(editor.currentReaction(), 1);

        // OK refuses the amounts: as masses 4 + 32 - 36 balance, 2 + 1 - 2 does not.
        editor.grdReac()->setCurrentCell(1, 0);
        // The second reaction and page 0 are made current first, so that only OK can be the cause
        // of reaction 1 and page 1 being current below.
        editor.selectPage(0);
        editor.tryAccept();
        ASSERT_TRUE(editor.isVisible());
        const MessageRequest& box = test::recorder().shown.back();
        EXPECT_EQ(box.title, QStringLiteral("«105» R1:"));
        // Only the beginning and the end are compared, because the computed figures stand between
        // them.
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("«138»: \n«2288» = ")));
        EXPECT_TRUE(box.text.endsWith(QStringLiteral(" % )\n\n«1507»")));
        EXPECT_EQ(box.icon, MsgIcon::Question);
        EXPECT_EQ(editor.currentPage(), 1);
        EXPECT_EQ(editor.currentReaction(), 1);

        QTest::mouseClick(calc, Qt::LeftButton);
        // Each amount is multiplied by its molar mass: 2*2 = 4, 1*32 = 32 and -2*18 = -36.
        EXPECT_EQ(Coefficients(1), QList<double>({4, 32, -36}));
        EXPECT_EQ(editor.coefficientTable().At(2, kCoefValue), QStringLiteral("-36"));
        EXPECT_FALSE(calc->isEnabled());
        EXPECT_TRUE(undo->isEnabled());

        // Each reaction keeps its own state of the two buttons.
        editor.grdReac()->setCurrentCell(1, 0);
        EXPECT_EQ(editor.currentReaction(), 2);
        EXPECT_TRUE(calc->isEnabled());
        EXPECT_FALSE(undo->isEnabled());
        editor.grdReac()->setCurrentCell(0, 0);
        EXPECT_FALSE(calc->isEnabled());
        EXPECT_TRUE(undo->isEnabled());

        // Undo divides by the molar masses again, 4/2, 32/32 and -36/18, and the calc button is
        // free once more.
        QTest::mouseClick(undo, Qt::LeftButton);
        EXPECT_EQ(Coefficients(1), QList<double>({2, 1, -2}));
        EXPECT_TRUE(calc->isEnabled());
        QTest::mouseClick(calc, Qt::LeftButton);
        editor.grdReac()->setCurrentCell(1, 0);
        // The second reaction has to be converted too, because OK tests all of them and 9 - 1 does
        // not balance as masses.
        QTest::mouseClick(calc, Qt::LeftButton);
        EXPECT_EQ(Coefficients(2), QList<double>({18, 0, -18}));
        // Drops the message of the refused OK, so that the check after the run sees only what the
        // last OK shows.
        test::recorder().shown.clear();
        editor.tryAccept();
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(test::recorder().shown.empty()) << qPrintable(LastMessage());
    EXPECT_EQ(Coefficients(1), QList<double>({4, 32, -36}));
    EXPECT_TRUE(gAppState.TaskModified);
}

TEST_F(FrmReacTest, OkTestsEveryReactionByTheBasis)
{
    // Masses 2, 32, 18; a coefficient by variable V1 is taken at its measured value.
    const struct {
        // On basis 0 the coefficients are masses and must add up themselves: 2 + 1 - 2 leaves 1
        // and fails with 2288. The same numbers pass on bases 1 to 4, where weighting by the molar
        // masses gives 4 + 32 - 36 = 0.
        int basis;
        QList<double> coefficients;
        // A variable replaces the stored number: with V1 at -36 the 99 plays no part and 4 + 32 -
        // 36 balances, while V1 at -30 leaves 6 and fails.
        double v1;   // measured value of V1, the variable of component 3 when not NaN
        bool bound;
        // The texts tell the failures apart: 2291 for coefficients that are all 0, 2290 when none
        // is negative, 2289 when none is positive, 2288 for masses that do not balance, and 2081
        // for that failure with a component unbound.
        QString message;  // "" when OK passes
    } cases[] = {
        {1, {2, 1, -2}, NAN, true, ""},
        {0, {2, 1, -2}, NAN, true, "2288"},
        {2, {2, 1, -2}, NAN, true, ""},
        {3, {2, 1, -2}, NAN, true, ""},
        {4, {2, 1, -2}, NAN, true, ""},
        {2, {0, 0, 0}, NAN, true, "2291"},
        {0, {1, 1, 0}, NAN, true, "2290"},
        {1, {0, -1, -1}, NAN, true, "2289"},
        {0, {4, 32, 99}, -36, true, ""},
        {0, {4, 32, -36}, -30, true, "2288"},
        // Unbound: the mole amounts themselves must add up.
        {1, {2, 1, -3}, NAN, false, ""},
        {1, {2, 1, -2}, NAN, false, ""},
        {0, {2, 1, -2}, NAN, false, "2081"},
    };
    for (const auto& c : cases) {
        test::recorder().clear();
        // Clearing the middle name leaves component 2 without a database entry, though Task still
        // gives it a molar mass.
        Task(c.basis, {c.coefficients}, c.bound ? QStringList {"Methane", "Oxygen", "Water"} : QStringList {"Methane", "", "Water"});
        // NaN equals nothing, not even itself, so a comparison with == could not find the cases
        // without a variable.
        if (!std::isnan(c.v1)) {
            gTask.Reactions.CoefVar(1, 3) = 1;
            gTask.Auxiliaries.MeasuredValue[1] = c.v1;
        }
        frmReac editor;
        // A refused OK leaves the window open, and hide then ends the run. After an accepted one
        // it changes nothing in the outcome.
        const EditorOutcome outcome = Run(editor, [&] { editor.tryAccept(); editor.hide(); });
        const QString label = QStringLiteral("basis %1, %2").arg(c.basis).arg(c.message);
        EXPECT_EQ(outcome.accepted, c.message.isEmpty()) << qPrintable(label);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(test::recorder().shown.empty()) << qPrintable(label + LastMessage());
        } else {
            // Exactly one message, so a failing reaction is reported once and the checks stop
            // there.
            ASSERT_EQ(test::recorder().shown.size(), 1u) << qPrintable(label);
            EXPECT_TRUE(LastMessage().contains(QStringLiteral("\n«%1»").arg(c.message))) << qPrintable(label + LastMessage());
        }
    }
}

TEST_F(FrmReacTest, TheConversionIsOfferedOnlyOnAMassBasisWithEveryComponentBoundAndWeighed)
{
    // Each refused case breaks one condition: the basis in the second and third, a binding in the
    // fourth.
    const struct {
        int basis;
        QStringList bindings;
        bool offered;
    } cases[] = {
        {0, {"Methane", "Oxygen", "Water"}, true},
        {1, {"Methane", "Oxygen", "Water"}, false},
        {2, {"Methane", "Oxygen", "Water"}, false},
        {0, {"Methane", "", "Water"}, false},
    };
    for (const auto& c : cases) {
        test::recorder().clear();
        Task(c.basis, {{2, 1, -2}}, c.bindings);
        frmReac editor;
        Run(editor, [&] {
            EXPECT_EQ(editor.conversionAvailable(), c.offered) << c.basis;
            // The buttons are hidden, not just disabled. This has to be asked while the window is
            // open, since a child of a hidden window is never visible.
            EXPECT_EQ(Find<QPushButton>(editor, "cmdCalc")->isVisible(), c.offered) << c.basis;
            EXPECT_EQ(Find<QPushButton>(editor, "cmdUndo")->isVisible(), c.offered) << c.basis;
            editor.hide();
        });
    }
}

TEST_F(FrmReacTest, AMissingMolarMassOfAnyComponentIsLookedUpAndOneThatStaysMissingOffersNoConversion)
{
    Task(0, {{2, 1, -2}});
    // Not the first component: its look-up was once the only one made.
    gTask.Components.MolarMass[2] = 0;
    {
        // Opening the editor is what starts the look-up. The block ends this editor before the
        // task is built anew for the second part.
        frmReac editor;
        Run(editor, [&] {
            EXPECT_TRUE(editor.conversionAvailable());
            editor.hide();
        });
    }
    // The mass comes from the database entry for oxygen, and not from the rounded 32 that Task
    // writes.
    EXPECT_NEAR(gTask.Components.MolarMass[2], 31.998, 1e-9);
    // A look-up that succeeds is silent.
    EXPECT_EQ(test::recorder().beeps, 0);

    // An entry of the database without a formula has no molar mass.
    Db db;
    ASSERT_TRUE(CheckComponentsDatabase(db));
    ASSERT_TRUE(ExecuteDML(db, QStringLiteral("INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(13,'Unknown',0,0)"), true));
    // The connection served only to insert the entry and is closed before the editor does its own
    // look-up.
    CloseObject(db);
    Task(0, {{2, 1, -2}}, {"Methane", "Unknown", "Water"});
    // Task has written 32 here, and only a mass of 0 counts as missing and is looked up.
    gTask.Components.MolarMass[2] = 0;
    test::recorder().clear();
    frmReac editor;
    Run(editor, [&] {
        EXPECT_FALSE(editor.conversionAvailable());
        EXPECT_FALSE(Find<QPushButton>(editor, "cmdCalc")->isVisible());
        // Called directly, because the hidden button cannot be clicked. The request must leave the
        // coefficients alone.
        editor.cmdConvert_Click(false);
        editor.hide();
    });
    EXPECT_GE(test::recorder().beeps, 1);
    EXPECT_EQ(Coefficients(1), QList<double>({2, 1, -2}));
}

TEST_F(FrmReacTest, AConversionWithAMolarMassOfZeroChangesNothing)
{
    Task(0, {{2, 1, -2}});
    gTask.Components.MolarMass[3] = 0;
    // Both directions must refuse: multiplying by 0 would wipe out the third coefficient and
    // dividing by 0 would not give a finite one. The first two, whose masses are known, must stay
    // as well, so a conversion is done wholly or not at all.
    for (bool toMass : {true, false}) {
        EXPECT_FALSE(ConvertReactionCoefficients(1, toMass));
        EXPECT_EQ(Coefficients(1), QList<double>({2, 1, -2}));
    }
    gTask.Components.MolarMass[3] = 18;
    // The mass itself is fine here, but 1e308 * 2 exceeds the largest double, about 1.8e308, and
    // would become infinite.
    gTask.Reactions.Coef(1, 1) = 1e308;
    EXPECT_FALSE(ConvertReactionCoefficients(1, true));
    // An exact comparison is right, since the value must not have been touched.
    EXPECT_EQ(gTask.Reactions.Coef(1, 1), 1e308);
    for (double c : Coefficients(1))
        EXPECT_TRUE(std::isfinite(c));
}

TEST_F(FrmReacTest, TypedCoefficientsHeatsAndChosenVariablesGoIntoTheTaskAtOnce)
{
    Task(0, {{0, 0, 0}});
    frmReac editor;
    const EditorOutcome outcome = Run(editor, [&] {
        EditorGrid* grid = editor.grdReac2();
        EXPECT_EQ(editor.coefficientTable().At(1, kCoefComponent), QStringLiteral("C2"));
        // A number that is not negative is shown with a blank in the place of the sign.
        EXPECT_EQ(editor.coefficientTable().At(1, kCoefValue), QStringLiteral(" 0"));
        grid->setCurrentCell(1, kCoefValue);
        // The backspace removes the 0 that is in the cell, and the comma is taken as the decimal
        // sign, so the task gets 2.5.
        test::TypeIntoGrid(grid, QStringLiteral("\b2,5"));
        EXPECT_EQ(gTask.Reactions.Coef(1, 2), 2.5);
        EXPECT_EQ(editor.currentPage(), 1);

        // Name and variable columns take no keys.
        grid->setCurrentCell(1, kCoefComponent);
        int beeps = test::recorder().beeps;
        test::TypeIntoGrid(grid, QStringLiteral("7"));
        // A refused key beeps and must leave the component name in the task as it was.
        EXPECT_GT(test::recorder().beeps, beeps);
        EXPECT_EQ(gTask.Components.Name[2], QStringLiteral("C2"));

        Pick(QStringLiteral("V*"), QStringLiteral("V3"));
        // Row 1 is component 2, because grid rows count from 0 and the task arrays from 1. V3 is
        // stored as the number 3.
        editor.grdReac2_ButtonClick(1, kCoefVariable);
        EXPECT_EQ(gTask.Reactions.CoefVar(1, 2), 3);
        EXPECT_EQ(editor.coefficientTable().At(1, kCoefVariable), QStringLiteral("V3"));
        // Choosing nothing stores 0, which means that the coefficient is taken from its number
        // again.
        Pick(QStringLiteral("V*"), QString());
        editor.grdReac2_ButtonClick(1, kCoefVariable);
        EXPECT_EQ(gTask.Reactions.CoefVar(1, 2), 0);

        auto* heat = Find<QLineEdit>(editor, "Text1B_8");
        heat->clear();
        // The field drops the x as it is typed and keeps the other keys, so -12x5 arrives as -125.
        QTest::keyClicks(heat, QStringLiteral("-12x5"));
        EXPECT_EQ(heat->text(), QStringLiteral("-125"));
        EXPECT_EQ(gTask.Reactions.Heat[1], -125);
        Pick(QStringLiteral("V*"), QStringLiteral("V2"));
        QTest::mouseClick(Find<QPushButton>(editor, "Command1B_9"), Qt::LeftButton);
        EXPECT_EQ(gTask.Reactions.HeatVar[1], 2);
        EXPECT_EQ(Find<QLabel>(editor, "Label1B_9")->text(), QStringLiteral("V2"));

        // A rename and a description reach the task as they are typed.
        editor.grdReac()->setCurrentCell(0, 0);
        // Two backspaces remove the two characters of R1 before the new name is typed.
        test::TypeIntoGrid(editor.grdReac(), QStringLiteral("\b\bK"));
        EXPECT_EQ(gTask.Reactions.Name[1], QStringLiteral("K"));
        editor.grdReac()->setCurrentCell(0, 1);
        test::TypeIntoGrid(editor.grdReac(), QStringLiteral("Ab"));
        EXPECT_EQ(gTask.Reactions.Description[1], QStringLiteral("Ab"));
        // Answers the closing question that reject asks because the task was changed.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    // Leaving without OK puts everything back.
    EXPECT_FALSE(outcome.accepted);
    // The closing question is the only message; none of the inputs above showed one.
    EXPECT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(gTask.Reactions.Coef(1, 2), 0);
    EXPECT_EQ(gTask.Reactions.Heat[1], 0);
    EXPECT_EQ(gTask.Reactions.HeatVar[1], 0);
    EXPECT_EQ(gTask.Reactions.Name[1], QStringLiteral("R1"));
    EXPECT_TRUE(gTask.Reactions.Description[1].isEmpty());
}

TEST_F(FrmReacTest, AddGivesAFreeNameDeleteRemovesTheReactionAndItsButtonState)
{
    Task(0, {{2, 1, -2}, {4, 32, -36}});
    frmReac editor;
    const EditorOutcome outcome = Run(editor, [&] {
        // Converts R1, so that its undo button is in use when the reaction is deleted further
        // down.
        QTest::mouseClick(Find<QPushButton>(editor, "cmdCalc"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(editor, "cmdAdd"), Qt::LeftButton);
        ASSERT_EQ(gTask.Reactions.Count, 3);
        // The new reaction is appended, becomes the current one and starts as not converted.
        EXPECT_EQ(gTask.Reactions.Name[3], QStringLiteral("R3"));
        EXPECT_EQ(editor.reactionTable().At(2, 0), QStringLiteral("R3"));
        EXPECT_EQ(editor.currentReaction(), 3);
        EXPECT_TRUE(Find<QPushButton>(editor, "cmdCalc")->isEnabled());

        editor.grdReac()->setCurrentCell(0, 0);
        // Deletes R1, whose place R2 takes, so names and button states must move up together.
        editor.cmdDelete_Click();
        ASSERT_EQ(gTask.Reactions.Count, 2);
        EXPECT_EQ(gTask.Reactions.Name[1], QStringLiteral("R2"));
        EXPECT_EQ(editor.reactionTable().At(0, 0), QStringLiteral("R2"));
        EXPECT_EQ(editor.currentReaction(), 1);
        // R2 was never converted.
        EXPECT_TRUE(Find<QPushButton>(editor, "cmdCalc")->isEnabled());
        // Had the states stayed with the positions, R2 would have taken over the converted state
        // of R1 and offered an undo.
        EXPECT_FALSE(Find<QPushButton>(editor, "cmdUndo")->isEnabled());
        // The new reaction has no coefficients yet.
        editor.grdReac()->setCurrentCell(1, 0);
        // Row 1 is now R3, the added reaction. Its coefficients are all 0, which OK refuses with
        // 2291.
        editor.tryAccept();
        EXPECT_TRUE(LastMessage().contains(QStringLiteral("«2291»")));
        // Written straight into the task, where OK reads them: as masses 1 - 1 balance, so the
        // next OK passes.
        gTask.Reactions.Coef(2, 1) = 1;
        gTask.Reactions.Coef(2, 3) = -1;
        editor.tryAccept();
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Reactions.Count, 2);
}

TEST_F(FrmReacTest, ATaskWithoutComponentsGetsAReactionAndANameIsRequired)
{
    // The first activation tests the component count, as the editor always did.
    Task(0, {});
    // The arrays are sized again after the count is changed, so that they match it.
    gTask.Components.Count = 0;
    ResizeModelArrays();
    frmReac editor;
    const EditorOutcome outcome = Run(editor, [&] {
        // Nobody pressed the add button: the editor created this reaction itself when it opened.
        EXPECT_EQ(gTask.Reactions.Count, 1);
        EXPECT_EQ(editor.reactionTable().At(0, 0), QStringLiteral("R1"));
        editor.grdReac()->setCurrentCell(0, 0);
        test::TypeIntoGrid(editor.grdReac(), QStringLiteral("\b\b"));
        EXPECT_TRUE(gTask.Reactions.Name[1].isEmpty());
        editor.tryAccept();
        // The missing name is reported before the coefficients, which a task without components
        // does not have.
        EXPECT_EQ(LastMessage(), QStringLiteral("«729»"));
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_FALSE(outcome.accepted);
    // The closing question puts the name back; the added reaction stays.
    EXPECT_EQ(test::recorder().shown.size(), 2u);
    ASSERT_EQ(gTask.Reactions.Count, 1);
    // So the state that is put back is one that already contained the added reaction.
    EXPECT_EQ(gTask.Reactions.Name[1], QStringLiteral("R1"));
}

TEST_F(FrmReacTest, PrintWritesTheUseAndAReactionSheetOfTwoColumnsPerComponent)
{
    Task(0, {{4, 32, -36}});
    // Heat, heat variable and coefficient variable are all set, and the second coefficient is 0,
    // so that the one row shows filled and blank cells side by side.
    gTask.Reactions.Heat[1] = 241.8;
    gTask.Reactions.HeatVar[1] = 2;
    gTask.Reactions.CoefVar(1, 1) = 1;
    gTask.Reactions.Coef(1, 2) = 0;
    // Collects the sheets that the editor hands over for writing, so that they can be compared
    // cell by cell.
    test::WrittenSheets recorded;
    QList<ExcelSheet>& written = recorded.sheets;
    frmReac editor;
    Run(editor, [&] {
        QTest::mouseClick(Find<QPushButton>(editor, "cmdExcel"), Qt::LeftButton);
        editor.hide();
    });
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].name, QStringLiteral("Use"));
    const ExcelSheet& sheet = written[1];
    EXPECT_EQ(sheet.name, QStringLiteral("«874»"));
    EXPECT_EQ(sheet.title, QStringLiteral("«140»"));
    // Two columns for name and description, two for each of the three components and two for the
    // heat, which is numbered 4 after the last component: 2 + 2*3 + 2 = 10.
    EXPECT_EQ(sheet.columnTitles,
              QStringList({"«781»", "«124»", "1-C1", "1-«833»", "2-C2", "2-«833»", "3-C3", "3-«833»", "4-«923»",
                           "4-«833»"}));
    // The sign @ is the text format of a sheet. The number columns have no format, so that their
    // values are not forced to be text.
    EXPECT_EQ(sheet.columnFormats, QStringList({"@", "@", "", "@", "", "@", "", "@", "", "@"}));
    // (column, row)
    const QStringList row = {"R1", "", " 4", "V1", "", "", "-36", "", " 241.8", "V2"};
    // A coefficient of 0 leaves its cell blank, as for C2. The expected texts are trimmed, because
    // the sheet does not carry the blank that the grid shows before a number.
    for (int c = 0; c < row.size(); ++c)
        EXPECT_EQ(sheet.table.At(c, 0), row[c].trimmed()) << c;

    // Without reactions there is nothing to print.
    written.clear();
    gTask.Reactions.Count = 0;
    // A second editor, constructed after the count was set to 0, so that it opens without
    // reactions.
    frmReac empty;
    const int beeps = test::recorder().beeps;
    Run(empty, [&] {
        empty.cmdExcel_Click();
        empty.hide();
    });
    EXPECT_TRUE(written.isEmpty());
    // The single beep stands in place of the sheets, and not even the sheet "Use" is written.
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
}

TEST_F(FrmReacTest, OneComponentAndNoReactionAcceptAtOnce)
{
    Task(0, {}, {"Methane"});
    frmReac editor;
    // Nothing to drive: OK runs by itself once the window shows.
    const EditorOutcome outcome = Run(editor, [] {});
    EXPECT_TRUE(outcome.accepted);
    // No reaction is created here, unlike in the task without components.
    EXPECT_EQ(gTask.Reactions.Count, 0);
    EXPECT_TRUE(test::recorder().shown.empty());
}
