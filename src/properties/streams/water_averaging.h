#pragma once
// Water properties with two-phase averaging for "H2O(T,P)" (code -3): a state
// given by T, P and a wetness 0 < X < 1 below the critical point is the mean
// of the two saturated legs "H2O(P,X)" at (P, X) and "H2O(T,X)" at (T, X);
// otherwise, and for every other code, the plain water routine at (T, P, X).
// T in K, P in Pa, X the liquid fraction. On failure the result is 0 and
// `failed` is set; the detail code lies in gCalcError.ErrorCode. The flag of
// the last call made decides, so both legs succeeding override a failure of
// the first H2O(T,P) call.

#include "properties/kernel/water/if97_constants.h"
#include "properties/water/water_properties.h"

namespace voran {

// Below the critical point with 0 < X < 1.
inline bool IsTwoPhaseState(double T, double P, double X)
{
    return T < if97::kCriticalTemperature && P < if97::kCriticalPressure * 1e6 && X > 0 && X < 1;
}

// The averaging steps for one property: value(model, T, P, X, failed) is the
// plain routine, combine(a, b) joins the two legs (their mean by default).
template <class Value, class Combine>
double AverageTwoPhase(int code, double T, double P, double X, bool& failed, Value value, Combine combine)
{
    if (code != kModelH2OTP)
        return value(code, T, P, X, failed);
    double result = value(kModelH2OTP, T, P, 0.0, failed);
    if (!IsTwoPhaseState(T, P, X))
        return result;
    const double byPressure = value(kModelH2OPX, T, P, X, failed);
    if (failed)
        return 0;
    const double byTemperature = value(kModelH2OTX, T, P, X, failed);
    if (failed)
        return 0;
    return combine(byPressure, byTemperature);
}

template <class Value>
double AverageTwoPhase(int code, double T, double P, double X, bool& failed, Value value)
{
    return AverageTwoPhase(code, T, P, X, failed, value, [](double a, double b) { return (a + b) / 2; });
}

double GetWaterEnthalpyAveraged(int code, double T, double P, double X, bool& failed);
double GetWaterEntropyAveraged(int code, double T, double P, double X, bool& failed);
// wetness receives the mean of the two legs' liquid fractions (else the
// plain routine's).
double GetWaterDensityAveraged(int code, double T, double P, double X, double& wetness, bool& failed);

}  // namespace voran
