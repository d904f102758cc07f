#pragma once
// The graph work of the balance topology pre-analysis: which node group each
// material stream joins, the merging of nodes over eliminated streams, the
// one-sided nodes, the fixed-stream groups and the reduced balance with its
// normalized imbalances. Plain C++ over position arrays; the caller gives the
// flows, variances and zero tolerance and writes the reports.
//
// Material streams are numbered 1..M in stream order; element 0 of every
// per-stream array is unused. A position is a node's index in the sorted
// node-name list (1..n); 0 stands for the environment and for an unbalanced
// node; kTopologyDropped on both ends marks a stream that takes no part.
// links (0..n, initially -1) chain the positions merged into one another.

#include <vector>

namespace voran::engine {

inline constexpr int kTopologyDropped = -9;
// Flow marker of an unmeasured stream in the elimination.
inline constexpr double kTopologyUnmeasured = 9e29;
// A node group is significantly out of balance from this normalized imbalance on.
inline constexpr double kTopologySignificance = 1.96;
// Fixed streams of a group balance when they differ by no more than this.
inline constexpr double kFixedImbalanceLimit = 1e-6;

struct TopologyPositions {
    std::vector<int> from;  // 1..M
    std::vector<int> to;
    std::vector<int> links;  // 0..n

    int streamCount() const { return static_cast<int>(from.size()) - 1; }
    bool dropped(int k) const { return from[k] == kTopologyDropped; }
    bool touches(int k, int position) const { return from[k] == position || to[k] == position; }
};

// Follows the links from lo to the end of its chain and links hi there.
void LinkNodeGroups(int lo, int hi, std::vector<int>& links);
// Removes stream k and merges its two end positions: the higher position is
// renamed to the lower one in every other stream; a stream joining the two
// now lies inside the merged group and takes no part.
void EliminateTopologyStream(int k, TopologyPositions& p);
// Merges over every unmeasured stream (flow = kTopologyUnmeasured): while some
// position from 1 on touches exactly one of them, the last such stream there
// goes first; the rest then in stream order.
void EliminateUnmeasuredStreams(const std::vector<double>& flow, TopologyPositions& p);
// Merges over every stream that takes part and has a variance above zero.
void EliminateMeasuredStreams(const std::vector<double>& variance, TopologyPositions& p);

// Streams that start and end at the same position.
std::vector<int> FindRecycleStreams(const TopologyPositions& p);
// For positions 0..n: bit 1 a stream ends there, bit 2 one starts there.
std::vector<int> TopologyNodeKinds(const TopologyPositions& p, int nodeCount);
inline constexpr int kOnlyEntering = 1;
inline constexpr int kOnlyLeaving = 2;
// After a finding: a node that only receives becomes the environment for its
// entering streams, one that only sends for its leaving streams; a stream
// whose ends then coincide takes no part.
void TreatOneSidedNodesAsEnvironment(const std::vector<int>& kinds, TopologyPositions& p);

// One stream at a node, with the position at its other end.
struct StreamAtNode {
    int material = 0;
    int otherEnd = 0;
};
// The streams entering (entering = true) or leaving a position, in stream
// order, then stably sorted by the other end, so that streams with the same
// other end keep their stream order in the reports (earlier versions left
// that order to a randomly pivoted sort).
std::vector<StreamAtNode> StreamsAtNode(const TopologyPositions& p, int position, bool entering);
// The same for every position 0..nodeCount at once.
std::vector<std::vector<StreamAtNode>> StreamsAtNodes(const TopologyPositions& p, int nodeCount, bool entering);
// For every position 0..nodeCount, the streams that take part and touch it,
// in stream order (a stream within one position once).
std::vector<std::vector<int>> StreamsTouchingNodes(const TopologyPositions& p, int nodeCount);

// What is left when every measured stream with a tolerance is merged away:
// the groups joined by fixed streams and their imbalances.
struct FixedStreamGroups {
    TopologyPositions positions;  // after the merging; remaining streams are the fixed ones
    std::vector<bool> marked;     // 0..n: an end of a remaining stream
    std::vector<double> imbalance;  // 0..n: |out - in| when above kFixedImbalanceLimit, else 0
    bool anyMarked = false;
    bool anyImbalance = false;
};
FixedStreamGroups CheckFixedStreams(const std::vector<double>& flow, const std::vector<double>& variance,
                                    const TopologyPositions& p);

// The streams that still take part, renumbered onto the nodes they touch.
struct ReducedBalance {
    int streamCount = 0;      // streams taking part: order[1..streamCount]
    int adjustableCount = 0;  // of those, the first with a variance outside the zero tolerance
    std::vector<int> order;   // 1..M: material numbers, remaining ones first
    std::vector<int> reducedNodes;  // 1..count: the positions of the remaining streams' ends, ascending
    int reducedNodeCount() const { return static_cast<int>(reducedNodes.size()) - 1; }
};
// Reorders the streams, drops ends at the environment and replaces the
// remaining streams' positions (in p) by their index in reducedNodes.
ReducedBalance ReduceBalance(const std::vector<double>& variance, double epsA, TopologyPositions& p);

// inSum - outSum and its percentage of the mean of their magnitudes (0 when
// that mean is 0).
void GetImbalance(double inSum, double outSum, double& imbalance, double& percent);

struct NodeImbalance {
    int node = 0;  // index into reducedNodes
    double inSum = 0, outSum = 0, variance = 0;
    double imbalance = 0, percent = 0, normalized = 0;
    bool significant = false;
};
// One entry for every reduced node whose summed variance is outside the zero
// tolerance, in node order; normalized = |imbalance| / sqrt(variance).
std::vector<NodeImbalance> ComputeNodeImbalances(const ReducedBalance& r, const TopologyPositions& p,
                                                 const std::vector<double>& flow,
                                                 const std::vector<double>& variance, double epsA);

}  // namespace voran::engine
