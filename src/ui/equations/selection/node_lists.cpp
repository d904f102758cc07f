// Node and reaction lists of the item picker.
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include "core/task/task.h"

namespace voran {

namespace {

QStringList nodeRow(int n)
{
    return {ValueAt(gTask.Nodes.Id, n), ValueAt(gTask.Nodes.FullName, n)};
}

QStringList reactionRow(int r)
{
    return {ValueAt(gTask.Reactions.Name, r), ValueAt(gTask.Reactions.Description, r)};
}

bool hasReactorEntry(int node)
{
    return FindReactorOfNode(node) > 0;
}

// Reactors are numbered from 1, so 0 or a negative number means no reactor.
bool validReactor(int reactor)
{
    return reactor >= 1 && reactor <= gTask.Reactors.Count;
}

// The reactions held by the reactor, in its order.
QList<int> reactionsOf(int reactor)
{
    QList<int> list;
    if (!validReactor(reactor))
        return list;
    for (int k = 1; k <= ValueAt(gTask.Reactors.ReactionCount, reactor); ++k) {
        // An entry outside the reaction range is skipped, so the result can be shorter than the
        // reactor's ReactionCount.
        const int r = gTask.Reactors.Reactions.At(reactor, k);
        if (r >= 1 && r <= gTask.Reactions.Count)
            list.append(r);
    }
    return list;
}

}  // namespace

StringTable ListNodesWithoutHeatNode()
{
    QList<QStringList> rows;
    // A node needs at least one stream and must not have a heat node yet, which is looked up by
    // node ID, not by number.
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        if (ValueAt(gTask.Nodes.StreamCount, n) >= 1 && FindHeatNodeByNode(ValueAt(gTask.Nodes.Id, n)) == 0)
            rows.append(nodeRow(n));
    return TableFromRows(rows, 2);
}

StringTable ListReactionNodes()
{
    QList<QStringList> rows;
    for (int n = 1; n <= gTask.Nodes.Count; ++n)
        if (!hasReactorEntry(n))
            rows.append(nodeRow(n));
    return TableFromRows(rows, 2);
}

StringTable ListHeatTransferNodes()
{
    QList<QStringList> rows;
    for (int h = 1; h <= gTask.HeatNodes.Count; ++h) {
        const int n = ValueAt(gTask.HeatNodes.Node, h);
        int heatStream = 0;
        // The heat node's node number is checked before it is used as an index below.
        if (n < 1 || n > gTask.Nodes.Count)
            continue;
        // Besides a heat stream the node needs at least two other streams. The call also fills
        // heatStream, which is not used here.
        if (FirstHeatStreamOfNode(n, heatStream) > 0 && CountNonHeatStreamsOfNode(n) > 1)
            rows.append(nodeRow(n));
    }
    return TableFromRows(rows, 2);
}

// Gives node IDs in a single column. Kind 0 takes every reactor; any other value keeps just those
// whose InvariantBalance is 0.
StringTable GetNodeList(int reactorKind)
{
    QList<QStringList> rows;
    if (gTask.Nodes.Count > 0)
        for (int r = 1; r <= gTask.Reactors.Count; ++r)
            if (reactorKind == 0 || ValueAt(gTask.Reactors.InvariantBalance, r) == 0)
                rows.append({ValueAt(gTask.Nodes.Id, ValueAt(gTask.Reactors.Node, r))});
    return TableFromRows(rows, 1);
}

StringTable ListReactionsNotInReactor(int reactor)
{
    const int count = gTask.Reactions.Count;
    // A reactor holding as many reactions as the task has leaves nothing to offer. An invalid
    // reactor number passes this test, holds nothing, and so gets the full list.
    if (count <= 0 || (validReactor(reactor) && ValueAt(gTask.Reactors.ReactionCount, reactor) == count))
        return EmptyStringTable(2);
    QStringList held;
    for (int r : reactionsOf(reactor))
        held.append(gTask.Reactions.Name.at(r));
    QList<QStringList> rows;
    // Reactions are matched by name without regard to case, so holding "R1" also hides another
    // reaction named "r1".
    for (int r = 1; r <= count; ++r)
        if (!held.contains(ValueAt(gTask.Reactions.Name, r), Qt::CaseInsensitive))
            rows.append(reactionRow(r));
    return TableFromRows(rows, 2);
}

// Lists the reactions in the reactor's own order; an invalid reactor number gives no rows.
StringTable ListReactorReactions(int reactor)
{
    QList<QStringList> rows;
    for (int r : reactionsOf(reactor))
        rows.append(reactionRow(r));
    return TableFromRows(rows, 2);
}

}  // namespace voran
