#pragma once
// The shared grid table: the data behind the grid editors and the hand-over
// of tables between windows (the gross-error analysis leaves its suspects
// here for the elimination window). Indexed [row, column].

#include "core/task/table.h"

#include <QString>

namespace voran {

extern Table2D<QString> gGridData;
// -1 after an editor or tool changed the data it was given, else 0.
extern int gGridChanged;
// gGridChanged of the caller while a nested tool runs.
extern int gGridChangedSaved;

// The current row (index into gGridData) and column of the grid being
// edited; -1 when no row is current.
extern int gGridRow;
extern int gGridCol;
// The query behind the last grid or list that was filled from a database.
extern QString gGridSql;

// gGridData shrunk to a single empty cell: the empty table.
void ResetGridData();

}  // namespace voran
