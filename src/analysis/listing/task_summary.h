#pragma once
// The task summary block of the results listing and the system data listing:
// notes on the balances the solver settings leave out or add, then the counts
// of the task's objects.

#include "analysis/listing/listing_file.h"

#include <QString>

namespace voran {

// Writes the block for gTask and the switches of gSolver; every non-empty line
// starts with lead.
void WriteTaskSummary(ListingFile& file, const QString& lead);

}  // namespace voran
