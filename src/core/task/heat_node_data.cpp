// The per-stream data of heat nodes and exchanger ends: following streams to
// new positions, clearing assignments a method does not need, the node table.
#include "core/task/task_edits.h"

#include "core/task/node_entries.h"
#include "core/task/property_methods.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"

namespace voran {

namespace {

constexpr int kColumnsInUse = 3;

// Clears the columns of one end (function, T, P, X) that its method does not need.
template <typename Cell>
void ClearUnneeded(Cell cell)
{
    EnsurePropertyMethods();
    const int function = cell(kEndFunction);
    const int m = function < 0 ? -function : 0;
    if (m >= gMethodsF2.Parameters.size())
        return;
    const auto& flags = gMethodsF2.Parameters.at(m);
    auto flag = [&flags](int column) { return static_cast<int>(std::lround(flags[column])); };
    if (m != 0 && flag(kNeedsTemperature) != 1)
        cell(kEndTemperature) = 0;
    if (flag(kNeedsPressure) != 1)
        cell(kEndPressure) = 0;
    if (flag(kNeedsWetness) != 1 && flag(kKeepsTwoPhaseWetness) != 1)
        cell(kEndWetness) = 0;
}

}  // namespace

void SetHeatNodeStreamData(int node, int stream, const NodeTable& oldStreams)
{
    int h = 0;
    if (!FindHeatNodeOfNode(node, h))
        return;
    TaskModel& t = gTask;
    Table3D<int>& vars = t.HeatNodes.StreamVars;
    const int c = FindStreamOfNode(ValueAt(t.Streams.Name, stream), node);
    const Table3D<int> old = vars;
    const int count = ValueAt(t.Nodes.StreamCount, node);
    for (int k = 1; k <= count && k <= vars.Upper2(); ++k) {
        const int s = t.Nodes.Streams.At(node, k);
        for (int i = 1; i <= oldStreams.Upper2() && oldStreams.At(node, i) != 0; ++i) {
            if (oldStreams.At(node, i) != s)
                continue;
            const bool energy = ValueAt(t.Energy, std::abs(s)) == 1;
            for (int col = 0; col <= kColumnsInUse; ++col)
                vars(h, k, col) = energy ? 0 : old.At(h, i, col);
            break;
        }
    }
    if (vars.Contains(h, c, kColumnsInUse))
        for (int col = 0; col <= kColumnsInUse; ++col)
            vars(h, c, col) = 0;
}

void UpdateHeatNodeNeeds(int heatNode)
{
    TaskModel& t = gTask;
    if (heatNode < 1 || heatNode > t.HeatNodes.Count)
        return;
    Table3D<int>& vars = t.HeatNodes.StreamVars;
    const int node = ValueAt(t.HeatNodes.Node, heatNode);
    for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node) && k <= vars.Upper2(); ++k) {
        const int s = std::abs(t.Nodes.Streams.At(node, k));
        if (ValueAt(t.Energy, s) == 1 || !vars.Contains(heatNode, k, kEndWetness))
            continue;
        ClearUnneeded([&](int col) -> int& { return vars(heatNode, k, col); });
    }
}

void UpdateExchangerNeeds(int exchanger)
{
    ExchangerList& e = gTask.Exchangers;
    for (Table2D<int>* end : {&e.ColdIn, &e.ColdOut, &e.HotIn, &e.HotOut})
        if (end->Contains(exchanger, kEndWetness))
            ClearUnneeded([&](int col) -> int& { return (*end)(exchanger, col); });
}

Table2D<QString> GetNodeStreamTable(int node)
{
    const TaskModel& t = gTask;
    constexpr int kColumns = 4;
    Table2D<QString> table(0, kColumns);
    if (t.Streams.Count <= 0 || t.Nodes.Count <= 0 || node < 1 || node > t.Nodes.Count)
        return table;
    int h = 0;
    FindHeatNodeOfNode(node, h);
    table.Recreate(t.Streams.Count - 1, kColumns);
    int rows = 0;
    for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node) && rows < t.Streams.Count; ++k) {
        const int entry = t.Nodes.Streams.At(node, k);
        const int s = std::abs(entry);
        if (s == 0 || ValueAt(t.Energy, s) != 0)
            continue;
        table(rows, 0) = GetStreamEndName(s, entry > 0 ? 1 : -1);
        if (h > 0) {
            const Table3D<int>& v = t.HeatNodes.StreamVars;
            const int f = v.At(h, k, kEndFunction);
            EnsurePropertyMethods();
            table(rows, 1) = f < 0 ? gMethodsF2.Names.value(-f) : ValueAt(t.HeatFunctions.Name, f);
            table(rows, 2) = ValueAt(t.Temperatures.Name, v.At(h, k, kEndTemperature));
            table(rows, 3) = ValueAt(t.Pressures.Name, v.At(h, k, kEndPressure));
            table(rows, 4) = ValueAt(t.Wetnesses.Name, v.At(h, k, kEndWetness));
        }
        ++rows;
    }
    if (rows == 0)
        table.Recreate(0, kColumns);
    else
        table.Resize(rows - 1, kColumns);
    return table;
}

}  // namespace voran
