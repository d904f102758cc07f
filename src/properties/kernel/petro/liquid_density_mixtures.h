#pragma once
// Liquid densities of hydrocarbon mixtures, each with the mixing rules of its
// own publication; a mixture of one component gives its pure procedure's
// value (liquid_density.h).
//
// 6A3.1, saturated: Rackett's equation with the mixing rules of C. F. Spencer
// and R. P. Danner, "Prediction of bubble-point density of mixtures",
// J. Chem. Eng. Data 18 (1973) 230-234:
//   Vm = R (sum x_i Tc_i / Pc_i) ZRAm^(1 + (1 - T/Tcm)^(2/7)),
//   ZRAm = sum x_i ZRA_i,  Tcm = sum_i sum_j phi_i phi_j Tc_ij,
//   phi_i = x_i Vc_i / sum x_j Vc_j,  Tc_ij = (1 - k_ij) (Tc_i Tc_j)^(1/2),
//   1 - k_ij = 8 (Vc_i Vc_j)^(1/2) / (Vc_i^(1/3) + Vc_j^(1/3))^3
// (Chueh and Prausnitz's pseudo-critical temperature); 0.25 <= T/Tcm <= 1.
//
// 6A3.2, saturated: COSTALD with the rules of Hankinson and Thomson (1979):
//   V*m = 1/4 [sum x_i V*_i + 3 (sum x_i V*_i^(2/3)) (sum x_i V*_i^(1/3))],
//   Tcm = (sum x_i (V*_i Tc_i)^(1/2))^2 / V*m,  omegam = sum x_i omegaSRK_i;
// 0.25 <= T/Tcm <= 0.95.
//
// 6A3.4, compressed: the extension of Thomson, Brobst and Hankinson (1982)
// with the mixture of 6A3.2, its pseudo-critical pressure
// Pcm = (0.291 - 0.080 omegam) R Tcm / V*m and its pseudo vapour pressure
// (liquid_volume_forms.h); at or below that pressure it gives 6A3.2's
// density. So one component gives 6A2.23 with that pseudo-critical and that
// pseudo vapour pressure and 6A2.15's density.
//
// The fractions are taken as mole fractions and scaled to sum 1. Densities
// are molar (kmol/m3 in SI, lbmol/ft3 in English units). Own codes besides 2
// and 16 (T/Tcm outside the range): 3 (unit system), 4 (a Tc not positive),
// 5 (another input not positive, or an acentric factor not above -1), 7 (count below 1, a negative fraction or
// fractions that sum to zero), 8 (no finite value). The result is unchanged
// unless the code is 0.

namespace voran::petro {

// Saturated liquid molar density of a mixture at T by Rackett's equation.
int PROC6A3_1(int unitsIn, int unitsOut, int count, double T, const double* x, const double* Tc, const double* Pc,
    const double* Vc, const double* rackettZ, double& density);

// Saturated liquid molar density of a mixture at T by COSTALD.
int PROC6A3_2(int unitsIn, int unitsOut, int count, double T, const double* x, const double* Tc,
    const double* characteristicVolume, const double* srkOmega, double& density);

// Liquid molar density of a mixture at T and P by COSTALD's compressed
// extension.
int PROC6A3_4(int unitsIn, int unitsOut, int count, double T, double P, const double* x, const double* Tc,
    const double* characteristicVolume, const double* srkOmega, double& density);

} // namespace voran::petro
