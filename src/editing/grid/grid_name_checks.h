#pragma once
// The check of the names in a column of an editor grid before OK, without
// the grid: every name given, none twice (any letter case). The grid's
// routine (IsGridNamesOK) shows the message and makes the failing cell
// current.

#include "core/task/task.h"

#include <QString>

#include <optional>

namespace voran {

// The first failing row (the later row of a repeat) and its message:
// language text 729 for a blank name; the column's caption, " '", the name,
// "':", a line break and text 864 for a repeated one.
struct GridNameFault {
    int row = 0;
    QString message;
};
// The empty table passes.
std::optional<GridNameFault> CheckGridNames(const StringTable& table, int column, const QString& caption);
// Before that check in the component, reaction and heat function editors:
// the only item of the task (count 1) must have a name in the first row
// (text 729, row 0).
std::optional<GridNameFault> CheckLoneItemName(int count, const StringTable& table, int column);

}  // namespace voran
