// The calculator window driven by typed keys, and its workbook read back.
#include "core/units/task_units.h"
#include "core/xlsx/xlsx_reader.h"
#include "properties/ui/h2o_calculator_window.h"
#include "properties/ui/h2o_export.h"
#include "support/test_env.h"
#include "ui/main/form_base.h"
#include "ui/main/help/context_help.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

TaskModel DefaultUnitsTask()
{
    TaskModel task;
    InitTaskUnits(task);
    return task;
}

using ::voran::test::Control;

QString Value(QWidget& form, int k)
{
    return Control<QLabel>(form, QStringLiteral("lblV(%1)").arg(k))->text();
}

}  // namespace

TEST(FrmH2O, TypedStateShowsItsProperties)
{
    test::recorder().clear();
    const TaskModel task = DefaultUnitsTask();
    frmH2O form(task.Units, pressureReferenceOf(task));
    form.show();
    ASSERT_TRUE(Control<QRadioButton>(form, "optF(3)")->isChecked());
    EXPECT_FALSE(Control<QLineEdit>(form, "txtX")->isEnabled());
    EXPECT_EQ(Control<QComboBox>(form, "cboT")->currentText(), QStringLiteral("C"));
    EXPECT_EQ(Control<QLabel>(form, "lbL(7)")->text(), QStringLiteral("Enthalpy"));

    QLineEdit* txtT = Control<QLineEdit>(form, "txtT");
    QLineEdit* txtP = Control<QLineEdit>(form, "txtP");
    txtT->setFocus();
    QTest::keyClicks(txtT, "26,85");  // the comma is typed as the decimal point
    EXPECT_EQ(txtT->text(), QStringLiteral("26.85"));
    EXPECT_TRUE(Value(form, 7).isEmpty());
    QTest::keyClick(txtT, Qt::Key_Return);  // on to the pressure
    QTest::keyClicks(txtP, "3000x");        // a letter is refused
    EXPECT_EQ(txtP->text(), QStringLiteral("3000"));
    EXPECT_GE(test::recorder().beeps, 1);

    EXPECT_EQ(Value(form, 7), QStringLiteral("115331.273"));
    EXPECT_EQ(Value(form, 8), QStringLiteral("392.295"));
    EXPECT_EQ(Value(form, 9), QStringLiteral("997.853"));
    EXPECT_EQ(Value(form, 10), QStringLiteral("4173.012"));
    EXPECT_EQ(Value(form, 11), QStringLiteral("WATER"));
    EXPECT_EQ(Control<QLabel>(form, "lblU(7)")->text(), QStringLiteral("J/KG"));
    EXPECT_EQ(Control<QLabel>(form, "lblU(8)")->text(), QStringLiteral("J/KG/K"));
    EXPECT_EQ(Control<QGroupBox>(form, "fraResults")->title(), QStringLiteral("Model: H2O(T,P)"));

    // Another unit converts the typed value.
    Control<QComboBox>(form, "cboT")->setCurrentText(QStringLiteral("K"));
    EXPECT_EQ(txtT->text(), QStringLiteral("300"));
    EXPECT_EQ(Value(form, 0), QStringLiteral("300.000"));
    EXPECT_EQ(Value(form, 7), QStringLiteral("115331.273"));

    // The scroll bar sets the value from its table.
    Control<QScrollBar>(form, "hsbT")->setValue(10);
    EXPECT_EQ(txtT->text(), QStringLiteral("240"));

    // A mode closes its given row.
    Control<QRadioButton>(form, "optF(1)")->click();
    EXPECT_FALSE(txtT->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(form, "txtX")->isEnabled());
    EXPECT_TRUE(Value(form, 7).isEmpty()) << "the wetness is still missing";
}

TEST(FrmH2O, ExcelButtonWritesTheResultTable)
{
    const TaskModel task = DefaultUnitsTask();
    frmH2O form(task.Units, pressureReferenceOf(task));
    const QString folder = test::freshFolder(QStringLiteral("print"));
    form.setExportFolder(folder);
    QPushButton* excel = Control<QPushButton>(form, "cmdExcel");
    excel->click();
    EXPECT_TRUE(form.lastExport().isEmpty()) << "nothing is written before both inputs are typed";

    QTest::keyClicks(Control<QLineEdit>(form, "txtT"), "-23.15");
    QTest::keyClicks(Control<QLineEdit>(form, "txtP"), "101.325");
    excel->click();
    ASSERT_EQ(form.lastExport(), folder + QStringLiteral("PRINT.xlsx"));

    XlsxSheet sheet;
    QString error;
    ASSERT_TRUE(ReadXlsxSheet(form.lastExport(), QStringLiteral("ASME97"), sheet, &error)) << error.toStdString();
    ASSERT_EQ(sheet.rows.size(), kH2OExportHeadRow + 12);
    EXPECT_EQ(sheet.rows[4].value(0).toString(), QStringLiteral("Properties Calculator [ Model: H2O(T,P) ]"));
    const QVariantList& heads = sheet.rows[kH2OExportHeadRow - 1];
    EXPECT_EQ(heads.value(0).toString(), QStringLiteral("Variable"));
    EXPECT_EQ(heads.value(1).toString(), QStringLiteral("Value"));
    EXPECT_EQ(heads.value(2).toString(), QStringLiteral("Unit"));
    const QVariantList& enthalpy = sheet.rows[kH2OExportHeadRow + 7];
    EXPECT_EQ(enthalpy.value(0).toString(), QStringLiteral("Enthalpy"));
    EXPECT_DOUBLE_EQ(enthalpy.value(1).toDouble(), -379921.0);
    EXPECT_EQ(enthalpy.value(2).toString(), QStringLiteral("J/KG"));
    const QVariantList& phase = sheet.rows[kH2OExportHeadRow + 11];
    EXPECT_EQ(phase.value(1).toString(), QStringLiteral("ICE"));
    EXPECT_TRUE(sheet.rows[kH2OExportHeadRow + 2].value(1).isNull()) << "X is not shown in H2O(T,P)";
}

TEST(FrmH2O, F1OpensTheCalculatorsHelpPage)
{
    test::recorder().clear();
    const TaskModel task = DefaultUnitsTask();
    frmH2O form(task.Units, pressureReferenceOf(task));
    EXPECT_EQ(HelpContextId(&form), 142);
    QWidget* asked = nullptr;
    setFormHelpHandler([&](QWidget* w) { asked = w; });
    form.show();
    QTest::keyClick(Control<QLineEdit>(form, "txtT"), Qt::Key_F1);
    setFormHelpHandler({});
    EXPECT_EQ(asked, &form);
    EXPECT_EQ(HelpPagePath(0, 142), QStringLiteral(":/help/0/142.html"));
}
