#pragma once
// The stream sections of the results listing in the flow layout (streams with
// at most one component each, or no component balance): material flows,
// stream property notes, stocks at the end and the start of the period, stock
// changes; and the energy streams, written in both layouts. Streams are listed
// in name order (gStreamOrder, sorted by the caller).

#include "solver/solver.h"

#include <QList>

namespace voran {

// The layout tests: more than one non-zero component at one composition master.
bool HasMultiComponentStreams();
bool HasMultiComponentVirtuals();

// single: one component or no component balance (one row per stream);
// otherwise each row names the stream's first listed component.
void WriteStreamFlowTable(ListingFile& file, bool single);
void WriteStockTable(ListingFile& file, bool atStart, const QString& dateText, bool single);
void WriteStockChangeTable(ListingFile& file, bool single);
void WriteStreamPropertyTable(ListingFile& file, const QList<int>& order);
void WriteEnergyStreamTable(ListingFile& file);

}  // namespace voran
