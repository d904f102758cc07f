#pragma once
// The reconciliation of redundant readings in a task of their own, run
// inside whatever is running now (an equation of an outer run, an editor).
// The averages of the equation language reach it through the solver they
// are given at start-up.

#include "core/task/task.h"
#include "equations/equations.h"

namespace voran {

class StatusPanels;

// The run of the temporary task shows its progress in `panels` (none when
// nullptr) and lists its stock rows in `stockTable` (see RunBase).
ReadingsSolve SolveReadingsInTempTask(StatusPanels* panels, Table2D<QString>* stockTable, const QString& readingKind,
                                      int excluded, const QList<Reading>& readings);

}  // namespace voran
