#pragma once
// The stream table of a heat node, without widgets: which enthalpy method and
// which T, P and X variables each of its material streams uses, read from the
// task and written back, and the first assignment that is missing.
//
// The table has five columns: the stream with its direction letter ("i"
// entering, "o" leaving), the method, the temperature, the pressure and the
// wetness variable; one row per material stream of the node, sorted by the
// first column. A node without streams gives the empty table (one row of
// empty cells).

#include "core/task/task.h"

#include <QString>

namespace voran {

inline constexpr int kNodeStreamColumns = 5;

// The node's stream table, sorted by stream; columns 1 to 4 only for a heat node.
StringTable FillNodeStreamTable(int node);
// The same rows in the order of the node's streams (what the checks of the
// heat and reaction node editor walk through).
StringTable NodeStreamRowsInStreamOrder(int node);
// The stream name of a row: the first cell without its direction letter.
QString StreamOfRow(const StringTable& table, int row);
// The row of the table whose first cell is the text (any case); -1 when none.
int FindStreamRow(const StringTable& table, const QString& endName);

// Writes every row into the heat node's stream variables (by name; a name not
// found stores 0, a row whose stream is no longer at the node is skipped),
// then clears what the methods do not need.
void WriteNodeStreamTable(int heatNode, const StringTable& table);
// Writes the one item of a row that the column holds (1 method, 2 T, 3 P, 4 X).
void WriteNodeStreamCell(int heatNode, const StringTable& table, int row, int column);

// The first failing assignment of the rows: no method (language text 255,
// column 1), no temperature where a heat function or the method needs one
// (256, column 2), no pressure the method needs (257, column 3), no wetness it
// needs (254, column 4).
struct StreamAssignmentFailure {
    int row = -1;
    int column = 0;
    int text = 0;
};
bool FindStreamAssignmentFailure(const StringTable& rows, StreamAssignmentFailure& failure);

}  // namespace voran
