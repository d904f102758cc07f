#pragma once
// The specific kinetic energy v^2/2 (J/kg) that a stream carries through a
// pipe of diameter D at its mean velocity v = 4 m / (rho pi D^2): a term of
// the energy balances of heat nodes and exchangers, and of the node balance
// views. A stream has it exactly when its pipe parameter (diameter) is
// positive.

namespace voran {

// (4 m / (rho pi D^2))^2 / 2; 0 when rho pi D^2 is within the zero tolerance.
double GetSpecificKineticEnergy(double massFlow, double density, double diameter);

// The kinetic energy of stream s at the state (T, P, X) with the density
// method `densityModel`, its flow times `factor`. In a volume or
// normal-volume balance it is 0 (a volume balance beeps); in a count balance,
// or when the density or molar mass fails, it is not computed (done false,
// result 0). convert: the flow and diameter are still in the task's units.
double GetStreamKineticEnergy(int stream, int densityModel, double factor, double T, double P, double X,
                              bool convert, double& density, bool& done);

// The kinetic energy of terminal k of a heat node at its reconciled state:
// 0 without error when the stream has no positive pipe parameter; failed
// when it cannot be computed. convert: the task's values are in task units
// (callers outside the solve).
double GetTerminalKineticEnergy(int heatNode, int stream, int k, double factor, double& density, bool& failed,
                                bool convert);

}  // namespace voran
