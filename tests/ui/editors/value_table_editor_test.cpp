// The value tables editor through its window: the zero rules of values not
// taken over, what OK writes (and when it writes nothing), the save and
// closing questions, the grid kind on every way out, the window size by row
// count, the find box, the status bar and the workbook.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/messages/task_dialogs.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/xlsx/excel_sheets.h"
#include "history/history_db.h"
#include "history/history_period_writer.h"
#include "solver/variable_rows.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/tables/value_table_editor.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Column of the measured value in gGridData and in the grid. Column 0 holds the name, 2 the
// description and 5 the maximum error.
constexpr int kValue = 4;

// Streams FEED (material, not measured, 5 t/h), PROD (material, measured
// 100 +- 2) and STOCK&PZ (a stock companion, not measured); temperatures
// T1 (not measured, 20 °C) and XYB, XYA (not measured); in °C and t/h.
void BuildValueTask()
{
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Temperature = QStringLiteral("C");
    t.Units.Pressure = QStringLiteral("KPA");
    // The flow, temperature and pressure units are named before this call, so that it finds them;
    // C and T/H turn up again in the status bar.
    InitTaskUnits();
    t.Streams.Count = 3;
    t.Temperatures.Count = 3;
    // The counts must stand before the resize, and the elements are filled only after it.
    ResizeModelArrays();
    const char* streams[] = {"FEED", "PROD", "STOCK&PZ"};
    for (int i = 1; i <= 3; ++i) {
        t.Streams.Name[i] = QLatin1String(streams[i - 1]);
        t.Streams.Type[i] = QStringLiteral("N");
        t.Streams.MeasuredValue[i] = 5;
        t.Master[i] = i;
    }
    t.Streams.Type[2] = QStringLiteral("M");
    t.Streams.MeasuredValue[2] = 100;
    t.Streams.MaxError[2] = 2;
    t.Stock[3] = 1;
    const char* temperatures[] = {"T1", "XYB", "XYA"};
    for (int i = 1; i <= 3; ++i) {
        t.Temperatures.Name[i] = QLatin1String(temperatures[i - 1]);
        t.Temperatures.Type[i] = QStringLiteral("N");
        t.Temperatures.MeasuredValue[i] = 20;
    }
    // Only XYB gets a description, so the status bar can be checked with one (" XYB: Before the
    // cooler [C]") and without (" T1 [C]").
    t.Temperatures.Description[2] = QStringLiteral("Before the cooler");
}

// The description rows of the variables, as the callers build them.
StringTable Rows(const QList<std::pair<const char*, int>>& variables)
{
    StringTable table;
    // Row r of the result is pair r of the list: {"T", 2}, {"S", 1} gives XYB in row 0 and FEED in
    // row 1. The tests rely on this order when they address cells.
    for (const auto& [kind, index] : variables)
        AppendUnmeasuredRow(ParseKind(QLatin1String(kind)), index, 0, table, true);
    return table;
}

