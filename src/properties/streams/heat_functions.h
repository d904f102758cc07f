#pragma once
// The task's user heat functions: a heat-capacity polynomial in C (type 1),
// a liquid petroleum fraction by specific gravity and Watson factor (type 2)
// or the petroleum-fraction procedures (type 3). Coefficient 0 is the type.
// T in K, P in Pa; J/kg and J/(kg K). On failure the result is 0 with
// `failed` set and the detail code in gCalcError.ErrorCode.

namespace voran {

inline constexpr double kHeatFunctionLowestT = 144.26111;  // K, -200 F

// Coefficient k of function f, or the value of the auxiliary variable that
// gives it (measured or calculated).
double GetHeatFunctionCoefficient(int f, int k, bool measured);

// Enthalpy above 273.15 K; type 1 adds its enthalpy at 0 C (a4, kJ/kg).
double GetHeatFunctionEnthalpy(int f, double T, double P, bool& failed);
double GetHeatFunctionHeatCapacity(int f, double T, double P, bool& failed);

}  // namespace voran
