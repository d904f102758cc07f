// The editor grid driven by keys: moving with Enter, Backspace and Delete,
// names that rename their items at once, rows typed below the table that
// become items, the fixed columns of a grid scrolled sideways, and the checks
// before OK.
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/grid_routines.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Every test starts from numbered texts, which show text n as «n», a task with T1 to T3 and an
// empty recorder. The recorder collects beeps and messages, so tests can count them and script
// answers without a user. The grid table and the task are globals, which is why setup fills them
// anew.
class EditorGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts();
        test::TaskWithTemperatures({QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")});
        // Comes last, so that only what the test itself causes is counted.
        test::recorder().clear();
    }
    void TearDown() override
    {
        // The window and grid of a test are local to its body and gone by now; the editing state
        // and texts kept outside them have to be reset separately.
        ResetEditGrid();
        ResetLanguageTexts();
    }

    // A shown grid of kind T over gGridData: the three temperatures.
    EditorGrid* ShowTemperatureGrid(QWidget& window)
    {
        // The arguments are upper bounds, not sizes: rows 0 to 2 and columns 0 to 4.
        // DescGridColumns below takes the number of columns instead, hence 5.
        gGridData = StringTable(2, 4);
        for (int r = 0; r < 3; ++r) {
            // Grid rows count from 0 and task items from 1, so row 0 shows item 1. Column 1, the
            // description, stays empty, and the Backspace test relies on that.
            gGridData(r, 0) = ValueAt(gTask.Temperatures.Name, r + 1);
            gGridData(r, 2) = QStringLiteral("M");
            gGridData(r, 3) = QStringLiteral("300");
            gGridData(r, 4) = QStringLiteral("1");
        }
        // The window owns the grid and deletes it. The grid gets only the address of the global
        // table, so tests can read typed text straight from gGridData.
        auto* grid = new EditorGrid(&window);
        grid->setTable(&gGridData);
        DescGridColumns(grid, gGridData, GridKind::Temperatures, 5);
        window.resize(700, 300);
        grid->resize(680, 280);
        window.show();
        grid->setFocus();
        return grid;
    }
};

}  // namespace

TEST_F(EditorGridTest, EnterRunsAlongTheRowThenToTheNextRowAndBeepsOnTheLast)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    // Column 3 is the last but one: the first Enter goes to column 4, the second wraps to column 0
    // of row 1, both silently.
    grid->setCurrentCell(0, 3);
    test::TypeIntoGrid(grid, QStringLiteral("\r"));
    EXPECT_EQ(grid->currentColumn(), 4);
    test::TypeIntoGrid(grid, QStringLiteral("\r"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 0);
    EXPECT_EQ(test::recorder().beeps, 0);

    // The bottom right cell has nothing after it, so Enter leaves the cursor in place and beeps
    // once.
    grid->setCurrentCell(2, 4);
    test::TypeIntoGrid(grid, QStringLiteral("\r"));
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 4);
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(EditorGridTest, BackspaceInAnEmptyCellActsAsEnterAndDeleteDoesNothing)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    grid->setCurrentCell(0, 1);  // the empty description
    // The character 7f stands for the Delete key. In an empty cell it only beeps.
    test::TypeIntoGrid(grid, QStringLiteral("\x7f"));
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(test::recorder().beeps, 1);
    // Backspace beeps as well, but also moves on as Enter would. The recorder is not cleared in
    // between, so the count reaches 2.
    test::TypeIntoGrid(grid, QStringLiteral("\b"));
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_EQ(test::recorder().beeps, 2);
    EXPECT_EQ(gGridData(0, 1), QString());
}

