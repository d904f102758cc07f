// The node balance window, driven through its options: the mixer of the
// mass-balance example with two components, measured and reconciled,
// flows, components and elements, a missing measured value, the Imports and
// Exports buttons and the workbook. With VORAN_SCREENSHOT_DIR set, each state
// is also written there as a picture.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/messages/task_dialogs.h"
#include "core/platform/number_formats.h"
#include "core/task/element_matrix.h"
#include "core/task/missing_value.h"
#include "core/task/node_incidence.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/units/task_units.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/xlsx_reader.h"
#include "reports/ui/node_balance_window.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <QApplication>
#include <cmath>
#include <QDir>
#include <QTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_controls.h"

using namespace voran;

namespace {

using ::voran::test::Control;

// The buttons of one group share a base name and differ in the index in parentheses, so "optData"
// with 1 looks up "optData(1)".
QRadioButton* Option(QWidget& form, const char* name, int index)
{
    return Control<QRadioButton>(form, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
}

// Clicks near the left edge, where the circle is. By default QTest clicks the centre of the
// widget, and in a button stretched wider than its caption that point chooses nothing.
void Click(QRadioButton* option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

QString Cell(QWidget& form, const char* grid, int row, int column)
{
    QTableWidget* g = Control<QTableWidget>(form, QLatin1String(grid));
    const QTableWidgetItem* item = g ? g->item(row, column) : nullptr;
    return item ? item->text() : QStringLiteral("<none>");
}

QString Header(QWidget& form, const char* grid, int column)
{
    QTableWidget* g = Control<QTableWidget>(form, QLatin1String(grid));
    const QTableWidgetItem* item = g ? g->horizontalHeaderItem(column) : nullptr;
    return item ? item->text() : QStringLiteral("<none>");
}

// The window as a picture, when a folder for them is given.
void Picture(QWidget& form, const QString& state)
{
    const QString folder = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // The size changes only when pictures are taken, so no check after a Picture call may depend
    // on the size of the window.
    form.resize(1100, 640);
    // Lets the event loop handle the resize and repaint before the grab.
    QTest::qWait(50);
    EXPECT_TRUE(form.grab().save(folder + QStringLiteral("/balance-") + state + QStringLiteral(".png")));
}

// A window is given only a node index and takes the rest from the globals, so this fixture fills
// them for each test and resets them afterwards. A test that needs another state changes the
// globals before it constructs its window.
class BalanceWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        // The choice outlives the window that made it; one left by an earlier test would decide
        // which options open checked.
        gBalanceViewChoice = BalanceViewChoice {};
        gGuiMode = 0;
        // Copied before the matrix is overwritten below, because TearDown puts this copy back.
        elements_ = gElements;
        test::BuildMassBalanceExample();
        TaskModel& t = gTask;
        // The concentrations below are percentages: 98 and 2 add up to 100, and a flow of 60.7
        // carries 60.7 * 0.02 = 1.214 of SALT.
        t.Units.Concentration = QStringLiteral("%");
        InitTaskUnits(t);
        test::AddComponent(QStringLiteral("WATER"), QStringLiteral("Water"));
        test::AddComponent(QStringLiteral("SALT"), QStringLiteral("Sodium chloride"));
        // ComponentsAndElements clears one of these names to see the element option disabled, so
        // both must be set here.
        t.Components.DatabaseName[1] = QStringLiteral("WATER");
        t.Components.DatabaseName[2] = QStringLiteral("SODIUM CHLORIDE");
        // Streams and components count from 1. Each stream gets the same composition, so the
        // expected component flows are fixed shares of the mass flow.
        for (int s = 1; s <= t.Streams.Count; ++s) {
            t.Components.ConcType(s, 1) = t.Components.ConcType(s, 2) = QStringLiteral("M");
            t.Components.ConcMeasured(s, 1) = 98;
            t.Components.ConcMeasured(s, 2) = 2;
        }
        BuildNodeIncidence();
        mix_ = FindVariableIndex(Kind::N, QStringLiteral("MIX"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // indexes without checking them again.
        ASSERT_GT(mix_, 0);
        fromA_ = FindVariableIndex(Kind::S, QStringLiteral("FROMA"));
        fromB_ = FindVariableIndex(Kind::S, QStringLiteral("FROMB"));
        product_ = FindVariableIndex(Kind::S, QStringLiteral("PRODUCT"));
        // A single index of 0 makes the product 0, so one assertion covers the three streams.
        ASSERT_GT(fromA_ * fromB_ * product_, 0);
        // Element E1 all of the water and half of the salt, E2 the other half.
        ElementMatrix& m = gElements;
        m = ElementMatrix {};
        // The arrays need their size before the writes to index 2 below.
        ResizeReactionArrays(2, 2, m);
        m.ElementCount = 2;
        m.Symbols[1] = QStringLiteral("O");
        m.Symbols[2] = QStringLiteral("CL");
        // The first index is the element, the second the component. Each component's fractions add
        // up to 1, so the element flows add up to the mass flow: O gets 0.98 + 0.5 * 0.02 = 0.99
        // of a stream and CL 0.5 * 0.02 = 0.01.
        m.MassFractions(1, 1) = 1.0;
        m.MassFractions(1, 2) = 0.5;
        m.MassFractions(2, 2) = 0.5;
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp; elements_ is filled before the
        // first of them, so the copy is valid here in that case too.
        gElements = elements_;
        gBalanceViewChoice = BalanceViewChoice {};
        gGuiMode = 0;
        gTask = gTaskEmpty;
        // solve() copies the task here, and a later test must not find that solution.
        gTaskSolved = gTaskEmpty;
    }
    // As after a run: FROMA 59.6 and FROMB 40 reconciled into PRODUCT 99.6.
    void solve()
    {
        TaskModel& t = gTask;
        // Solved holds -1 for a solved task and 0 for an unsolved one. DataChoice follows the same
        // pattern, with -1 for the reconciled values.
        t.Solved = -1;
        // Every stream starts from its measured value, then two are overwritten. PRODUCT keeps
        // 99.6, and 59.6 + 40 = 99.6 closes the balance.
        t.Streams.CalculatedValue = t.Streams.MeasuredValue;
        t.Streams.CalculatedValue[fromA_] = 59.6;
        t.Streams.CalculatedValue[fromB_] = 40;
        // With unchanged concentrations the component and element flows balance as well once the
        // mass flows do.
        t.Components.ConcCalculated = t.Components.ConcMeasured;
        // Copied last, so that the solved task includes the flag and the values set above.
        gTaskSolved = t;
    }
    int mix_ = 0, fromA_ = 0, fromB_ = 0, product_ = 0;
    ElementMatrix elements_;
};

TEST_F(BalanceWindow, AnUnsolvedTaskShowsTheMeasuredFlowBalance)
{
    // Compared at the end: opening and showing the window must leave the task as it was.
    const TaskModel before = gTask;
    frmBal form(mix_);
    form.show();
    // Only the end of the caption is compared, so the text in front of it may change.
    EXPECT_EQ(form.windowTitle().right(QStringLiteral("  [Node balance MIX]").size()), QStringLiteral("  [Node balance MIX]"));
    EXPECT_TRUE(Option(form, "optData", 0)->isChecked());
    // There is no solution yet, so the reconciled values cannot be chosen.
    EXPECT_FALSE(Option(form, "optData", 1)->isEnabled());
    EXPECT_TRUE(Option(form, "optBalance", 0)->isChecked());
    EXPECT_TRUE(Option(form, "optBalance", 1)->isEnabled());
    EXPECT_TRUE(Option(form, "optBalance", 2)->isEnabled());
    EXPECT_EQ(Header(form, "grdIn", 0), GetText(443));
    EXPECT_EQ(Header(form, "grdOut", 0), GetText(444));
    EXPECT_EQ(Header(form, "grdSum", 0), GetText(462));
    EXPECT_EQ(Header(form, "grdIn", 1), QStringLiteral("MF [T/H]"));
    EXPECT_EQ(Cell(form, "grdIn", 0, 0), QStringLiteral("FROMA"));
    EXPECT_EQ(Cell(form, "grdIn", 0, 1), FormatAdaptive2(60.7));
    EXPECT_EQ(Cell(form, "grdIn", 1, 0), QStringLiteral("FROMB"));
    EXPECT_EQ(Cell(form, "grdIn", 2, 0), GetText(446));
    // The row after the last inlet is the total: 60.7 + 40 = 100.7.
    EXPECT_EQ(Cell(form, "grdIn", 2, 1), FormatAdaptive2(100.7));
    EXPECT_EQ(Cell(form, "grdOut", 0, 0), QStringLiteral("PRODUCT"));
    EXPECT_EQ(Cell(form, "grdSum", 0, 0), GetText(2003));
    // The imbalance is outlets minus inlets, 99.6 - 100.7 = -1.1, so a negative value means that
    // more goes in than comes out.
    EXPECT_EQ(Cell(form, "grdSum", 0, 1), FormatAdaptive2(99.6 - 100.7));
    // The percentage relates the imbalance to the mean of both sides: -1.1 / ((99.6 + 100.7) / 2)
    // * 100 is the same as 200 * -1.1 / 200.3, about -1.1 %.
    EXPECT_EQ(Cell(form, "grdSum", 1, 1), FormatAdaptive2(200 * (99.6 - 100.7) / 200.3) + QLatin1Char('%'));
    EXPECT_FALSE(Control<QLabel>(form, "lblMissing")->isVisible());
    // Raw view: Imports and Exports are there.
    EXPECT_TRUE(Control<QPushButton>(form, "cmdImports")->isVisible());
    EXPECT_TRUE(Control<QPushButton>(form, "cmdExports")->isVisible());
    EXPECT_EQ(Control<QLabel>(form, "lblName1")->text(), QStringLiteral("MIX"));
    EXPECT_EQ(Control<QLabel>(form, "lblDesc1")->text(), QStringLiteral("Product mixer"));
    // MIX has no heat node. The boiler test below checks the case in which the type shows.
    EXPECT_FALSE(Control<QLabel>(form, "lblType")->isVisible());
    Picture(form, QStringLiteral("measured-flows"));
    EXPECT_EQ(gTask, before);
}

// The mixer with FROMB's measured value missing: its cell, the inlet total
// and the imbalance stay empty, and the window says why.
TEST_F(BalanceWindow, AMissingMeasuredValueLeavesItsTotalsEmpty)
{
    // Changed before the window is constructed, so that its first tables already have the gap.
    gTask.Streams.MeasuredValue[fromB_] = kMissingValue;
    frmBal form(mix_);
    form.show();
    EXPECT_EQ(Cell(form, "grdIn", 1, 0), QStringLiteral("FROMB"));
    EXPECT_EQ(Cell(form, "grdIn", 1, 1), QString());
    EXPECT_EQ(Cell(form, "grdIn", 2, 1), QString());
    // MIX has one outlet, so row 1 is the outlet total. The gap is on the inlet side, and this
    // total stays filled.
    EXPECT_EQ(Cell(form, "grdOut", 1, 1), FormatAdaptive2(99.6));
    EXPECT_EQ(Cell(form, "grdSum", 0, 1), QString());
    // Without an imbalance there is nothing to relate, so the percentage row is left out rather
    // than shown empty.
    EXPECT_EQ(Control<QTableWidget>(form, "grdSum")->rowCount(), 1);
    QLabel* note = Control<QLabel>(form, "lblMissing");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), GetText(9846));
    Picture(form, QStringLiteral("missing-value"));
}

TEST_F(BalanceWindow, ReconciledValuesHideImportsAndExports)
{
    solve();
    // Set before the window is constructed, since the window takes its first options from the
    // remembered choice.
    gBalanceViewChoice.DataChoice = -1;
    frmBal form(mix_);
    form.show();
    EXPECT_TRUE(Option(form, "optData", 1)->isChecked());
    EXPECT_EQ(Cell(form, "grdIn", 0, 1), FormatAdaptive2(59.6));
    EXPECT_EQ(Cell(form, "grdIn", 2, 1), FormatAdaptive2(99.6));
    EXPECT_EQ(Cell(form, "grdSum", 0, 1), FormatAdaptive2(0));
    // A closed balance has no percentage row either; only the zero imbalance is listed.
    EXPECT_EQ(Control<QTableWidget>(form, "grdSum")->rowCount(), 1);
    EXPECT_FALSE(Control<QPushButton>(form, "cmdImports")->isVisible());
    EXPECT_FALSE(Control<QPushButton>(form, "cmdExports")->isVisible());
    Picture(form, QStringLiteral("reconciled-flows"));
    // Back to the raw values: the buttons return.
    Click(Option(form, "optData", 0));
    // A click also updates the remembered choice, which the next window starts from.
    EXPECT_EQ(gBalanceViewChoice.DataChoice, 0);
    EXPECT_EQ(Cell(form, "grdIn", 0, 1), FormatAdaptive2(60.7));
    EXPECT_TRUE(Control<QPushButton>(form, "cmdImports")->isVisible());
    // A task without a solution opens raw, whatever was chosen.
    gBalanceViewChoice.DataChoice = -1;
    // Only the flag is cleared. gTaskSolved still holds the solution, so this checks that the
    // window goes by the flag.
    gTask.Solved = 0;
    frmBal unsolved(mix_);
    unsolved.show();
    EXPECT_TRUE(Option(unsolved, "optData", 0)->isChecked());
    EXPECT_FALSE(Option(unsolved, "optData", 1)->isEnabled());
}

TEST_F(BalanceWindow, ComponentsAndElements)
{
    solve();
    frmBal form(mix_);
    form.show();
    Click(Option(form, "optBalance", 1));
    EXPECT_EQ(gBalanceViewChoice.BalanceChoice, 1);
    EXPECT_EQ(Header(form, "grdIn", 1), QStringLiteral("MF [T/H]"));
    EXPECT_EQ(Header(form, "grdIn", 2), QStringLiteral("WATER"));
    EXPECT_EQ(Header(form, "grdIn", 3), QStringLiteral("SALT"));
    EXPECT_EQ(Header(form, "grdOut", 3), QStringLiteral("SALT"));
    EXPECT_EQ(Cell(form, "grdIn", 0, 3), FormatAdaptive2(60.7 * 0.02));
    // Each component has its own imbalance, again outlets minus inlets: 1.992 - 2.014 = -0.022 for
    // SALT.
    EXPECT_EQ(Cell(form, "grdSum", 0, 3), FormatAdaptive2(99.6 * 0.02 - 100.7 * 0.02));
    Picture(form, QStringLiteral("components"));
    Click(Option(form, "optBalance", 2));
    EXPECT_EQ(Header(form, "grdIn", 2), QStringLiteral("O"));
    EXPECT_EQ(Header(form, "grdIn", 3), QStringLiteral("CL"));
    // Measured: column 1 the mass flow; O = 98 % + 1 % of it.
    EXPECT_EQ(Cell(form, "grdIn", 0, 1), FormatAdaptive2(60.7));
    EXPECT_EQ(Cell(form, "grdIn", 0, 2), FormatAdaptive2(60.7 * 0.99));
    EXPECT_EQ(Cell(form, "grdIn", 0, 3), FormatAdaptive2(60.7 * 0.01));
    Picture(form, QStringLiteral("elements"));
    // Reconciled: column 1 the sum of the element flows.
    Click(Option(form, "optData", 1));
    // For FROMA the sum is 59.6 * 0.99 + 59.6 * 0.01 = 59.6, the reconciled mass flow again.
    EXPECT_EQ(Cell(form, "grdIn", 0, 1), FormatAdaptive2(59.6));
    EXPECT_EQ(Cell(form, "grdSum", 0, 2), FormatAdaptive2(0));
    // A component without a database name disables the elements, and the
    // remembered choice falls back to the flows.
    gTask.Components.DatabaseName[2].clear();
    // A new window is needed to see the cleared name. The remembered choice is still 2 from the
    // click above, which makes this a test of the fallback.
    frmBal again(mix_);
    again.show();
    EXPECT_FALSE(Option(again, "optBalance", 2)->isEnabled());
    EXPECT_TRUE(Option(again, "optBalance", 0)->isChecked());
}

// The boiler of the steam example as a heat node: water in, steam out, the
// fuel's heat; the type shows, and the option names the heat flows.
TEST(BalanceWindowHeatNode, TheBoilerShowsItsHeatFlows)
{
    // This test has no fixture, so it resets the choice and builds its task itself, and empties
    // the task at its end.
    gBalanceViewChoice = BalanceViewChoice {};
    test::BuildSteamExample();
    TaskModel& t = gTask;
    BuildNodeIncidence();
    const int boiler = FindVariableIndex(Kind::N, QStringLiteral("BOILER"));
    ASSERT_GT(boiler, 0);
    int hn = 0;
    // hn receives the index of the new heat node, and the loop below writes into that node's
    // entries.
    AddHeatNodeOfNode(boiler, hn);
    ASSERT_GT(hn, 0);
    for (int k = 1; k <= t.Nodes.StreamCount[boiler]; ++k) {
        // The node's stream entries can carry a sign; the absolute value is the stream's index.
        const int s = std::abs(t.Nodes.Streams(boiler, k));
        // Energy streams and streams without a temperature variable have nothing to link and keep
        // what AddHeatNodeOfNode gave them.
        if (t.Energy[s] == 1 || t.ModelTemperature[s].Variable <= 0)
            continue;
        t.HeatNodes.StreamVars(hn, k, kEndFunction) = -3;
        // The temperature and pressure of this end point to the stream's own model variables. k is
        // the position in the node's stream list, not the stream index.
        t.HeatNodes.StreamVars(hn, k, kEndTemperature) = t.ModelTemperature[s].Variable;
        t.HeatNodes.StreamVars(hn, k, kEndPressure) = t.ModelPressure[s].Variable;
    }
    // Taken after the heat node is set up; an earlier copy would differ from the task in the
    // comparison at the end.
    const TaskModel before = gTask;
    frmBal form(boiler);
    form.show();
    EXPECT_TRUE(Control<QLabel>(form, "lblType")->isVisible());
    EXPECT_EQ(Control<QLabel>(form, "lblType1")->text(), GetText(377));
    // In a Qt button text "&&" shows as one "&", while a single one would mark a shortcut key.
    EXPECT_EQ(Option(form, "optBalance", 0)->text(), GetText(2167) + QStringLiteral(" && ") + GetText(1577));
    EXPECT_FALSE(Option(form, "optBalance", 1)->isEnabled());
    // FW and QFUEL in, BD and LS out; the water and steam carry heat.
    EXPECT_EQ(Cell(form, "grdIn", 0, 0), QStringLiteral("FW"));
    EXPECT_NE(Cell(form, "grdIn", 0, 2), QString());
    EXPECT_EQ(Cell(form, "grdIn", 0, 3), FormatAdaptive2(105.3));
    // Row 1 is QFUEL, whose 352.8 stands in the heat flow column.
    EXPECT_EQ(Cell(form, "grdIn", 1, 2), FormatAdaptive2(352.8));
    EXPECT_EQ(Cell(form, "grdOut", 1, 0), QStringLiteral("LS"));
    EXPECT_NE(Cell(form, "grdOut", 1, 6), QString());
    EXPECT_NE(Cell(form, "grdSum", 0, 2), QString());
    Picture(form, QStringLiteral("heat-node"));
    EXPECT_EQ(gTask, before);
    gTask = gTaskEmpty;
}

TEST_F(BalanceWindow, OneComponentShowsOnlyTheFlowBalance)
{
    // The second component stays in the arrays but is no longer counted, so one component is left
    // and the remembered choice of 1 has to fall back to the flows.
    gTask.Components.Count = 1;
    gBalanceViewChoice.BalanceChoice = 1;
    frmBal form(mix_);
    form.show();
    EXPECT_TRUE(Option(form, "optBalance", 0)->isChecked());
    EXPECT_FALSE(Option(form, "optBalance", 1)->isEnabled());
    EXPECT_FALSE(Option(form, "optBalance", 2)->isEnabled());
}

// The Balance buttons of the node and exchanger editors and the flowsheet
// open the window through the registry, for a node or an exchanger.
TEST_F(BalanceWindow, OpenedThroughTheRegistryItLeavesCancelledSet)
{
    // The opener can be found by name only after this registration.
    registerBalanceForm();
    // The window is modal: close it as soon as it shows, keeping its caption.
    QString caption;
    // The timer must be set before the opener is called, because that call returns only when the
    // window is closed. The timer then fires inside the window's own event loop.
    auto closeWhenShown = [&caption] {
        QTimer::singleShot(0, [&caption] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmBal") && w->isVisible()) {
                    caption = w->windowTitle();
                    // The object name stands in for a type check here: only the balance window, a
                    // QDialog, may be called frmBal.
                    static_cast<QDialog*>(w)->reject();
                }
        });
    };
    closeWhenShown();
    gEdit.Kind = 2;
    gEdit.Index = mix_;
    // Cleared first, so that a true value afterwards can only come from this opening.
    gCancelled = false;
    const ModalFormOpener* open = findModalForm(QStringLiteral("frmBal"));
    ASSERT_NE(open, nullptr);
    (*open)();
    EXPECT_TRUE(gCancelled);
    // Replaces the mixer task, so mix_ is not valid from here on. Index 1 is now the exchanger E1.
    test::BuildWaterCoolerExample();
    // A single-shot timer fires once, so the second opening needs its own.
    closeWhenShown();
    gEdit.Kind = 3;
    gEdit.Index = 1;
    gCancelled = false;
    // Cleared so that the check below covers only the messages of the second opening.
    test::recorder().clear();
    (*open)();
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(caption.endsWith(QStringLiteral("[") + GetText(436) + QStringLiteral(" E1]")));
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gEdit.Kind, 3);
}

