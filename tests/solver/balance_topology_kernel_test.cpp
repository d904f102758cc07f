// The graph work of the balance topology pre-analysis over hand-made position
// arrays: merging over unmeasured streams, one-sided nodes, fixed-stream
// groups and the normalized imbalance test (the cases of the analysis's own
// description: 100 +- 2 in against 95 or 98 +- 2 out).

#include "solver/kernel/balance_topology.h"
#include "solver/topology_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace voran::engine {
namespace {

constexpr double N = kTopologyUnmeasured;
constexpr int X = kTopologyDropped;

struct Edge {
    int from, to;
};

TopologyPositions positions(const std::vector<Edge>& edges, int nodeCount)
{
    TopologyPositions p;
    p.from.assign(1, 0);
    p.to.assign(1, 0);
    for (const Edge& e : edges) {
        p.from.push_back(e.from);
        p.to.push_back(e.to);
    }
    p.links.assign(static_cast<std::size_t>(nodeCount + 1), -1);
    return p;
}

std::vector<int> chain(const std::vector<int>& links, int start)
{
    std::vector<int> visited {start};
    for (int p = links[static_cast<std::size_t>(start)]; p >= 0; p = links[static_cast<std::size_t>(p)])
        visited.push_back(p);
    return visited;
}

struct MergeCase {
    const char* name;
    std::vector<Edge> edges;
    std::vector<double> flow;  // 1..M; N = unmeasured
    int nodeCount;
    std::vector<int> from, to;  // after the merging
    int groupStart;
    std::vector<int> group;
};

TEST(BalanceTopologyKernel, MergesOverUnmeasuredStreams)
{
    const MergeCase cases[] = {
        // env -> 1 (measured), 1 -N-> 2 -N-> 3, 3 -> env, and a measured 1 -> 3
        // that ends inside the merged group.
        {"chain of three nodes", {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 3}}, {0, 100, N, N, 100, 5}, 3,
         {0, 0, X, X, 1, X}, {0, 1, X, X, 0, X}, 1, {1, 2, 3}},
        // A node whose only unmeasured stream goes to the environment joins it.
        {"node into the environment", {{0, 1}, {1, 0}, {1, 2}, {2, 0}}, {0, 10, N, 4, 4}, 2,
         {0, X, X, 0, 2}, {0, X, X, 2, 0}, 0, {0, 1}},
        // Two unmeasured streams in parallel: the second lies inside the group.
        {"parallel unmeasured streams", {{0, 1}, {1, 2}, {1, 2}, {2, 0}}, {0, 7, N, N, 7}, 2,
         {0, 0, X, X, 1}, {0, 1, X, X, 0}, 1, {1, 2}},
    };
    for (const MergeCase& c : cases) {
        TopologyPositions p = positions(c.edges, c.nodeCount);
        EliminateUnmeasuredStreams(c.flow, p);
        EXPECT_EQ(p.from, c.from) << c.name;
        EXPECT_EQ(p.to, c.to) << c.name;
        EXPECT_EQ(chain(p.links, c.groupStart), c.group) << c.name;
    }
}

TEST(BalanceTopologyKernel, OneSidedNodesAndRecycles)
{
    // 1 receives only (from env and from 2), 2 sends only, 3 has a recycle.
    TopologyPositions p = positions({{0, 1}, {2, 1}, {2, 1}, {3, 3}, {0, 3}, {3, 0}}, 3);
    EXPECT_EQ(FindRecycleStreams(p), (std::vector<int> {4}));
    const std::vector<int> kinds = TopologyNodeKinds(p, 3);
    EXPECT_EQ(kinds, (std::vector<int> {0, kOnlyEntering, kOnlyLeaving, kOnlyEntering | kOnlyLeaving}));
    const std::vector<StreamAtNode> in = StreamsAtNode(p, 1, true);
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[0].material, 1);
    EXPECT_EQ(in[0].otherEnd, 0);
    EXPECT_EQ(in[1].material, 2);
    EXPECT_EQ(in[2].material, 3);
    TreatOneSidedNodesAsEnvironment(kinds, p);
    // env -> 1 and 2 -> 1 now join the environment with itself; the recycle goes.
    EXPECT_EQ(p.from, (std::vector<int> {0, X, X, X, X, 0, 3}));
    EXPECT_EQ(p.to, (std::vector<int> {0, X, X, X, X, 3, 0}));
}

