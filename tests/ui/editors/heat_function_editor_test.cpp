// The heat function editor as a user drives it: adding a function, choosing
// its form, typing its coefficients, the checks and the tidying of OK, the
// test evaluation at a temperature variable and printing.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/excel_sheets.h"
#include "editing/heatfunctions/heat_function_entries.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/heatfunctions/heat_function_editor.h"
#include "ui/equations/selection/selection_request.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// The editor works directly on the global gTask, so the tests read its effect there while the form
// is still open. Each test fills the task with Task(), then builds the form, then drives it in
// Run(). Answers to pickers and questions must be queued before the step that opens them, because
// that step does not return until it is answered.
class FrmFuncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({113, 119, 124, 120, 133, 134, 192, 198, 199, 200, 201, 203, 204, 226, 246, 514, 729, 781,
                                833, 864, 875, 894, 938, 997, 1230, 1429, 1507, 1626, 2198, 2277});
        gEdit = EditContext {};
        gGuiMode = 0;
        // Cleared so that a true value after OK can only come from the editor.
        gAppState.TaskModified = false;
        gCancelled = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        // A picker answer that a test queued but did not use would otherwise be given to a picker
        // of the next test.
        test::recorder().modalHandlers.clear();
        ResetLanguageTexts();
    }

    // A task in degrees Celsius and KJ/KG with the temperatures T1 (100) and
    // T2 (20), the auxiliary variables V1 and V2 and one function F1 of each
    // form given, coefficients a1..a4 as given.
    static void Task(const QList<QList<double>>& functions)
    {
        SetModelLimits();
        gTask = gTaskEmpty;
        ClearModel();
        TaskModel& t = gTask;
        t.Units.Temperature = QStringLiteral("C");
        t.Units.SpecificEnergy = QStringLiteral("KJ/KG");
        t.Units.Energy = QStringLiteral("KJ");
        t.Temperatures.Count = 2;
        t.Auxiliaries.Count = 2;
        // The counts have to be in place before ResizeModelArrays, and the arrays must be resized
        // before names and values are written into them.
        t.HeatFunctions.Count = int(functions.size());
        ResizeModelArrays();
        t.Temperatures.Name[1] = QStringLiteral("T1");
        t.Temperatures.MeasuredValue[1] = 100;
        t.Temperatures.Name[2] = QStringLiteral("T2");
        t.Temperatures.MeasuredValue[2] = 20;
        t.Auxiliaries.Name[1] = QStringLiteral("V1");
        t.Auxiliaries.Name[2] = QStringLiteral("V2");
        for (int f = 1; f <= t.HeatFunctions.Count; ++f) {
            t.HeatFunctions.Name[f] = QStringLiteral("F%1").arg(f);
            // Element 0 is the form and 1 to 4 are a1 to a4. QList::value gives 0 beyond the end,
            // so {1, 4.18} means form 1, a1 = 4.18 and the rest zero. The list counts from zero,
            // the model from one.
            for (int k = 0; k <= 4; ++k)
                t.HeatFunctions.Coef(f, k) = functions[f - 1].value(k);
        }
    }
    static EditorOutcome Run(frmFunc& editor, std::function<void()> drive) { return test::RunEditor(editor, drive); }
    template <class T>
    static T* Find(QWidget& form, const char* name)
    {
        return form.findChild<T*>(QLatin1String(name));
    }
    static QString LastMessage()
    {
        // No message gives a null string, which compares equal to "", so a case that expects
        // silence can simply name an empty text.
        return test::recorder().shown.empty() ? QString() : test::recorder().shown.back().text;
    }
    // Answers the next pickers in turn, each after checking its kind and,
    // when `expected` is not null, the preselected ID.
    static void Pick(const QString& kind, const QString& id, const QString& expected = QString())
    {
        // The handler runs after Pick has returned, so it holds copies of the three texts and not
        // references.
        test::recorder().onModal(QStringLiteral("frmSelec"), [kind, id, expected] {
            EXPECT_EQ(PickCodeText(gSelection.Code), kind);
            // Null and empty differ here: QString() skips the check, while QString("") demands
            // that nothing was preselected.
            if (!expected.isNull()) {
                EXPECT_EQ(gSelection.Id, expected);
            }
            // The reply travels through these globals: the chosen ID replaces the preselected one,
            // and gCancelled = false tells the caller that the picker was confirmed.
            gSelection.Id = id;
            gCancelled = false;
        });
    }
};

}  // namespace

