#include "properties/streams/water_averaging.h"

#include "properties/errors/calc_error_log.h"

namespace voran {

double GetWaterEnthalpyAveraged(int code, double T, double P, double X, bool& failed)
{
    return AverageTwoPhase(
        code, T, P, X, failed,
        [](int m, double t, double p, double x, bool& f) {
            double latent = 0;
            int region = 0;
            const double h = GetWaterEnthalpy(m, t, p, x, latent, f, region);
            return f ? 0.0 : h;
        });
}

double GetWaterEntropyAveraged(int code, double T, double P, double X, bool& failed)
{
    const double s = AverageTwoPhase(code, T, P, X, failed, [](int m, double t, double p, double x, bool& f) {
        const double value = GetWaterEntropy(m, t, p, x, f);
        return f ? 0.0 : value;
    });
    // the water routines do not log; a failure is logged here once
    LogCalcError(QString(), failed);
    return s;
}

double GetWaterDensityAveraged(int code, double T, double P, double X, double& wetness, bool& failed)
{
    double legWetness[2] = {0, 0};
    int leg = 0;
    const double rho = AverageTwoPhase(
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
    LogCalcError(QString(), failed);
    if (failed)
        return 0;
    return rho;
}

}  // namespace voran
