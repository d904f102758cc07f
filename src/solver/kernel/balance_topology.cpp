#include "solver/kernel/balance_topology.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace voran::engine {

namespace {

bool nearZero(double x, double epsA)
{
    return std::abs(x) < std::abs(epsA);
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

namespace {

// Merges positions over streams without renaming every stream each time: a
// union-find over the positions whose groups are named by their lowest
// position (the name the renaming gives them), with per group the stream
// ends that touch it (a linked list, so that two groups join in one step)
// and the end of its chain of positions. For the unmeasured streams it also
// keeps, per group, how many of their ends touch it and the sum of those
// streams' numbers (when one end is left, the sum is that stream), and the
// groups touched by exactly one in a heap of their names whose stale entries
// are skipped, so that the next stream to eliminate is found without a
// recount. Streams and positions are written back at the end.
class TopologyMerger {
public:
    TopologyMerger(TopologyPositions& p, const std::vector<double>* flow)
        : p_(p)
    {
        const std::size_t n = p.links.size();
        const int m = p.streamCount();
        parent_.resize(n);
        name_.resize(n);
        tail_.resize(n);
        first_.assign(n, -1);
        last_.assign(n, -1);
        size_.assign(n, 0);
        next_.assign(static_cast<std::size_t>(2 * (m + 1)), -1);
        for (std::size_t i = 0; i < n; ++i)
            parent_[i] = name_[i] = tail_[i] = static_cast<int>(i);
        // Every position is the head of its chain or inside another's; the
        // end of each head's chain is found once.
        std::vector<char> inside(n);
        for (std::size_t i = 0; i < n; ++i)
            if (p.links[i] >= 0)
                inside[static_cast<std::size_t>(p.links[i])] = 1;
        for (std::size_t i = 0; i < n; ++i) {
            if (inside[i])
                continue;
            int end = static_cast<int>(i);
            while (p.links[static_cast<std::size_t>(end)] >= 0)
                end = p.links[static_cast<std::size_t>(end)];
            tail_[i] = end;
        }
        dropped_.assign(static_cast<std::size_t>(m + 1), 0);
        unmeasured_.assign(static_cast<std::size_t>(m + 1), 0);
        if (flow) {
            count_.assign(n, 0);
            sum_.assign(n, 0);
        }
        for (int k = 1; k <= m; ++k) {
            if (p.dropped(k)) {
                dropped_[static_cast<std::size_t>(k)] = 1;
                continue;
            }
            addEnd(2 * k, p.from[k]);
            addEnd(2 * k + 1, p.to[k]);
            if (flow && (*flow)[static_cast<std::size_t>(k)] == kTopologyUnmeasured) {
                unmeasured_[static_cast<std::size_t>(k)] = 1;
                for (int end : {p.from[k], p.to[k]})
                    if (end >= 0)
                        addUnmeasured(end, k);
            }
        }
    }

    // The lowest position touched by exactly one unmeasured stream (0 when
    // none) and that stream.
    int nextUnmeasured(int& stream)
    {
        while (!ones_.empty()) {
            const int position = ones_.front();
            const int r = root(position);
            if (name_[static_cast<std::size_t>(r)] == position && count_[static_cast<std::size_t>(r)] == 1) {
                stream = static_cast<int>(sum_[static_cast<std::size_t>(r)]);
                return position;
            }
            std::pop_heap(ones_.begin(), ones_.end(), std::greater<int>());
            ones_.pop_back();
        }
        return 0;
    }
    bool isLive(int k) const { return !dropped_[static_cast<std::size_t>(k)]; }
    bool isUnmeasured(int k) const { return unmeasured_[static_cast<std::size_t>(k)] != 0; }

    void eliminate(int k)
    {
        if (dropped_[static_cast<std::size_t>(k)])
            return;
        const int a = end(p_.from[k]);
        const int b = end(p_.to[k]);
        drop(k);
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        if (lo == hi || lo < 0)
            return;
        p_.links[static_cast<std::size_t>(tail_[static_cast<std::size_t>(root(lo))])] = hi;
        // Streams joining the two groups lie inside the merged one and take
        // no part; each lies in both groups' lists, so the shorter list finds them.
        const int rlo = root(lo);
        const int rhi = root(hi);
        const int shorter = size_[static_cast<std::size_t>(rlo)] <= size_[static_cast<std::size_t>(rhi)] ? rlo : rhi;
        for (int e = first_[static_cast<std::size_t>(shorter)]; e >= 0; e = next_[static_cast<std::size_t>(e)]) {
            const int j = e / 2;
            if (dropped_[static_cast<std::size_t>(j)])
                continue;
            const int x = end(p_.from[j]);
            const int y = end(p_.to[j]);
            if ((x == lo && y == hi) || (x == hi && y == lo))
                drop(j);
        }
        unite(rlo, rhi, lo);
    }

    // The positions as the renaming would have left them.
    void writeBack()
    {
        for (int k = 1; k <= p_.streamCount(); ++k) {
            if (dropped_[static_cast<std::size_t>(k)]) {
                p_.from[k] = p_.to[k] = kTopologyDropped;
                continue;
            }
            p_.from[k] = end(p_.from[k]);
            p_.to[k] = end(p_.to[k]);
        }
    }

private:
    int root(int i) const
    {
        while (parent_[static_cast<std::size_t>(i)] != i) {
            parent_[static_cast<std::size_t>(i)] = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(i)])];
            i = parent_[static_cast<std::size_t>(i)];
        }
        return i;
    }
    // The current position of a stream end as stored at the start.
    int end(int stored) const { return stored < 0 ? stored : name_[static_cast<std::size_t>(root(stored))]; }

