#pragma once
// Region 1 of IAPWS-IF97 (compressed liquid): the basic equation g(p,T) and
// the backward equation T(p,s).

#include "properties/kernel/water/if97_gibbs.h"

namespace voran::if97 {

// Equation 7 at p [MPa] and T [K].
PhaseProperties region1(double pMPa, double tK);
// The enthalpy alone, the same to the bit as region1(p, T).h.
double region1Enthalpy(double pMPa, double tK);

// Equation 13: T [K] from p [MPa] and s [kJ/(kg K)].
double region1TemperatureFromPS(double pMPa, double s);

}  // namespace voran::if97
