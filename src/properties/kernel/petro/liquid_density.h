#pragma once
// Liquid densities of pure hydrocarbons: saturated by Rackett's equation with
// ZRA (6A2.13) or by COSTALD (6A2.15), compressed by COSTALD's compressed-
// liquid extension (6A2.23). The forms and their sources are in
// liquid_volume_forms.h.
//
// 6A2.13: Spencer and Danner (1972) fitted ZRA to saturated densities from
// the triple point to the critical point; the procedure takes reduced
// temperatures from 0.25 (COSTALD's lower bound, so that the two saturated
// procedures answer alike) to 1 (2 below, 16 above).
// 6A2.15 and 6A2.23: 0.25 <= Tr <= 0.95, as Hankinson and Thomson state.
// 6A2.23 takes the saturated density and the vapour pressure at T from the
// caller; at or below the vapour pressure it gives the saturated density.
//
// The inputs carry no molar mass, so the densities are molar: kmol/m3 in SI,
// lbmol/ft3 in English units; callers multiply by the molar mass. Unit
// systems (petro_codes.h): 1 English (R, psia, ft3/lbmol), 2 SI (K, Pa,
// m3/kmol). Own codes besides 2 and 16: 3 (unit system), 4 (Tc not
// positive), 5 (an input that is not positive, such as the ZRA or V* of -1
// that a table gives for "none", or an acentric factor not above -1), 8 (no
// finite value). The result is unchanged unless the code is 0.

namespace voran::petro {

// Saturated liquid molar density at T by Rackett's equation with ZRA.
int PROC6A2_13(int unitsIn, int unitsOut, double T, double Tc, double Pc, double rackettZ, double& density);

// Saturated liquid molar density at T by COSTALD from V* and omegaSRK.
int PROC6A2_15(
    int unitsIn, int unitsOut, double T, double Tc, double characteristicVolume, double srkOmega, double& density);

// Liquid molar density at T and P from the saturated density rhoSat (input
// system) and the vapour pressure pSat at T.
int PROC6A2_23(int unitsIn, int unitsOut, double T, double Tc, double P, double Pc, double srkOmega, double pSat,
    double rhoSat, double& density);

} // namespace voran::petro
