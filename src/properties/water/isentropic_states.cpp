#include "properties/water/isentropic_states.h"

#include "core/util/util.h"
#include "properties/kernel/water/if97_constants.h"
#include "properties/kernel/water/if97_region1.h"
#include "properties/kernel/water/if97_region2.h"
#include "properties/kernel/water/if97_region4.h"
#include "properties/kernel/water/steam_library.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/saturation_line.h"
#include "properties/water/water_properties.h"

namespace voran {
namespace {

// The critical pressure of steam [Pa].
constexpr double kCriticalPressurePa = if97::kCriticalPressure * 1e6;

double saturatedEntropy(double p, double X, bool& failed)
{
    return GetWaterEntropy(kModelH2OPX, 0.0, p, X, failed);
}

}  // namespace

double GetRegion1TemperatureFromPS(double p, double s)
{
    if (IsNotPositive(p) || IsNotPositive(s)) return 0.0;
    return if97::region1TemperatureFromPS(p / 1e6, s / 1000.0);
}

double GetRegion2TemperatureFromPS(double p, double s)
{
    if (IsNotPositive(p) || IsNotPositive(s)) return 0.0;
    return if97::region2TemperatureFromPS(p / 1e6, s / 1000.0);
}

double GetRegion1EnthalpyFromPS(double p, double s)
{
    const double t = GetRegion1TemperatureFromPS(p, s);
    return t > 0.0 ? if97::region1(p / 1e6, t).h * 1000.0 : 0.0;
}

double GetRegion2EnthalpyFromPS(double p, double s)
{
    const double t = GetRegion2TemperatureFromPS(p, s);
    return t > 0.0 ? if97::region2(p / 1e6, t).h * 1000.0 : 0.0;
}

double GetSteamTemperatureFromPS(double p, double s, double& X, bool& failed)
{
    gCalcError.PropertyName = QStringLiteral("Temperature");
    X = 0.0;
    failed = true;
    if (!(p < kCriticalPressurePa)) return -1.0;
    int status = 0;
    const double tSat = GetSaturationTemperature(0, kWaterModelPX, p, failed, status);
    if (failed) return -1.0;
    const double sV = saturatedEntropy(p, 0.0, failed);
    if (IsNotNegative(s - sV)) return GetRegion2TemperatureFromPS(p, s);
    const double sL = saturatedEntropy(p, 1.0, failed);
    if (IsNotNegative(s - sL)) {
        X = (s - sV) / (sL - sV);
        return tSat;
    }
    X = 1.0;
    return GetRegion1TemperatureFromPS(p, s);
}

double GetSteamWetnessFromPS(double p, double s, double& T, bool& failed)
{
    double X = 0.0;
    T = GetSteamTemperatureFromPS(p, s, X, failed);
    gCalcError.PropertyName = QStringLiteral("Wetness");
    return X;
}

double GetSteamEnthalpyFromPS(double p, double s, bool& failed)
{
    gCalcError.PropertyName = QStringLiteral("Enthalpy");
    failed = true;
    const double sV = saturatedEntropy(p, 0.0, failed);
    if (failed) return -1.0;
    if (IsNotNegative(s - sV)) return GetRegion2EnthalpyFromPS(p, s);
    const double sL = saturatedEntropy(p, 1.0, failed);
    if (IsNotNegative(s - sL)) {
        double latent = 0.0;
        int region = 0;
        return GetWaterEnthalpy(kModelH2OPX, 0.0, p, (s - sV) / (sL - sV), latent, failed, region);
    }
    return GetRegion1EnthalpyFromPS(p, s);
}

int GetSteamRegion(double T, double p, double& X)
{
    SteamState st;
    if (CallSteamStatePT(p, T, st) != SteamStatus::Ok) return -1;
    X = st.x;
    return st.region;
}

double GetB23Temperature(double p)
{
    return if97::boundary23Temperature(p / 1e6);
}

}  // namespace voran
