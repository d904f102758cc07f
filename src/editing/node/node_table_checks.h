#pragma once
// The checks of a node's tables on OK, in the node editor and in the heat and
// reaction node editor: the stream assignments of a heat node and the
// reaction list of a reaction node. Each returns the fault (the error
// message with its title and the place that failed); the form shows it and
// moves the focus.

#include "core/task/task.h"
#include "editing/node/node_stream_table.h"

#include <QString>

#include <optional>

namespace voran {

// The message is the head, the stream's name, "' :", a line break and the
// failure's text.
struct StreamAssignmentFault {
    QString message;
    QString title;
    StreamAssignmentFailure failure;
};
std::optional<StreamAssignmentFault> CheckStreamAssignments(const QString& head, const StringTable& rows,
                                                            const QString& title);

// No entry (reactor 0), or an entry without reactions and without element
// balance, fails with text 112; a listed reaction without a name with text
// 108 (position is its place in the list, else 0). The message is text 110,
// the node's identifier, "':", a line break and the failure's text.
struct ReactionListFault {
    QString message;
    QString title;
    int position = 0;
};
std::optional<ReactionListFault> CheckReactionList(int reactor, const QString& nodeId, const QString& title);

// The node of the task with the identifier (as written); 0 for none.
int NodeIndex(const QString& id);

// The checks of the heat and reaction node editor over its node list (the
// identifiers in column 0, row by row): the first node that fails, its row,
// and the fault of its table.
//
// A heat node's streams in the order of the node's streams, with the head
// text 253, the identifier, "'  -  " and text 258; endName is the first cell
// of the failing row.
struct HeatNodeListFault {
    int nodeRow = 0;
    QString endName;
    StreamAssignmentFault fault;
};
std::optional<HeatNodeListFault> CheckHeatNodeList(const StringTable& nodes, const QString& title);
// A reaction node's list; reactor is the node's entry (0 for none).
struct ReactionNodeListFault {
    int nodeRow = 0;
    int reactor = 0;
    ReactionListFault fault;
};
std::optional<ReactionNodeListFault> CheckReactionNodeList(const StringTable& nodes, const QString& title);

}  // namespace voran
