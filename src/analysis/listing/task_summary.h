#pragma once
// The task summary block of the results listing and the system data listing:
// notes on the balances the solver settings leave out or add, then the counts
// of the task's objects.

#include "solver/solver.h"

#include <QList>
#include <QString>

namespace voran {

struct TaskModel;

// One row of the summary: the language text of its label and either the
// language text of its value (a note, "Yes" or "No") or a count.
struct SummaryRow {
    int Label = 0;
    int Note = 0;
    double Count = 0;
};

// The notes for gTask and the switches of gSolver, in their order.
QList<SummaryRow> TaskSummaryNotes();
// The counts of the task's objects that are above 0 (the wetnesses from three
// on); the stream, hydraulic stream and stock counts are those of `streams`.
QList<SummaryRow> TaskSummaryCounts(const TaskModel& streams);

// Writes the block for gTask and the switches of gSolver; every non-empty line
// starts with lead.
void WriteTaskSummary(ListingFile& file, const QString& lead);

}  // namespace voran
