#pragma once
// Dynamic viscosity of a natural gas from its density, temperature and
// molar mass.

namespace voran {

// The Lee-Gonzalez-Eakin (1966) form with the refitted constants of
// Londono, Archer and Blasingame (SPE 75721, 2002) as used here:
//   mu = 1e-4 K exp(X rho^Y) cP, rho in g/cm3, T in degrees Rankine,
//   K = (16.7175 + 0.0419188 M) T^1.40256 / (212.209 + 18.1349 M + T),
//   X = 2.12574 + 2063.71 / T + 0.0011926 M,  Y = 1.09809 + 0.0392851 X.
// T in K (converted to degrees Rankine here), density in kg/m3, M in
// kg/kmol; the result in Pa s (1e-4 cP = 1e-7 Pa s). With the + sign of
// the Y term, dense methane agrees with the original 1966 constants within
// a few per cent. False, mu 0, when T
// or M is not positive, the density is negative or the value is not finite.
bool NaturalGasViscosityFromDensity(double molarMass, double T, double density, double& mu);

}  // namespace voran
