#pragma once
// The stream sections of the results listing in the composition layout
// (component balance with multi-component streams): a flow table of the
// material streams, then a block per stream with its flow and the reconciled
// concentrations of its components, blocks for the stocks at the end and the
// start of the period and for the stock changes. A block shows the stream's
// own bases first and, when they differ from the task's balance basis, the
// balance basis again.

#include "solver/solver.h"

#include <QString>

namespace voran {

void WriteMaterialFlowTable(ListingFile& file);
void WriteStreamCompositionBlocks(ListingFile& file);
void WriteStockCompositionBlocks(ListingFile& file, bool atStart, const QString& dateText);
void WriteStockChangeBlocks(ListingFile& file);

}  // namespace voran
