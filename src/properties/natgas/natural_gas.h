#pragma once
// The natural-gas method NG(T,P): the stream as one pseudo-component with
// the pseudo-critical constants of its composition over the task's
// components (gCritical), its compressibility from the natural-gas Z
// correlation and its viscosity from its density.
//
// Status 0 on success, -1 on failure with the detail code in
// gCalcError.ErrorCode (207 critical constants missing, 204 density not
// computable, 205 the Z search did not converge). Nothing is logged here.

#include "properties/kernel/basis/fractions.h"

namespace voran {

// Pseudo-critical constants of mole fractions x (over the task's
// components) by the mixing rule of the critical table; false with code 207
// when the table cannot be loaded or the rule counts an error.
bool GetNaturalGasPseudoCritical(const Fractions& x, double& molarMass, double& Tpc, double& Ppc);

// Density [kg/m3] at T [K] and P [Pa]: M n / Z with n the ideal-gas molar
// density; 0 on failure.
double GetNaturalGasDensity(const Fractions& x, double T, double P, int& status);

// Viscosity [Pa s] at T [K] of the gas at its NG density [kg/m3]; 0 on
// failure.
double GetNaturalGasViscosity(const Fractions& x, double T, double density, int& status);

}  // namespace voran