TEST(BalanceTopologyKernel, FixedStreamGroups)
{
    struct Case {
        const char* name;
        std::vector<double> flow, variance;
        std::vector<double> imbalance;  // 0..2
        bool anyImbalance;
    };
    // env -> A (1) -> B (2) -> env.
    const Case cases[] = {
        {"B sends 9 of 10, all fixed", {0, 10, 10, 9}, {0, 0, 0, 0}, {0, 0, 1}, true},
        {"all fixed and balanced", {0, 10, 10, 10}, {0, 0, 0, 0}, {0, 0, 0}, false},
        {"below the limit", {0, 10, 10, 10 + 5e-7}, {0, 0, 0, 0}, {0, 0, 0}, false},
        // The measured middle stream merges A and B; the group balances 10 - 9 = 1.
        {"merged over a measured stream", {0, 10, 3, 9}, {0, 0, 1, 0}, {0, 1, 0}, true},
    };
    for (const Case& c : cases) {
        const TopologyPositions p = positions({{0, 1}, {1, 2}, {2, 0}}, 2);
        const FixedStreamGroups g = CheckFixedStreams(c.flow, c.variance, p);
        EXPECT_TRUE(g.anyMarked) << c.name;
        EXPECT_EQ(g.anyImbalance, c.anyImbalance) << c.name;
        for (std::size_t j = 1; j < c.imbalance.size(); ++j)
            EXPECT_NEAR(g.imbalance[j], c.imbalance[j], 1e-12) << c.name << " position " << j;
        EXPECT_EQ(p.from, (std::vector<int> {0, 0, 1, 2})) << "the positions are not changed";
    }
}

TEST(BalanceTopologyKernel, NormalizedImbalanceAgainstTolerances)
{
    struct Case {
        double out;
        double z;
        bool significant;
    };
    const double v = std::pow(2 / 1.96, 2);
    const Case cases[] = {{95, 3.4648, true}, {98, 1.3859, false}, {100, 0, false}};
    for (const Case& c : cases) {
        TopologyPositions p = positions({{0, 1}, {1, 0}}, 1);
        const std::vector<double> flow {0, 100, c.out}, variance {0, v, v};
        const ReducedBalance r = ReduceBalance(variance, 1e-14, p);
        EXPECT_EQ(r.streamCount, 2);
        EXPECT_EQ(r.adjustableCount, 2);
        ASSERT_EQ(r.reducedNodes, (std::vector<int> {0, 1}));
        const std::vector<NodeImbalance> nodes = ComputeNodeImbalances(r, p, flow, variance, 1e-14);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_NEAR(nodes[0].variance, 2 * v, 1e-12);
        EXPECT_NEAR(nodes[0].imbalance, 100 - c.out, 1e-12);
        EXPECT_NEAR(nodes[0].normalized, c.z, 1e-4) << c.out;
        EXPECT_EQ(nodes[0].significant, c.significant) << c.out;
    }
}

TEST(BalanceTopologyKernel, ReducedBalanceOrdersAndRenumbers)
{
    // Streams 1 and 3 take no part; 4 is fixed (variance 0).
    TopologyPositions p = positions({{X, X}, {0, 4}, {X, X}, {4, 7}, {7, 0}}, 7);
    const std::vector<double> variance {0, 1, 1, 1, 0, 1};
    const ReducedBalance r = ReduceBalance(variance, 1e-14, p);
    EXPECT_EQ(r.streamCount, 3);
    EXPECT_EQ(r.adjustableCount, 2);
    EXPECT_EQ(r.order, (std::vector<int> {0, 5, 2, 4, 3, 1}));
    EXPECT_EQ(r.reducedNodes, (std::vector<int> {0, 4, 7}));
    EXPECT_EQ(p.from, (std::vector<int> {0, X, X, X, 1, 2}));
    EXPECT_EQ(p.to, (std::vector<int> {0, X, 1, X, 2, X}));
}

