#pragma once
// The candidates from which the variable groups editor (and the simulation's
// groups dialog) chooses members: one table per kind of four text columns
// (name, description, measurement type, unit), each row beside the number of
// the item it names, so that a chosen row needs no look-up by name.

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

enum PickColumn : int { kPickName = 0, kPickDescription = 1, kPickType = 2, kPickUnit = 3, kPickColumns = 4 };

struct GroupPickList {
    StringTable rows = EmptyStringTable(kPickColumns);
    // items[r]: the item of row r (stream, variable, exchanger, node, result
    // code, component, reaction of the task, imbalance unit); empty with the
    // empty table.
    QList<int> items;

    int count() const { return int(items.size()); }
    int item(int row) const { return row >= 0 && row < items.size() ? items.at(row) : 0; }
    QString name(int row) const { return rows.At(row, kPickName); }
};

// The candidates of kind S, T, P, X, EPS, V, HTC, Q, RE (nodes with a
// reactor that lists reactions), IMB (nodes with a stream that is not a heat
// stream) or QMIN, sorted by name; none for any other kind.
GroupPickList GetVariablePickList(Kind kind);
// The statistics of the history (QMIN and its siblings but CHI and FREE).
GroupPickList GetGroupVariableList();
// The components of a stream, typed as in the stream that gives it its
// composition; empty for no stream or an energy stream.
GroupPickList GetStreamComponentList(int stream);
// The reactions of the reactor of a node (items: the reactions' numbers in
// the task's reaction list); empty when the node has none.
GroupPickList GetReactionList(int node);
// The two units of a node's imbalance: 1 flow units, 2 percent; empty for
// no node or a node with heat streams only.
GroupPickList GetImbalancePickList(int node);

}  // namespace voran
