/*
 * Reads a variable from a grid row, counting all columns but the name from the right, so extra
 * columns after the name do not disturb it.
 */
#include "editing/grid/variable_row.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"

namespace voran {

VariableRow ReadVariableRow(const StringTable& table, int row, int columnCount)
{
    const int n = columnCount;
    VariableRow v;
    v.name = table.At(row, 0);
    v.description = table.At(row, n - 4);
    v.type = table.At(row, n - 3);
    if (!TryParseNumber(table.At(row, n - 2), v.value))
        Beep();
    v.tolerance = ParseTolerance(v.type, table.At(row, n - 1));
    return v;
}

}  // namespace voran
