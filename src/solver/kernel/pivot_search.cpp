#include "solver/kernel/pivot_search.h"

#include <algorithm>

namespace voran::engine {

PivotSearch::PivotSearch(std::vector<double>& storage, int positions) : tree_(storage)
{
    while (leaves_ < positions)
        leaves_ *= 2;
    tree_.assign(static_cast<std::size_t>(2 * leaves_), -1.0);
}

int PivotSearch::firstNear(int from, double largest, double tolerance) const
{
    if (from >= leaves_)
        return -1;
    return descend(1, 0, leaves_ - 1, from, largest, tolerance);
}

int PivotSearch::descend(int node, int nodeLow, int nodeHigh, int from, double largest, double tolerance) const
{
    if (nodeHigh < from || !(largest - tree_[static_cast<std::size_t>(node)] < tolerance))
        return -1;
    if (nodeLow == nodeHigh)
        return nodeLow;
    int mid = (nodeLow + nodeHigh) / 2;
    int found = descend(2 * node, nodeLow, mid, from, largest, tolerance);
    if (found >= 0)
        return found;
    return descend(2 * node + 1, mid + 1, nodeHigh, from, largest, tolerance);
}

}  // namespace voran::engine
