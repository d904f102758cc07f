/*
 * Moves the text typed into a grid cell to the table behind it and creates a task item when the
 * row is new. CommitGridCell drives this: it makes sure the row exists, through
 * CreateItemForGridRow or PrepareGridRowItem, then stores the text and registers a changed name.
 * The typed position comes from the globals gGridRow and gGridCol, and gGridChanged is set to -1
 * once something has changed.
 */
#include "ui/editors/grid_routines.h"

#include "core/task/task.h"

namespace voran {

namespace {

// Kinds whose typed rows are items of a task list with a count.
bool IsCountedKind(GridKind k)
{
    static const QList<GridKind> kinds {GridKind::Reactions,   GridKind::Functions,   GridKind::Streams,
                                        GridKind::Temperatures, GridKind::Pressures,  GridKind::Wetnesses,
                                        GridKind::Roughnesses,  GridKind::Auxiliaries, GridKind::Components};
    return kinds.contains(k);
}

}  // namespace

// Sets newItem only when a row was really added to the list. Rows that already exist in a filled
// table return early, so calling this for every commit is harmless.
void PrepareGridRowItem(int row, StringTable& table, GridKind kind, bool& newItem)
{
    newItem = false;
    if (row < 0)
        return;
    const QString& k = GridKindCode(kind);
    if (row <= table.Upper1() && table.IsCreated()) {
        if (!IsEmptyTable(table))
            return;
        // The row of the empty table is a new item only while the list has
        // none: a first name typed and erased again must not add a second one.
        if (IsCountedKind(kind) && GetVariableCount(ParseKind(k)) > row)
            return;
    }
    // A table not yet created starts with one column, the name; CommitGridCell widens it later as
    // needed.
    EnsureTableRow(table, row, table.IsCreated() ? table.Upper2() + 1 : 1);
    newItem = true;
    // The model arrays are resized only when the item count really went up.
    if (IncrementItemCount(ParseKind(k)))
        ResizeModelArrays();
}

void CreateItemForGridRow(EditorGrid* grid, StringTable& table, GridKind kind, bool refresh, bool& newItem)
{
    newItem = false;
    int row = -1, column = -1;
    if (!GetGridCell(grid, row, column))
        return;
    PrepareGridRowItem(row, table, kind, newItem);
    if (!newItem)
        return;
    const QString& k = GridKindCode(kind);
    const QString name = GetFreeItemName(ParseNameList(k));
    table(row, 0) = name;
    SetNewItemName(ParseKind(k), name);
    GridModel* model = grid->gridModel();
    if (model->columnCount() > 0)
        model->column(0).defaultValue = name;
    // Blank cells of the new row take the column defaults; cells that already have text keep it.
    for (int c = 0; c <= table.Upper2() && c < model->columnCount(); ++c)
        if (table(row, c).trimmed().isEmpty())
            table(row, c) = model->column(c).defaultValue;
    if (refresh)
        RefreshGridRows(grid, table);
    gGridChanged = -1;
}

void CommitGridCell(EditorGrid* grid, StringTable& table, GridKind kind, bool& newItem, int itemIndex)
{
    newItem = false;
    if (!grid)
        return;
    const QString& k = GridKindCode(kind);
    // Text typed outside the name column needs a named item to belong to, so one is made with a
    // free name. The refresh is off because the typed text is still only in the grid and is read
    // below.
    if (gGridCol != 0)
        CreateItemForGridRow(grid, table, kind, false, newItem);
    else
        PrepareGridRowItem(gGridRow, table, kind, newItem);
    if (gGridRow < 0 || gGridCol < 0)
        return;
    const QString text = grid->cellText();
    EnsureTableRow(table, gGridRow, grid->gridModel()->columnCount());
    if (gGridCol > table.Upper2())
        table.Resize(table.Upper1(), gGridCol);
    if (table(gGridRow, gGridCol) != text) {
        gGridChanged = -1;
        table(gGridRow, gGridCol) = text;
    }
    // Items count from 1 and rows from 0, so row 0 renames item 1 unless the caller gives an
    // itemIndex of its own.
    if (gGridCol == 0) {
        if (newItem)
            SetNewItemName(ParseKind(k), text);
        else if (itemIndex >= 1)
            SetVariableNameAlias(ParseKind(k), itemIndex, itemIndex, text);
        else
            SetVariableNameAlias(ParseKind(k), gGridRow + 1, gGridRow + 1, text);
    }
    grid->refreshRows();
    if (!newItem)
        return;
    // A grid sized to its rows grows with them.
    if (grid->minimumHeight() == grid->maximumHeight())
        ResizeGridToRows(grid, table, kind);
    grid->setApproxCount(table.Upper1() + 1);
    // A zero-length selection behind the last character leaves the cursor where typing can go on.
    if (gGridCol != 0)
        grid->setCellSelection(int(text.size()), 0);
}

}  // namespace voran
