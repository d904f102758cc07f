#pragma once
// The imbalance of a node as the history stores it (rows IMB): out minus in
// of the node's mass flows and its relative size 200 (out - in) / (out + in)
// in per cent, from the measured or the reconciled values of the task.

namespace voran {

struct NodeImbalance {
    double absolute = 0;  // task flow-rate unit
    double relative = 0;  // per cent
};

// The node's imbalance; false when no balance of the node can be built, and
// the history then stores no imbalance rows for it. A balance that closes
// within the zero tolerance gives 0 for both; a balance whose mass totals
// are unknown (a value not available) or hold a flow the solution left
// undetermined gives the missing-value mark for both, which the history
// stores as NULL.
// The node balances are the result analyses', which start-up installs; until
// then no node has an imbalance.
bool NodeImbalanceForHistory(int node, bool measured, NodeImbalance& imbalance);
using NodeImbalanceRoutine = bool (*)(int node, bool measured, NodeImbalance& imbalance);
void InstallNodeImbalanceRoutine(NodeImbalanceRoutine routine);

}  // namespace voran
