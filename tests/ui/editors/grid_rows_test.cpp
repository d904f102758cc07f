// The row routines of the editor grids that other windows call: rows read by
// bookmark, rows added and removed, the search of a row by pattern, scrolling
// a row into view, sizing a grid to its rows, the combo over a cell, the lock
// of the error cell and the confirmation of a deletion.
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/grid_routines.h"

#include <QComboBox>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Rows r0 .. r<n-1>, two columns: the name and "d<r>".
StringTable NumberedRows(int rows)
{
    // StringTable is built from upper bounds, not counts, and both bounds are inclusive.
    // NumberedRows(5) therefore asks for (4, 1) and holds rows 0 to 4 and columns 0 and 1.
    StringTable table(rows - 1, 1);
    for (int r = 0; r < rows; ++r) {
        table(r, 0) = QStringLiteral("R%1").arg(r);
        table(r, 1) = QStringLiteral("d%1").arg(r);
    }
    return table;
}

// The grid routines share global state: gGridData, gGridRow, gGridCol, gGridChanged, the language
// texts and the recorder of messages and beeps. SetUp puts texts, task and recorder into a known
// state, and TearDown resets the edit grid and the texts, so a test may change these globals
// freely.
class GridRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts();
        for (int n : {147, 939}) {
            // The text list is grown before the entry is set, so that index n exists. Text 147
            // then reads «147», which lets a test tell from a message which text was used.
            gTexts.grow(n);
            gTexts.set(0, n, QStringLiteral("«%1»").arg(n));
        }
        test::TaskWithTemperatures({QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")});
        // Cleared last, so that nothing recorded while the task was being set up counts as a
        // result of the test.
        test::recorder().clear();
    }
    void TearDown() override
    {
        ResetEditGrid();
        ResetLanguageTexts();
    }

    // A shown grid of the kind over the table, `width` pixels wide.
    EditorGrid* ShowGrid(QWidget& window, StringTable& table, GridKind kind, int columns, int width = 680,
                         int height = 200)
    {
        // The window is the grid's parent and deletes it, so the returned pointer is good only as
        // long as the window lives. The table is handed over by address and stays the caller's,
        // who may change its cells in place afterwards.
        auto* grid = new EditorGrid(&window);
        grid->setTable(&table);
        DescGridColumns(grid, table, kind, columns);
        window.resize(width + 20, height + 20);
        grid->setGeometry(0, 0, width, height);
        window.show();
        grid->setFocus();
        return grid;
    }

    // The three temperatures as variable rows of kind T.
    static void TemperatureRows()
    {
        // The bounds 2 and 4 give three rows and five columns. Column 2 holds the status and
        // column 4 the error. Only row 1 (T2) has status "N" and an empty error, which makes it
        // the row whose error cell the lock test expects to be closed.
        gGridData = StringTable(2, 4);
        for (int r = 0; r < 3; ++r) {
            gGridData(r, 0) = QStringLiteral("T%1").arg(r + 1);
            gGridData(r, 2) = r == 1 ? QStringLiteral("N") : QStringLiteral("M");
            gGridData(r, 3) = QStringLiteral("300");
            gGridData(r, 4) = r == 1 ? QString() : QStringLiteral("1");
        }
    }
};

}  // namespace

TEST_F(GridRowsTest, RowsAreReadByBookmarkForwardAndBackward)
{
    const StringTable table = NumberedRows(5);
    // A bookmark is the row number as text, and reading starts beside it, not on it: after "1"
    // come 2 and 3, before "3" come 2, 1 and 0. With an empty start, two rows read backward are 1
    // and 0, not the last rows 4 and 3.
    struct Case {
        const char* start;
        bool prior;
        int requested;
        bool oneDimensional;
        QStringList bookmarks;
    } cases[] = {
        {"", false, 3, false, {"0", "1", "2"}},
        {"", false, 9, false, {"0", "1", "2", "3", "4"}},
        {"1", false, 2, false, {"2", "3"}},
        {"3", false, 4, false, {"4"}},
        {"4", false, 2, false, {}},
        {"3", true, 5, false, {"2", "1", "0"}},
        {"", true, 2, false, {"1", "0"}},
        {"", false, 2, true, {"0", "1"}},
    };
    for (const Case& c : cases) {
        GridRowBuffer buffer;
        // `requested` is the input and an upper limit only; `delivered` tells how many rows really
        // came. Nine rows requested from a table of five deliver five.
        buffer.requested = c.requested;
        ReadGridData(buffer, QLatin1String(c.start), c.prior, table, c.oneDimensional);
        EXPECT_EQ(buffer.bookmarks, c.bookmarks) << c.start << " " << c.prior << " " << c.requested;
        EXPECT_EQ(buffer.delivered, c.bookmarks.size());
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // bookmarks by the number of values.
        ASSERT_EQ(buffer.values.size(), c.bookmarks.size());
        for (int i = 0; i < buffer.values.size(); ++i) {
            const int row = c.bookmarks[i].toInt();
            // One-dimensional reading delivers just column 0 of each row, as a list of one text;
            // otherwise the whole row is expected.
            const QStringList want = c.oneDimensional ? QStringList {table(row, 0)} : TableRow(table, row);
            EXPECT_EQ(buffer.values[i], want);
        }
    }
}

