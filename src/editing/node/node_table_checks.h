#pragma once
// The checks of a node's tables on OK, in the node editor and in the heat and
// reaction node editor: the stream assignments of a heat node and the
// reaction list of a reaction node. Each returns the fault (the error
// message with its title and the place that failed); the form shows it and
// moves the focus.

#include "core/task/string_table.h"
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

}  // namespace voran
