#pragma once
// The task's results as one table, as the history's loaders and the start
// values read them.

#include "core/task/task.h"

#include <QString>

namespace voran {

// The table of all results of the current task (ResultsToExcel2: row 0 the
// titles, then a kind code in column 0 and its value row), built without a
// workbook. 0, or the negated number of the error that broke it off (shown
// under this name).
int LoadResultsToArray(Table2D<QString>& table);

}  // namespace voran