TEST_F(GridRowsTest, AddedRowsFillTheEmptyTableFirstAndTakeTheColumnDefaults)
{
    QWidget window;
    gGridData = EmptyStringTable(3);
    EditorGrid* grid = ShowGrid(window, gGridData, GridKind::Nodes, 3);
    // The default steps in where the list of values is shorter than the row. The first call below
    // passes two values for three columns, so column 2 becomes "M"; the second call passes "F",
    // which wins over the default.
    grid->setColumnDefault(2, QStringLiteral("M"));
    // While this flag is set, the new row goes into the row the empty table already has, instead
    // of being appended. WriteGridData clears the flag, so the first call yields bookmark 0 and
    // one row, the second bookmark 1 and two rows.
    bool firstRowPending = true;
    int bookmark = -1, rows = 0;
    WriteGridData(grid, firstRowPending, {QStringLiteral("A"), QStringLiteral("first")}, bookmark, gGridData, rows);
    EXPECT_FALSE(firstRowPending);
    EXPECT_EQ(bookmark, 0);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(TableRow(gGridData, 0), (QStringList {"A", "first", "M"}));
    EXPECT_EQ(gGridChanged, -1);

    WriteGridData(grid, firstRowPending, {QStringLiteral("B"), QString(), QStringLiteral("F")}, bookmark, gGridData,
                  rows);
    EXPECT_EQ(bookmark, 1);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(TableRow(gGridData, 1), (QStringList {"B", "", "F"}));
    EXPECT_EQ(grid->gridModel()->rowCount(), 2);
}

TEST_F(GridRowsTest, RemovedRowsMoveTheLaterOnesUpAndTheLastLeavesTheEmptyTable)
{
    StringTable table = NumberedRows(3);
    int oldUpper = -1;
    // Set to 0 to see which deletion raises it to -1: removing the last row moves nothing and
    // leaves it alone, removing row 0 of two moves R1 up and sets it.
    gGridChanged = 0;
    DeleteGridDataRow(2, table, oldUpper);  // the last row: nothing moves
    // oldUpper receives the bound from before the deletion, here 2, while the table itself already
    // ends at 1.
    EXPECT_EQ(oldUpper, 2);
    EXPECT_EQ(table.Upper1(), 1);
    EXPECT_EQ(gGridChanged, 0);
    DeleteGridDataRow(0, table, oldUpper);
    EXPECT_EQ(oldUpper, 1);
    EXPECT_EQ(TableRow(table, 0), (QStringList {"R1", "d1"}));
    EXPECT_EQ(gGridChanged, -1);
    // Removing the only row left does not push the bound below zero. The table turns into the
    // empty table and keeps its column bound of 1.
    DeleteGridDataRow(0, table, oldUpper);
    EXPECT_TRUE(IsEmptyTable(table));
    EXPECT_EQ(table.Upper2(), 1);
    DeleteGridDataRow(7, table, oldUpper);  // beyond the table: nothing
    EXPECT_TRUE(IsEmptyTable(table));
}

TEST_F(GridRowsTest, FindShowsTheFirstRowMatchingThePattern)
{
    QWidget window;
    StringTable table(3, 0);
    const char* names[] = {"FEED", "T12", "TOUT", "T7A"};
    for (int r = 0; r < 4; ++r)
        table(r, 0) = QLatin1String(names[r]);
    EditorGrid* grid = ShowGrid(window, table, GridKind::Nodes, 1);
    grid->setCurrentCell(0, 0);
    // The pattern is trimmed, ignores case and must cover the whole name: # is one digit, ? one
    // character, * any run, [AT] one of the letters. "T#" thus misses T12 while "T##" finds it.
    // "T#?" fits both T12 and T7A, and the earlier row 1 wins.
    struct Case {
        const char* text;
        int row;
    } cases[] = {{" tout ", 2}, {"T#", -1}, {"T##", 1}, {"T#?", 1}, {"t*A", 3}, {"[AT]O*", 2}, {"X*", -1}, {"  ", -1}};
    for (const Case& c : cases) {
        // Each search starts from row 0. No case expects a match there, so a current row of 0
        // afterwards can only mean that nothing was found.
        grid->setCurrentCell(0, 0);
        FindGridRow(grid, QLatin1String(c.text), table, 0);
        EXPECT_EQ(grid->currentRow(), c.row < 0 ? 0 : c.row) << c.text;
    }
}

