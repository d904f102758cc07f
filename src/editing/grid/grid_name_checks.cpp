/*
 * Checks a grid's name column from the top and stops at the first blank or repeated name.
 */
#include "editing/grid/grid_name_checks.h"

#include "core/messages/messages.h"

#include <QSet>

namespace voran {

std::optional<GridNameFault> CheckGridNames(const StringTable& table, int column, const QString& caption)
{
    if (IsEmptyTable(table))
        return std::nullopt;
    QSet<QString> seen;
    seen.reserve(table.Upper1() + 1);
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString name = table.At(r, column).trimmed();
        if (name.isEmpty())
            return GridNameFault {r, GetText(729)};
        // Only the comparison ignores letter case: with "Ab" in row 0 and "aB" in row 2, row 2
        // fails and the message shows "aB".
        const QString key = name.toUpper();
        if (seen.contains(key))
            return GridNameFault {r, caption + QStringLiteral(" '") + name + QStringLiteral("':\n") + GetText(864)};
        seen.insert(key);
    }
    return std::nullopt;
}

// Covers the case that CheckGridNames lets through, an empty table while the task has one item.
std::optional<GridNameFault> CheckLoneItemName(int count, const StringTable& table, int column)
{
    if (count == 1 && table.At(0, column).isEmpty())
        return GridNameFault {0, GetText(729)};
    return std::nullopt;
}

}  // namespace voran
