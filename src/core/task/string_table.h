#pragma once
// The text tables of the editor grids and the pick lists: indexed (row, column), both from
// 0, column 0 an item's name and column 1 its description as a rule. The
// empty table is one row whose first cell is empty; every routine tells it by
// that shape. The shared gGridData is such a table.

#include "core/task/table.h"

#include <QString>
#include <QStringList>

namespace voran {

using StringTable = Table2D<QString>;

// One row of `columns` empty cells (at least one): the empty table.
StringTable EmptyStringTable(int columns = 1);
// True for the empty table: a single row (or none at all) whose cell 0 is empty.
bool IsEmptyTable(const StringTable& table);
// Rows that hold items: 0 for the empty table, else the row count.
int ItemRowCount(const StringTable& table);
// Grows the table to hold row `row` (keeping its columns and contents); a
// table that was never created gets `columns` columns.
void EnsureTableRow(StringTable& table, int row, int columns = 1);
// Removes a row: later rows move up one; the last row removed leaves the
// empty table of the same width.
void RemoveTableRow(StringTable& table, int row);
// The row as a list of its cells.
QStringList TableRow(const StringTable& table, int row);
// The (column, row) form that the workbook export takes, cells trimmed.
StringTable ColumnMajorTable(const StringTable& table);

}  // namespace voran
