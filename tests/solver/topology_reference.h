#pragma once
// The merging of the balance topology written the plain way: every
// elimination renames the merged position in every stream, and the choice of
// the next unmeasured stream recounts every position. Quadratic, and there
// for the tests only: the program's merging must give exactly its positions,
// dropped streams and node chains.

#include "solver/kernel/balance_topology.h"

#include <algorithm>
#include <vector>

namespace voran::test::reference {

using engine::kTopologyDropped;
using engine::kTopologyUnmeasured;
using engine::TopologyPositions;

inline void linkGroups(int lo, int hi, std::vector<int>& links)
{
    int end = lo;
    while (links[static_cast<std::size_t>(end)] >= 0)
        end = links[static_cast<std::size_t>(end)];
    links[static_cast<std::size_t>(end)] = hi;
}

inline void eliminate(int k, TopologyPositions& p)
{
    const int lo = std::min(p.from[k], p.to[k]);
    const int hi = std::max(p.from[k], p.to[k]);
    p.from[k] = kTopologyDropped;
    p.to[k] = kTopologyDropped;
    if (lo == hi || lo < 0)
        return;
    linkGroups(lo, hi, p.links);
    for (int j = 1; j <= p.streamCount(); ++j) {
        if (j == k || p.dropped(j))
            continue;
        if ((p.from[j] == hi && p.to[j] == lo) || (p.from[j] == lo && p.to[j] == hi)) {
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

inline void eliminateUnmeasured(const std::vector<double>& flow, TopologyPositions& p)
{
    const int m = p.streamCount();
    const int n = static_cast<int>(p.links.size()) - 1;
    const auto unmeasured = [&](int k) { return flow[static_cast<std::size_t>(k)] == kTopologyUnmeasured; };
    std::vector<int> count(static_cast<std::size_t>(n + 1));
    while (true) {
        std::fill(count.begin(), count.end(), 0);
        for (int k = 1; k <= m; ++k) {
            if (p.dropped(k) || !unmeasured(k))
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
            if (!p.dropped(k) && unmeasured(k) && p.touches(k, position))
                last = k;
        eliminate(last, p);
    }
    for (int k = 1; k <= m; ++k)
        if (!p.dropped(k) && unmeasured(k))
            eliminate(k, p);
}

inline void eliminateMeasured(const std::vector<double>& variance, TopologyPositions& p)
{
    for (int k = 1; k <= p.streamCount(); ++k)
        if (!p.dropped(k) && variance[static_cast<std::size_t>(k)] > 0)
            eliminate(k, p);
}

// The renumbering of the reduced balance by sorting and searching: the ends
// of the remaining streams order[1..streamCount] at the environment take no
// part, the others become their index among the positions in use; returns
// those positions after an element 0.
inline std::vector<int> renumberEnds(const engine::ReducedBalance& r, TopologyPositions& p)
{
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
    for (int i = 1; i <= r.streamCount; ++i) {
        const int k = r.order[static_cast<std::size_t>(i)];
        for (int* end : {&p.from[k], &p.to[k]})
            if (*end != kTopologyDropped)
                *end = static_cast<int>(std::lower_bound(positions.begin(), positions.end(), *end) - positions.begin()) + 1;
    }
    positions.insert(positions.begin(), 0);
    return positions;
}

}  // namespace voran::test::reference
