#pragma once
// Characterisation of a petroleum fraction from its mean average boiling
// point (MeABP) and specific gravity 60/60 F (SG): molar mass (procedures
// 2B2.1 and, from two kinematic viscosities, 2B2.3), critical temperature
// (4D3.1), critical pressure (4D4.1) and acentric factor (2B3.1).
//
// 2B2.1, 4D3.1 and 4D4.1 are the Tb-SG correlations of M. R. Riazi and
// T. E. Daubert, "Characterization Parameters for Petroleum Fractions",
// Ind. Eng. Chem. Res. 26 (1987) 755-759, tables IV, V and VII:
//   theta = a Tb^e SG^f exp(b Tb + c SG + d Tb SG), Tb in R,
// fitted for boiling points from 80 F to 650 F; the procedures answer 2 below
// and 16 above that range. Worked example (T. Ahmed, Equations of State and
// PVT Analysis, 2nd ed. (2016), example 2.2): Tb = 198 F, SG = 0.7365 give
// M = 97, Tc = 986 R, Pc = 466 psia.
//
// 2B3.1 is Edmister's acentric factor, W. C. Edmister, Petroleum Refiner 37
// (April 1958) 173-179,
//   omega = 3/7 log10(Pc / 1 atm) / (Tc / Tb - 1) - 1,
// with Tc and Pc of 4D3.1 and 4D4.1 (the same example gives 0.287).
//
// 2B2.3 is Riazi and Daubert's molar mass of heavy fractions from viscosity,
// Oil and Gas Journal 85 (1987) no. 52, 110-113:
//   M = 223.56 v100^(-1.2435 + 1.1228 SG) v210^(3.4758 - 3.038 SG) SG^-0.6665
// with the kinematic viscosities at 100 F and 210 F in cSt.
//
// Unit systems (petro_codes.h): 1 English (MeABP and Tc in R, Pc in psia,
// viscosities in cSt), 2 SI (K, Pa, m2/s). Own codes: 2 and 16 (MeABP outside
// the fit), 3 (unit system), 5 (an input that is not positive). The results
// are unchanged unless the code is 0.

namespace voran::petro {

// Molar mass [kg/kmol] from MeABP and SG; `unused` is a further input the
// callers pass as 0.
int PROC2B2_1(int units, double meabp, double sg, double unused, double& molarMass);

// Molar mass [kg/kmol] from the kinematic viscosities at 100 F and 210 F and
// SG; `unused` as for 2B2.1.
int PROC2B2_3(int units, double kv100, double kv210, double sg, double unused, double& molarMass);

// Acentric factor from MeABP and SG; `unused` as for 2B2.1.
int PROC2B3_1(int units, double meabp, double sg, double unused, double& omega);

// Critical temperature (R or K, by the result system) from MeABP and SG.
int PROC4D3_1(int unitsIn, int unitsOut, double meabp, double sg, double& Tc);

// Critical pressure (psia or Pa, by the result system) from MeABP and SG.
int PROC4D4_1(int unitsIn, int unitsOut, double meabp, double sg, double& Pc);

} // namespace voran::petro
