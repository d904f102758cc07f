#pragma once
// Removing a node and keeping every number that refers to nodes right.

namespace voran {

// Removes node `node` (which has no streams any more): its heat-node and
// reaction-node entries go, every later node moves down one place with its
// drawing, and every reference to a later node is lowered by one: the
// streams' ends, the heat-node and reaction-node entries, the group members
// and yield-group rows that name nodes, and the tokens of the equation texts
// and measurement definitions that name nodes or reaction nodes. Group and
// yield rows of the removed node itself are removed. Ends with the record
// sized, the node incidence rebuilt and the task marked modified. Nothing
// happens for a number outside 1..Nodes.Count.
void DeleteNode(int node);

}  // namespace voran
