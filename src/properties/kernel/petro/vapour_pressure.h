#pragma once
// Vapour pressures of pure hydrocarbons (5A1.16) and of petroleum fractions
// (5A1.19).
//
// 5A1.16 is the corresponding-states vapour pressure of B. I. Lee and
// M. G. Kesler, "A generalized thermodynamic correlation based on
// three-parameter corresponding states", AIChE J. 21 (1975) 510-527:
//   ln Pr = f0 + omega f1,
//   f0 = 5.92714 - 6.09648 / Tr - 1.28862 ln Tr + 0.169347 Tr^6,
//   f1 = 15.2518 - 15.6875 / Tr - 13.4721 ln Tr + 0.43577 Tr^6,
// from Tr = 0.30 to the critical point (2 below, 16 above). Worked example:
// benzene (Tc 562.12 K, Pc 4898 kPa, omega 0.2120) at its normal boiling
// point 353.15 K gives 99.69 kPa.
//
// 5A1.19 is the vapour pressure of J. B. Maxwell and L. S. Bonnell,
// "Derivation and precision of a new vapor pressure correlation for
// petroleum hydrocarbons", Ind. Eng. Chem. 49 (1957) 1187-1196, with the
// mean average boiling point as the normal boiling point Tb:
//   X = (Tb'/T - 0.0002867 Tb') / (748.1 - 0.2145 Tb')      (T, Tb' in R)
//   log10 P* = (3000.538 X - 6.761560) / (43 X - 0.987672)  X > 0.0022
//            = (2663.129 X - 5.994296) / (95.76 X - 0.972546) 0.0013..0.0022
//            = (2770.085 X - 6.412631) / (36 X - 0.989679)  X < 0.0013
// (P* in mmHg), and for Watson factors Kw other than 12 the boiling point
// shifted by Tb - Tb' = 2.5 f (Kw - 12) log10(P*/760) F, f = 0 below a Tb
// of 200 F, 1 above 400 F and linear between; P* and Tb' are solved
// together. The source gives vapour pressures up to the critical point; the
// procedure takes T from 0.30 to 1 times the fraction's critical
// temperature of 4D3.1 (2 below, 16 above) and the boiling points of 4D3.1.
//
// Unit systems (petro_codes.h): 1 English (R, psia), 2 SI (K, Pa). Own codes
// besides 2 and 16: 3 (unit system), 4 (Tc not positive), 5 (an input that
// is not positive, or an acentric factor not above -1), 8 (no finite value).
// The result is unchanged unless the code is 0.

namespace voran::petro {

// Vapour pressure at T of a compound with the critical constants Tc, Pc and
// the acentric factor omega.
int PROC5A1_16(int unitsIn, int unitsOut, double T, double Tc, double Pc, double omega, double& vapourPressure);

// Vapour pressure at T of a petroleum fraction of mean average boiling point
// MeABP and specific gravity 60/60 F SG.
int PROC5A1_19(int unitsIn, int unitsOut, double T, double meabp, double sg, double& vapourPressure);

// The Maxwell-Bonnell vapour pressure [Pa] at T [K] of a fraction boiling at
// tb [K] with the Watson factor kw, without range checks; NaN where the
// correlation has no value.
double MaxwellBonnellVapourPressure(double T, double tb, double kw);

} // namespace voran::petro
