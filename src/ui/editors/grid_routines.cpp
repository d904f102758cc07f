/*
 * Moves rows between a StringTable and an editor grid, and handles the grid's layout, current
 * cell, height and cell keys. The table holds the data: routines that change it do so first and
 * let the grid reread its rows afterwards. Scrolling and sizing count in whole rows, with the
 * header lines and the frame added when pixels are needed. The current cell and the changed flag
 * are shared through gGridRow, gGridCol and gGridChanged, so a caller that needs the current cell
 * in them must have it read again after the grid moves.
 */
#include "ui/editors/grid_routines.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "ui/main/list_controls.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace voran {

// ---- Layout ----------------------------------------------------------------

void DescGridColumns(EditorGrid* grid, const StringTable& table, GridKind kind, int columnCount)
{
    if (!grid)
        return;
    const int n = columnCount > 0 ? columnCount : table.Upper2() + 1;
    grid->setKind(kind);
    const GridLayout layout = GridLayoutFor(kind, n);
    LayOutGridColumns(grid, n, layout.widths, layout.fixed);
    // The view-only lock is kept apart from the columns, so replacing the columns would not clear
    // it.
    grid->gridModel()->setAllLocked(false);
    grid->setEnabled(true);
}

void LayOutGridColumns(EditorGrid* grid, int columnCount, const QList<int>& widths, const QList<int>& fixedColumns)
{
    if (!grid)
        return;
    QList<GridColumn> columns(std::max(columnCount, 0));
    // For three columns, the widths {900} give 900, 900, 900, while {900, 600} give 900, 600, 0.
    for (int c = 0; c < columns.size(); ++c)
        columns[c].widthTwips = widths.size() == 1 ? widths[0] : widths.value(c, 0);
    grid->setColumns(columns, fixedColumns);
}

// ---- Rows ------------------------------------------------------------------

void ReadGridData(GridRowBuffer& buffer, const QString& startBookmark, bool readPrior, const StringTable& table,
                  bool oneDimensional)
{
    buffer.values.clear();
    buffer.bookmarks.clear();
    buffer.delivered = 0;
    const int step = readPrior ? -1 : 1;
    int row = 0;
    bool ok = false;
    const int start = startBookmark.toInt(&ok);
    // Bookmark "4" starts at row 5 going forward and at row 3 going backward. Text that is not a
    // number counts as no bookmark.
    if (ok)
        row = start + step;
    else
        row = readPrior ? buffer.requested - 1 : 0;
    const int lastColumn = oneDimensional ? 0 : table.Upper2();
    for (int slot = 0; slot < buffer.requested; ++slot) {
        // Running off either end of the table stops the supply, so delivered can be less than
        // requested. Backward reads deliver the rows in descending order.
        if (row < 0 || row > table.Upper1())
            break;
        QStringList cells;
        for (int c = 0; c <= lastColumn; ++c)
            cells.append(table.At(row, c));
        buffer.values.append(cells);
        buffer.bookmarks.append(QString::number(row));
        ++buffer.delivered;
        row += step;
    }
}

void WriteGridData(EditorGrid* grid, bool& firstRowPending, const QStringList& rowValues, int& newRowBookmark,
                   StringTable& table, int& rowCount)
{
    const int columns = std::max<int>(rowValues.size(), table.IsCreated() ? table.Upper2() + 1 : 1);
    int row = 0;
    if (firstRowPending || !table.IsCreated()) {
        firstRowPending = false;
        if (!table.IsCreated())
            table = EmptyStringTable(columns);
    } else {
        row = table.Upper1() + 1;
        table.Resize(row, table.Upper2());
    }
    // A row with more values than the table has columns widens the table, which must happen before
    // the loop writes the cells.
    if (columns - 1 > table.Upper2())
        table.Resize(table.Upper1(), columns - 1);
    newRowBookmark = row;
    rowCount = table.Upper1() + 1;
    for (int c = 0; c <= table.Upper2(); ++c) {
        QString value = rowValues.value(c);
        // Only a null string takes the default; an empty one that is not null is a value and is
        // stored. Positions past the end of rowValues read as null, and if the default is null
        // too, the cell keeps what it has.
        if (value.isNull() && grid && c < grid->gridModel()->columnCount())
            value = grid->gridModel()->column(c).defaultValue;
        if (value.isNull())
            continue;
        if (table(row, c) != value) {
            table(row, c) = value;
            gGridChanged = -1;
        }
    }
    if (grid)
        grid->refreshRows();
}

