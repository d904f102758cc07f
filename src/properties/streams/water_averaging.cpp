#include "properties/streams/water_averaging.h"

#include "properties/kernel/water/if97_constants.h"
#include "properties/water/water_properties.h"

namespace voran {

namespace {

bool IsTwoPhaseState(double T, double P, double X)
{
    return T < if97::kCriticalTemperature && P < if97::kCriticalPressure * 1e6 && X > 0 && X < 1;
}

// The averaging steps for one property: value(model, T, P, X, failed) is the
// plain routine, combine(a, b) the mean of the legs.
template <class Value, class Combine>
double Averaged(int code, double T, double P, double X, bool& failed, Value value, Combine combine)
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
    result = combine(byPressure, byTemperature);
    return result;
}

}  // namespace

double GetWaterEnthalpyAveraged(int code, double T, double P, double X, bool& failed)
{
    return Averaged(
        code, T, P, X, failed,
        [](int m, double t, double p, double x, bool& f) {
            double latent = 0;
            int region = 0;
            const double h = GetWaterEnthalpy(m, t, p, x, latent, f, region);
            return f ? 0.0 : h;
        },
        [](double a, double b) { return (a + b) / 2; });
}

double GetWaterEntropyAveraged(int code, double T, double P, double X, bool& failed)
{
    return Averaged(
        code, T, P, X, failed,
        [](int m, double t, double p, double x, bool& f) {
            const double s = GetWaterEntropy(m, t, p, x, f);
            return f ? 0.0 : s;
        },
        [](double a, double b) { return (a + b) / 2; });
}

double GetWaterDensityAveraged(int code, double T, double P, double X, double& wetness, bool& failed)
{
    double legWetness[2] = {0, 0};
    int leg = 0;
    const double rho = Averaged(
        code, T, P, X, failed,
        [&](int m, double t, double p, double x, bool& f) {
            double liquid = 0;
            const double d = GetWaterDensity(m, t, p, x, liquid, f);
            wetness = liquid;
            if (code == kModelH2OTP && m != kModelH2OTP && leg < 2)
                legWetness[leg++] = liquid;
            return f ? 0.0 : d;
        },
        [](double a, double b) { return 1.0 / ((1.0 / a + 1.0 / b) / 2); });
    if (leg == 2 && !failed)
        wetness = (legWetness[0] + legWetness[1]) / 2;
    if (failed)
        return 0;
    return rho;
}

}  // namespace voran