    // Appends stream end e (2k from, 2k + 1 to) to the list of its position.
    void addEnd(int e, int position)
    {
        if (position < 0)
            return;
        const auto at = static_cast<std::size_t>(position);
        if (last_[at] < 0)
            first_[at] = e;
        else
            next_[static_cast<std::size_t>(last_[at])] = e;
        last_[at] = e;
        ++size_[at];
    }

    void setCount(int r, int value)
    {
        count_[static_cast<std::size_t>(r)] = value;
        const int position = name_[static_cast<std::size_t>(r)];
        if (value == 1 && position >= 1) {
            ones_.push_back(position);
            std::push_heap(ones_.begin(), ones_.end(), std::greater<int>());
        }
    }
    void addUnmeasured(int position, int k)
    {
        const int r = root(position);
        sum_[static_cast<std::size_t>(r)] += k;
        setCount(r, count_[static_cast<std::size_t>(r)] + 1);
    }

    void drop(int k)
    {
        dropped_[static_cast<std::size_t>(k)] = 1;
        if (!unmeasured_[static_cast<std::size_t>(k)] || count_.empty())
            return;
        for (int stored : {p_.from[k], p_.to[k]}) {
            if (stored < 0)
                continue;
            const int r = root(stored);
            sum_[static_cast<std::size_t>(r)] -= k;
            setCount(r, count_[static_cast<std::size_t>(r)] - 1);
        }
    }

    // Joins the groups of roots a and b under the position `lowest`; the
    // larger group's root stays the root, and its list takes the other's
    // stream ends after its own.
    void unite(int a, int b, int lowest)
    {
        const std::size_t ua = static_cast<std::size_t>(a);
        const std::size_t ub = static_cast<std::size_t>(b);
        const int big = size_[ua] >= size_[ub] ? a : b;
        const int small = big == a ? b : a;
        const std::size_t ubig = static_cast<std::size_t>(big);
        const std::size_t usmall = static_cast<std::size_t>(small);
        const int hiRoot = name_[ua] == lowest ? b : a;
        const int tail = tail_[static_cast<std::size_t>(hiRoot)];
        if (first_[usmall] >= 0) {
            if (last_[ubig] < 0)
                first_[ubig] = first_[usmall];
            else
                next_[static_cast<std::size_t>(last_[ubig])] = first_[usmall];
            last_[ubig] = last_[usmall];
        }
        size_[ubig] += size_[usmall];
        first_[usmall] = last_[usmall] = -1;
        size_[usmall] = 0;
        parent_[usmall] = big;
        name_[ubig] = lowest;
        tail_[ubig] = tail;
        if (!count_.empty()) {
            sum_[ubig] += sum_[usmall];
            sum_[usmall] = 0;
            const int merged = count_[ua] + count_[ub];
            count_[usmall] = 0;
            setCount(big, merged);
        }
    }

    TopologyPositions& p_;
    mutable std::vector<int> parent_;
    std::vector<int> name_;  // by root: the group's lowest position
    std::vector<int> tail_;  // by root: the last position of the group's chain
    std::vector<int> first_;  // by root: the first stream end of its list, or -1
    std::vector<int> last_;   // by root: the last one
    std::vector<int> size_;   // by root: the list's length, dropped streams included
    std::vector<int> next_;   // by stream end: the next one in its group's list
    std::vector<char> dropped_;
    std::vector<char> unmeasured_;
    std::vector<int> count_;  // by root: live unmeasured stream ends
    std::vector<long long> sum_;  // by root: the numbers of those streams, once per end
    std::vector<int> ones_;  // min-heap of group names (from 1) that had a count of one
};

}  // namespace