TEST_F(GridRowsTest, ShownRowBecomesTheFirstVisibleBeyondTheFirstPage)
{
    QWidget window;
    StringTable table = NumberedRows(1000);
    EditorGrid* grid = ShowGrid(window, table, GridKind::Nodes, 2);
    grid->setApproxCount(1000);
    ResizeGridForHeight(grid, GetGridHeight(grid, 5));
    ASSERT_GE(grid->visibleRowCount(), 4);
    // The page is measured, not assumed, because the number of visible rows depends on the row
    // height. The last check of this test needs it.
    const int page = grid->visibleRowCount();

    // The third argument is the last row of the table. Row 2 lies on the first page, so the grid
    // stays scrolled to the top and only the current row changes; row 500 below is scrolled to the
    // top of the view.
    ShowGridRow(grid, 2, 999);
    EXPECT_EQ(grid->firstVisibleRow(), 0);
    EXPECT_EQ(grid->currentRow(), 2);
    ShowGridRow(grid, 500, 999);
    EXPECT_EQ(grid->firstVisibleRow(), 500);
    EXPECT_EQ(grid->currentRow(), 500);
    ShowGridRow(grid, 999, 999);
    EXPECT_EQ(grid->currentRow(), 999);
    EXPECT_LE(grid->firstVisibleRow(), 998);  // the row before the last stays in view
    // A negative row is ignored, so the current row stays at 999 from the call before.
    ShowGridRow(grid, -1, 999);
    EXPECT_EQ(grid->currentRow(), 999);

    SelectGridRowOnPage(grid, 1);
    EXPECT_EQ(grid->firstVisibleRow(), 0);
    EXPECT_EQ(grid->currentRow(), 1);
    grid->setFirstVisibleRow(300);
    // The view is not moved for row 600. The selection stops at the last row of the page on show:
    // with row 300 on top and a page of five rows that is row 304.
    SelectGridRowOnPage(grid, 600);
    EXPECT_EQ(grid->currentRow(), 300 + page - 1);
}

TEST_F(GridRowsTest, GridSizedToItsRowsAllowsForTheSidewaysScrollBar)
{
    struct Case {
        int rows;        // table rows, 0 the empty table
        int width;       // of the grid
        int shownRows;   // rows of height
    } cases[] = {
        {2, 200, 3},     // columns stick out: a row more for the scroll bar
        {2, 700, 2},
        {0, 700, 0},     // the empty table without a scroll bar: a row less
        {0, 200, 1},
        {4, 200, 4},     // the table fills the kind's four rows: neither
        {9, 700, 4},
    };
    for (const Case& c : cases) {
        QWidget window;
        StringTable table = c.rows == 0 ? EmptyStringTable(5) : StringTable(c.rows - 1, 4);
        if (c.rows > 0)
            table(0, 0) = QStringLiteral("CH4");
        EditorGrid* grid = ShowGrid(window, table, GridKind::Concentrations, 5, c.width);
        ResizeGridToRows(grid, table, GridKind::Concentrations);
        EXPECT_EQ(grid->height(), GetGridHeight(grid, c.shownRows)) << c.rows << " rows, width " << c.width;
        // The row count given to the grid follows the table, not the height: nine rows are
        // reported as 9 although four are shown, and the empty table counts as one row.
        EXPECT_EQ(grid->approxCount(), c.rows == 0 ? 1 : c.rows);
        // The way back from pixels to rows must give the same number that GetGridHeight was asked
        // for.
        EXPECT_EQ(GetGridRowsForHeight(grid, grid->height()), c.shownRows);
    }
}