void DeleteGridDataRow(int bookmark, StringTable& table, int& oldUpperBound)
{
    oldUpperBound = table.Upper1();
    if (!table.Contains(bookmark, 0))
        return;
    // Removing the last row moves no other row, so the flag is not set here: with upper bound 4,
    // bookmark 2 sets it and bookmark 4 does not.
    if (bookmark < table.Upper1())
        gGridChanged = -1;
    RemoveTableRow(table, bookmark);
}

// ---- Current cell, scrolling and sizing ------------------------------------

bool GetGridCell(const EditorGrid* grid, int& row, int& column)
{
    if (!grid || !grid->hasCurrentCell()) {
        row = -1;
        column = -1;
        return false;
    }
    row = grid->currentRow();
    column = grid->currentColumn();
    return true;
}

void ShowGridRow(EditorGrid* grid, int row, int lastRow)
{
    if (!grid || row < 0 || grid->gridModel()->rowCount() == 0)
        return;
    const int page = std::max(grid->visibleRowCount(), 1);
    const int column = std::max(grid->currentColumn(), 0);
    // The integer division gives the page of the row. With 8 rows to a page and last row 20, row 7
    // shows the top, row 12 becomes the first visible row, and row 20 puts row 19 first.
    if (row / page == 0) {
        grid->setFirstVisibleRow(0);
    } else if (row < lastRow) {
        grid->setFirstVisibleRow(row);
    } else {
        grid->setFirstVisibleRow(row - 1);
    }
    // The position the grid actually took is read back and set again, so that any scrolling done
    // by making the cell current does not undo it.
    const int first = grid->firstVisibleRow();
    grid->setCurrentCell(row, column);
    grid->setFirstVisibleRow(first);
}

void SelectGridRowOnPage(EditorGrid* grid, int row)
{
    if (!grid || grid->gridModel()->rowCount() == 0)
        return;
    const int page = std::max(grid->visibleRowCount(), 1);
    const int column = std::max(grid->currentColumn(), 0);
    // The test for a negative row is needed because -1 / page is also 0 in C++.
    if (row >= 0 && row / page == 0) {
        grid->setFirstVisibleRow(0);
        grid->setCurrentCell(row, column);
        return;
    }
    // With first visible row 5, a page of 8 and 10 rows, this gives row 9 rather than 12, which
    // does not exist.
    const int last = std::min(grid->firstVisibleRow() + page - 1, grid->gridModel()->rowCount() - 1);
    grid->setCurrentCell(last, column);
}

void RefreshGridRows(EditorGrid* grid, const StringTable& table)
{
    if (!grid)
        return;
    // The cell is read before the rows are reread, while it is still the one the user was in.
    // Without a current cell both globals become -1 and nothing is scrolled.
    const bool current = GetGridCell(grid, gGridRow, gGridCol);
    grid->refreshRows();
    if (!current)
        return;
    // After the last row was deleted, the old row number lies one past the table and is pulled
    // back to the new last row.
    gGridRow = std::min(gGridRow, table.Upper1());
    ShowGridRow(grid, gGridRow, table.Upper1());
}

void FindGridRow(EditorGrid* grid, const QString& text, const StringTable& table, int column)
{
    if (text.trimmed().isEmpty())
        return;
    // A negative result means no match, and the current cell then stays where it is.
    const int row = FindInArrayColumnLike(0, text.trimmed(), table, column);
    if (row >= 0)
        ShowGridRow(grid, row, table.Upper1());
}

int GetGridHeight(const EditorGrid* grid, int rows)
{
    if (!grid)
        return 0;
    // With rows of 20 pixels, one header line and a frame of 1, 8 rows need 20 * 9 + 2 = 182
    // pixels.
    return grid->rowHeightPx() * (grid->headerLines() + rows) + 2 * grid->frameWidth();
}

int GetGridRowsForHeight(const EditorGrid* grid, int height)
{
    if (!grid || grid->rowHeightPx() <= 0)
        return 0;
    // This inverts GetGridHeight: with the same measures, a height of 190 gives 188 / 20 - 1 =
    // 8.4, rounded to 8.
    const double rows = double(height - 2 * grid->frameWidth()) / grid->rowHeightPx() - grid->headerLines();
    return int(std::lround(rows));
}