// A test first calls Open, which puts the table and the grid kind into the globals the editor
// reads, and then RunOpener, whose lambda works the form. Typed values go into gGridData at once
// but reach gTask only through OK, so the tests compare both. SetUp builds the same small task
// anew for each test.
class FrmEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({3, 5, 6, 7, 8, 35, 482, 894, 895, 938, 1243, 1797, 9571});
        BuildValueTask();
        // Reset after the task is built, so that a flag found set later comes from the editor.
        gAppState.TaskModified = false;
        gCancelled = false;
        gEdit = EditContext {};
        test::recorder().clear();
    }
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        // The workbook test installs a writer that refers to a local list of its own; it must be
        // gone before anything else writes a workbook, since that list no longer exists.
        SetExcelSheetsWriter({});
        ResetLanguageTexts();
        ResetEditGrid();
    }

    static void Open(const StringTable& table, const char* kind)
    {
        gGridData = table;
        gEdit.GridKind = QLatin1String(kind);
    }
    // Runs the opener as the program does; `drive` acts on the form once it shows.
    static void RunOpener(std::function<void(frmEdit&)> drive)
    {
        test::RunOpener<frmEdit>(ShowValueTableEditor, std::move(drive));
    }
    static void TypeValue(frmEdit& form, int row, int column, const QString& text)
    {
        form.grid()->setFocus();
        // Into the cell afresh: the first key typed replaces its text.
        form.grid()->setCurrentCell(row, 0);
        // A cell that is already current would see no change without the step through column 0,
        // and the keys could then be added to its text.
        form.grid()->setCurrentCell(row, column);
        test::TypeIntoGrid(form.grid(), text);
    }
    static QString Panel1(frmEdit& form)
    {
        // The label is found by its object name. The tests compare its text in full, including the
        // leading blank.
        return form.statusBar()->findChild<QLabel*>(QStringLiteral("Panels_1"))->text();
    }
};

}  // namespace

TEST_F(FrmEditTest, ImpropZeroFlowAndZeroCelsiusOfTypeNPassAndTheZeroIsWritten)
{
    // FEED is row 0 and T1 row 1.
    Open(Rows({{"S", 1}, {"T", 1}}), "IMPROP");
    RunOpener([](frmEdit& form) {
        // IMPROP is switched to MISS while the form is open; the caller's kind is back after
        // closing, as the last check of this test shows.
        EXPECT_EQ(gEdit.GridKind, "MISS");
        EXPECT_EQ(form.grid()->kind(), GridKind::Missing);
        TypeValue(form, 0, kValue, "0");
        TypeValue(form, 1, kValue, "0");
        // The typed text is in the global table before OK is pressed, and gGridChanged has become
        // -1; this change is what makes OK ask before it writes.
        EXPECT_EQ(gGridData(0, kValue), "0");
        EXPECT_EQ(gGridChanged, -1);
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    // The question whether to save, the only message: neither zero is refused or queried.
    EXPECT_EQ(test::recorder().shown[0].text, "«894»\n«895»");
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 0);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 0);
    // Writing the zero leaves the type alone; the stream stays not measured.
    EXPECT_EQ(gTask.Streams.Type[1], "N");
    EXPECT_EQ(gEdit.GridKind, "IMPROP");
}

TEST_F(FrmEditTest, RefusedValueKeepsTheDialogOpenOnItsCellAndWritesNothing)
{
    // Below absolute zero, and a measured value without a maximum error.
    StringTable table = Rows({{"T", 2}, {"T", 1}, {"S", 2}});
    // Row 0 is XYB, row 1 T1 and row 2 PROD, so the refusals below concern rows other than the
    // first and the cursor has to move to them.
    Open(table, "IMPROP");
    RunOpener([](frmEdit& form) {
        // Absolute zero is -273.15 °C, so -300 cannot be a temperature.
        TypeValue(form, 1, kValue, "-300");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.grid()->currentRow(), 1);
        EXPECT_EQ(form.grid()->currentColumn(), kValue);
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_TRUE(test::recorder().shown[0].text.contains("«5»"));

        TypeValue(form, 1, kValue, "30");
        // PROD is of type M, where a maximum error of 0 is refused. The cursor must go to column 5
        // this time, not to the value.
        TypeValue(form, 2, 5, "0");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.grid()->currentRow(), 2);
        EXPECT_EQ(form.grid()->currentColumn(), 5);
        // The recorder keeps the first refusal too, so the second one makes two.
        EXPECT_EQ(test::recorder().shown.size(), 2u);
        // A refused OK is not a way out: the kind stays switched as long as the form is open.
        EXPECT_EQ(gEdit.GridKind, "MISS");
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(gCancelled);
    // The 30 typed for T1 was acceptable by itself, but nothing of the table is written while
    // another row is refused.
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 20);
    EXPECT_EQ(gTask.Streams.MaxError[2], 2);
    EXPECT_EQ(gEdit.GridKind, "IMPROP");
}