// The cells hold the full values, shown as the grids show them, so that the
// sheet adds up.
TEST_F(BalanceWindow, TheWorkbookHoldsTheThreeTablesOneBelowTheOther)
{
    // Four decimals tell the full value from the 60.7 of the grid. The inlets then add up to
    // 100.7123.
    gTask.Streams.MeasuredValue[fromA_] = 60.7123;
    QList<ExcelSheet> written;
    // The replacement keeps the sheets in memory instead of writing a file, and the previous
    // writer is returned for restoring.
    const ExcelSheetsWriter kept = SetExcelSheetsWriter([&](const QList<ExcelSheet>& sheets, int layout) {
        written = sheets;
        EXPECT_EQ(layout, 7);
        return QStringLiteral("PRINT.xlsx");
    });
    frmBal form(mix_);
    form.show();
    QTest::mouseClick(Control<QPushButton>(form, "cmdExcel"), Qt::LeftButton);
    // Restored before the assertions that can end the test, because the replacement refers to
    // local variables.
    SetExcelSheetsWriter(kept);
    ASSERT_EQ(written.size(), 1);
    const ExcelSheet& s = written[0];
    EXPECT_EQ(s.name, GetText(50, 0));
    EXPECT_EQ(s.title, GetText(437) + QStringLiteral(" MIX (Product mixer) - ") + GetText(433) + QStringLiteral("  (") +
                           GetText(2167) + QLatin1Char(')'));
    EXPECT_EQ(s.columnTitles.value(0), GetText(132));
    EXPECT_EQ(s.columnFormats.value(0), QStringLiteral("@"));
    // The first index is the column, the second the row: v(1, 2) is the flow of FROMA in row 2.
    const Table2D<QVariant>& v = s.values;
    ASSERT_TRUE(v.IsCreated());
    // Row 0 empty, row 1 the inlet heading, rows 2..4 the inlets and total,
    // an empty row, the outlet heading, PRODUCT, the total, an empty row,
    // the summary heading and its two rows.
    EXPECT_EQ(v(0, 1).toString(), GetText(443));
    EXPECT_EQ(v(0, 2).toString(), QStringLiteral("FROMA"));
    EXPECT_DOUBLE_EQ(v(1, 2).toDouble(), 60.7123);
    EXPECT_EQ(v(1, 2).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(v(1, 11).toDouble(), 99.6 - 100.7123);
    // Each number cell shows as its grid cell: 60.7 and -1.11.
    ASSERT_TRUE(bool(s.finish));
    XlsxSheet cells;
    XlsxSheetLayout layout;
    // Table row r lands in sheet row headRow + 1 + r, so FROMA in row 2 goes to 9 and the
    // imbalance in row 11 to 18.
    layout.headRow = 6;
    s.finish(cells, layout);
    auto formatAt = [&](int row, int column) {
        for (const XlsxSheetLayout::CellStyle& style : layout.cellStyles)
            if (style.row == row && style.column == column)
                return style.numberFormat;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(Cell(form, "grdIn", 0, 1), QStringLiteral("60.7"));
    EXPECT_EQ(formatAt(6 + 1 + 2, 1), QStringLiteral("00.0"));
    EXPECT_EQ(Cell(form, "grdSum", 0, 1), QStringLiteral("-1.11"));
    EXPECT_EQ(formatAt(6 + 1 + 11, 1), QStringLiteral("0.00"));
    EXPECT_EQ(formatAt(6 + 1 + 2, 0), QStringLiteral("<none>"));
    EXPECT_EQ(v(0, 6).toString(), GetText(444));
    EXPECT_EQ(v(0, 10).toString(), GetText(462));
    EXPECT_EQ(v(0, 11).toString(), GetText(2003));
    EXPECT_EQ(v(1, 12).typeId(), QMetaType::QString) << "a percentage stays a text";
    // Row 12, the percentage, is the last one; nothing follows the summary.
    EXPECT_EQ(v.Upper2(), 12);
}

// The water cooler's exchanger: hot side, cold side and the imbalance, the
// labels below the grids, only the flow balance, and a workbook whose
// sections are named by the streams.
class ExchangerBalanceWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        gBalanceViewChoice = BalanceViewChoice {};
        gGuiMode = 0;
        test::BuildWaterCoolerExample();
    }
    void TearDown() override
    {
        gBalanceViewChoice = BalanceViewChoice {};
        gTask = gTaskEmpty;
        gTaskSolved = gTaskEmpty;
    }
};

