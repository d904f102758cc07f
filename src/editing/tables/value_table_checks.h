#pragma once
// The check of the value tables editor before OK, without the window: the
// table its row checks see, built as a value beside the shown one, and the
// first row those checks stop at. The window asks the question or shows the
// fault and makes the failing cell current (IsGridDataOK).
//
// Columns of the table as the editor shows them: 1 the row's kind, 3 the
// type, 4 the value, 6 the kind code and 7 the item of the row.

#include "core/task/task.h"
#include "editing/grid/variable_row_checks.h"

#include <QStringList>

#include <optional>

namespace voran {

// A zero flow of a stream that is not measured is a fair start value in the
// value tables: the table the checks see holds a 1 in its place, every other
// cell as shown.
StringTable ValueTableCheckedCopy(const StringTable& table);

// Where the row checks stop: the row, and what its check asks or refuses.
struct VariableRowStop {
    int row = 0;
    VariableRowCheck check;
};

// The first row from fromRow on whose check asks the zero question or fails,
// each row by the items' rule; none when every later row passes.
std::optional<VariableRowStop> NextVariableRowStop(const StringTable& table, int fromRow, int columnCount,
                                                   const VariableRowItems& items, const QStringList& captions);

}  // namespace voran
