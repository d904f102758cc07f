/*
 * Keeps the task's list and the grid's table in step: item i sits in row i - 1. The task is asked
 * first, so a refusal leaves both unchanged.
 */
#include "editing/grid/list_items.h"

#include "core/task/task.h"
#include "equations/equations.h"

namespace voran {

int AppendListItem(GridKind kind, StringTable& table, int columns)
{
    const QString& code = GridKindCode(kind);
    const Kind listKind = ParseKind(code);
    if (WouldExceedItemLimit(listKind, 1))
        return -1;
    if (!IsEmptyTable(table))
        EnsureTableRow(table, table.Upper1() + 1, columns);
    else
        SetVariableCount(listKind, 0);
    IncrementItemCount(listKind);
    // The arrays must fit the new count before the name is stored.
    ResizeModelArrays();
    const int row = table.Upper1();
    const QString name = GetFreeItemName(ParseNameList(code));
    table(row, 0) = name;
    SetNewItemName(listKind, name);
    return row;
}

bool RemoveListItem(GridKind kind, StringTable& table, int item)
{
    if (!DelAccessory(ParseKind(GridKindCode(kind)), item))
        return false;
    RemoveTableRow(table, item - 1);
    return true;
}

}  // namespace voran
