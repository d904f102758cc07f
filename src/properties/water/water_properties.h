#pragma once
// Enthalpy, entropy, heat capacity, density and viscosity of water and steam
// by H2O model: -1 "H2O(P,X)", -2 "H2O(T,X)", -3 "H2O(T,P)", -4 "H2OL(T,P)"
// (liquid forced), -5 "H2OV(T,P)" (vapour forced). T in K, P in Pa, X the
// liquid fraction; results in J/kg, J/(kg K), kg/m3 and Pa s. On failure the
// result is 0, `failed` is set and the detail code lies in gCalcError.ErrorCode.

namespace voran {

inline constexpr int kModelH2OPX = -1;
inline constexpr int kModelH2OTX = -2;
inline constexpr int kModelH2OTP = -3;
inline constexpr int kModelH2OLTP = -4;
inline constexpr int kModelH2OVTP = -5;

// One of the five water methods.
inline bool IsWaterMethod(int code)
{
    return code <= kModelH2OPX && code >= kModelH2OVTP;
}

// `latentHeat`: vapour minus condensed enthalpy of the saturated pair used, 0
// when the state was not taken from the saturation line. `region`: the IF97
// region of the library's state call (models -3..-5), else 0.
double GetWaterEnthalpy(int model, double T, double P, double X, double& latentHeat, bool& failed, int& region);
double GetWaterEntropy(int model, double T, double P, double X, bool& failed);
double GetWaterHeatCapacity(int model, double T, double P, double X, bool& failed);
// `liquidFraction`: X for models -1 and -2, the state's for -3, and 1 or 0
// when models -4 and -5 were forced onto the saturation line.
double GetWaterDensity(int model, double T, double P, double X, double& liquidFraction, bool& failed);
// From the library alone (no ice bridge); `density` belongs to the same state.
double GetWaterViscosity(int model, double T, double P, double X, double& liquidFraction, double& density,
                         bool& failed);

}  // namespace voran
