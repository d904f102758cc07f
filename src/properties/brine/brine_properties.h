#pragma once
// Brine (sea water) properties of a stream from its salinity: the methods
// "BRINE(T)" (enthalpy and heat capacity -10, density and viscosity -16) and
// "BRINE(T,P)" (entropy -10). T in K, P in Pa; results in Pa, K, J/kg,
// J/(kg K), kg/m3 and Pa s. measured selects the measured concentrations,
// else the calculated ones.
//
// On failure the result is 0, `failed` is set and gCalcError.ErrorCode holds
// 206 when the stream has no salinity (no salt, no water, an energy stream, a
// task of one component) or 215 when the salinity or state lies outside
// every correlation. Nothing is logged: the caller decides.

namespace voran {

double GetBrineVapourPressure(int stream, double T, bool& failed, bool measured);
// The elevation at T, the saturation temperature of pure water at the
// pressure in question.
double GetBrineBoilingPointElevation(int stream, double T, bool& failed, bool measured);
double GetBrineEnthalpy(int stream, double T, bool& failed, bool measured);
double GetBrineHeatCapacity(int stream, double T, bool& failed, bool measured);
double GetBrineEntropy(int stream, double T, double P, bool& failed, bool measured);
// P may be 0: only above 1 bar does a correlation use it.
double GetBrineDensity(int stream, double T, double P, bool& failed, bool measured);
double GetBrineDensityAtSalinity(double S, double T, double P, bool& failed);
double GetBrineViscosity(int stream, double T, bool& failed, bool measured);

// The entropy of the component methods: -10 "BRINE(T,P)" and -8 "IG(T,P)".
// A component method (-6..-10) at T or P not positive beeps and fails, as
// does a water method (-1..-5); -6, -7, -9 and every other code fail
// (214). A result that is not positive fails. Every failure leaves a detail
// code.
double GetComponentEntropyByModel(int stream, int model, double T, double P, bool& failed, bool measured);

}  // namespace voran
