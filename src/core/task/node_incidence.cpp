#include "core/task/node_incidence.h"

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <algorithm>

namespace voran {

namespace {

// Writes AdjacentNodes(node, position), growing the table (rows 0..MaxNodes)
// when the position lies beyond it: the environment's row alone when the
// node is the environment.
void SetAdjacent(NodeList& nodes, int node, int position, int other, int& bound)
{
    NodeTable& table = nodes.AdjacentNodes;
    const int rows = std::max(gLimits.MaxNodes, nodes.Count);
    if (node != 0 && position > bound)
        bound = position;
    if (!table.IsCreated() || table.CommonUpper2() < bound || table.Upper1() < rows)
        table.Resize(std::max(rows, table.Upper1()), std::max(bound, table.CommonUpper2()));
    if (!table.Contains(node, position))
        table.WidenEnvironmentRow(position);
    table(node, position) = other;
}

}  // namespace

void BuildNodeIncidence()
{
    BuildNodeIncidence(gTask);
}

void BuildNodeIncidence(TaskModel& t)
{
    NodeList& nodes = t.Nodes;
    const int streamCount = std::min<int>(t.Streams.Count, std::min(UpperBound(t.FromNode), UpperBound(t.ToNode)));

    Recreate(nodes.StreamCount, nodes.Count);

    int bound = nodes.AdjacentNodes.IsCreated() ? nodes.AdjacentNodes.CommonUpper2() : 0;
    bound = std::max(bound, 2);

    auto inRange = [&](int n) { return n >= 0 && n <= nodes.Count; };
    // The stream counts of the busiest node and of the environment first, so
    // that both tables take their final size once: grown a column at a time,
    // a plant with thousands of streams at one node copied them thousands of
    // times. The node rows are as wide as the busiest node and no wider
    // (every reader stops at the node's stream count or reads through At());
    // the environment, which may hold every feed and product of the plant,
    // has a row of its own width.
    {
        QList<int> degree(nodes.Count + 1, 0);
        int busiest = 0, environment = 0;
        for (int i = 1; i <= streamCount; ++i) {
            const int f = t.FromNode.at(i);
            const int to = t.ToNode.at(i);
            if (!inRange(f) || !inRange(to))
                continue;
            if (f != to) {
                ++degree[to];
                ++degree[f];
                if (to != 0)
                    busiest = std::max(busiest, degree[to]);
                if (f != 0)
                    busiest = std::max(busiest, degree[f]);
            }
            if (f == 0 || to == 0)
                ++environment;
        }
        nodes.Streams.Recreate(nodes.Count, busiest);
        nodes.Streams.WidenEnvironmentRow(degree[0]);
        bound = std::max(bound, busiest);
        NodeTable& adjacent = nodes.AdjacentNodes;
        const int rows = std::max(gLimits.MaxNodes, nodes.Count);
        if (!adjacent.IsCreated() || adjacent.CommonUpper2() < bound || adjacent.Upper1() < rows)
            adjacent.Resize(std::max(rows, adjacent.Upper1()), std::max(bound, adjacent.CommonUpper2()));
        adjacent.WidenEnvironmentRow(environment);
    }
    for (int i = 1; i <= streamCount; ++i) {
        const int f = t.FromNode.at(i);
        const int to = t.ToNode.at(i);
        if (f == to || !inRange(f) || !inRange(to))
            continue;
        const int kt = ++nodes.StreamCount[to];
        const int kf = ++nodes.StreamCount[f];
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