TEST_F(GridRowsTest, ComboOverACellSelectsTheEntryOfItsText)
{
    QWidget window;
    StringTable table(1, 1);
    EditorGrid* grid = ShowGrid(window, table, GridKind::Nodes, 2);
    auto* combo = new QComboBox(&window);
    combo->addItems({"WATER", "H2O(L)", "H2O(?,X)", "[B]", "STEAM"});
    // The cell text is trimmed and compared with the start of each entry, without regard to case.
    // "h2o" fits entries 1 and 2 and takes the first; "H2O(?" fits only entry 2, because the
    // question mark stands for itself.
    struct Case {
        const char* text;
        int index;
        bool searched;
    } cases[] = {
        {" steam ", 4, true},
        {"h2o", 1, true},       // the first entry that starts with it
        {"H2O(?", 2, true},     // characters of a pattern are plain characters
        {"[b", 3, true},
        {"W#", 0, true},        // nothing starts with it: the entry stays
        {"", 0, false},
    };
    for (const Case& c : cases) {
        table(1, 1) = QLatin1String(c.text);
        grid->refreshRows();
        grid->setCurrentCell(1, 1);
        // Entry 0 is chosen beforehand so that "W#", which fits nothing, shows up as an unchanged
        // index 0.
        combo->setCurrentIndex(0);
        // Starts as true because the routine sets it to false for each non-empty text here, even
        // for "W#" without a hit. Only the empty text leaves it as it was.
        bool matched = true;
        ShowGridCombo(grid, combo, 1, matched);
        EXPECT_EQ(combo->currentIndex(), c.index) << c.text;
        EXPECT_EQ(matched, !c.searched) << c.text;
        EXPECT_TRUE(combo->isVisible());
        EXPECT_EQ(combo->property("gridColumn").toString(), QStringLiteral("1"));
        // The combo is a child of the window, not of the grid, so the left edge of the column has
        // to be mapped from grid to window coordinates.
        EXPECT_EQ(combo->x(), grid->mapTo(&window, QPoint(grid->columnLeft(1), 0)).x());
        EXPECT_EQ(combo->width(), grid->columnWidthPx(1));
    }
}

TEST_F(GridRowsTest, ErrorCellIsLockedUnlessTheRowIsMeasured)
{
    QWidget window;
    TemperatureRows();
    EditorGrid* grid = ShowGrid(window, gGridData, GridKind::Temperatures, 5);
    struct Case {
        const char* kind;
        int row, column;
        bool locked;
    } cases[] = {
        {"T", 1, 4, true}, {"T", 0, 4, false}, {"T", 2, 4, false}, {"T", 1, 3, false}, {"PUMP", 1, 4, false},
    };
    for (const Case& c : cases) {
        grid->setKind(ParseGridKind(QLatin1String(c.kind)));
        // The lock is taken off before each case; otherwise the one set by the first case could
        // pass for a result of a later one.
        grid->setColumnLocked(4, false);
        // The routine is given its position through these two globals. All three conditions must
        // meet: kind T, column 4 and a row with status "N". The same cell under the kind PUMP
        // stays open.
        gGridRow = c.row;
        gGridCol = c.column;
        LockErrorCellByStatus(grid, gGridData);
        EXPECT_EQ(grid->gridModel()->isCellLocked(4), c.locked) << c.kind << " " << c.row << " " << c.column;
    }
}

TEST_F(GridRowsTest, EnterThroughTheRoutineMovesAndReportsTheKey)
{
    QWidget window;
    TemperatureRows();
    EditorGrid* grid = ShowGrid(window, gGridData, GridKind::Temperatures, 5);
    // Enter goes one cell to the right; from the last column it goes down to column 1 of the next
    // row, and in the last row it beeps and stays. Backspace in the error cell of T2 beeps and
    // moves down, Delete beeps and is swallowed as key 0. An ordinary letter passes through
    // unchanged.
    struct Case {
        int row, column, key;
        int wantKey, wantRow, wantColumn, beeps;
        const char* saved;
    } cases[] = {
        {0, 2, kKeyEnter, kKeyRight, 0, 3, 0, "M"},
        {0, 4, kKeyEnter, kKeyDown, 1, 1, 0, "1"},
        {2, 4, kKeyEnter, kKeyDown, 2, 4, 1, "1"},
        {1, 4, kKeyDelete, 0, 1, 4, 1, ""},
        {1, 4, kKeyBackspace, kKeyDown, 2, 1, 1, ""},
        {0, 0, 'A', 'A', 0, 0, 0, "T1"},
    };
    for (const Case& c : cases) {
        test::recorder().clear();
        grid->setCurrentCell(c.row, c.column);
        int key = c.key;
        // Receives the text of the cell where the key was pressed, not of the cell moved to: Enter
        // at row 0, column 2 gives "M", although the next cell holds "300".
        QString saved;
        HandleGridKeyDown(grid, gGridData, 1, key, saved);
        EXPECT_EQ(key, c.wantKey) << c.row << " " << c.column << " " << c.key;
        EXPECT_EQ(saved, QLatin1String(c.saved));
        EXPECT_EQ(grid->currentRow(), c.wantRow);
        EXPECT_EQ(grid->currentColumn(), c.wantColumn);
        EXPECT_EQ(test::recorder().beeps, c.beeps);
    }
}