TEST_F(EditorGridTest, TypedKeysAreFilteredAndCommittedAsTheyCome)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    grid->setCurrentCell(1, 3);
    // The comma is taken as a decimal point, so the second point is refused with the one beep: 1,
    // then 1., 1.2, and after the refusal 1.23.
    test::TypeIntoGrid(grid, QStringLiteral("1,2.3"));
    EXPECT_EQ(gGridData(1, 3), QStringLiteral("1.23"));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(gGridChanged, -1);
    // The cell editor is still open, which shows that the table was updated while typing and not
    // on leaving the cell.
    ASSERT_NE(grid->cellEditor(), nullptr);
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("1.23"));
}

TEST_F(EditorGridTest, TypedNameRenamesItsItemAtOnce)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    grid->setCurrentCell(1, 0);
    // Letters are turned into capitals, and row 1 renames item 2. The count staying at 3 shows
    // that no new item was made.
    test::TypeIntoGrid(grid, QStringLiteral("tout"));
    EXPECT_EQ(gGridData(1, 0), QStringLiteral("TOUT"));
    EXPECT_EQ(gTask.Temperatures.Name[2], QStringLiteral("TOUT"));
    EXPECT_EQ(gTask.Temperatures.Count, 3);
}

TEST_F(EditorGridTest, TypingBelowTheTableCreatesAnItemWithAFreeName)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    // Gives the cursor a row 3 to stand on, below the three items.
    grid->gridModel()->addBlankRow();
    grid->setCurrentCell(3, 1);
    test::TypeIntoGrid(grid, QStringLiteral("Outlet"));
    // Typing a description is enough to make an item, which gets the free name T4. Task, table and
    // model must then agree: 4 items, upper row bound 3 and 4 rows, with the cursor still in the
    // cell being typed.
    EXPECT_EQ(gTask.Temperatures.Count, 4);
    EXPECT_EQ(gTask.Temperatures.Name[4], QStringLiteral("T4"));
    ASSERT_EQ(gGridData.Upper1(), 3);
    EXPECT_EQ(gGridData(3, 0), QStringLiteral("T4"));
    EXPECT_EQ(gGridData(3, 1), QStringLiteral("Outlet"));
    EXPECT_EQ(grid->gridModel()->rowCount(), 4);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(EditorGridTest, FirstNameTypedErasedAndRetypedMakesOneItem)
{
    test::TaskWithTemperatures({});
    // A table of five columns without rows, so the very first key has to create the item.
    gGridData = EmptyStringTable(5);
    QWidget window;
    auto* grid = new EditorGrid(&window);
    grid->setTable(&gGridData);
    DescGridColumns(grid, gGridData, GridKind::Temperatures, 5);
    window.show();
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    // A creates the item, Backspace empties its name and B names it again. Were the emptied row no
    // longer tied to its item, B would add a second one.
    test::TypeIntoGrid(grid, QStringLiteral("A\bB"));
    EXPECT_EQ(gTask.Temperatures.Count, 1);
    EXPECT_EQ(gTask.Temperatures.Name[1], QStringLiteral("B"));
}

TEST_F(EditorGridTest, LockedCellsTakeNoKeys)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    // A locked column opens no cell editor at all, so the key has nowhere to go and the 300 stays.
    grid->setColumnLocked(3, true);
    grid->setCurrentCell(0, 3);
    test::TypeIntoGrid(grid, QStringLiteral("9"));
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(gGridData(0, 3), QStringLiteral("300"));
}

