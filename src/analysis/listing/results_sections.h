#pragma once
// The sections of the results listing after the iteration table, in their
// order.

#include "solver/solver.h"

#include <QString>

namespace voran {

// Writes the summary, run characteristics, warnings, stream, hydraulic,
// reaction, variable and exchanger sections, the topology pre-analysis and the
// timing block. warnings receives the text of the warnings (empty when there
// are none). False when a section failed.
bool WriteResultsSections(ListingFile& file, QString& warnings);

}  // namespace voran
