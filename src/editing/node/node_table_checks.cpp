/*
 * Checks the stream assignments and reaction lists of nodes and builds the message for the first
 * fault. The two list checks walk a table of node identifiers, call the single-node check for each
 * row, and wrap its fault with the row to select. They read the task's stored data, so entries
 * still held in an editor must be written back first.
 */
#include "editing/node/node_table_checks.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"

namespace voran {

// The head must end right where the stream name begins, since the name and its closing quote are
// appended here.
std::optional<StreamAssignmentFault> CheckStreamAssignments(const QString& head, const StringTable& rows,
                                                            const QString& title)
{
    StreamAssignmentFailure failure;
    if (!FindStreamAssignmentFailure(rows, failure))
        return std::nullopt;
    return StreamAssignmentFault {head + StreamOfRow(rows, failure.row) + QStringLiteral("' :\n") +
                                      GetText(failure.text),
                                  title, failure};
}

// The last field is the position of the failing reaction, counted from 1, or 0 when the list as a
// whole is missing. A blank second name gives 2. An entry without reactions passes if it uses the
// element balance.
std::optional<ReactionListFault> CheckReactionList(int reactor, const QString& nodeId, const QString& title)
{
    const ReactorList& r = gTask.Reactors;
    const QString head = GetText(110) + nodeId + QStringLiteral("':\n");
    const bool entry = reactor >= 1 && reactor <= r.Count;
    const int count = entry ? ValueAt(r.ReactionCount, reactor) : 0;
    if (count < 1 && (!entry || ValueAt(r.InvariantBalance, reactor) != 1))
        return ReactionListFault {head + GetText(112), title, 0};
    for (int k = 1; k <= count; ++k) {
        if (ValueAt(gTask.Reactions.Name, r.Reactions.At(reactor, k)).trimmed().isEmpty())
            return ReactionListFault {head + GetText(108), title, k};
    }
    return std::nullopt;
}

int NodeIndex(const QString& id)
{
    const int n = FindInArray(1, id, gTask.Nodes.Id);
    return n >= 1 && n <= gTask.Nodes.Count ? n : 0;
}

// The rows come in the node's stream order rather than sorted, so the first fault follows that
// order.
std::optional<HeatNodeListFault> CheckHeatNodeList(const StringTable& nodes, const QString& title)
{
    for (int row = 0; row < ItemRowCount(nodes); ++row) {
        const QString id = nodes.At(row, 0);
        const StringTable rows = NodeStreamRowsInStreamOrder(NodeIndex(id));
        const QString head = GetText(253) + id + QStringLiteral("'  -  ") + GetText(258);
        // The initializer's braces are evaluated left to right, so the stream cell is read before
        // the fault is moved from.
        if (std::optional<StreamAssignmentFault> fault = CheckStreamAssignments(head, rows, title))
            return HeatNodeListFault {row, rows.At(fault->failure.row, 0), *std::move(fault)};
    }
    return std::nullopt;
}

std::optional<ReactionNodeListFault> CheckReactionNodeList(const StringTable& nodes, const QString& title)
{
    for (int row = 0; row < ItemRowCount(nodes); ++row) {
        const QString id = nodes.At(row, 0);
        // An identifier without a reaction node entry gives 0, which CheckReactionList reports as
        // a missing list.
        const int reactor = FindReactorByNode(id);
        if (std::optional<ReactionListFault> fault = CheckReactionList(reactor, id, title))
            return ReactionNodeListFault {row, reactor, *std::move(fault)};
    }
    return std::nullopt;
}

}  // namespace voran
