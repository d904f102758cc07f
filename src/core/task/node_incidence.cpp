#include "core/task/node_incidence.h"

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <algorithm>

namespace voran {

namespace {

// Writes AdjacentNodes(node, position), growing the second dimension (rows
// 0..MaxNodes) when the position lies beyond it.
void SetAdjacent(NodeList& nodes, int node, int position, int other, int& bound)
{
    if (position > bound)
        bound = position;
    const int rows = std::max(gLimits.MaxNodes, nodes.Count);
    if (!nodes.AdjacentNodes.IsCreated() || nodes.AdjacentNodes.Upper2() < bound ||
        nodes.AdjacentNodes.Upper1() < rows)
        nodes.AdjacentNodes.Resize(std::max(rows, nodes.AdjacentNodes.Upper1()),
                                   std::max(bound, nodes.AdjacentNodes.Upper2()));
    nodes.AdjacentNodes(node, position) = other;
}

}  // namespace

void BuildNodeIncidence()
{
    TaskModel& t = gTask;
    NodeList& nodes = t.Nodes;
    const int streamCount = std::min<int>(t.Streams.Count, std::min(UpperBound(t.FromNode), UpperBound(t.ToNode)));

    Recreate(nodes.StreamCount, nodes.Count);
    const int streamsUpper2 = nodes.Streams.IsCreated() ? nodes.Streams.Upper2() : 0;
    nodes.Streams.Recreate(nodes.Count, std::max(streamsUpper2, 0));

    int bound = nodes.AdjacentNodes.IsCreated() ? nodes.AdjacentNodes.Upper2() : 0;
    bound = std::max(bound, 2);

    auto inRange = [&](int n) { return n >= 0 && n <= nodes.Count; };
    // The busiest node's stream count first, so that both tables take their
    // final size once: grown a column at a time, a plant with thousands of
    // streams at one node (the environment) copied them thousands of times.
    {
        QList<int> degree(nodes.Count + 1, 0);
        int busiest = 0, environment = 0;
        for (int i = 1; i <= streamCount; ++i) {
            const int f = t.FromNode.at(i);
            const int to = t.ToNode.at(i);
            if (!inRange(f) || !inRange(to))
                continue;
            if (f != to)
                busiest = std::max({busiest, ++degree[to], ++degree[f]});
            if (f == 0 || to == 0)
                ++environment;
        }
        if (nodes.Streams.Upper2() < busiest)
            nodes.Streams.Resize(nodes.Count, busiest);
        bound = std::max({bound, busiest, environment});
    }
    for (int i = 1; i <= streamCount; ++i) {
        const int f = t.FromNode.at(i);
        const int to = t.ToNode.at(i);
        if (f == to || !inRange(f) || !inRange(to))
            continue;
        const int kt = ++nodes.StreamCount[to];
        const int kf = ++nodes.StreamCount[f];
        const int need = std::max(kt, kf);
        if (nodes.Streams.Upper2() < need)
            nodes.Streams.Resize(nodes.Count, need);
        nodes.Streams(to, kt) = i;
        nodes.Streams(f, kf) = -i;
        SetAdjacent(nodes, to, kt, f, bound);
        SetAdjacent(nodes, f, kf, to, bound);
    }

    // The environment's adjacency, in stream order.
    nodes.StreamCount[0] = 0;
    for (int i = 1; i <= streamCount; ++i) {
        const int f = t.FromNode.at(i);
        const int to = t.ToNode.at(i);
        if ((f != 0 && to != 0) || !inRange(f) || !inRange(to))
            continue;
        const int k = ++nodes.StreamCount[0];
        SetAdjacent(nodes, 0, k, f == 0 ? to : f, bound);
    }
}

}  // namespace voran
