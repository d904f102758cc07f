#include "solver/kernel/balance_topology.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

bool nearZero(double x, double epsA)
{
    return std::abs(x) < std::abs(epsA);
}

bool isUnmeasured(const std::vector<double>& flow, int k)
{
    return flow[static_cast<std::size_t>(k)] == kTopologyUnmeasured;
}

// Moves the entries that pass keep() to the front: the first failing entry
// from the front changes place with the last passing one from the back.
int partitionFront(std::vector<int>& order, int count, auto keep)
{
    int front = 1;
    int back = count;
    while (true) {
        while (front <= back && keep(order[static_cast<std::size_t>(front)]))
            ++front;
        while (back >= front && !keep(order[static_cast<std::size_t>(back)]))
            --back;
        if (front >= back)
            break;
        std::swap(order[static_cast<std::size_t>(front)], order[static_cast<std::size_t>(back)]);
    }
    return front - 1;
}

}  // namespace

void LinkNodeGroups(int lo, int hi, std::vector<int>& links)
{
    int end = lo;
    while (links[static_cast<std::size_t>(end)] >= 0)
        end = links[static_cast<std::size_t>(end)];
    links[static_cast<std::size_t>(end)] = hi;
}

void EliminateTopologyStream(int k, TopologyPositions& p)
{
    const int lo = std::min(p.from[k], p.to[k]);
    const int hi = std::max(p.from[k], p.to[k]);
    p.from[k] = kTopologyDropped;
    p.to[k] = kTopologyDropped;
    // A stream inside one position merges nothing; linking a position to
    // itself would close its chain into a loop.
    if (lo == hi || lo < 0)
        return;
    LinkNodeGroups(lo, hi, p.links);
    for (int j = 1; j <= p.streamCount(); ++j) {
        if (j == k || p.dropped(j))
            continue;
        const bool joins = (p.from[j] == hi && p.to[j] == lo) || (p.from[j] == lo && p.to[j] == hi);
        if (joins) {
            p.from[j] = kTopologyDropped;
            p.to[j] = kTopologyDropped;
            continue;
        }
        if (p.from[j] == hi)
            p.from[j] = lo;
        if (p.to[j] == hi)
            p.to[j] = lo;
    }
}

void EliminateUnmeasuredStreams(const std::vector<double>& flow, TopologyPositions& p)
{
    const int m = p.streamCount();
    const int n = static_cast<int>(p.links.size()) - 1;
    std::vector<int> count(static_cast<std::size_t>(n + 1));
    while (true) {
        std::fill(count.begin(), count.end(), 0);
        for (int k = 1; k <= m; ++k) {
            if (p.dropped(k) || !isUnmeasured(flow, k))
                continue;
            if (p.from[k] >= 0)
                ++count[static_cast<std::size_t>(p.from[k])];
            if (p.to[k] >= 0)
                ++count[static_cast<std::size_t>(p.to[k])];
        }
        int position = 0;
        for (int i = 1; i <= n && position == 0; ++i)
            if (count[static_cast<std::size_t>(i)] == 1)
                position = i;
        if (position == 0)
            break;
        int last = 0;
        for (int k = 1; k <= m; ++k)
            if (!p.dropped(k) && isUnmeasured(flow, k) && p.touches(k, position))
                last = k;
        EliminateTopologyStream(last, p);
    }
    for (int k = 1; k <= m; ++k)
        if (!p.dropped(k) && isUnmeasured(flow, k))
            EliminateTopologyStream(k, p);
}

void EliminateMeasuredStreams(const std::vector<double>& variance, TopologyPositions& p)
{
    for (int k = 1; k <= p.streamCount(); ++k)
        if (!p.dropped(k) && variance[static_cast<std::size_t>(k)] > 0)
            EliminateTopologyStream(k, p);
}

std::vector<int> FindRecycleStreams(const TopologyPositions& p)
{
    std::vector<int> found;
    for (int k = 1; k <= p.streamCount(); ++k)
        if (!p.dropped(k) && p.from[k] == p.to[k])
            found.push_back(k);
    return found;
}

std::vector<int> TopologyNodeKinds(const TopologyPositions& p, int nodeCount)
{
    std::vector<int> kinds(static_cast<std::size_t>(nodeCount + 1));
    for (int k = 1; k <= p.streamCount(); ++k) {
        if (p.to[k] > 0)
            kinds[static_cast<std::size_t>(p.to[k])] |= kOnlyEntering;
        if (p.from[k] > 0)
            kinds[static_cast<std::size_t>(p.from[k])] |= kOnlyLeaving;
    }
    return kinds;
}

void TreatOneSidedNodesAsEnvironment(const std::vector<int>& kinds, TopologyPositions& p)
{
    for (int k = 1; k <= p.streamCount(); ++k) {
        if (p.to[k] > 0 && kinds[static_cast<std::size_t>(p.to[k])] == kOnlyEntering)
            p.to[k] = 0;
        if (p.from[k] > 0 && kinds[static_cast<std::size_t>(p.from[k])] == kOnlyLeaving)
            p.from[k] = 0;
        if (p.from[k] == p.to[k]) {
            p.from[k] = kTopologyDropped;
            p.to[k] = kTopologyDropped;
        }
    }
}

