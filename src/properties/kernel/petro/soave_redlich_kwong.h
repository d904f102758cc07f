#pragma once
// The Soave-Redlich-Kwong equation of state, G. Soave, "Equilibrium
// constants from a modified Redlich-Kwong equation of state", Chem. Eng. Sci.
// 27 (1972) 1197-1203:
//   P = R T / (V - b) - a(T) / (V (V + b)),
//   a_i = 0.42748 R^2 Tc_i^2 / Pc_i [1 + m_i (1 - (T / Tc_i)^(1/2))]^2,
//   m_i = 0.480 + 1.574 omega_i - 0.176 omega_i^2,  b_i = 0.08664 R Tc_i / Pc_i,
// mixed by a = sum_i sum_j x_i x_j (1 - k_ij) (a_i a_j)^(1/2), b = sum x_i b_i.
// The interaction parameters k_ij are 0: the library holds no published
// values for pairs of its compounds, and the names passed in would serve only
// that look-up.
// In Z the equation is the cubic Z^3 - Z^2 + (A - B - B^2) Z - A B = 0 with
// A = a P / (R T)^2, B = b P / (R T). Where it has three roots above B, the
// stable root is the one of lower Gibbs energy,
//   G_res / (R T) = Z - 1 - ln(Z - B) - (A / B) ln(1 + B / Z).
// The departures from the ideal gas at the same T and P, per kmol:
//   H - H0 = R T (Z - 1) + (T a' - a) / b ln(1 + B / Z),
//   Cp - Cp0 = T a'' / b ln(1 + B / Z) - T (dP/dT)_V^2 / (dP/dV)_T - R,
// with a' and a'' the temperature derivatives of a.
//
// 8D1.1 (the two routines the wrappers name PROC8D1_1VB and PROC8D1_1VB_H)
// takes the mixture's Tc, Pc, Zc, omega and mole fractions x at T and P;
// Zc does not enter the equation. Its results, molar (kmol/m3 in SI,
// lbmol/ft3 in English units):
//   first, the molar density of the densest root (the liquid-like one where
//     there are three, else the only one);
//   second, the molar density of the stable root.
// The enthalpy variant adds, per kmol (J/kmol or BTU/lbmol for option 1,
// J/(kmol K) or BTU/(lbmol R) for option 2):
//   third, the departure of the enthalpy (option 1) or the isobaric heat
//     capacity (option 2) at the densest root;
//   fourth, the same departure at the stable root.
// 8D1.6 is the same equation for one petroleum fraction of Tc, Pc, omega; its
// first result is the molar density of the stable root at the reference
// temperature Tref and P, its second that at T and P.
//
// The equation holds at any positive T and P; there are no range codes.
// Unit systems (petro_codes.h): 1 English (R, psia), 2 SI (K, Pa). Own codes:
// 3 (unit system), 4 (a Tc not positive), 5 (T, P or a Pc not positive, or an
// acentric factor not above -1), 7 (composition), 8 (no finite value),
// 9 (an option other than 1 or 2). The results are unchanged unless the code
// is 0.

namespace voran::petro
{

// Molar densities of the densest and of the stable root.
int PROC8D1_1VB(int unitsIn, int unitsOut, int count, const double* Tc, const double* Pc, const double* Zc,
    const double* omega, const double* x, double T, double P, double& densest, double& stable);

// As PROC8D1_1VB, and the departures of the enthalpy (option 1) or the heat
// capacity (option 2) at both roots.
int PROC8D1_1VB_H(int unitsIn, int unitsOut, int option, int count, const double* Tc, const double* Pc,
    const double* Zc, const double* omega, const double* x, double T, double P, double& densest, double& stable,
    double& densestDeparture, double& stableDeparture);

// Molar densities of the stable root of a petroleum fraction at Tref and at T.
int PROC8D1_6(int unitsIn, int unitsOut, double T, double P, double Tc, double Pc, double omega, double Tref,
    double& atReference, double& density);

} // namespace voran::petro
