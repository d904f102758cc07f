/*
 * Copies one node between the task and the editor's record, in both directions. Reading gathers
 * the node's own fields and the state of its heat node and reaction node entries. Accepting stores
 * the node first and then brings those two entries in line with the boxes, adding, reusing or
 * removing them. When a reaction node entry goes, the equation texts are renumbered, because they
 * refer to these entries by index.
 */
#include "editing/node/node_entries.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/node/node_stream_table.h"
#include "equations/equations.h"

namespace voran {

namespace {

constexpr int kCountBasis = 4;

// The node's reaction node entry, with a reaction list or an element balance; 0 when none.
int ReactorOfNode(int node)
{
    int position = 0;
    if (FindReactionNodeWithReactions(node, position) || FindInvariantBalanceNode(node, position))
        return position;
    return 0;
}

}  // namespace

NodeEntries ReadNodeEntries(int node)
{
    const TaskModel& t = gTask;
    const NodeList& n = t.Nodes;
    NodeEntries e;
    e.id = ValueAt(n.Id, node);
    e.fullName = ValueAt(n.FullName, node);
    e.balancing = ValueAt(n.Balancing, node) == 1;
    e.hydraulic = ValueAt(n.Hydraulic, node) == 1 && t.BalanceBasis != kCountBasis;
    if (e.hydraulic)
        e.elevation = StrNumber(ValueAt(n.Elevation, node)).trimmed();
    const int pressure = ValueAt(n.PressureVar, node);
    if (pressure > 0)
        e.pressure = ValueAt(t.Pressures.Name, pressure);
    int heatNode = 0;
    e.heatNode = FindHeatNodeOfNode(node, heatNode);
    int reactor = 0;
    // A reaction list takes precedence: the element balance is looked for when no list is found.
    if (FindReactionNodeWithReactions(node, reactor)) {
        e.reactionNode = true;
    } else if (FindInvariantBalanceNode(node, reactor)) {
        e.reactionNode = true;
        e.elements = true;
    }
    e.databaseHeat = reactor > 0 && ValueAt(t.Reactors.DatabaseHeat, reactor) != 0;
    e.symbol = ValueAt(n.Symbol, node);
    e.streams = FillNodeStreamTable(node);
    return e;
}

// The identifier must be stored first, since the heat node and reaction node lookups below search
// by the new one.
void AcceptNodeEntries(const NodeEntries& entries, int node)
{
    TaskModel& t = gTask;
    NodeList& n = t.Nodes;
    if (node < 1 || node >= n.Id.size())
        return;
    n.Id[node] = entries.id.trimmed().toUpper();
    n.FullName[node] = entries.fullName;
    n.Balancing[node] = entries.balancing ? 1 : 0;
    n.Hydraulic[node] = entries.hydraulic ? 1 : 0;
    // Both are cleared first, so a node that is not hydraulic keeps neither an old elevation nor
    // an old pressure variable.
    n.Elevation[node] = 0;
    n.PressureVar[node] = 0;
    if (entries.hydraulic) {
        double elevation = 0;
        TryParseNumber(entries.elevation, elevation);
        n.Elevation[node] = elevation;
        const int pressure = FindInArray(1, entries.pressure.trimmed(), t.Pressures.Name);
        n.PressureVar[node] = pressure >= 1 && pressure <= t.Pressures.Count ? pressure : 0;
    }
    n.HydraulicCount = CountHydraulicNodes();
    n.Symbol[node] = entries.symbol;

    int heatNode = FindHeatNodeByNode(n.Id[node]);
    if (entries.heatNode) {
        // Adding sets heatNode through the reference, and the stream table is then written to that
        // index.
        if (heatNode == 0)
            AddHeatNodeOfNode(node, heatNode);
        WriteNodeStreamTable(heatNode, entries.streams);
    } else if (heatNode > 0) {
        RemoveHeatNodeOfNode(node);
    }

    const bool wanted = entries.reactionNode || entries.elements;
    int reactor = ReactorOfNode(node);
    if (reactor == 0 && wanted) {
        // ReactorOfNode finds entries with a reaction list or an element balance. An entry of this
        // node with neither is reused here instead of adding a second one.
        reactor = FindReactorByNode(n.Id[node]);
        if (reactor == 0)
            AddReactorOfNode(node, reactor);
    } else if (reactor > 0 && !wanted) {
        RemoveReactorEntryOfNode(node);
        reactor = 0;
    }
    if (reactor > 0) {
        ReactorList& r = t.Reactors;
        r.DatabaseHeat[reactor] = entries.databaseHeat ? 1 : 0;
        r.InvariantBalance[reactor] = entries.elements ? 1 : 0;
        // This must follow the two flag writes above, as it overrides the database flag on a heat
        // node.
        if (entries.elements) {
            r.ReactionCount[reactor] = 0;
            if (entries.heatNode)
                r.DatabaseHeat[reactor] = 1;
        }
    }
}

// The index and the count are taken before the removal, while the entry can still be found. A
// smaller count afterwards proves that an entry went; without that, renumbering would shift
// references that are still right.
void RemoveReactorEntryOfNode(int node)
{
    const int reactor = FindReactorByNode(ValueAt(gTask.Nodes.Id, node));
    const int entries = gTask.Reactors.Count;
    RemoveReactorOfNode(node);
    if (reactor > 0 && gTask.Reactors.Count < entries)
        RenumberAfterReactorRemoved(reactor);
}

// With entry 2 of 4 removed, references to 3 and 4 must become 2 and 3.
void RenumberAfterReactorRemoved(int reactor)
{
    EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i)
        e.Code[i] = UpdateReferencesAfterDelete(e.Code[i], Kind::N, reactor, 0);
}

}  // namespace voran