TEST_F(EditorGridTest, GridScrolledRightKeepsItsFixedColumns)
{
    QWidget window;
    gGridData = StringTable(4, 5);
    for (int r = 0; r < 5; ++r)
        gGridData(r, 0) = QStringLiteral("C%1").arg(r + 1);
    auto* grid = new EditorGrid(&window);
    grid->setTable(&gGridData);
    DescGridColumns(grid, gGridData, GridKind::Concentrations, 6);
    // A twip is 1/1440 inch, so this column is slightly over an inch wide, which helps to make the
    // columns exceed the 420 pixels of the grid.
    grid->setColumnWidthTwips(5, 1500);
    grid->setColumnButton(2, true);
    // Wide enough that the last column fits beside the fixed ones: a column
    // wider than the scrolling area shows its right part when scrolled fully.
    grid->resize(420, 200);
    window.resize(430, 210);
    window.show();
    grid->setCurrentCell(0, 5);
    // Without a scroll range the positions checked below would hold for an unscrolled grid too and
    // prove nothing.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QTableView* fixed = grid->fixedPane();
    ASSERT_TRUE(fixed->isVisible());
    // The pane over the grid shows columns 0 and 1 only; the others are hidden in it, so that they
    // scroll in the main view.
    EXPECT_FALSE(fixed->isColumnHidden(0));
    EXPECT_FALSE(fixed->isColumnHidden(1));
    EXPECT_TRUE(fixed->isColumnHidden(2));
    // Even when scrolled fully right, column 0 begins at the frame and column 1 directly after it.
    EXPECT_EQ(grid->columnLeft(0), grid->frameWidth());
    EXPECT_EQ(grid->columnLeft(1), grid->frameWidth() + grid->columnWidthPx(0));
    // The scrolling columns start right of the fixed ones.
    EXPECT_GE(grid->columnLeft(5), grid->columnLeft(1) + grid->columnWidthPx(1));
    // One selection model serves both views, so the current cell cannot differ between them.
    EXPECT_EQ(fixed->selectionModel(), grid->selectionModel());
}

TEST_F(EditorGridTest, PickButtonClickIsReported)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    grid->setColumnButton(2, true);
    // Starts at -1, which no cell has, so a signal that never comes is noticed.
    int row = -1, column = -1;
    QObject::connect(grid, &EditorGrid::buttonClicked, [&](int r, int c) {
        row = r;
        column = c;
    });
    const QRect cell = grid->visualRect(grid->gridModel()->index(1, 2));
    // Three pixels inside the right edge lies on the button, three inside the left edge on the
    // text.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
    EXPECT_EQ(row, 1);  // the text part of the cell is no button
}

TEST_F(EditorGridTest, DataCheckRefusesZeroKelvinAsStartValue)
{
    // The same 0 is judged by unit and type: type N in K is refused as absolute zero, in C it is
    // 273.15 K and passes, and type F passes even in K. The other rows try an unknown type, a
    // value that is no number, an error of 0 and an error in percent. Column -1 goes with cases
    // that pass.
    struct Case {
        const char* unit;
        const char* type;
        const char* value;
        const char* error;
        bool ok;
        int column;     // the failing cell
        const char* message;
    } cases[] = {
        {"K", "N", "0", "", false, 3, "«5»Value' !\n\n«1626»:  0 K  =  0 K\n«7» «8»."},
        {"C", "N", "0", "", true, -1, ""},
        {"K", "F", "0", "", true, -1, ""},
        {"K", "Q", "1", "", false, 2, "«3»Type' !\n\n«4»"},
        {"K", "M", "x", "", false, 3, "«3»Value' !\n\n«7»."},
        {"K", "M", "300", "0", false, 4, "«3»Error' !\n\n«7» «6»."},
        {"K", "M", "300", "5%", true, -1, ""},
    };
    for (const Case& c : cases) {
        test::TaskWithTemperatures({QStringLiteral("T1"), QStringLiteral("T2")}, QLatin1String(c.unit));
        QWidget window;
        EditorGrid* grid = ShowTemperatureGrid(window);
        // Cuts the three rows of the helper down to the two temperatures of this task. Row 0 stays
        // valid and row 1 gets the case, so the check has to get past a good row first.
        gGridData.Resize(1, 4);
        // The messages quote the column captions, so the expected texts depend on these words.
        for (int col = 0; col < 5; ++col)
            grid->setColumnCaption(col, QStringList {"Name", "Description", "Type", "Value", "Error"}[col]);
        gGridData(1, 2) = QLatin1String(c.type);
        gGridData(1, 3) = QLatin1String(c.value);
        gGridData(1, 4) = QLatin1String(c.error);
        grid->refreshRows();
        // Puts the cursor away from the faulty cell, so that the position checked below must come
        // from the check itself.
        grid->setCurrentCell(0, 0);
        // All cases share one recorder; without this, messages of earlier ones would be counted
        // again.
        test::recorder().clear();
        EXPECT_EQ(IsGridDataOK(grid, gGridData, 5), c.ok) << c.unit << c.type << c.value;
        if (c.ok) {
            EXPECT_TRUE(test::recorder().shown.empty());
            continue;
        }
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_TRUE(test::recorder().shown[0].text.endsWith(QString::fromUtf8(c.message)))
            << test::recorder().shown[0].text.toStdString();
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), c.column);
    }
}