TEST(BalanceTopologyKernel, ImbalancePercentOfTheMeanFlow)
{
    const struct {
        double in, out, d, percent;
    } cases[] = {{100, 95, 5, 5.1282}, {0, 0, 0, 0}, {-10, 10, -20, -200}};
    for (const auto& c : cases) {
        double d = 0, percent = 0;
        GetImbalance(c.in, c.out, d, percent);
        EXPECT_DOUBLE_EQ(d, c.d);
        EXPECT_NEAR(percent, c.percent, 1e-4);
    }
}


// The merging against the plain transcription over seeded random networks:
// sparse and dense ones, with the environment, recycles, streams that take no
// part, unmeasured, fixed and measured streams; the last trials are plants
// of hundreds of nodes, where groups join many times over.
TEST(BalanceTopologyKernel, MergingEqualsThePlainTranscription)
{
    std::mt19937 random(20261214);
    for (int trial = 0; trial < 308; ++trial) {
        const bool large = trial >= 300;
        const int n = 1 + static_cast<int>(random() % (large ? 400 : 40));
        const int m = 1 + static_cast<int>(random() % (large ? 1200 : trial % 3 == 0 ? 120 : 50));
        std::uniform_int_distribution<int> position(0, n);
        TopologyPositions p;
        p.from.assign(1, 0);
        p.to.assign(1, 0);
        std::vector<double> flow(1), variance(1);
        for (int k = 1; k <= m; ++k) {
            const int kind = static_cast<int>(random() % 20);
            int from = position(random);
            int to = kind == 0 ? from : position(random);
            if (kind == 1)
                from = to = X;
            p.from.push_back(from);
            p.to.push_back(to);
            const int state = static_cast<int>(random() % 4);  // unmeasured, fixed, measured twice
            flow.push_back(state == 0 ? N : 10.0 + k);
            variance.push_back(state == 1 ? 0.0 : 1.0 + k % 3);
        }
        p.links.assign(static_cast<std::size_t>(n + 1), -1);

        TopologyPositions expected = p;
        voran::test::reference::eliminateUnmeasured(flow, expected);
        TopologyPositions actual = p;
        EliminateUnmeasuredStreams(flow, actual);
        ASSERT_EQ(actual.from, expected.from) << "trial " << trial;
        ASSERT_EQ(actual.to, expected.to) << "trial " << trial;
        ASSERT_EQ(actual.links, expected.links) << "trial " << trial;

        // The reduced balance of what is left, against sorting and searching.
        TopologyPositions reduced = actual;
        const ReducedBalance r = ReduceBalance(variance, 1e-14, reduced);
        TopologyPositions searched = actual;
        ASSERT_EQ(r.reducedNodes, voran::test::reference::renumberEnds(r, searched)) << "trial " << trial;
        ASSERT_EQ(reduced.from, searched.from) << "trial " << trial;
        ASSERT_EQ(reduced.to, searched.to) << "trial " << trial;

        // Then over the measured streams, starting from chains already made.
        voran::test::reference::eliminateMeasured(variance, expected);
        EliminateMeasuredStreams(variance, actual);
        ASSERT_EQ(actual.from, expected.from) << "trial " << trial;
        ASSERT_EQ(actual.links, expected.links) << "trial " << trial;

        // Single eliminations one after another.
        TopologyPositions single = p;
        TopologyPositions plain = p;
        for (int step = 0; step < 5; ++step) {
            const int k = 1 + static_cast<int>(random() % static_cast<unsigned>(m));
            EliminateTopologyStream(k, single);
            voran::test::reference::eliminate(k, plain);
        }
        ASSERT_EQ(single.from, plain.from) << "trial " << trial;
        ASSERT_EQ(single.to, plain.to) << "trial " << trial;
        ASSERT_EQ(single.links, plain.links) << "trial " << trial;
    }
}

}  // namespace
}  // namespace voran::engine