TEST_F(GridRowsTest, DeletionIsConfirmedByKindAndRefusedForUsedItems)
{
    QWidget window;
    TemperatureRows();
    EditorGrid* grid = ShowGrid(window, gGridData, GridKind::Temperatures, 5);
    const QString title = QStringLiteral("Temperatures");
    // `deleted` is the row counted from one, so row 1 gives 2 and 0 means that nothing is to be
    // deleted. A No only sets cancel, whereas a refusal without a question also beeps.
    struct Case {
        const char* kind;
        bool askWithName;
        int row;           // current row, -1 none
        int answer;        // 1 Yes, 0 No, -1 no question
        const char* question;
        int deleted;
        int cancels;
        int beeps;
    } cases[] = {
        {"T", true, 1, 1, "«582»T2' ?", 2, 0, 0},
        {"T", true, 1, 0, "«582»T2' ?", 0, 1, 0},
        {"T", false, 2, -1, "", 3, 0, 0},     // more than one row: no question
        {"NSTRM", true, 1, -1, "", 0, 1, 1},
        {"T", true, -1, -1, "", 0, 1, 1},
    };
    for (const Case& c : cases) {
        test::recorder().clear();
        if (c.row >= 0)
            grid->setCurrentCell(c.row, 0);
        else
            grid->selectionModel()->clearCurrentIndex();
        // An answer is prepared only where a question is expected. The cases without one check
        // instead that no message was shown at all.
        if (c.answer >= 0)
            test::recorder().scriptAnswer(c.answer ? MsgAnswer::Yes : MsgAnswer::No);
        int deleted = 0, cancel = 0;
        ConfirmGridItemDelete(title, grid, gGridData, ParseGridKind(QLatin1String(c.kind)), c.askWithName, deleted,
                              cancel);
        EXPECT_EQ(deleted, c.deleted) << c.kind << " row " << c.row;
        EXPECT_EQ(cancel, c.cancels) << c.kind << " row " << c.row;
        EXPECT_EQ(test::recorder().beeps, c.beeps) << c.kind << " row " << c.row;
        if (c.answer < 0) {
            EXPECT_TRUE(test::recorder().shown.empty());
            continue;
        }
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(test::recorder().shown[0].title, title);
        EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::YesNo);
    }

    // A single row is asked for with the kind's general text; the empty table refuses.
    StringTable one(0, 4);
    one(0, 0) = QStringLiteral("T1");
    grid->setTable(&one);
    grid->setCurrentCell(0, 0);
    test::recorder().clear();
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    int deleted = 0, cancel = 0;
    ConfirmGridItemDelete(title, grid, one, GridKind::Temperatures, false, deleted, cancel);
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«147»"));

    StringTable empty = EmptyStringTable(5);
    grid->setTable(&empty);
    grid->setCurrentCell(0, 0);
    test::recorder().clear();
    deleted = 0;
    ConfirmGridItemDelete(title, grid, empty, GridKind::Temperatures, false, deleted, cancel);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(test::recorder().beeps, 1);

    // A temperature that a definition refers to is not deleted; the users are shown.
    grid->setTable(&gGridData);
    // The count comes first, since ResizeModelArrays sizes the arrays from it and element 1 must
    // exist before it is written. The model counts from one, so T<2> in the source below is T2,
    // which stands in grid row 1.
    gTask.Auxiliaries.Count = 1;
    ResizeModelArrays();
    gTask.Auxiliaries.Name[1] = QStringLiteral("V1");
    gTask.Auxiliaries.Source[1] = QStringLiteral("PI:V1[1][T<2>]");
    grid->setCurrentCell(1, 0);
    test::recorder().clear();
    deleted = 0;
    // Reset because the refusal on the empty table above left it at 1.
    cancel = 0;
    ConfirmGridItemDelete(title, grid, gGridData, GridKind::Temperatures, true, deleted, cancel);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(cancel, 1);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QStringLiteral("V1")));
}
