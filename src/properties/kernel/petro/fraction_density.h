#pragma once
// Liquid densities of petroleum fractions from their mean average boiling
// point (MeABP) and specific gravity 60/60 F (SG). Each treats the fraction as
// one pseudo-compound with the critical temperature and pressure of
// Riazi and Daubert (4D3.1, 4D4.1) and Edmister's acentric factor (2B3.1),
// and passes through its density at 60 F, SG x 999.015 kg/m3.
//
// 6A3.5, at low pressure: Rackett's equation in the reference-density form
// of T. Yamada and R. D. Gunn, "Saturated liquid molar volumes. The Rackett
// equation", J. Chem. Eng. Data 18 (1973) 234-236,
//   rho = rho60 ZRA^((1 - Tr60)^(2/7) - (1 - Tr)^(2/7)),
//   ZRA = 0.29056 - 0.08775 omega;
// 0.25 <= Tr <= 1 (as 6A2.13).
//
// 6A3.6: COSTALD (Hankinson and Thomson 1979, liquid_volume_forms.h) with
// omegaSRK = omega and V* taken from the density at 60 F,
//   rho = rho60 (V/V*)(Tr60) / (V/V*)(Tr);
// 0.25 <= Tr <= 0.95.
//
// 6A3.10, at pressure P: the compressed-liquid extension of Thomson, Brobst
// and Hankinson (1982) applied to the low-pressure density rho0 (of 6A3.5),
// which holds at the larger of 101325 Pa and the fraction's vapour pressure
// (Maxwell and Bonnell, 5A1.19); at or below that pressure the result is
// rho0. 0.25 <= Tr <= 0.95.
//
// All three answer 2 and 16 for boiling points outside the characterisation
// (80 F to 650 F) and for reduced temperatures outside their range. Unit
// systems (petro_codes.h): 1 English (R, psia, lb/ft3), 2 SI (K, Pa, kg/m3).
// Own codes besides: 3 (unit system), 5 (an input that is not positive), 8
// (no finite value). The result is unchanged unless the code is 0.

namespace voran::petro {

// Liquid density at T and low pressure.
int PROC6A3_5(int unitsIn, int unitsOut, double T, double meabp, double sg, double& density);

// Saturated liquid density at T.
int PROC6A3_6(int unitsIn, int unitsOut, double T, double meabp, double sg, double& density);

// Liquid density at T and P from the density rho0 at low pressure (input
// system).
int PROC6A3_10(int unitsIn, int unitsOut, double T, double P, double rho0, double meabp, double sg, double& density);

} // namespace voran::petro
