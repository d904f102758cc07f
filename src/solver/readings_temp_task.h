#pragma once
// The reconciliation of redundant readings in a task of their own, run
// inside whatever is running now (an equation of an outer run, an editor).
// The averages of the equation language reach it through the solver they
// are given at start-up.

#include "equations/equations.h"

namespace voran {

class StatusPanels;

// The run of the temporary task shows its progress in `panels` (none when
// nullptr).
ReadingsSolve SolveReadingsInTempTask(StatusPanels* panels, const QString& readingKind, int excluded,
                                      const QList<Reading>& readings);

}  // namespace voran
