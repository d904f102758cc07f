/*
 * Works out which balance rows each node contributes, counts them, and hands out the serial
 * numbers of concentrations and reaction extents. The row tests start from a node's material
 * streams, each with its direction and the stream that holds its composition, and a node is
 * counted as a composition group, an element balance or a set of component balances. The numbering
 * functions advance counters owned by the caller, so successive calls continue one sequence.
 * Numbering can also turn a measured concentration into a fixed one, which changes what the row
 * tests see afterwards.
 */
#include "solver/component_preparation.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/type_letters.h"

#include <cstdlib>
#include <vector>

namespace voran {

namespace {

// The stream of entry k of the node's stream list when it is a material
// stream, else 0; sign +1 entering, -1 leaving.
int materialStreamAt(const TaskModel& t, int node, int k, double& sign)
{
    // The sign of the entry carries the direction and its absolute value the stream number. The
    // sign parameter is written only when a stream is returned.
    const int entry = t.Nodes.Streams.At(node, k);
    const int s = std::abs(entry);
    if (s == 0 || ValueAt(t.Energy, s) != 0)
        return 0;
    sign = entry > 0 ? 1.0 : -1.0;
    return s;
}

}  // namespace

void NodeMaterialStreams(int node, std::vector<NodeMaterialStream>& out)
{
    const TaskModel& t = gTask;
    out.clear();
    for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
        double sign = 1.0;
        if (const int s = materialStreamAt(t, node, k, sign))
            out.push_back({s, sign, ValueAt(t.Master, s)});
    }
}

std::vector<NodeMaterialStream> NodeMaterialStreams(int node)
{
    std::vector<NodeMaterialStream> out;
    NodeMaterialStreams(node, out);
    return out;
}

// Keeps the first appearance of each master: streams with masters 3, 5, 3 give 3, 5.
// CountComponentRows takes the size of this list, through the group count, as the number of rows
// of a composition-group node.
std::vector<int> CompositionMasters(const std::vector<NodeMaterialStream>& streams)
{
    std::vector<int> masters;
    for (const NodeMaterialStream& s : streams) {
        bool seen = false;
        for (int m : masters)
            seen = seen || m == s.master;
        if (!seen)
            masters.push_back(s.master);
    }
    return masters;
}

bool IsBalancedMaterialNode(int node)
{
    const TaskModel& t = gTask;
    if (ValueAt(t.Nodes.Balancing, node) != 1)
        return false;
    for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
        double sign = 1.0;
        if (materialStreamAt(t, node, k, sign))
            return true;
    }
    return false;
}

// Tries to mark every stream as paired and succeeds only if none is left over. An inlet and two
// outlets that all have master 4 give true with one group. Two inlets with master 4 and no outlet
// give false: the second is marked along with the first, but the first finds no partner. On false,
// groups stays 0.
bool IsCompositionGroupNode(int node, int& groups)
{
    groups = 0;
    if (ValueAt(gTask.Nodes.Balancing, node) != 1)
        return false;
    const std::vector<NodeMaterialStream> streams = NodeMaterialStreams(node);
    if (streams.empty())
        return false;
    const std::size_t n = streams.size();
    std::vector<bool> marked(n, false);
    // Streams on the same side as the first one and of its composition pair
    // with it.
    for (std::size_t f = 1; f < n; ++f)
        if (streams[f].master == streams[0].master && streams[f].sign == streams[0].sign)
            marked[f] = true;
    // Each pass takes the first unmarked stream. If that one has no partner it stays unmarked, the
    // remaining passes stop at it again, and the final loop returns false; n passes are enough in
    // either case.
    for (std::size_t pass = 0; pass < n; ++pass) {
        std::size_t s = 0;
        while (s < n && marked[s])
            ++s;
        if (s == n)
            break;
        // The scan goes on after the first partner, so one inlet takes in all later outlets of its
        // composition in a single pass.
        for (std::size_t f = s + 1; f < n; ++f) {
            if (marked[f] || streams[f].master != streams[s].master)
                continue;
            marked[s] = marked[f] = true;
            if (streams[f].sign == streams[s].sign)
                Beep();
        }
    }
    for (bool m : marked)
        if (!m)
            return false;
    groups = static_cast<int>(CompositionMasters(streams).size());
    return true;
}

// A component that is fixed at zero in all the streams would only give the row 0 = 0, so it gets
// none. The calculated concentrations are read, so they must be set beforehand; an empty list
// gives false.
bool NodeHasComponentBalance(const std::vector<NodeMaterialStream>& streams, int k)
{
    const ComponentList& c = gTask.Components;
    for (const NodeMaterialStream& s : streams)
        if (!StartsWithType(TypeAt(c.ConcType, s.master, k), gTypeF) || !IsNearZero(c.ConcCalculated.At(s.master, k)))
            return true;
    return false;
}

bool NodeHasComponentBalance(int node, int k)
{
    return NodeHasComponentBalance(NodeMaterialStreams(node), k);
}