TEST_F(FrmFuncTest, AddGivesAFreeNameAndFormOneAndTheFormPickerChangesTheRows)
{
    Task({{1, 4.18}});
    frmFunc editor;
    const EditorOutcome outcome = Run(editor, [&] {
        EXPECT_EQ(editor.detailsTable().At(0, kDetailCaption), QStringLiteral("«198»"));
        // The bound is inclusive: form 1 shows three coefficient rows in the grid. After the
        // change to form 2 below it is 1, so two rows remain, and the separate heat field is
        // hidden as well.
        EXPECT_EQ(editor.detailsTable().Upper1(), 2);
        EXPECT_TRUE(Find<QLineEdit>(editor, "Text1B_8")->isVisible());
        EXPECT_EQ(editor.titleLabel(1)->text(), QStringLiteral("F1: «119» «120»"));

        QTest::mouseClick(Find<QPushButton>(editor, "cmdAdd"), Qt::LeftButton);
        ASSERT_EQ(gTask.HeatFunctions.Count, 2);
        EXPECT_EQ(gTask.HeatFunctions.Name[2], QStringLiteral("F2"));
        EXPECT_EQ(gTask.HeatFunctions.Coef(2, 0), 1);
        EXPECT_EQ(editor.functionTable().At(1, kFuncForm), QStringLiteral("1"));
        // Functions are counted from one and grid rows from zero, so the new function 2 is the
        // current row 1.
        EXPECT_EQ(editor.currentFunction(), 2);
        EXPECT_EQ(editor.grdFunc()->currentRow(), 1);

        // Queued before the button click, which opens the picker and waits for it. The form of the
        // new function, 1, must come preselected.
        Pick(QStringLiteral("FTP"), QStringLiteral("2"), QStringLiteral("1"));
        editor.grdFunc_ButtonClick(1, kFuncForm);
        EXPECT_EQ(gTask.HeatFunctions.Coef(2, 0), 2);
        EXPECT_EQ(editor.functionTable().At(1, kFuncForm), QStringLiteral("2"));
        EXPECT_EQ(editor.detailsTable().Upper1(), 1);
        EXPECT_EQ(editor.detailsTable().At(1, kDetailCaption), QStringLiteral("«204»"));
        EXPECT_FALSE(Find<QLineEdit>(editor, "Text1B_8")->isVisible());
        EXPECT_EQ(editor.titleLabel(1)->text(), QStringLiteral("F2: «203»"));

        // Coefficients and their variables go into the task as they are typed and chosen.
        EditorGrid* details = editor.grdFunc2();
        details->setCurrentCell(0, kDetailValue);
        test::TypeIntoGrid(details, QStringLiteral("\b0.85"));
        // Row r of the details belongs to coefficient r + 1: the value typed in row 0 is a1, and
        // the variable chosen in row 1 below is that of a2. Both reach the task before OK.
        EXPECT_DOUBLE_EQ(gTask.HeatFunctions.Coef(2, 1), 0.85);
        Pick(QStringLiteral("V*"), QStringLiteral("V2"));
        editor.grdFunc2_ButtonClick(1, kDetailVariable);
        // The task keeps the index of the variable, 2 for V2, while the table shows its name.
        EXPECT_EQ(gTask.HeatFunctions.CoefVar(2, 2), 2);
        EXPECT_EQ(editor.detailsTable().At(1, kDetailVariable), QStringLiteral("V2"));
        editor.tryAccept();
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_EQ(gTask.HeatFunctions.Count, 2);
}

TEST_F(FrmFuncTest, OkTidiesTheUnusedCoefficientsOfFormTwo)
{
    Task({{2, 0.85, 11.8, 3, 4}});
    // Form 2 uses a1 and a2 only. A variable is put on the unused a3 as well, to show that OK
    // drops the reference along with the values 3 and 4, and does so without a message.
    gTask.HeatFunctions.CoefVar(1, 3) = 1;
    frmFunc editor;
    const EditorOutcome outcome = Run(editor, [&] { editor.tryAccept(); });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(test::recorder().shown.empty()) << qPrintable(LastMessage());
    const HeatFunctionList& h = gTask.HeatFunctions;
    EXPECT_EQ(h.Coef(1, 1), 0.85);
    EXPECT_EQ(h.Coef(1, 2), 11.8);
    EXPECT_EQ(h.Coef(1, 3), 0);
    EXPECT_EQ(h.Coef(1, 4), 0);
    EXPECT_EQ(h.CoefVar(1, 3), 0);
}

TEST_F(FrmFuncTest, OkRefusesAFunctionWithoutCoefficientsAndAFormTwoWithoutASpecificGravity)
{
    // The fourth and fifth cases have an a2 of 7, so the function is not empty, yet form 2 also
    // needs an a1 above zero: both 0 and -0.8 are refused. In the last two cases all values are
    // zero, but V1 as the variable of a2 is enough for the function to count as filled.
    const struct {
        QList<double> coefficients;
        double v1;  // measured value of V1, the variable of a2, when not 0
        QString text;
        QString title;
        int column;  // current column of the details afterwards
    } cases[] = {
        {{1, 0, 0, 0, 0}, 0, "«1230»\n«1507»", "«133» F2:", -1},
        // a3 and a4 do not count for form 2.
        {{2, 0, 0, 5, 5}, 0, "«1230»\n«1507»", "«133» F2:", -1},
        {{2, 0, 0, 0, 0}, 0, "«1230»\n«1507»", "«133» F2:", -1},
        {{2, 0, 7}, 0, "«192» - «514»", "«133» F2:", kDetailValue},
        {{2, -0.8, 7}, 0, "«192» - «514»", "«133» F2:", kDetailValue},
        {{3, 0, 0}, 2.5, "", "", -1},
        {{1, 0, 0, 0, 0}, 2.5, "", "", -1},
    };
    for (const auto& c : cases) {
        // Run again for each case, so that messages and flags of the previous one do not count.
        SetUp();
        // F1 is valid and comes first. A refusal therefore has to move the selection from F1 to
        // F2, which the checks in the drive look for.
        Task({{1, 4.18}, c.coefficients});
        if (c.v1 != 0) {
            gTask.HeatFunctions.CoefVar(2, 2) = 1;
            gTask.Auxiliaries.MeasuredValue[1] = c.v1;
        }
        frmFunc editor;
        const EditorOutcome outcome = Run(editor, [&] {
            editor.tryAccept();
            // An accepted form has closed by now. Only a refused one is still open, and it must be
            // hidden at the end of the drive.
            if (!editor.isVisible())
                return;
            EXPECT_EQ(editor.currentPage(), 1) << qPrintable(c.text);
            EXPECT_EQ(editor.grdFunc()->currentRow(), 1) << qPrintable(c.text);
            EXPECT_EQ(editor.currentFunction(), 2) << qPrintable(c.text);
            if (c.column >= 0) {
                EXPECT_EQ(editor.grdFunc2()->currentRow(), 0);
                EXPECT_EQ(editor.grdFunc2()->currentColumn(), c.column);
            }
            editor.hide();
        });
        EXPECT_EQ(outcome.accepted, c.text.isEmpty()) << qPrintable(c.text);
        EXPECT_EQ(LastMessage(), c.text);
        // Guards the call of back(), since an accepted case has shown no message.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(test::recorder().shown.back().title, c.title);
        }
    }
}

TEST_F(FrmFuncTest, TheTestEvaluationShowsEnthalpyAndHeatCapacityInTheTaskUnitsAndRemembersTheTemperature)
{
    Task({{1, 4.18}, {3, 0.85, 11.8}});
    frmFunc editor;
    Run(editor, [&] {
        auto* calc = Find<QPushButton>(editor, "cmdCalc");
        // On the first evaluation nothing may be preselected. The ID is given in lower case: it
        // still finds T1, and it is remembered just as it was given, as the next picker shows.
        Pick(QStringLiteral("T"), QStringLiteral("t1"), QString(""));
        QTest::mouseClick(calc, Qt::LeftButton);
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("«246» F1:"));
        // Form 1 at T1 gives H = 4.18 * 100 = 418.0 and CP = 4.180. The numbers are shown with
        // four significant digits, hence 100.0 here but 20.00 for T2.
        EXPECT_EQ(LastMessage(), QStringLiteral("«134» = 100.0 C\n«226», H = 418.0 KJ/KG\n«226», CP = 4.180 KJ/KG/C"));

        // Form 3: the petroleum-fraction enthalpy of its gravity and Watson factor
        editor.grdFunc()->setCurrentCell(1, 0);
        const int beeps = test::recorder().beeps;
        // The temperature is remembered by the form and not by the function: after the change to
        // F2 the choice made for F1 is still preselected.
        Pick(QStringLiteral("T"), QStringLiteral("T2"), QStringLiteral("t1"));
        QTest::mouseClick(calc, Qt::LeftButton);
        EXPECT_EQ(LastMessage(), QStringLiteral("«134» = 20.00 C\n«226», H = 34.73 KJ/KG\n«226», CP = 1.790 KJ/KG/C"));
        EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("«246» F2:"));
        EXPECT_EQ(test::recorder().beeps, beeps);
        Pick(QStringLiteral("T"), QStringLiteral("T2"), QStringLiteral("T2"));
        QTest::mouseClick(calc, Qt::LeftButton);
        EXPECT_EQ(test::recorder().shown.size(), 3u);
        // The form stays editable.
        EXPECT_TRUE(editor.grdFunc2()->isEnabled());
        editor.hide();
    });
}