TEST_F(EditorGridTest, NamesCheckRefusesARepeatInAnyCaseAtTheLaterRow)
{
    QWidget window;
    EditorGrid* grid = ShowTemperatureGrid(window);
    grid->setColumnCaption(0, QStringLiteral("Name"));
    // AB and ab count as the same name. The message quotes the later spelling, and the cursor goes
    // to row 2, not to the first occurrence.
    gGridData(0, 0) = QStringLiteral("AB");
    gGridData(2, 0) = QStringLiteral("ab");
    EXPECT_FALSE(IsGridNamesOK(grid, gGridData, 0));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("Name 'ab':\n«864»"));
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 0);

    test::recorder().clear();
    // A name of blanks only counts as missing and gets its own message, «729» instead of the
    // repeat.
    gGridData(2, 0) = QStringLiteral("   ");
    EXPECT_FALSE(IsGridNamesOK(grid, gGridData, 0));
    EXPECT_EQ(test::recorder().shown.at(0).text, QStringLiteral("«729»"));
    gGridData(2, 0) = QStringLiteral("AC");
    EXPECT_TRUE(IsGridNamesOK(grid, gGridData, 0));
    // A table without rows has no name to refuse and passes.
    EXPECT_TRUE(IsGridNamesOK(grid, EmptyStringTable(5), 0));
}

TEST_F(EditorGridTest, ZeroStreamWithADefinitionAsksAndNoPutsTheMeasuredValueBack)
{
    // Text 1623 gets an ampersand, the mark of a keyboard shortcut; the question expected below
    // ends in "Go on ?", so the mark has to be removed before display.
    for (int n : {132, 1623}) {
        gTexts.grow(n);
        gTexts.set(0, n, n == 1623 ? QStringLiteral("Go &on") : QStringLiteral("«%1»").arg(n));
    }
    test::StartEmptyTask();
    gTask.Streams.Count = 2;
    ResizeModelArrays();
    for (int s = 1; s <= 2; ++s) {
        gTask.Streams.Name[s] = QStringLiteral("S%1").arg(s);
        gTask.Streams.Type[s] = QStringLiteral("N");
        gTask.Streams.MeasuredValue[s] = 12.5;
    }
    // Only S1 gets a definition. Both streams hold 12.5 in the task while the grid shows 0, so a
    // value put back can be told from one left alone.
    gTask.Streams.Source[1] = QStringLiteral("PI:F1[T/H]");
    QWidget window;
    gGridData = StringTable(1, 4);
    for (int r = 0; r < 2; ++r) {
        gGridData(r, 0) = QStringLiteral("S%1").arg(r + 1);
        gGridData(r, 2) = QStringLiteral("N");
        gGridData(r, 3) = QStringLiteral("0");
    }
    auto* grid = new EditorGrid(&window);
    grid->setTable(&gGridData);
    DescGridColumns(grid, gGridData, GridKind::Streams, 5);
    for (int c = 0; c < 5; ++c)
        grid->setColumnCaption(c, QStringList {"Name", "Description", "Type", "Value", "Error"}[c]);
    window.show();
    // Taken from the task rather than written out, so the expected question follows whatever flow
    // unit the empty task has.
    const QString unit = GetVariableUnit(Kind::S, 1);
    const QString question = QStringLiteral("«132» 'S1'\n«952»: \"PI:F1[T/H]\"\n\nType: \"N\"\nValue:  0 ") + unit
        + QStringLiteral("\n\nGo on ?");

    // No: the measured value goes back into the cell, the check stops without a message.
    test::recorder().scriptAnswer(MsgAnswer::No);
    // The answer is scripted beforehand because the check asks while it runs. After No it returns
    // false with just the question shown, and cell (0, 3) goes from 0 to 12.5.
    EXPECT_FALSE(IsGridDataOK(grid, gGridData, 5));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, question);
    EXPECT_EQ(test::recorder().shown[0].title, QString());
    EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(gGridData(0, 3), QStringLiteral("12.5"));

    // Yes for the first stream; the second has no definition, so its zero fails.
    gGridData(0, 3) = QStringLiteral("0");
    // The No above left 12.5 in the cell, so the zero is typed in again, and the recorder is
    // cleared to count from nothing.
    test::recorder().clear();
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    EXPECT_FALSE(IsGridDataOK(grid, gGridData, 5));
    // The first message is the question about S1, the second the refusal of S2. Yes lets the check
    // go on, so the cursor ends on row 1 and the zero of S1 is kept.
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown[1].text.startsWith(QStringLiteral("«132» 'S2'\n«5»Value' !")))
        << test::recorder().shown[1].text.toStdString();
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 3);
    EXPECT_EQ(gGridData(0, 3), QStringLiteral("0"));
}

