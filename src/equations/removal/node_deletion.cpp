#include "equations/removal/node_deletion.h"

#include "core/config/config.h"
#include "core/task/task.h"
#include "equations/language/task_text_references.h"
#include "equations/removal/stream_deletion.h"

namespace voran {

namespace {

// Group kinds whose first index is a node.
const std::initializer_list<Kind> kNodeGroupKinds = {Kind::N, Kind::IMB, Kind::RE};

void ShiftNodeArrays(int node, int count)
{
    NodeList& n = gTask.Nodes;
    ShiftDown(n.Id, node, count);
    ShiftDown(n.FullName, node, count);
    ShiftDown(n.Hydraulic, node, count);
    ShiftDown(n.Balancing, node, count);
    ShiftDown(n.Elevation, node, count);
    ShiftDown(n.PressureVar, node, count);
    ShiftDown(n.StreamCount, node, count);
    ShiftDown(n.Symbol, node, count);
    ShiftRows(n.AdjacentNodes, node, count);
    FlowsheetLayout& l = gLayout;
    for (QList<int>* a : {&l.NodeX1, &l.NodeY1, &l.NodeX2, &l.NodeY2})
        ShiftDown(*a, node, count);
}

// Every reaction-node entry of the node goes; references to the later
// entries follow them.
void RemoveReactorsOfNode(int node)
{
    for (;;) {
        int position = 0;
        if (!FindReactionNodeWithReactions(node, position) && !FindInvariantBalanceNode(node, position))
            return;
        RemoveReactorOfNode(node);
        LowerReferencesAfterDelete(gTask, RefList::Reactor, position);
        RewriteTaskTextsAfterDelete(gTask, PartTarget{RefList::Reactor}, position);
    }
}

}  // namespace

void DeleteNode(int node)
{
    TaskModel& t = gTask;
    const int count = t.Nodes.Count;
    if (node < 1 || node > count || node > UpperBound(t.Nodes.Id))
        return;

    RemoveHeatNodeOfNode(node);
    RemoveReactorsOfNode(node);
    RecordRemovedVariable(Kind::N, node, 0);

    ShiftNodeArrays(node, count);
    LowerReferencesAfterDelete(t, RefList::Node, node);
    RewriteTaskTextsAfterDelete(t, PartTarget{RefList::Node}, node);

    RemoveGroupRowsOfItem(kNodeGroupKinds, node);
    const QString number = QString::number(node);
    for (int g = 1; g <= t.Groups.Count; ++g) {
        UpdateGroupAfterDelete(g, Kind::RE, number, QString(), node);
        UpdateGroupAfterDelete(g, Kind::N, QString(), QString(), node);
        UpdateGroupAfterDelete(g, Kind::IMB, QString(), QString(), node);
    }
    RemoveYieldRowsOfItem({Kind::N}, node);
    for (int y = 1; y <= t.YieldGroups.Count; ++y)
        UpdateYieldAfterDelete(y, Kind::N, QString(), QString(), node);

    t.Nodes.Count = count - 1;
    ResizeModelArrays();
    t.Nodes.HydraulicCount = CountHydraulicNodes();
    BuildNodeIncidence();
    gAppState.TaskModified = true;
}

}  // namespace voran