TEST_F(FrmFuncTest, PrintWritesTheUseAndElevenColumnsWithTheFormAsText)
{
    Task({{1, 4.18, 0, 0.001, 12}, {2, 0.85, 11.8, 3, 4}});
    // The variable on a4 of F1 shows that a value and its variable are printed side by side, as
    // "12" and "V2" in the last two columns.
    gTask.HeatFunctions.CoefVar(1, 4) = 2;
    test::WrittenSheets recorded;
    QList<ExcelSheet>& written = recorded.sheets;
    frmFunc editor;
    Run(editor, [&] {
        QTest::mouseClick(Find<QPushButton>(editor, "cmdExcel"), Qt::LeftButton);
        editor.hide();
    });
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].name, QStringLiteral("Use"));
    const ExcelSheet& sheet = written[1];
    EXPECT_EQ(sheet.name, QStringLiteral("«875»"));
    EXPECT_EQ(sheet.columnTitles,
              QStringList({"«781»", "«124»", "«997»", "«198»", "«198»-«833»", "«199»", "«199»-«833»", "«200»",
                           "«200»-«833»", "«201» [KJ]", "«201» [KJ]-«833»"}));
    // "@" is the text format of Excel. It covers the names, the variables and the form number; the
    // value columns have no format of their own.
    EXPECT_EQ(sheet.columnFormats, QStringList({"@", "@", "@", "", "@", "", "@", "", "@", "", "@"}));
    // A coefficient of zero is printed as an empty cell, as a2 is here. In the second row a3 and
    // a4 are blank too although the task holds 3 and 4, because form 2 does not use them.
    const QStringList first = {"F1", "", "1", "4.18", "", "", "", "0.001", "", "12", "V2"};
    const QStringList second = {"F2", "", "2", "0.85", "", "11.8", "", "", "", "", ""};
    for (int c = 0; c < 11; ++c) {
        // The table of a sheet is addressed by column first and row second, the reverse of the
        // grid tables.
        EXPECT_EQ(sheet.table.At(c, 0), first[c]) << c;
        EXPECT_EQ(sheet.table.At(c, 1), second[c]) << c;
    }
}