TEST_F(ExchangerBalanceWindow, ShowsBothSidesAndTheLabels)
{
    // Components are remembered on purpose: an exchanger has only the flow balance and must open
    // with it all the same.
    gBalanceViewChoice.BalanceChoice = 1;
    const TaskModel before = gTask;
    frmBal form(NodeBalanceView::kExchanger, 1);
    form.show();
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("  [") + GetText(436) + QStringLiteral(" E1]")));
    EXPECT_EQ(Control<QLabel>(form, "lblName")->text(), GetText(542) + QStringLiteral(": "));
    EXPECT_EQ(Control<QLabel>(form, "lblName1")->text(), QStringLiteral("E1"));
    EXPECT_EQ(Control<QLabel>(form, "lblDesc1")->text(), QStringLiteral("Cooler of the heated water"));
    EXPECT_EQ(Control<QLabel>(form, "lblHotStrm1")->text(), QStringLiteral("HW"));
    EXPECT_EQ(Control<QLabel>(form, "lblColdStrm1")->text(), QStringLiteral("CW"));
    EXPECT_TRUE(Control<QLabel>(form, "lblSum")->isVisible());
    // Only the flow rates and heat flows.
    EXPECT_TRUE(Option(form, "optBalance", 0)->isChecked());
    EXPECT_EQ(Option(form, "optBalance", 0)->text(), GetText(2167) + QStringLiteral(" && ") + GetText(537));
    EXPECT_FALSE(Option(form, "optBalance", 1)->isEnabled());
    EXPECT_FALSE(Option(form, "optBalance", 2)->isEnabled());
    EXPECT_EQ(Header(form, "grdIn", 0), QString());
    EXPECT_EQ(Header(form, "grdIn", 2), GetText(1288, 0) + QStringLiteral(" [GJ/H]"));
    EXPECT_EQ(Header(form, "grdSum", 1), QStringLiteral("MF [T/H]"));
    EXPECT_EQ(Cell(form, "grdIn", 0, 0), GetText(443));
    EXPECT_EQ(Cell(form, "grdIn", 0, 1), FormatAdaptive2(101.5));
    EXPECT_EQ(Cell(form, "grdIn", 2, 3), FormatAdaptive2(40));
    EXPECT_EQ(Cell(form, "grdOut", 1, 3), FormatAdaptive2(41.5));
    EXPECT_EQ(Cell(form, "grdSum", 0, 0), GetText(439));
    EXPECT_NE(Cell(form, "grdSum", 0, 2), QString());
    EXPECT_TRUE(Cell(form, "grdSum", 1, 2).endsWith(QLatin1Char('%')));
    const QLabel* lmtd = Control<QLabel>(form, "lblLMTD");
    EXPECT_TRUE(lmtd->isVisible());
    EXPECT_TRUE(lmtd->text().startsWith(GetText(1291) + QStringLiteral(" [C]:  ")));
    // The logarithmic mean of the temperature differences at the two ends, 98.5 and 80: 18.5 /
    // ln(1.23125) is about 88.9. The smaller of the two, 80, is the minimum checked below.
    EXPECT_TRUE(lmtd->text().endsWith(FormatAdaptive2((98.5 - 80) / std::log(98.5 / 80))));
    EXPECT_TRUE(Control<QLabel>(form, "lblHTC")->text().startsWith(GetText(1290) + QStringLiteral(" [W/M^2/K]:  ")));
    EXPECT_TRUE(Control<QLabel>(form, "lblHotCP")->text().startsWith(GetText(1289, 0)));
    EXPECT_EQ(Control<QLabel>(form, "lblMinTD")->text(), GetText(1292) + QStringLiteral(" [C]:  ") + FormatAdaptive2(80));
    EXPECT_TRUE(Control<QPushButton>(form, "cmdImports")->isVisible());
    Picture(form, QStringLiteral("exchanger"));
    // Without the balancing flag the labels are empty.
    gTask.Exchangers.Balancing[1] = 0;
    frmBal plain(NodeBalanceView::kExchanger, 1);
    plain.show();
    EXPECT_EQ(Control<QLabel>(plain, "lblHTC")->text(), QString());
    EXPECT_EQ(Control<QLabel>(plain, "lblHotCP")->text(), QString());
    // Set back so that the comparison with the earlier copy tests the windows and not this change.
    gTask.Exchangers.Balancing[1] = 1;
    EXPECT_EQ(gTask, before);
}

