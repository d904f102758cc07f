#pragma once
// The imbalance of a node as the history stores it, from the node's balance.

#include "history/history.h"

namespace voran {

bool ComputeNodeImbalance(int node, bool measured, NodeImbalance& imbalance);

}  // namespace voran
