#pragma once
// Kinematic viscosity of petroleum fractions at low pressure.
//
// 11A4.4, the viscosity at T from the viscosities at two temperatures, is the
// general form of ASTM D341 (Standard Practice for Viscosity-Temperature
// Equations and Charts for Liquid Petroleum or Hydrocarbon Products):
//   log log Z = A - B log T,  Z = v + 0.7 + exp(-1.47 - 1.84 v - 0.51 v^2),
//   v = (Z - 0.7) - exp(-0.7487 - 3.295 (Z - 0.7) + 0.6119 (Z - 0.7)^2
//                       - 0.3193 (Z - 0.7)^3),
// v in cSt, T absolute (coefficients as the Pipeline Toolbox manual's
// "ASTM D 341 Viscosity - Temperature Relations" quotes them). ASTM's charts cover -30 F to 450 F; the procedure
// answers 2 below and 16 above. Worked example of the crude-oil form
// (32 cSt at 40 C and 5.4 cSt at 100 C): 8.5 cSt at 80 C.
//
// 11A4.1, the viscosity at T from the viscosity at 100 F alone, is Singh's
// one-point form as the petroleum data book gives it (transcribed in the
// pychemqt project, lib/petro.py, "API procedure 11A4.1"):
//   v = 10^(B (559.67 / T)^S - 0.86960),
//   B = log10(v100) + 0.86960,  S = 0.28008 log10(v100) + 1.8616,
// T in R; same temperature range as 11A4.4.
//
// 11A4.2, the viscosity at 100 F from MeABP and SG, is the correlation of
// M. V. Abbott, T. G. Kaufmann and L. Domash, "A correlation for predicting
// liquid viscosities of petroleum fractions", Can. J. Chem. Eng. 49 (1971),
// as M. R. Riazi, Characterization and Properties of Petroleum Fractions
// (ASTM MNL50, 2005), eq. 2.128 gives it:
//   log10 v100 = 4.39371 - 1.94733 Kw + 0.12769 Kw^2 + 3.2629e-4 API^2
//     - 1.18246e-2 Kw API + (0.171617 Kw^2 + 10.9943 API + 9.50663e-2 API^2
//     - 0.860218 Kw API) / (API + 50.3642 - 4.78231 Kw),
// Kw = MeABP[R]^(1/3) / SG, API = 141.5 / SG - 131.5.
//
// 11A4.2B, its companion at 210 F, takes that viscosity at 100 F into the
// data book's relation (transcribed in pychemqt, "API procedure 11A4.2"):
//   log10 v210 = -1.92353 + 2.41071e-4 Tb + 0.5113 log10(Tb v100), Tb in R.
//
// Unit systems (petro_codes.h): 1 English (R, cSt), 2 SI (K, m2/s). Own codes:
// 2 and 16 (temperature outside the range), 3 (unit system), 5 (an input
// that is not positive), 6 (two equal reference temperatures). The result is
// unchanged unless the code is 0.

namespace voran::petro {

// Kinematic viscosity at T from the viscosity at 100 F.
int PROC11A4_1(int unitsIn, int unitsOut, double T, double kv100, double& kv);

// Kinematic viscosity at 100 F from MeABP and SG.
int PROC11A4_2(int unitsIn, int unitsOut, double meabp, double sg, double& kv100);

// Kinematic viscosity at 210 F from MeABP and SG.
int PROC11A4_2B(int unitsIn, int unitsOut, double meabp, double sg, double& kv210);

// Kinematic viscosity at T through the two points (T1, kv1) and (T2, kv2).
int PROC11A4_4(int unitsIn, int unitsOut, double T, double T1, double kv1, double T2, double kv2, double& kv);

} // namespace voran::petro
