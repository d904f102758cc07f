#pragma once
// Pieces every analysis report of a solved task shares: the legend of the
// quantity codes found in a column of its table, and the closing block.

#include "analysis/listing/listing_file.h"
#include "core/task/table.h"

namespace voran {

// Rows of the quantity-code legend.
inline constexpr int kKindLegendRows = 11;

// Fills legend (eleven rows of two columns, rebuilt from row 0 on: the code
// left-aligned in four characters and its text in the user's language) with
// the codes C, EPS, HF, MF, NR, P, T, V, X, RE, M, in that order, for which
// some cell of the column, trimmed and upper-cased, begins with the code and
// a blank. Rows not needed stay empty.
void BuildKindLegend(const Table2D<QString>& table, int column, Table2D<QString>& legend);

// Two empty lines, one blank and language text 1089, an empty line; closes
// the file. False when the file could not be written.
bool CloseAnalysisReport(ListingFile& file);

}  // namespace voran
