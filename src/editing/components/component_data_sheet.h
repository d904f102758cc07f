#pragma once
// The data sheet of the component editor's Print command: the database's
// data of every entry that the task's components are bound to, the members of
// bound mixtures in place of the mixtures. One column per entry (column 0
// the row labels), one row per property in blocks: identification,
// petroleum-fraction data, critical constants, thermal data and the
// ideal-gas coefficients.
//
// The look-ups fill the property tables and the component list of the task
// as they work; the sheet borrows them and gives them back unchanged in every
// case, also after a failure.

#include "core/task/task.h"

#include <QStringList>

namespace voran {

inline constexpr int kDataSheetRows = 42;

struct ComponentDataSheet {
    StringTable table;     // (row, column); not created when there is no entry or a look-up failed
    QStringList captions;  // per column: text 85, then text 445 and the entry's number
    QStringList formats;   // per column, all empty
};

ComponentDataSheet BuildComponentDataSheet();

}  // namespace voran
