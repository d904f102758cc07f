#pragma once
// The candidates of the what-if tables: which variables of the model task a
// query may change (INPUTS) and which it reports (OUTPUTS), and the fixed-
// width lines in which the table editors list them.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The candidates in a variable table (row 0 the titles; columns 0 kind code,
// 1 name, 2 description, 3 type text, 4 measured value, 8 unit text), in
// its order: for the inputs every measured variable and every fixed one, a
// fixed concentration only when its value lies strictly inside the range of
// its unit ("%/100" 0-1, "%" 0-100, "PPT" 0-1000, "PPM" 0-10^6; no other
// unit); for the outputs every unmeasured variable but QMIN and GD. Each
// candidate row holds TYPE, NAME, DESCR, OLDVAL (the value at 5 significant
// digits, 0 when it is empty or no number) and UNIT. With no candidate the
// table is one empty row of five columns.
StringTable BuildWhatIfCandidates(bool isInput, const StringTable& variables);
// True when the table holds a candidate.
bool HasWhatIfCandidates(const StringTable& candidates);

// The candidates sorted by TYPE, rows of one TYPE keeping their order.
void SortWhatIfCandidates(StringTable& candidates);

// One list line of a candidate row: every text column padded or cut to its
// width + 1 (a longer text keeps width - 3 characters and "... "), OLDVAL
// (column 3) right-aligned in exactly its width.
QString WhatIfListLine(const StringTable& candidates, int row, const QList<int>& widths);
// The header above the list: two blanks, then each title padded and cut to
// its column's width + 1.
QString WhatIfListHeader(const QStringList& titles, const QList<int>& widths);

}  // namespace voran
