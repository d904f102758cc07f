#include "core/task/string_table.h"

#include "core/util/array_edit.h"

namespace voran {

StringTable EmptyStringTable(int columns)
{
    return StringTable(0, std::max(columns, 1) - 1);
}

bool IsEmptyTable(const StringTable& table)
{
    return !table.IsCreated() || (table.Upper1() == 0 && table(0, 0).isEmpty());
}

int ItemRowCount(const StringTable& table)
{
    return IsEmptyTable(table) ? 0 : table.Upper1() + 1;
}

void EnsureTableRow(StringTable& table, int row, int columns)
{
    if (row < 0)
        return;
    if (!table.IsCreated())
        table.Recreate(row, std::max(columns, 1) - 1);
    else if (row > table.Upper1())
        table.Resize(row, table.Upper2());
}

void RemoveTableRow(StringTable& table, int row)
{
    if (!table.Contains(row, 0))
        return;
    if (table.Upper1() == 0) {
        table = EmptyStringTable(table.Upper2() + 1);
        return;
    }
    table.RemoveRowShift(row, table.Upper1());
    table.Resize(table.Upper1() - 1, table.Upper2());
}

QStringList TableRow(const StringTable& table, int row)
{
    QStringList cells;
    for (int j = 0; j <= table.Upper2(); ++j)
        cells.append(table.At(row, j));
    return cells;
}

StringTable ColumnMajorTable(const StringTable& table)
{
    return TrimArray2D(table);
}

}  // namespace voran