TEST_F(ExchangerBalanceWindow, TheWorkbookNamesItsSectionsByTheStreams)
{
    QList<ExcelSheet> written;
    const ExcelSheetsWriter kept = SetExcelSheetsWriter([&](const QList<ExcelSheet>& sheets, int) {
        written = sheets;
        return QStringLiteral("PRINT.xlsx");
    });
    frmBal form(NodeBalanceView::kExchanger, 1);
    form.show();
    QTest::mouseClick(Control<QPushButton>(form, "cmdExcel"), Qt::LeftButton);
    SetExcelSheetsWriter(kept);
    ASSERT_EQ(written.size(), 1);
    const ExcelSheet& s = written[0];
    EXPECT_EQ(s.name, GetText(542, 0));
    EXPECT_EQ(s.title, GetText(436) + QStringLiteral(" E1"));
    EXPECT_EQ(s.columnTitles.value(0), GetText(132));
    const Table2D<QVariant>& v = s.values;
    ASSERT_TRUE(v.IsCreated());
    // Row 0 empty; the hot stream, its three rows; an empty row; the cold
    // stream and its rows; an empty row; text 436 and the two summary rows.
    EXPECT_EQ(v(0, 1).toString(), QStringLiteral("HW"));
    EXPECT_EQ(v(0, 2).toString(), GetText(443));
    EXPECT_DOUBLE_EQ(v(1, 2).toDouble(), 101.5);
    EXPECT_EQ(v(0, 6).toString(), QStringLiteral("CW"));
    EXPECT_EQ(v(0, 11).toString(), GetText(436));
    EXPECT_EQ(v(0, 12).toString(), GetText(439));
    // The hot stream takes rows 1 to 4, the cold stream 6 to 9 and the summary 11 to 13, with an
    // empty row between them.
    EXPECT_EQ(v.Upper2(), 13);
}

