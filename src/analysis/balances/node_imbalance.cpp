#include "analysis/balances/node_imbalance.h"

#include "analysis/balances/node_balance.h"
#include "core/task/task.h"

namespace voran {

bool ComputeNodeImbalance(int node, bool measured, NodeImbalance& imbalance)
{
    imbalance = NodeImbalance {};
    if (node < 1 || node > gTask.Nodes.Count)
        return false;
    const NodeBalance b = BuildNodeBalanceTotals(node, measured ? BalanceValues::Measured : BalanceValues::Reconciled);
    if (!b.Complete)
        return false;
    // Unknown totals give the missing-value mark, which is stored as NULL. A
    // flow the solution left undetermined ("NN") counts 0 in the view's
    // total, which the view shows beside it; a stored imbalance has no such
    // context, so it is not stored either.
    if (!b.MassKnown || b.UnobservableFlows > 0) {
        imbalance.absolute = kMissingValue;
        imbalance.relative = kMissingValue;
        return true;
    }
    imbalance.absolute = b.Imbalance;
    imbalance.relative = b.Percentage;
    return true;
}

}  // namespace voran
