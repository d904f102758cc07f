#pragma once
// Opening stocks. A stock stream carries the amount held in a store at the
// end of the balancing period; for the run it gets a companion stream that
// carries the amount at the start of the period, fixed and flowing the other
// way, so that the node's balance sees the change of the stock. The companion
// is named as the stock stream followed by "&PZ"; the variables of its
// property model and of its heat-node entry get companions named the same way.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// Start-value lists of the companion items in the order they are created:
// the kind code, "&" and the item's label ("M&T1&PZ", "C&Water<T1&PZ>",
// "T&TT1&PZ"), the unit text and the start value.
struct StockStartValues {
    QStringList Names;
    QStringList Units;
    QStringList Values;
};

// Where the start values come from.
enum StockStartMode : int {
    kStockFromHistory = 0,  // the history of the period before, at a balanced node; else the own value
    kStockOwnValues = 1,    // the stock stream's (or variable's) own measured value
    kStockGivenValues = 2,  // the values list, by position
};

// Adds the companions of every stock stream to gTask (task units) and fills
// the lists (modes 0 and 1). A start value that neither the history nor the
// data sources at the start of the period give is missing: run unattended, the
// run log names it and no run may follow; interactively the user may complete
// the values, and a run follows only when none is missing then. `table`
// receives one row per start value still needed (emptied first), the rows
// the opening-stocks editor shows: the caller's grid, which the import of
// the missing values also lists its rows in; none: a table of the runs' own,
// which nothing shows. -1 to go on with the run; 0 when no run may follow
// (the task is as it was). With `mayAsk` false nobody is asked: a missing
// value refuses at once, quietly (a list that a window fills as it opens).
int AddStockCompanions(int mode, StockStartValues& values, Table2D<QString>* table, bool mayAsk = true);

}  // namespace voran
