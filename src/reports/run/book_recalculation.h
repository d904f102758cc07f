#pragma once
// The calculation of the formulas of a run's books. The run leaves formula
// cells without results; when LibreOffice is installed, one headless process
// (its own profile, no macros, a time limit) loads every book and stores a
// calculated copy; each book takes the results of its formulas from that copy
// and keeps everything else it holds (sheet names, cells, styles, defined
// names, formula texts). Without the program the report log says that the
// formula values are not computed yet; a book the program could not
// calculate is named there.

#include "core/platform/platform.h"

#include <QStringList>

namespace voran {

// Calculates the books; false when they keep their formulas without results.
bool RecalculateBooks(const QStringList& books);

}  // namespace voran
