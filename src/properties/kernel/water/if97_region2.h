#pragma once
// Region 2 of IAPWS-IF97 (superheated steam): the basic equation g(p,T) and
// the backward equations T(p,s) of subregions 2a, 2b and 2c.

#include "properties/kernel/water/if97_gibbs.h"

namespace voran::if97 {

// Equation 15 at p [MPa] and T [K].
PhaseProperties region2(double pMPa, double tK);
// The enthalpy alone, the same to the bit as region2(p, T).h.
double region2Enthalpy(double pMPa, double tK);

// Equations 25 (up to and including 4 MPa), 26 (above 4 MPa, s at least
// 5.85 kJ/(kg K)) and 27 (above 4 MPa, s below 5.85): T [K] from p [MPa]
// and s [kJ/(kg K)].
double region2TemperatureFromPS(double pMPa, double s);

}  // namespace voran::if97