// Streams that take their composition from another stream are left out, since their sum is already
// covered at the master. A composition that is fixed throughout has no unknown that a sum could
// determine.
bool NeedsNormalizationRow(int stream)
{
    const TaskModel& t = gTask;
    if (ValueAt(t.Energy, stream) != 0 || ValueAt(t.Master, stream) != stream)
        return false;
    for (int i = 1; i <= t.Components.Count; ++i)
        if (!StartsWithType(TypeAt(t.Components.ConcType, stream, i), gTypeF))
            return true;
    return false;
}

bool CountComponentRows(int& rows, QString& failure)
{
    TaskModel& t = gTask;
    rows = 0;
    std::vector<NodeMaterialStream> streams;
    for (int node = 1; node <= t.Nodes.Count; ++node) {
        // Column 0 lies in front of the stream entries, which start at 1, and holds the node's
        // mark. It is cleared before the balance test, so a node that is no longer balanced does
        // not keep an old 2.
        if (t.Nodes.Streams.Contains(node, 0))
            t.Nodes.Streams(node, 0) = 0;
        if (!IsBalancedMaterialNode(node))
            continue;
        int groups = 0, reactor = 0;
        // The first matching kind wins, so a reaction node that also passes as a composition group
        // is counted as a group. With five components, two of them fixed at zero in all streams,
        // an ordinary node adds three rows.
        if (IsCompositionGroupNode(node, groups)) {
            t.Nodes.Streams(node, 0) = 2;
            rows += groups;
        } else if (FindInvariantBalanceNode(node, reactor)) {
            const ElementMatrixCode code = BuildElementMatrix();
            // A matrix without elements is refused like a failed build. After false, rows holds
            // only a partial count.
            if (code != ElementMatrixCode::Ok || gElements.ElementCount <= 0) {
                failure = GetText(code == ElementMatrixCode::DatabaseMissing ? 2016 : 9845);
                return false;
            }
            rows += gElements.ElementCount;
        } else {
            NodeMaterialStreams(node, streams);
            for (int k = 1; k <= t.Components.Count; ++k)
                rows += NodeHasComponentBalance(streams, k) ? 1 : 0;
        }
    }
    if (gSolver.WithoutNormalization != 1)
        for (int s = 1; s <= t.Streams.Count; ++s)
            rows += NeedsNormalizationRow(s) ? 1 : 0;
    return true;
}

void NumberStreamConcentrations(int stream, int& x, int& y)
{
    ComponentList& c = gTask.Components;
    std::vector<int>& index = gSolver.ConcIndex[static_cast<std::size_t>(stream)];
    for (int j = 1; j <= c.Count; ++j) {
        if (!c.ConcType.Contains(stream, j))
            continue;
        // A reference into the task, so a change of type below stays in gTask.
        QString& type = c.ConcType(stream, j);
        if (type.startsWith(gTypeM) && (IsNearZero(c.ConcMaxError.At(stream, j)) || IsNearZero(c.ConcMeasured.At(stream, j))))
            type = gTypeF;
        // Counters are raised before use: with x at 7, two measured concentrations get 8 and 9 and
        // x ends at 9. For a fixed one nothing is written, so its index entry must already be 0.
        if (type.startsWith(gTypeM))
            index[static_cast<std::size_t>(j)] = ++x;
        else if (type.startsWith(gTypeN))
            index[static_cast<std::size_t>(j)] = ++y;
    }
}

void NumberReactionExtents(int& y)
{
    const TaskModel& t = gTask;
    EquationSystem& s = gSolver;
    const int reactors = std::max(0, t.Reactors.Count);
    const int reactions = std::max(0, t.Reactions.Count);
    // One extra place per dimension, because reactors and reactions count from 1. The arrays are
    // sized even when the task has no reactions.
    s.ExtentIndex.assign(static_cast<std::size_t>(reactors + 1), std::vector<int>(static_cast<std::size_t>(reactions + 1), 0));
    s.ReactionExtent.assign(static_cast<std::size_t>(reactors + 1),
                            std::vector<double>(static_cast<std::size_t>(reactions + 1), 0.0));
    if (t.Reactions.Count <= 0)
        return;
    for (int r = 1; r <= reactors; ++r)
        for (int k = 1; k <= std::min(ValueAt(t.Reactors.ReactionCount, r), reactions); ++k)
            s.ExtentIndex[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = ++y;
}

int SerialAt(const std::vector<int>& index, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < index.size() ? index[static_cast<std::size_t>(i)] : 0;
}

// Returns 0 for a position outside the index as well as for a concentration without a number, so
// callers need no range check of their own.
int ConcSerial(int master, int component)
{
    const auto& index = gSolver.ConcIndex;
    if (master < 0 || static_cast<std::size_t>(master) >= index.size())
        return 0;
    return SerialAt(index[static_cast<std::size_t>(master)], component);
}

}  // namespace voran