std::vector<StreamAtNode> StreamsAtNode(const TopologyPositions& p, int position, bool entering)
{
    std::vector<StreamAtNode> found;
    for (int k = 1; k <= p.streamCount(); ++k) {
        if (entering && p.to[k] == position)
            found.push_back({k, p.from[k]});
        else if (!entering && p.from[k] == position)
            found.push_back({k, p.to[k]});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const StreamAtNode& a, const StreamAtNode& b) { return a.otherEnd < b.otherEnd; });
    return found;
}

FixedStreamGroups CheckFixedStreams(const std::vector<double>& flow, const std::vector<double>& variance,
                                    const TopologyPositions& p)
{
    FixedStreamGroups g;
    g.positions = p;
    EliminateMeasuredStreams(variance, g.positions);
    const TopologyPositions& q = g.positions;
    const std::size_t n = q.links.size();
    g.marked.assign(n, false);
    g.imbalance.assign(n, 0.0);
    std::vector<double> out(n), in(n);
    for (int k = 1; k <= q.streamCount(); ++k) {
        if (q.dropped(k))
            continue;
        const double f = flow[static_cast<std::size_t>(k)];
        g.marked[static_cast<std::size_t>(q.from[k])] = true;
        g.marked[static_cast<std::size_t>(q.to[k])] = true;
        out[static_cast<std::size_t>(q.from[k])] += f;
        in[static_cast<std::size_t>(q.to[k])] += f;
        g.anyMarked = true;
    }
    for (std::size_t j = 1; j < n; ++j) {
        if (!g.marked[j])
            continue;
        const double d = std::abs(out[j] - in[j]);
        if (d > kFixedImbalanceLimit) {
            g.imbalance[j] = d;
            g.anyImbalance = true;
        }
    }
    return g;
}

ReducedBalance ReduceBalance(const std::vector<double>& variance, double epsA, TopologyPositions& p)
{
    ReducedBalance r;
    const int m = p.streamCount();
    r.order.resize(static_cast<std::size_t>(m + 1));
    for (int k = 1; k <= m; ++k)
        r.order[static_cast<std::size_t>(k)] = k;
    r.streamCount = partitionFront(r.order, m, [&](int k) { return !p.dropped(k); });
    r.adjustableCount = partitionFront(r.order, r.streamCount, [&](int k) {
        return !nearZero(variance[static_cast<std::size_t>(k)], epsA);
    });
    std::vector<int> positions;
    for (int i = 1; i <= r.streamCount; ++i) {
        const int k = r.order[static_cast<std::size_t>(i)];
        for (int* end : {&p.from[k], &p.to[k]}) {
            if (*end == 0)
                *end = kTopologyDropped;
            if (*end != kTopologyDropped)
                positions.push_back(*end);
        }
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    r.reducedNodes.assign(1, 0);
    r.reducedNodes.insert(r.reducedNodes.end(), positions.begin(), positions.end());
    for (int i = 1; i <= r.streamCount; ++i) {
        const int k = r.order[static_cast<std::size_t>(i)];
        for (int* end : {&p.from[k], &p.to[k]})
            if (*end != kTopologyDropped)
                *end = static_cast<int>(std::lower_bound(positions.begin(), positions.end(), *end) - positions.begin()) + 1;
    }
    return r;
}

void GetImbalance(double inSum, double outSum, double& imbalance, double& percent)
{
    imbalance = inSum - outSum;
    const double mean = (std::abs(inSum) + std::abs(outSum)) / 2;
    percent = mean == 0 ? 0 : imbalance / mean * 100;
}

std::vector<NodeImbalance> ComputeNodeImbalances(const ReducedBalance& r, const TopologyPositions& p,
                                                 const std::vector<double>& flow,
                                                 const std::vector<double>& variance, double epsA)
{
    std::vector<NodeImbalance> result;
    for (int i = 1; i <= r.reducedNodeCount(); ++i) {
        NodeImbalance e;
        e.node = i;
        for (int j = 1; j <= r.streamCount; ++j) {
            const int k = r.order[static_cast<std::size_t>(j)];
            if (!p.touches(k, i))
                continue;
            e.variance += variance[static_cast<std::size_t>(k)];
            if (p.to[k] == i)
                e.inSum += flow[static_cast<std::size_t>(k)];
            if (p.from[k] == i)
                e.outSum += flow[static_cast<std::size_t>(k)];
        }
        if (nearZero(e.variance, epsA))
            continue;
        GetImbalance(e.inSum, e.outSum, e.imbalance, e.percent);
        e.normalized = std::abs(e.imbalance) / std::sqrt(std::abs(e.variance));
        e.significant = e.normalized >= kTopologySignificance;
        result.push_back(e);
    }
    return result;
}

}  // namespace voran::engine
