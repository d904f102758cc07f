#pragma once
// Energy balances of heat nodes: one row per heat node whose node is
// balanced, the enthalpy and kinetic-energy flows of its streams (inlets
// positive), the heat flows of its energy streams and, at a reaction node,
// the heat of its reactions (or the heats of formation carried by its
// streams at a node with an element balance) summing to zero. Family code
// "HN". Units are internal: W, J/kg, kg/s in a mass balance.
//
// mode 0 (assembly) writes rows, residuals and derivatives from
// gSolver.CurrentEquation on; mode -1 (residuals) writes RHS and the sum of
// squares only, numbering from `counter`, which returns the last row.

namespace voran {

int EqHN(int mode, int& counter);

// Specific enthalpy of terminal k (stream s) of a heat node at its measured
// or reconciled state; 1 for an energy stream, so that its term is its heat
// flow. A terminal with a two-phase state variable takes h(P, s).
double GetNodeTerminalEnthalpy(int heatNode, int stream, int k, bool measured, bool& failed);

// factor * F * (h + e) * fM * frho of terminal k at the reconciled values,
// with the enthalpy h and kinetic energy e it used; 0 and failed when the
// enthalpy, the kinetic energy or the basis factors cannot be computed (the
// failure is logged).
double GetHeatNodeStreamTerm(int heatNode, int stream, int k, double factor, double& enthalpy, double& kinetic,
                             bool& failed);

}  // namespace voran
