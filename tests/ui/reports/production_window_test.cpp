// The production view of a node, driven through its controls, with the
// node's record in the task's own history file.
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "history/hist_info.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_test_state.h"
#include "reports/ui/production_window.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

using ::voran::test::Control;

// A click on the option's circle: the row is wider than its circle and
// caption, and a click beside them does not choose the block.
void ClickOption(QWidget& form, int block)
{
    QRadioButton* option = Control<QRadioButton>(form, QStringLiteral("Option1(%1)").arg(block));
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

QLineEdit* Field(QWidget& form, int index)
{
    return Control<QLineEdit>(form, QStringLiteral("Text1(%1)").arg(index));
}

class ProductionViewForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptTaskFile_ = gTaskFile;
        test::BuildMassBalanceExample();
        gTask.Nodes.FullName[2] = QStringLiteral("Line A");
        folder = test::StartWithNoHistory(QStringLiteral("frm_prod"), QStringLiteral("PLANT"));
        ASSERT_TRUE(OpenHistoryFile(folder, QStringLiteral("PLANT"), true));
        CloseHistoryDb(false);
    }
    // The task file the tests after these find is the one before them.
    void TearDown() override
    {
        test::EndWithNoHistory();
        gTaskFile = keptTaskFile_;
    }
    // The node's stored record, as the view stored it.
    static QStringList Stored(int node)
    {
        QStringList record = EmptyHistInfo();
        LoadImbalanceInfo(gTask.BalanceEnd, node, record);
        return record;
    }
    QString folder;

private:
    TaskFileSpec keptTaskFile_;
};