// A near-zero flow of a stream with a measurement definition asks whether
// the definition is meant; "No" puts the stream's measured value back into
// the cell the user sees and keeps the dialog open.
TEST_F(FrmEditTest, NoToTheZeroQuestionPutsTheMeasuredValueBackIntoTheTable)
{
    // FEED has no measurement definition in the common task; the question depends on one.
    gTask.Streams.Source[1] = QStringLiteral("PI:FI1");
    // The list is given again in full, with 952 and 1623 added to the numbers from SetUp.
    test::UseNumberedTexts({3, 5, 6, 7, 8, 35, 482, 894, 895, 938, 952, 1243, 1623, 1797, 9571});
    Open(Rows({{"S", 1}}), "IMPROP");
    RunOpener([](frmEdit& form) {
        TypeValue(form, 0, kValue, "0.000000000000001");
        // Makes sure the tiny number arrived as typed; had it been turned into a plain 0 on entry,
        // the test would not be about a near-zero value.
        ASSERT_EQ(gGridData(0, kValue), "0.000000000000001");
        test::recorder().scriptAnswer(MsgAnswer::No);
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(gGridData(0, kValue), "5");
        // The table and the grid's model are checked separately: putting the 5 back into gGridData
        // alone would leave the user looking at the old text.
        EXPECT_EQ(form.grid()->model()->index(0, kValue).data().toString(), "5");
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    ASSERT_FALSE(test::recorder().shown.empty());
    // The zero question comes first and names the definition; the question on closing can only
    // follow it.
    EXPECT_TRUE(test::recorder().shown[0].text.contains("PI:FI1"));
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 5);
}

TEST_F(FrmEditTest, UnchangedImpropWritesNothingAndUnchangedStockStillWrites)
{
    Open(Rows({{"S", 1}}), "IMPROP");
    // Set before the form opens, so it counts as the caller's value and not as an edit. OK then
    // closes without a question and FEED keeps its 5.
    gGridData(0, kValue) = QStringLiteral("7");
    RunOpener([](frmEdit& form) { QTest::mouseClick(form.okButton(), Qt::LeftButton); });
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 5);

    // The caller found 42 for the opening stock; OK takes it as it is. The
    // task has no history database: the signal, and the value in the task.
    Open(Rows({{"S", 3}}), "STOCK");
    gGridData(0, kValue) = QStringLiteral("42");
    RunOpener([](frmEdit& form) {
        // Unlike IMPROP, STOCK is not switched to another kind while the form is open.
        EXPECT_EQ(gEdit.GridKind, "STOCK");
        EXPECT_EQ(form.windowTitle(), "Edition");
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(gCancelled);
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 42);
    EXPECT_EQ(gEdit.GridKind, "STOCK");
}

TEST_F(FrmEditTest, StocksThatTheHistoryCannotTakeAreReportedNotPassedOver)
{
    // gTaskFile is global; the copy goes back at the end, so later tests do not work in this
    // test's folder.
    const TaskFileSpec kept = gTaskFile;
    gTaskFile.Folder = test::freshFolder(QStringLiteral("stocks"));
    gTaskFile.Name = QStringLiteral("STOCKS");
    // The file is only created and stays empty. It is there so that the task has a history file,
    // unlike in the test before, where OK just beeps.
    QFile history(HistoryDbFile(gTaskFile.Folder, gTaskFile.Name));
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.close();
    // The stock has a tag, and the history's write of it fails.
    gTask.Streams.Source[3] = QStringLiteral("PI:LT3[T]");
    // Returning false makes the write of a value fail before its statement runs, for whichever
    // value it is called.
    historyWriteHooks().beforeValueStatement = [](int) { return false; };
    Open(Rows({{"S", 3}}), "STOCK");
    gGridData(0, kValue) = QStringLiteral("42");
    RunOpener([](frmEdit& form) { QTest::mouseClick(form.okButton(), Qt::LeftButton); });
    // The hooks are global. They are reset ahead of the checks because a failed ASSERT would leave
    // the test here.
    historyWriteHooks() = HistoryWriteHooks {};
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, "«9571»");
    // The failure concerns the history alone; the task still takes the 42.
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 42);
    gTaskFile = kept;
}

