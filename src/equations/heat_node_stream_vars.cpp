#include "equations/heat_node_stream_vars.h"

#include "core/task/task.h"

#include <cstdlib>
#include <utility>

namespace voran {

namespace {

bool IsEnergyStream(int stream)
{
    return ValueAt(gTask.Energy, stream) == 1;
}

// The stream's position in the node's stream list (the first entry whose
// absolute value is the stream); 0 when the node does not list it.
int StreamPosition(int stream, int node)
{
    const NodeList& n = gTask.Nodes;
    for (int k = 1; k <= ValueAt(n.StreamCount, node); ++k)
        if (std::abs(n.Streams.At(node, k)) == stream)
            return k;
    return 0;
}

// The heat node and the stream's position there; false when there is none.
bool Entry(int stream, int node, int& heatNode, int& position)
{
    position = 0;
    if (IsEnergyStream(stream) || !FindHeatNodeOfNode(node, heatNode))
        return false;
    position = StreamPosition(stream, node);
    return position > 0 && gTask.HeatNodes.StreamVars.Contains(heatNode, position, kEndWetness);
}

}  // namespace

HeatNodeStreamVars GetHeatNodeStreamVars(int stream, int node)
{
    int h = 0, k = 0;
    if (!Entry(stream, node, h, k))
        return {};
    const Table3D<int>& v = gTask.HeatNodes.StreamVars;
    return {v(h, k, kEndFunction), v(h, k, kEndTemperature), v(h, k, kEndPressure), v(h, k, kEndWetness)};
}

void SetHeatNodeStreamVars(int stream, int node, const HeatNodeStreamVars& vars)
{
    int h = 0, k = 0;
    if (vars.Method == 0 || !Entry(stream, node, h, k))
        return;
    Table3D<int>& v = gTask.HeatNodes.StreamVars;
    v(h, k, kEndFunction) = vars.Method;
    v(h, k, kEndTemperature) = vars.Temperature;
    v(h, k, kEndPressure) = vars.Pressure;
    v(h, k, kEndWetness) = vars.Wetness;
}

void SwapHeatNodeStreamVars(int stream, int a, int b)
{
    int ha = 0, ka = 0, hb = 0, kb = 0;
    if (!Entry(stream, a, ha, ka) || !Entry(stream, b, hb, kb))
        return;
    Table3D<int>& v = gTask.HeatNodes.StreamVars;
    for (int c = kEndFunction; c <= kEndWetness; ++c)
        std::swap(v(ha, ka, c), v(hb, kb, c));
}

}  // namespace voran
