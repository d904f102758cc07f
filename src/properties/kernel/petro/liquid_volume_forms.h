#pragma once
// The reduced forms shared by the library's liquid-density procedures, all in
// SI and in reduced temperature Tr = T / Tc; none checks its range, the
// procedures do.
//
// Rackett's equation as C. F. Spencer and R. P. Danner, "Improved equation
// for prediction of saturated liquid density", J. Chem. Eng. Data 17 (1972)
// 236-241, write it with their compressibility ZRA:
//   V = (R Tc / Pc) ZRA^(1 + (1 - Tr)^(2/7)).
//
// COSTALD, R. W. Hankinson and G. H. Thomson, "A new correlation for
// saturated densities of liquids and their mixtures", AIChE J. 25 (1979)
// 653-663:
//   V / V* = Vr0 (1 - omegaSRK Vrd),
//   Vr0 = 1 - 1.52816 t^(1/3) + 1.43907 t^(2/3) - 0.81446 t + 0.190454 t^(4/3),
//   Vrd = (-0.296123 + 0.386914 Tr - 0.0427258 Tr^2 - 0.0480645 Tr^3)
//         / (Tr - 1.00001),  t = 1 - Tr,
// stated for 0.25 <= Tr <= 0.95.
//
// The compressed-liquid extension of COSTALD by G. H. Thomson, K. R. Brobst
// and R. W. Hankinson, "An improved correlation for densities of compressed
// liquids and liquid mixtures", AIChE J. 28 (1982) 671-676:
//   V = Vs (1 - C ln((B + P) / (B + Psat))),
//   B / Pc = -1 - 9.070217 t^(1/3) + 62.45326 t^(2/3) - 135.1102 t
//            + exp(4.79594 + 0.250047 omegaSRK + 1.14188 omegaSRK^2) t^(4/3),
//   C = 0.0861488 + 0.0344483 omegaSRK;
// for mixtures with Pc = (0.291 - 0.080 omegaSRK) R Tc / V* and a pseudo
// vapour pressure of the Riedel form,
//   log10 Pr = Pr0 + omegaSRK Pr1,
//   Pr0 = 5.8031817 log10 Tr + 0.07608141 a,  Pr1 = 4.86601 b,
//   a = 35 - 36 / Tr - 96.736 log10 Tr + Tr^6,  b = log10 Tr + 0.03721754 a.

namespace voran::petro {

// The reduced-temperature bounds of COSTALD and its compressed extension.
inline constexpr double kCostaldMinTr = 0.25;
inline constexpr double kCostaldMaxTr = 0.95;

// The range check of the liquid-density procedures: 2 below Tr = 0.25, 16
// above maxTr, else 0.
int CheckReducedTemperature(double tr, double maxTr);

// A density in SI stored in the result system: 0, or 8 (leaving density as it
// was) when rho is not a finite positive number.
int StoreDensity(int unitsOut, double rho, double& density);

// The exponent 1 + (1 - Tr)^(2/7) of Rackett's equation.
double RackettExponent(double tr);

// V / V* of COSTALD.
double CostaldReducedVolume(double tr, double omegaSrk);

// The factor V / Vs of the compressed-liquid extension between the reference
// pressure pRef (the vapour pressure) and p (same units as pc). Returns false
// where the form has no finite positive value (B + pRef not positive, or a
// pressure so high that the volume would vanish); p at or below pRef gives 1.
bool CompressedVolumeRatio(double tr, double omegaSrk, double pc, double p, double pRef, double& ratio);

// The pseudo-critical pressure [Pa] that the compressed extension gives a
// mixture (or one compound) from its COSTALD parameters (K, m3/kmol).
double CostaldPseudoCriticalPressure(double Tc, double characteristicVolume, double omegaSrk);

// The pseudo vapour pressure of the compressed extension at Tr, in the units
// of pc.
double ThomsonPseudoVapourPressure(double tr, double pc, double omegaSrk);

} // namespace voran::petro
