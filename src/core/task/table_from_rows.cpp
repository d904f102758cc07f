#include "core/task/table_from_rows.h"

#include <algorithm>

namespace voran {

StringTable TableFromRows(const QList<QStringList>& rows, int columns)
{
    columns = std::max(columns, 1);
    if (rows.isEmpty())
        return EmptyStringTable(columns);
    StringTable table(int(rows.size()) - 1, columns - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns && c < rows.at(r).size(); ++c)
            table(r, c) = rows.at(r).at(c);
    return table;
}

}  // namespace voran
