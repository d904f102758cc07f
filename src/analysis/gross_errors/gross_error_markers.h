#pragma once
// Gross-error markers of the flowsheet: when the last solution shows a gross
// error (its sum of squares exceeds the chi-square critical value), the
// balanced nodes and heat exchangers with a suspect temperature, pressure or
// wetness and the streams that carry a suspect measurement are marked.
//
// The suspects are those of the gross-error test at the fixed level 0.001,
// whatever level an analysis last used. They are found once per solution
// (from the solved copy in internal units and gSolver) and kept until the
// next one; every question is then answered from that set. The predicates
// read the current task only for its Solved flag, the Balancing switches
// and the variables at a node's or exchanger's terminals: the task, its
// tolerances and gSolver stay exactly as they were.
//
// The flowsheet drawing asks HasNodeGrossError and HasExchangerGrossError
// for every node and exchanger and HasStreamGrossError for every stream it
// draws; the production view asks HasStreamGrossError for its stream.

namespace voran {

// The level of the test behind the markers.
inline constexpr double kMarkerGrossErrorLevel = 0.001;

// A balanced node (Balancing not 0) of a solved task with a gross error
// whose heat-node terminals or own pressure variable carry a suspect
// temperature, pressure or wetness measurement.
bool HasNodeGrossError(int node);
// The same for a balanced heat exchanger and the variables at its hot and
// cold inlets and outlets.
bool HasExchangerGrossError(int exchanger);
// A stream of a solved task with a gross error whose flow, a concentration,
// its pipe roughness (hydraulic streams) or a generated auxiliary variable
// whose token names it is a suspect.
bool HasStreamGrossError(int stream);

}  // namespace voran