TEST_F(FrmFuncTest, TheHeatRowOfFormOneTakesTheEnthalpyAtZeroAndItsVariableAndCancelPutsThemBack)
{
    Task({{1, 4.18}});
    frmFunc editor;
    const EditorOutcome outcome = Run(editor, [&] {
        auto* heat = Find<QLineEdit>(editor, "Text1B_8");
        heat->clear();
        QTest::keyClicks(heat, QStringLiteral("25.5"));
        // The field writes a4 into the task with the typing, without waiting for OK, so Cancel has
        // to put the old value back.
        EXPECT_EQ(gTask.HeatFunctions.Coef(1, 4), 25.5);
        Pick(QStringLiteral("V*"), QStringLiteral("V1"));
        QTest::mouseClick(Find<QPushButton>(editor, "Command1B_9"), Qt::LeftButton);
        EXPECT_EQ(gTask.HeatFunctions.CoefVar(1, 4), 1);
        EXPECT_EQ(Find<QLabel>(editor, "Label1B_9")->text(), QStringLiteral("V1"));
        // The answer is queued before reject(), which asks the question itself. Yes gives up the
        // changes.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        editor.reject();
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(LastMessage(), QStringLiteral("«894»\n«938»"));
    EXPECT_EQ(gTask.HeatFunctions.Coef(1, 4), 0);
    EXPECT_EQ(gTask.HeatFunctions.CoefVar(1, 4), 0);
}

TEST_F(FrmFuncTest, EnterAddsAFunctionFromTheLastFormCellAndOnlyBeepsInTheLastCoefficientCell)
{
    Task({{1, 4.18}});
    frmFunc editor;
    Run(editor, [&] {
        editor.grdFunc()->setCurrentCell(0, kFuncForm);
        // The count so far is kept because only the beeps of the next key matter. Adding the
        // function through Enter makes one beep.
        int beeps = test::recorder().beeps;
        QTest::keyClick(editor.grdFunc(), Qt::Key_Return);
        EXPECT_EQ(test::recorder().beeps, beeps + 1);
        ASSERT_EQ(gTask.HeatFunctions.Count, 2);
        EXPECT_EQ(gTask.HeatFunctions.Coef(2, 0), 1);
        EXPECT_EQ(editor.grdFunc()->currentColumn(), 0);

        editor.grdFunc()->setCurrentCell(0, 0);
        // The click enters the coefficient grid as a user would, before the cell is set. Row 2
        // with the variable column is the last cell of form 1, so Enter has nowhere to go: it
        // beeps and adds no function.
        QTest::mouseClick(editor.grdFunc2()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        editor.grdFunc2()->setCurrentCell(2, kDetailVariable);
        beeps = test::recorder().beeps;
        QTest::keyClick(editor.grdFunc2(), Qt::Key_Return);
        EXPECT_EQ(test::recorder().beeps, beeps + 1);
        EXPECT_EQ(gTask.HeatFunctions.Count, 2);

        // Without temperatures there is nothing to evaluate at.
        gTask.Temperatures.Count = 0;
        // No picker answer is queued, because neither a picker nor a message may appear here.
        QTest::mouseClick(Find<QPushButton>(editor, "cmdCalc"), Qt::LeftButton);
        EXPECT_TRUE(test::recorder().modalsShown.isEmpty());
        EXPECT_TRUE(test::recorder().shown.empty());
        editor.hide();
    });
}