void EliminateTopologyStream(int k, TopologyPositions& p)
{
    TopologyMerger merger(p, nullptr);
    merger.eliminate(k);
    merger.writeBack();
}

void EliminateUnmeasuredStreams(const std::vector<double>& flow, TopologyPositions& p)
{
    TopologyMerger merger(p, &flow);
    int stream = 0;
    while (merger.nextUnmeasured(stream) != 0)
        merger.eliminate(stream);
    for (int k = 1; k <= p.streamCount(); ++k)
        if (merger.isLive(k) && merger.isUnmeasured(k))
            merger.eliminate(k);
    merger.writeBack();
}

void EliminateMeasuredStreams(const std::vector<double>& variance, TopologyPositions& p)
{
    TopologyMerger merger(p, nullptr);
    for (int k = 1; k <= p.streamCount(); ++k)
        if (merger.isLive(k) && variance[static_cast<std::size_t>(k)] > 0)
            merger.eliminate(k);
    merger.writeBack();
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

std::vector<std::vector<StreamAtNode>> StreamsAtNodes(const TopologyPositions& p, int nodeCount, bool entering)
{
    std::vector<std::vector<StreamAtNode>> found(static_cast<std::size_t>(std::max(nodeCount, 0) + 1));
    for (int k = 1; k <= p.streamCount(); ++k) {
        const int at = entering ? p.to[k] : p.from[k];
        if (at >= 0 && at <= nodeCount)
            found[static_cast<std::size_t>(at)].push_back({k, entering ? p.from[k] : p.to[k]});
    }
    for (auto& streams : found)
        std::stable_sort(streams.begin(), streams.end(),
                         [](const StreamAtNode& a, const StreamAtNode& b) { return a.otherEnd < b.otherEnd; });
    return found;
}

std::vector<std::vector<int>> StreamsTouchingNodes(const TopologyPositions& p, int nodeCount)
{
    std::vector<std::vector<int>> found(static_cast<std::size_t>(std::max(nodeCount, 0) + 1));
    for (int k = 1; k <= p.streamCount(); ++k) {
        if (p.dropped(k))
            continue;
        const int from = p.from[k];
        const int to = p.to[k];
        if (from >= 0 && from <= nodeCount)
            found[static_cast<std::size_t>(from)].push_back(k);
        if (to >= 0 && to <= nodeCount && to != from)
            found[static_cast<std::size_t>(to)].push_back(k);
    }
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
    // The positions in use are marked, then numbered in ascending order.
    std::vector<int> index(p.links.size(), 0);
    for (int i = 1; i <= r.streamCount; ++i) {
        const int k = r.order[static_cast<std::size_t>(i)];
        for (int* end : {&p.from[k], &p.to[k]}) {
            if (*end == 0)
                *end = kTopologyDropped;
            if (*end == kTopologyDropped)
                continue;
            if (static_cast<std::size_t>(*end) >= index.size())
                index.resize(static_cast<std::size_t>(*end) + 1, 0);
            index[static_cast<std::size_t>(*end)] = 1;
        }
    }
    r.reducedNodes.assign(1, 0);
    for (std::size_t position = 1; position < index.size(); ++position)
        if (index[position]) {
            r.reducedNodes.push_back(static_cast<int>(position));
            index[position] = r.reducedNodeCount();
        }
    for (int i = 1; i <= r.streamCount; ++i) {
        const int k = r.order[static_cast<std::size_t>(i)];
        for (int* end : {&p.from[k], &p.to[k]})
            if (*end != kTopologyDropped)
                *end = index[static_cast<std::size_t>(*end)];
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
    const int n = r.reducedNodeCount();
    std::vector<NodeImbalance> sums(static_cast<std::size_t>(std::max(n, 0) + 1));
    // One pass over the streams in balance order, so that each node adds its
    // streams in that order.
    for (int j = 1; j <= r.streamCount; ++j) {
        const int k = r.order[static_cast<std::size_t>(j)];
        const int from = p.from[k];
        const int to = p.to[k];
        const double v = variance[static_cast<std::size_t>(k)];
        const double f = flow[static_cast<std::size_t>(k)];
        if (from >= 1 && from <= n) {
            sums[static_cast<std::size_t>(from)].variance += v;
            sums[static_cast<std::size_t>(from)].outSum += f;
        }
        if (to >= 1 && to <= n) {
            if (to != from)
                sums[static_cast<std::size_t>(to)].variance += v;
            sums[static_cast<std::size_t>(to)].inSum += f;
        }
    }
    std::vector<NodeImbalance> result;
    for (int i = 1; i <= n; ++i) {
        NodeImbalance e = sums[static_cast<std::size_t>(i)];
        e.node = i;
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
