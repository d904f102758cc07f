#pragma once
// Where a node stands among the task's heat nodes and reaction nodes.

namespace voran {

// position = number of the first heat node whose Node is `node`; false with
// position 0 when node is 0 or below or no heat node has it.
bool FindHeatNodeOfNode(int node, int& position);
// True when the node has a reaction-node entry with listed reactions
// (InvariantBalance 0), respectively with an element balance (1); position
// is that entry's number in Reactors (0 when none).
bool FindReactionNodeWithReactions(int node, int& position);
bool FindInvariantBalanceNode(int node, int& position);

}  // namespace voran
