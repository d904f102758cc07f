// The variable list editor through its window: rows sorted by name with the
// count label, adding, deleting with renumbering, hiding by type, finding,
// the untouched value kept at full precision, the stream list, the workbook
// and the OK after a cancelled picker.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/excel_sheets.h"
#include "support/test_env.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/variable_list_editor.h"
#include "ui/equations/selection/selection_request.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Each test makes its own frmList on the global task and works it through Run, which returns the
// outcome once the form has closed. The temperatures are stored as TB, TA, TC and shown as TA, TB,
// TC, so row 0 belongs to item 2 and row 1 to item 1. The rows in view are in gGridData, which
// Names reads.
class FrmListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts();
        test::TaskWithTemperatures({"TB", "TA", "TC"});
        gAppState.TaskModified = false;
        gCancelled = false;
        gGuiMode = GuiModeFull;
        gEdit = EditContext {};
        gEdit.GridKind = QStringLiteral("T");
        test::recorder().clear();
    }
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        // The workbook test's writer refers to local variables of that test and must not outlive
        // it.
        SetExcelSheetsWriter({});
        ResetLanguageTexts();
    }

    static EditorOutcome Run(frmList& form, std::function<void()> drive)
    {
        // A timer of 0 ms fires once run() is processing events, so `drive` meets a running form.
        QTimer::singleShot(0, &form, drive);
        // A failed ASSERT leaves `drive` before it can close the form; hiding it after five
        // seconds keeps the test from waiting for ever. As the timers belong to the form, they end
        // with it.
        QTimer::singleShot(5000, &form, [&form] { form.hide(); });
        return form.run();
    }
    static QPushButton* Button(QWidget& form, const char* name)
    {
        return form.findChild<QPushButton*>(QLatin1String(name));
    }
    static QCheckBox* HideBox(QWidget& form, int box)
    {
        // Box 0 hides type M, box 1 type F and box 2 type N.
        return form.findChild<QCheckBox*>(QStringLiteral("chkHide_%1").arg(box));
    }
    static QStringList Names()
    {
        QStringList names;
        for (int r = 0; r <= gGridData.Upper1(); ++r)
            names.append(gGridData(r, 0));
        return names;
    }
};

}  // namespace