namespace {

// True when the columns are wider than the grid (a horizontal scroll bar shows).
bool ColumnsStickOut(const EditorGrid* grid)
{
    int width = 0;
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        if (grid->gridModel()->column(c).visible)
            width += grid->columnWidthPx(c);
    return width > grid->width() - 2 * grid->frameWidth();
}

}  // namespace

void ResizeGridForHeight(EditorGrid* grid, int height)
{
    if (!grid)
        return;
    // If 10 rows fit but the approximate count is 4, the grid gets 4 rows, or 5 when the columns
    // stick out. An approximate count of 0 still allows one row.
    int rows = std::min(GetGridRowsForHeight(grid, height), std::max(grid->approxCount(), 1));
    if (ColumnsStickOut(grid))
        ++rows;
    grid->setFixedHeight(GetGridHeight(grid, rows));
    grid->refreshRows();
}

void ResizeGridToRows(EditorGrid* grid, const StringTable& table, GridKind kind)
{
    if (!grid)
        return;
    const int tableRows = table.IsCreated() ? table.Upper1() + 1 : 0;
    const int visible = GetGridVisibleRows(kind);
    int rows = std::min(tableRows, visible);
    // ResizeGridForHeight later takes this count as its upper limit.
    grid->setApproxCount(tableRows);
    // The height is adjusted only below the kind's limit. With a limit of 8, 3 rows that stick out
    // get the height of 4, but 8 rows stay at 8. An empty table of one row that does not stick out
    // shrinks to the header alone.
    if (tableRows < visible) {
        const bool stickOut = ColumnsStickOut(grid);
        if (stickOut && !IsEmptyTable(table))
            ++rows;
        else if (!stickOut && IsEmptyTable(table))
            --rows;
    }
    grid->setFixedHeight(GetGridHeight(grid, std::max(rows, 0)));
}

void PlaceControlOverGridCell(EditorGrid* grid, QWidget* control, int column)
{
    if (!grid || !control || !grid->hasCurrentCell())
        return;
    const int relativeRow = grid->currentRow() - grid->firstVisibleRow();
    // With a frame of 1, one header line, rows of 20 pixels and the current row two below the
    // first visible one, the top is 1 + (2 + 1) * 20 = 61.
    QPoint topLeft(grid->columnLeft(column),
                   grid->frameWidth() + (relativeRow + grid->headerLines()) * grid->rowHeightPx());
    // The control may have a parent other than the grid, so the point goes through global
    // coordinates into that parent's own.
    if (QWidget* parent = control->parentWidget())
        topLeft = parent->mapFromGlobal(grid->mapToGlobal(topLeft));
    control->move(topLeft);
    control->resize(grid->columnWidthPx(column), control->height());
}

void ShowGridCombo(EditorGrid* grid, QComboBox* combo, int column, bool& matched)
{
    if (!grid || !combo)
        return;
    PlaceControlOverGridCell(grid, combo, column);
    const QString text = grid->table() ? grid->table()->At(grid->currentRow(), column).trimmed() : QString();
    if (!text.isEmpty()) {
        const ComboBoxControl list(combo);
        // An equal entry wins over one that merely starts with the text; the loop runs only when
        // none was found and ends at its first hit. If that fails too, the combo keeps its
        // selection.
        int index = FindListItem(text, list);
        // The text is a beginning, not a pattern: model names hold "?", "(" and the like.
        for (int i = 0; index < 0 && i < combo->count(); ++i)
            if (combo->itemText(i).trimmed().startsWith(text, Qt::CaseInsensitive))
                index = i;
        if (index >= 0)
            combo->setCurrentIndex(index);
        matched = false;
    }
    combo->show();
    combo->raise();
    combo->setProperty("gridColumn", QString::number(column));
    combo->setFocus();
}

void HandleGridKeyDown(EditorGrid* grid, const StringTable& table, int firstColumn, int& keyCode, QString& savedText)
{
    if (!grid || !grid->hasCurrentCell())
        return;
    // The text is taken before the move below, since cellText follows the current cell.
    savedText = grid->cellText();
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    const GridKeyMove move = GridKeyDownMove(keyCode, row, column, table.IsCreated() ? table.Upper1() : 0,
                                             grid->gridModel()->columnCount() - 1, firstColumn, savedText);
    keyCode = move.keyCode;
    if (move.beep)
        Beep();
    // The cell is set only when it differs, so keys that move nothing do not touch the current
    // cell.
    if (move.row != row || move.column != column)
        grid->setCurrentCell(move.row, move.column);
}

}  // namespace voran
