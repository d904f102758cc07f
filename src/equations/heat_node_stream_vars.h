#pragma once
// The four heat-node variables of a stream at one of its nodes: the enthalpy
// method and the temperature, pressure and wetness variables that the node's
// heat balance uses for the stream. They live at the stream's position in the
// node's stream list, so they are kept in step when a stream's ends change.

namespace voran {

struct HeatNodeStreamVars {
    int Method = 0;
    int Temperature = 0;
    int Pressure = 0;
    int Wetness = 0;
    bool operator==(const HeatNodeStreamVars&) const = default;
};

// All 0 for an energy stream, a node without heat node or a stream the node
// does not list.
HeatNodeStreamVars GetHeatNodeStreamVars(int stream, int node);
// Nothing for an energy stream, a method of 0 or a node without heat node.
void SetHeatNodeStreamVars(int stream, int node, const HeatNodeStreamVars& vars);
// Exchanges the stream's variables between its entries at nodes a and b;
// nothing when either node has no heat node or does not list the stream.
void SwapHeatNodeStreamVars(int stream, int a, int b);

}  // namespace voran