// The value is judged as absolute pressure in Pa. 0.000001 bar is 0.1 Pa, shown as 0 and refused,
// while 0.00001 bar is 1 Pa and passes. Gauge units add the atmosphere first: 0 barg passes, and
// -14 psig with 14.696 leaves 0.696 psi.
TEST_F(EditorGridTest, PressureStartValueCountsTheAtmosphereOfGaugeUnits)
{
    struct Case {
        const char* unit;
        const char* value;
        bool ok;
    } cases[] = {
        {"KPA", "0", false}, {"BAR", "0.000001", false}, {"BAR", "0.00001", true}, {"BARG", "0", true},
        {"KPAG", "-101.325", false}, {"PSIG", "-14", true},
    };
    for (const Case& c : cases) {
        test::StartEmptyTask();
        gTask.Units.Pressure = QLatin1String(c.unit);
        // Only the PSIG case sets an atmosphere. With 0 here, -101.325 kPag must still come out as
        // 0 Pa, so an unset value has to count as the standard 101.325 kPa.
        gTask.AtmPressure = QLatin1String(c.unit) == QLatin1String("PSIG") ? 14.696 : 0;
        gTask.Pressures.Count = 1;
        ResizeModelArrays();
        gTask.Pressures.Name[1] = QStringLiteral("P1");
        QWidget window;
        gGridData = StringTable(0, 4);
        gGridData(0, 0) = QStringLiteral("P1");
        gGridData(0, 2) = QStringLiteral("N");
        gGridData(0, 3) = QLatin1String(c.value);
        auto* grid = new EditorGrid(&window);
        grid->setTable(&gGridData);
        DescGridColumns(grid, gGridData, GridKind::Pressures, 5);
        test::recorder().clear();
        EXPECT_EQ(IsGridDataOK(grid, gGridData, 5), c.ok) << c.unit << " " << c.value;
        if (!c.ok) {
            ASSERT_EQ(test::recorder().shown.size(), 1u);
            // Refused cases all show 0 Pa, including the 0.1 Pa one, so the text is tested after
            // rounding.
            EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("  =  0 Pa\n")))
                << test::recorder().shown[0].text.toStdString();
        }
    }
}
