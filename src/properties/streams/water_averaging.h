#pragma once
// Water properties with two-phase averaging for "H2O(T,P)" (code -3): a state
// given by T, P and a wetness 0 < X < 1 below the critical point is the mean
// of the two saturated legs "H2O(P,X)" at (P, X) and "H2O(T,X)" at (T, X);
// otherwise, and for every other code, the plain water routine at (T, P, X).
// T in K, P in Pa, X the liquid fraction. On failure the result is 0 and
// `failed` is set; the detail code lies in gCalcError.ErrorCode. The flag of
// the last call made decides, so both legs succeeding override a failure of
// the first H2O(T,P) call.

namespace voran {

double GetWaterEnthalpyAveraged(int code, double T, double P, double X, bool& failed);
double GetWaterEntropyAveraged(int code, double T, double P, double X, bool& failed);
// wetness receives the mean of the two legs' liquid fractions (else the
// plain routine's).
double GetWaterDensityAveraged(int code, double T, double P, double X, double& wetness, bool& failed);

}  // namespace voran
