#include "history/node_imbalance.h"

namespace voran {

namespace {

NodeImbalanceRoutine gRoutine = nullptr;

}  // namespace

void InstallNodeImbalanceRoutine(NodeImbalanceRoutine routine) { gRoutine = routine; }

bool NodeImbalanceForHistory(int node, bool measured, NodeImbalance& imbalance)
{
    imbalance = NodeImbalance {};
    return gRoutine != nullptr && gRoutine(node, measured, imbalance);
}

}  // namespace voran