TEST_F(FrmListTest, OpensSortedByNameWithTheCount)
{
    frmList form;
    Run(form, [&] {
        EXPECT_EQ(Names(), QStringList({"TA", "TB", "TC"}));
        // The task index of each row: TA is item 2, TB item 1 and TC item 3.
        EXPECT_EQ(form.rows().positions(), QList<int>({2, 1, 3}));
        EXPECT_TRUE(form.countLabel()->text().endsWith(QStringLiteral(" 3")));
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(FrmListTest, AddGivesAFreeNameOfTypeFAndValueZero)
{
    frmList form;
    const EditorOutcome outcome = Run(form, [&] {
        QTest::mouseClick(Button(form, "cmdAdd"), Qt::LeftButton);
        ASSERT_EQ(gGridData.Upper1(), 3);
        // The new row stays at the end, although T1 would sort before TA, and so matches its new
        // index 4 in the task.
        EXPECT_EQ(gGridData(3, 0), "T1");
        EXPECT_EQ(gGridData(3, 2), "F");
        EXPECT_EQ(gGridData(3, 3), "0");
        // The task grows as soon as the row is added; the type and the value are checked after OK.
        EXPECT_EQ(gTask.Temperatures.Count, 4);
        EXPECT_EQ(gTask.Temperatures.Name[4], "T1");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Temperatures.Type[4], "F");
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[4], 0);
}

TEST_F(FrmListTest, EnterInTheLastCellOfTheLastRowAddsARow)
{
    frmList form;
    Run(form, [&] {
        form.grid()->setFocus();
        // Row 2, column 5 is the last cell of the list; from there Enter has no next cell to go
        // to.
        form.grid()->setCurrentCell(2, 5);
        test::TypeIntoGrid(form.grid(), "\r");
        EXPECT_EQ(gGridData.Upper1(), 3);
        // The cursor goes on to the first column, ready for the name, and a beep marks the step.
        EXPECT_EQ(form.grid()->currentColumn(), 0);
        EXPECT_EQ(test::recorder().beeps, 1);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(FrmListTest, UsedVariableStaysAndUnusedIsRenumberedAway)
{
    gTask.Exchangers.Count = 1;
    ResizeModelArrays();
    gTask.Exchangers.Id[1] = "E1";
    // The exchanger refers to its temperature by index, so deleting a temperature with a lower
    // index has to change this number too.
    gTask.Exchangers.HotIn(1, kEndTemperature) = 3;  // TC
    frmList form;
    Run(form, [&] {
        form.grid()->setCurrentCell(2, 0);  // TC, used
        QTest::mouseClick(Button(form, "cmdDelete"), Qt::LeftButton);
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        // The refusal names the exchanger that uses TC, and the count stays at 3.
        EXPECT_TRUE(test::recorder().shown[0].text.contains("E1"));
        EXPECT_EQ(gTask.Temperatures.Count, 3);

        form.grid()->setCurrentCell(0, 0);  // TA, index 2, unused
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(Button(form, "cmdDelete"), Qt::LeftButton);
        ASSERT_EQ(test::recorder().shown.size(), 2u);
        EXPECT_EQ(test::recorder().shown[1].text, QStringLiteral("«582»TA' ?"));
        EXPECT_EQ(Names(), QStringList({"TB", "TC"}));
        // TA was item 2. With it gone TC moves from 3 to 2, while TB keeps 1.
        EXPECT_EQ(form.rows().positions(), QList<int>({1, 2}));
        // The reference has followed TC from 3 to 2; left at 3 it would point past the two
        // remaining temperatures.
        EXPECT_EQ(gTask.Exchangers.HotIn(1, kEndTemperature), 2);
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(gTask.Temperatures.Count, 2);
    EXPECT_EQ(gTask.Temperatures.Name[2], "TC");
}

TEST_F(FrmListTest, HidingRefusesEmptyViewsAndAThirdType)
{
    frmList form;
    Run(form, [&] {
        // Every row is measured: hiding M would hide them all.
        QTest::mouseClick(HideBox(form, 0), Qt::LeftButton);
        // The box unticks itself, and the beep is the only sign of the refusal.
        EXPECT_FALSE(HideBox(form, 0)->isChecked());
        EXPECT_EQ(test::recorder().beeps, 1);
        EXPECT_EQ(gGridData.Upper1(), 2);

        // Row 1 is TB. With one row of type F, hiding F leaves two rows in view and is allowed.
        gGridData(1, 2) = "F";
        QTest::mouseClick(HideBox(form, 1), Qt::LeftButton);
        EXPECT_TRUE(HideBox(form, 1)->isChecked());
        EXPECT_EQ(Names(), QStringList({"TA", "TC"}));
        // Behind the count stand the types still in view.
        EXPECT_TRUE(form.countLabel()->text().endsWith(QStringLiteral("2  (M+N)")));
        // Rows cannot be added while a type is hidden.
        EXPECT_FALSE(Button(form, "cmdAdd")->isEnabled());
        // No row is of type N, so this takes nothing out of view, but it makes two hidden types.
        QTest::mouseClick(HideBox(form, 2), Qt::LeftButton);
        EXPECT_TRUE(HideBox(form, 2)->isChecked());
        // Hiding M as well would leave no type at all, so the box springs back with a second beep.
        QTest::mouseClick(HideBox(form, 0), Qt::LeftButton);
        EXPECT_FALSE(HideBox(form, 0)->isChecked());
        EXPECT_EQ(test::recorder().beeps, 2);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(FrmListTest, FindOnAHiddenVariableNamesItAndItsType)
{
    gTask.Temperatures.Type[1] = "F";  // TB
    // Plays the picker: it puts the chosen name into gSelection and clears gCancelled, which marks
    // the choice as made. The check in it makes sure that temperatures were asked for.
    test::recorder().onModal(QStringLiteral("frmSelec"), [] {
        EXPECT_EQ(PickCodeText(gSelection.Code), QStringLiteral("T"));
        gSelection.Id = QStringLiteral("TB");
        gCancelled = false;
    });
    frmList form;
    Run(form, [&] {
        QTest::mouseClick(HideBox(form, 1), Qt::LeftButton);
        ASSERT_EQ(Names(), QStringList({"TA", "TC"}));
        form.grid()->setCurrentCell(0, 0);
        QTest::mouseClick(Button(form, "cmdFind"), Qt::LeftButton);
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        // TB has no row to go to, so the message gives its name and its type F, which tells the
        // user what to unhide.
        EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("\"TB\"")));
        EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("(F) !")));
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(FrmListTest, UntouchedValueKeepsItsFullPrecision)
{
    gTask.Temperatures.MeasuredValue[1] = 1.2345678901;  // TB
    frmList form;
    const EditorOutcome outcome = Run(form, [&] {
        EXPECT_EQ(gGridData(1, 3), "1.234568");
        // Another cell is changed, so OK writes the rows.
        form.grid()->setFocus();
        // Row 0 is TA, item 2, and column 1 is the description; TB in row 1 is not touched.
        form.grid()->setCurrentCell(0, 1);
        test::TypeIntoGrid(form.grid(), "inlet");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(gTask.Temperatures.Description[2], "inlet");
    // Reading the cell back would give 1.234568. The exact comparison holds only if the stored
    // number is left alone.
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 1.2345678901);
}

TEST_F(FrmListTest, StreamListCannotAddDeleteOrRename)
{
    gTask.Streams.Count = 2;
    ResizeModelArrays();
    gTask.Streams.Name[1] = "FEED";
    gTask.Streams.Name[2] = "PROD";
    gEdit.GridKind = QStringLiteral("S");
    frmList form;
    Run(form, [&] {
        EXPECT_FALSE(Button(form, "cmdAdd")->isEnabled());
        EXPECT_FALSE(Button(form, "cmdDelete")->isEnabled());
        EXPECT_TRUE(form.grid()->gridModel()->isCellLocked(0));
        EXPECT_TRUE(form.grid()->gridModel()->isCellLocked(1));
        form.grid()->setFocus();
        form.grid()->setCurrentCell(1, 5);
        // The same Enter adds a row in the temperature list. Here it only returns to the first
        // column with a beep, and the count stays at two.
        test::TypeIntoGrid(form.grid(), "\r");
        EXPECT_EQ(gGridData.Upper1(), 1);
        EXPECT_EQ(form.grid()->currentColumn(), 0);
        EXPECT_EQ(test::recorder().beeps, 1);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(gTask.Streams.Count, 2);
}

TEST_F(FrmListTest, WorkbookHasTheUseAndTheKindSheets)
{
    gTask.Temperatures.MaxError[2] = -5;  // TA: 5 %
    // Room for text 243 has to be made before it can be set; it names the second sheet.
    gTexts.grow(243);
    gTexts.set(0, 243, QStringLiteral("Temperatures"));
    QList<ExcelSheet> written;
    int layout = 0;
    SetExcelSheetsWriter([&](const QList<ExcelSheet>& sheets, int rows) {
        written = sheets;
        layout = rows;
        return QStringLiteral("PRINT.xlsx");
    });
    frmList form;
    Run(form, [&] {
        QTest::mouseClick(Button(form, "cmdExcel"), Qt::LeftButton);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(layout, 7);
    EXPECT_EQ(written[0].name, "Use");
    EXPECT_EQ(written[0].columnFormats, QStringList(5, "@"));
    EXPECT_EQ(written[0].columnTitles.size(), 5);
    EXPECT_EQ(written[1].name, "Temperatures");
    EXPECT_EQ(written[1].columnTitles.size(), 7);
    EXPECT_EQ(written[1].columnFormats, QStringList({"", "@", "@", "", "", "@", "@"}));
    // (column, row): the names sorted, the relative error kept as text.
    const StringTable& t = written[1].table;
    EXPECT_EQ(t(0, 0), "TA");
    EXPECT_EQ(t(0, 2), "TC");
    // The -5 from above comes out as 5%. Column 4 has no "@" format, so the leading apostrophe has
    // to keep Excel from reading it as a number.
    EXPECT_EQ(t(4, 0), "'5%");
    EXPECT_EQ(t(6, 0), "[K]");
}

TEST_F(FrmListTest, OkAfterOnlyACancelledPickerEndsAsACancel)
{
    // The picker is left without a choice, which sets the global gCancelled.
    test::recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
    frmList form;
    const EditorOutcome outcome = Run(form, [&] {
        form.grdVar_ButtonClick(0, 2);
        // Nothing was changed, so OK has nothing to write; the picker's gCancelled is still set
        // and the outcome counts as a cancel.
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(gCancelled);
}