TEST_F(ProductionViewForm, ANodeWithoutARecordOpensWithNothingChosen)
{
    frmProd form(2);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Node ") + gTask.Nodes.Id[2] + QStringLiteral(" (Line A): Production"));
    QPushButton* ok = Control<QPushButton>(form, "cmdOK");
    EXPECT_FALSE(ok->isEnabled());
    for (int b = 0; b < 4; ++b) {
        EXPECT_FALSE(Control<QGroupBox>(form, QStringLiteral("Frame1(%1)").arg(b))->isEnabled()) << b;
        EXPECT_FALSE(Control<QRadioButton>(form, QStringLiteral("Option1(%1)").arg(b))->isChecked()) << b;
    }
    EXPECT_EQ(Control<QRadioButton>(form, "Option1(1)")->text(), QStringLiteral("&2-Production block"));
    // The fields a block does not have are hidden.
    for (int index : {2, 3, 4, 17, 21, 22, 23, 24, 26, 27, 32, 33, 34})
        EXPECT_FALSE(Field(form, index)->isVisible()) << index;
    for (int index : {0, 1, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 20, 25, 30, 31, 35, 36, 37})
        EXPECT_TRUE(Field(form, index)->isVisible()) << index;
    EXPECT_EQ(Control<QLabel>(form, "Label1(12)")->text(), QStringLiteral("OEE"));

    ClickOption(form, 1);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(Control<QGroupBox>(form, "Frame1(1)")->isEnabled());
    EXPECT_FALSE(Control<QGroupBox>(form, "Frame1(0)")->isEnabled());

    // Cancel stores nothing.
    QTest::mouseClick(Control<QPushButton>(form, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(Stored(2), EmptyHistInfo());
}

TEST_F(ProductionViewForm, AStoredProductionBlockFillsItsFields)
{
    QStringList record = EmptyHistInfo();
    record[0] = QStringLiteral("1");
    const QStringList numbers = {"1200", "1000", "0,83", "950", "250"};
    for (int i = 0; i < 5; ++i)
        record[i + 1] = numbers[i];
    record[10] = QStringLiteral("Steel coil");
    record[11] = QStringLiteral("Linz");
    ASSERT_TRUE(SaveImbalanceInfo(gTask.BalanceEnd, 3, record));

    frmProd form(3);
    form.show();
    EXPECT_TRUE(Control<QRadioButton>(form, "Option1(1)")->isChecked());
    EXPECT_TRUE(Control<QGroupBox>(form, "Frame1(1)")->isEnabled());
    EXPECT_FALSE(Control<QGroupBox>(form, "Frame1(3)")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdOK")->isEnabled());
    const QStringList shown = {"1200", "1000", "0.83", "950", "250", "Steel coil", "Linz"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(Field(form, 10 + k)->text(), shown[k]) << k;
    if (!qEnvironmentVariableIsEmpty("VORAN_SCREENSHOT_DIR")) {
        form.setWindowTitle(form.windowTitle());
        QTest::qWait(200);
        form.grab().save(qEnvironmentVariable("VORAN_SCREENSHOT_DIR") + QStringLiteral("/frmProd_production_node.png"));
    }
}

TEST_F(ProductionViewForm, TypedFieldsAreCheckedStoredAndPrinted)
{
    frmProd form(2);
    form.show();
    ClickOption(form, 0);
    // A number field of the chosen block takes a number only ("," is the
    // decimal point); the text fields refuse quotes.
    QLineEdit* expected = Field(form, 0);
    expected->setFocus();
    QTest::keyClicks(expected, "1a20,5");
    EXPECT_EQ(expected->text(), QStringLiteral("120.5"));
    QLineEdit* product = Field(form, 5);
    product->setFocus();
    QTest::keyClicks(product, "O'Neil\"s oil");
    EXPECT_EQ(product->text(), QStringLiteral("ONeils oil"));
    EXPECT_EQ(test::recorder().beeps, 3);

    // The print table: an empty first row, then every field with a caption.
    const RowTable table = form.view().GetResultArray();
    const RowTable expectedTable = {{"", ""},
                                    {"Expected volume", "120.5"},
                                    {"Calculated volume", ""},
                                    {"Product name", "ONeils oil"},
                                    {"Supplier", ""},
                                    {"Origin", ""}};
    EXPECT_EQ(table, expectedTable);
    // Print writes that table to a workbook in the print folder and opens it:
    // sheet NODE under the window's caption, headed by the block and
    // "Measured value", below the rows the export keeps above its tables.
    gFolders.UserPrint = test::freshFolder(QStringLiteral("frm_prod_print"));
    QStringList opened;
    const ExportOpener kept = SetExportOpener([&](const QString& path) { opened << path; });
    QTest::mouseClick(Control<QPushButton>(form, "cmdExcel"), Qt::LeftButton);
    SetExportOpener(kept);
    EXPECT_TRUE(test::recorder().shown.empty());
    ASSERT_EQ(opened, QStringList {gFolders.UserPrint + QStringLiteral("PRINT.xlsx")});
    QList<XlsxSheet> book;
    ASSERT_TRUE(ReadXlsxWorkbook(opened[0], book));
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book[0].name, QStringLiteral("NODE"));
    EXPECT_EQ(book[0].rows.value(4).value(0).toString(), form.windowTitle());
    QList<QStringList> rows;
    for (const QVariantList& row : book[0].rows.mid(6)) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << cell.toString();
        rows << cells;
    }
    const QList<QStringList> printed = {{"1-" + GetText(2183), GetText(1626)},
                                        {"", ""},
                                        {"Expected volume", "120.5"},
                                        {"Calculated volume", ""},
                                        {"Product name", "ONeils oil"},
                                        {"Supplier", ""},
                                        {"Origin", ""}};
    EXPECT_EQ(rows, printed);

    QTest::mouseClick(Control<QPushButton>(form, "cmdOK"), Qt::LeftButton);
    QStringList stored = EmptyHistInfo();
    stored[0] = QStringLiteral("0");
    stored[1] = QStringLiteral("120.5");
    stored[10] = QStringLiteral("ONeils oil");
    EXPECT_EQ(Stored(2), stored);
}

TEST_F(ProductionViewForm, OpensByNameForTheEditedNode)
{
    registerReportForms();
    ASSERT_NE(findModalForm(QStringLiteral("FRMPROD")), nullptr);
    EXPECT_EQ(ProductionView::FieldText(2, 1), 0);
    EXPECT_EQ(ProductionView::RecordPosition(4), 5);
    EXPECT_EQ(ProductionView::RecordPosition(5), 10);
}

}  // namespace
