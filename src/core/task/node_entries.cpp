/*
 * Finds a node's entry by walking the heat node or reactor list of gTask from item 1 and stopping
 * at the first match. The two reactor searches share FindReactorEntry and differ only in the
 * invariant flag.
 */
#include "core/task/node_entries.h"

#include "core/task/task_model.h"

namespace voran {

bool FindHeatNodeOfNode(int node, int& position)
{
    position = 0;
    if (node <= 0)
        return false;
    const HeatNodeList& h = gTask.HeatNodes;
    for (int i = 1; i <= h.Count && i < h.Node.size(); ++i) {
        if (h.Node.at(i) == node) {
            position = i;
            return true;
        }
    }
    return false;
}

namespace {

bool FindReactorEntry(int node, int invariant, int& position)
{
    position = 0;
    const ReactorList& r = gTask.Reactors;
    for (int i = 1; i <= r.Count && i < r.Node.size(); ++i) {
        // Only the value 1 counts as an element balance; an entry beyond the end of
        // InvariantBalance reads as 0.
        if (r.Node.at(i) == node && (r.InvariantBalance.value(i) == 1) == (invariant == 1)) {
            position = i;
            return true;
        }
    }
    return false;
}

}  // namespace

bool FindReactionNodeWithReactions(int node, int& position)
{
    return FindReactorEntry(node, 0, position);
}

bool FindInvariantBalanceNode(int node, int& position)
{
    return FindReactorEntry(node, 1, position);
}

}  // namespace voran