// Written for real and read back: the sections and the full values as
// numbers.
TEST_F(ExchangerBalanceWindow, TheWorkbookReadsBackWithItsNumbers)
{
    const QString folder = test::freshFolder(QStringLiteral("balance-print"));
    // The print job, the print folder and the opener are global, so each is kept here and put back
    // before the first assertion that can end the test.
    const ExcelPrintJob keptJob = gPrintJob;
    const QString keptPrint = gFolders.UserPrint;
    gFolders.UserPrint = folder;
    QStringList opened;
    // Collects the path instead of opening the finished workbook in another program.
    const ExportOpener keptOpener = SetExportOpener([&](const QString& path) { opened << path; });
    frmBal form(NodeBalanceView::kExchanger, 1);
    // Called on the view directly, so the window need not be shown or clicked.
    const QString path = form.view().WriteWorkbook();
    SetExportOpener(keptOpener);
    gFolders.UserPrint = keptPrint;
    gPrintJob = keptJob;
    ASSERT_EQ(path, folder + QStringLiteral("PRINT.xlsx"));
    QList<XlsxSheet> book;
    QString error;
    ASSERT_TRUE(ReadXlsxWorkbook(path, book, &error)) << error.toStdString();
    ASSERT_EQ(book.size(), 1);
    const XlsxSheet& s = book[0];
    EXPECT_EQ(s.name, GetText(542, 0));
    // The column titles in row 7, the tables from row 8.
    auto cell = [&](int row, int column) { return s.rows.value(row - 1).value(column); };
    EXPECT_EQ(cell(7, 0).toString(), GetText(132));
    // Table row r is sheet row 8 + r: HW in row 1 is read at 9, CW in row 6 at 14 and the summary
    // heading in row 11 at 19.
    EXPECT_EQ(cell(9, 0).toString(), QStringLiteral("HW"));
    EXPECT_EQ(cell(14, 0).toString(), QStringLiteral("CW"));
    EXPECT_EQ(cell(19, 0).toString(), GetText(436));
    EXPECT_EQ(cell(10, 1).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(cell(10, 1).toDouble(), 101.5);
    // The heat flows are full values, shown with one decimal as in the grid.
    const double q = cell(10, 2).toDouble();
    EXPECT_EQ(cell(10, 2).typeId(), QMetaType::Double);
    // The view's own table holds the grid's texts and is indexed by row first, unlike the sheet's
    // values: (0, 2) is the heat flow in the first row.
    EXPECT_EQ(FormatAdaptive2(q), form.view().Table(NodeBalanceView::kInlets)(0, 2));
    // The text read back as a number differs from the cell, which proves that the sheet holds more
    // digits than the grid shows.
    EXPECT_NE(q, form.view().Table(NodeBalanceView::kInlets)(0, 2).toDouble());
    EXPECT_EQ(cell(20, 0).toString(), GetText(439));
}

}  // namespace