TEST_F(FrmEditTest, NoToTheSaveQuestionClosesAsCancelledWithTheTaskUnchanged)
{
    Open(Rows({{"S", 1}, {"T", 1}}), "IMPROP");
    RunOpener([](frmEdit& form) {
        TypeValue(form, 1, kValue, "25");
        // This No answers the save question after OK and closes the form. At the closing question
        // a No does the opposite and keeps the form open.
        test::recorder().scriptAnswer(MsgAnswer::No);
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 20);
    // A dropped edit must not mark the task as modified either.
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_EQ(gEdit.GridKind, "IMPROP");
}

TEST_F(FrmEditTest, ClosingAfterAChangeAsksAndNoKeepsTheDialogOpen)
{
    Open(Rows({{"T", 1}}), "IMPROP");
    RunOpener([](frmEdit& form) {
        TypeValue(form, 0, kValue, "25");
        test::recorder().scriptAnswer(MsgAnswer::No);
        // Escape and the direct call of reject() below both have to pass through the closing
        // question.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text, "«894»\n«938»");
        EXPECT_EQ(test::recorder().shown[0].title, form.windowTitle());
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        form.reject();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gTask.Temperatures.MeasuredValue[1], 20);
    EXPECT_EQ(gEdit.GridKind, "IMPROP");
}

TEST_F(FrmEditTest, TheGridKindComesBackWhenTheFormEndsWithoutClosing)
{
    Open(Rows({{"T", 1}}), "IMPROP");
    {
        // The form is neither shown nor closed here. The block ends its life before the last
        // check, so the kind can only have come back through its destruction.
        frmEdit form;
        form.load();
        EXPECT_EQ(gEdit.GridKind, "MISS");
    }
    EXPECT_EQ(gEdit.GridKind, "IMPROP");
}

TEST_F(FrmEditTest, NineteenRowsOpenMaximisedEighteenDoNot)
{
    for (int rows : {18, 19}) {
        StringTable table = Rows({{"T", 1}});
        // Resize takes the highest indices, not the counts: 18 rows need 17, and 8 gives the
        // columns 0 to 8.
        table.Resize(rows - 1, 8);
        // Row 0 is copied into the added rows, so each of them describes a real variable, T1.
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c <= 8; ++c)
                table(r, c) = table(0, c);
        Open(table, "IMPROP");
        bool maximised = false;
        RunOpener([&maximised](frmEdit& form) {
            // The state is read while the form is on screen and carried out in a local variable,
            // as the form is not at hand after RunOpener.
            maximised = form.isMaximized();
            QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        });
        EXPECT_EQ(maximised, rows == 19) << rows;
    }
}

TEST_F(FrmEditTest, FindMakesTheFirstMatchingRowCurrentAndTheStatusBarDescribesIt)
{
    // The rows are T1, XYB, XYA and FEED, in this order and not sorted.
    Open(Rows({{"T", 1}, {"T", 2}, {"T", 3}, {"S", 1}}), "STOCK");
    RunOpener([](frmEdit& form) {
        EXPECT_EQ(Panel1(form), " T1 [C]");
        // XY fits both XYB in row 1 and XYA in row 2; the upper one wins.
        form.findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("XY"));
        EXPECT_EQ(form.grid()->currentRow(), 1);
        EXPECT_EQ(Panel1(form), " XYB: Before the cooler [C]");
        // Lower case finds FEED, so the search ignores the case of letters.
        form.findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("fe"));
        EXPECT_EQ(form.grid()->currentRow(), 3);
        EXPECT_EQ(Panel1(form), " FEED [T/H]");
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(FrmEditTest, OnlyTheValueOfAStockRowIsEditableAndAddAndDeleteStayOff)
{
    Open(Rows({{"S", 3}}), "STOCK");
    RunOpener([](frmEdit& form) {
        // In a STOCK table just column 4 is open; under IMPROP, further down, column 5 with the
        // maximum error is open as well.
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(form.grid()->gridModel()->column(c).locked, c != kValue) << c;
        EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->isEnabled());
        EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->isEnabled());
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblUnits"))->text(), "«1797»");
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    Open(Rows({{"S", 1}}), "IMPROP");
    RunOpener([](frmEdit& form) {
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(form.grid()->gridModel()->column(c).locked, c < kValue) << c;
        // The description replaces the measurement definition.
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblUnits"))->text(), "«1243»: ");
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
}

TEST_F(FrmEditTest, TheWorkbookSheetIsNamedByTheGridKind)
{
    QList<ExcelSheet> written;
    // Takes the place of the real writer, so no file is produced: it keeps the sheets for the
    // checks and returns a file name as its result.
    SetExcelSheetsWriter([&written](const QList<ExcelSheet>& sheets, int) {
        written = sheets;
        return QStringLiteral("PRINT.xlsx");
    });
    gTask.BalanceEnd = QStringLiteral("01.03.2024 07:00");
    Open(Rows({{"T", 2}, {"S", 1}}), "IMPROP");
    RunOpener([](frmEdit& form) {
        form.cmdExcel_Click();
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    ASSERT_EQ(written.size(), 1);
    // The sheet has the kind in force while the form is open, MISS, not the IMPROP given by the
    // caller.
    EXPECT_EQ(written[0].name, "MISS");
    EXPECT_TRUE(written[0].title.startsWith("«1243»:  ... «482»: "));
    EXPECT_EQ(written[0].columnTitles.size(), 6);
    // "@" is Excel's text format; all six columns have it, so values appear as they stand in the
    // table.
    EXPECT_EQ(written[0].columnFormats, QStringList(6, "@"));
    // One grid row per sheet row: the table's columns first.
    EXPECT_EQ(written[0].table(0, 0), "XYB");
    // Column 0, row 1: the indices are the other way round than in gGridData, where the row comes
    // first.
    EXPECT_EQ(written[0].table(0, 1), "FEED");
    EXPECT_EQ(written[0].table(2, 0), "Before the cooler");
}

TEST_F(FrmEditTest, TheStocksQuestionOpensTheTableAndTheRunGoesOnAfterOk)
{
    // AskEditStocks asks for the dialog by name; this handler answers with the real editor. It
    // must be registered before the call below.
    test::recorder().onModal(QStringLiteral("frmEdit"), [] {
        test::RunOpener<frmEdit>(ShowValueTableEditor, [](frmEdit& form) {
            EXPECT_EQ(gEdit.GridKind, "STOCK");
            form.grid()->setFocus();
            form.grid()->setCurrentCell(0, kValue);
            test::TypeIntoGrid(form.grid(), QStringLiteral("17"));
            // Meant for the save question after OK. The Yes scripted outside, before
            // AskEditStocks, is for the question whether to edit the stocks and is used up by
            // then.
            test::recorder().scriptAnswer(MsgAnswer::Yes);
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
        });
    });
    // Only the table is set, not the grid kind, so the "STOCK" seen inside the editor has to come
    // from AskEditStocks.
    gGridData = Rows({{"S", 3}});
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    // Starts as false, so the true checked later must have been set by the call.
    bool ok = false;
    AskEditStocks(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gTask.Streams.MeasuredValue[3], 17);
    EXPECT_EQ(test::recorder().modalsShown, QStringList({"frmEdit"}));
}
