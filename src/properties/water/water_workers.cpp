#include "properties/water/water_workers.h"

#include "core/task/task.h"
#include "properties/kernel/water/if97_constants.h"
#include "properties/kernel/water/steam_library.h"
#include "properties/water/saturation_line.h"
#include "properties/water/steam_ideal_gas.h"
#include "properties/water/water_low_temperature.h"

#include <cmath>

namespace voran {
namespace {

constexpr int kMoveIterations = 15;
constexpr double kMoveTolerance = 0.05;  // K
constexpr double kCriticalBand = 1e-6;    // K

double libraryValue(WaterProperty property, const SteamPhase& phase)
{
    switch (property) {
    case WaterProperty::Enthalpy: return phase.h;
    case WaterProperty::Entropy: return phase.s;
    case WaterProperty::HeatCapacity: return phase.cp;
    case WaterProperty::Density: return phase.v > 0.0 ? 1.0 / phase.v : kMissingValue;
    }
    return kMissingValue;
}

double iceValue(WaterProperty property, double T, int& status)
{
    switch (property) {
    case WaterProperty::Enthalpy: return GetIceEnthalpy(T, status);
    case WaterProperty::Entropy: return GetIceEntropy(T, status);
    case WaterProperty::HeatCapacity: return GetIceHeatCapacity(T, status);
    case WaterProperty::Density: return GetIceDensity(T, status);
    }
    return kMissingValue;
}

// Vapour below the library; the density needs the pressure.
double vapourValue(WaterProperty property, double T, double P, int& status)
{
    switch (property) {
    case WaterProperty::Enthalpy: return GetLowPressureVapourEnthalpy(T, status);
    case WaterProperty::Entropy: return GetSteamIdealGasEntropy(T, status);
    case WaterProperty::HeatCapacity: return GetSteamIdealGasHeatCapacity(T, status);
    case WaterProperty::Density: return GetLowPressureVapourDensity(T, P, status);
    }
    return kMissingValue;
}

// Straight line from `at0` (weight 0) to `at1` (weight 1); densities are
// interpolated in specific volume.
double interpolate(WaterProperty property, double at0, double at1, double weight)
{
    if (property != WaterProperty::Density) return at0 + (at1 - at0) * weight;
    const double v = 1.0 / at0 + (1.0 / at1 - 1.0 / at0) * weight;
    return 1.0 / v;
}

bool ok(double value, int status) { return status == 0 && !IsMissingValue(value); }

double fail(int& status, int code)
{
    status = code != 0 ? code : kStatusIceBridgeFailed;
    return kMissingValue;
}

double libraryPressureAt(double T, int& status)
{
    SteamSaturation sat;
    double p = 0.0;
    status = statusCode(CallSteamSatT(T, p, sat));
    return p;
}

// The heat capacity of the saturated pair grows without bound towards the
// critical point, where liquid and vapour meet: there it has no value.
bool atCriticalPoint(const SteamSaturation& sat)
{
    return sat.tK >= if97::kCriticalTemperature - kCriticalBand;
}

// The library's saturated pair, or false with the library's status.
bool libraryPair(WaterProperty property, const SteamSaturation& sat, double& condensed, double& vapour)
{
    if (property == WaterProperty::HeatCapacity && atCriticalPoint(sat)) {
        condensed = vapour = kMissingValue;
        return false;
    }
    condensed = libraryValue(property, sat.liquid);
    vapour = libraryValue(property, sat.vapour);
    return !IsMissingValue(condensed) && !IsMissingValue(vapour);
}

// Ice and vapour at T; the vapour density at pressure P.
bool lowerPair(WaterProperty property, double T, double P, double& condensed, double& vapour, int& status)
{
    condensed = iceValue(property, T, status);
    if (!ok(condensed, status)) return false;
    vapour = vapourValue(property, T, P, status);
    return ok(vapour, status);
}

}  // namespace

double WaterValueAtTP(WaterProperty property, double T, double P, double& x, int& status, int& region)
{
    x = 0.0;
    region = 0;
    status = 0;
    // The sublimation pressure at the lower end of the ice bridge, a constant.
    static const double pc = GetIceSublimationPressure(kIceBridgeLow);
    // The library evaluates what is asked for alone when that is the enthalpy.
    const SteamProperties wanted =
        property == WaterProperty::Enthalpy ? SteamProperties::Enthalpy : SteamProperties::All;
    if (T >= kIceBridgeHigh) {
        if (P <= pc) return vapourValue(property, T, P, status);
        SteamState st;
        status = statusCode(CallSteamStatePT(P, T, st, wanted));
        if (status != 0) return kMissingValue;
        x = st.x;
        region = st.region;
        const double y = libraryValue(property, st.phase);
        return IsMissingValue(y) ? fail(status, kStatusIceBridgeFailed) : y;
    }
    if (T > kIceBridgeLow) {
        const double pw = libraryPressureAt(kIceBridgeHigh, status);
        if (status != 0) return kMissingValue;
        double upper = 0.0;
        if (P > pw) {
            SteamState st;
            status = statusCode(CallSteamStatePT(P, kIceBridgeHigh, st, wanted));
            if (status != 0) return kMissingValue;
            x = st.x;
            region = st.region;
            upper = libraryValue(property, st.phase);
        } else {
            upper = vapourValue(property, kIceBridgeHigh, P, status);
        }
        if (!ok(upper, status)) return fail(status, status);
        const double lower =
            x < 0.5 ? vapourValue(property, kIceBridgeLow, P, status) : iceValue(property, kIceBridgeLow, status);
        if (!ok(lower, status)) return fail(status, status);
        return interpolate(property, lower, upper, T - kIceBridgeLow);
    }
    double tm = T, pm = P;
    MoveToSaturationLine(tm, pm, status);
    if (status != 0) return kMissingValue;
    if (P < pm) return vapourValue(property, T, P, status);
    x = 1.0;
    return iceValue(property, T, status);
}

double SaturatedValuesAtT(WaterProperty property, double T, double& vapour, int& status)
{
    vapour = kMissingValue;
    status = 0;
    double condensed = 0.0;
    if (T >= kIceBridgeHigh) {
        SteamSaturation sat;
        status = statusCode(STMPROP2(T, sat));
        if (status != 0) return kMissingValue;
        if (!libraryPair(property, sat, condensed, vapour)) return vapour = kMissingValue, fail(status, kStatusIceBridgeFailed);
        return condensed;
    }
    const double tLow = T > kIceBridgeLow ? kIceBridgeLow : T;
    double iceLow = 0.0, vapourLow = 0.0;
    if (!lowerPair(property, tLow, GetIceSublimationPressure(tLow), iceLow, vapourLow, status))
        return fail(status, status);
    if (T <= kIceBridgeLow) {
        vapour = vapourLow;
        return iceLow;
    }
    SteamSaturation sat;
    double cHigh = 0.0, vHigh = 0.0;
    if (STMPROP2(kIceBridgeHigh, sat) != SteamStatus::Ok || !libraryPair(property, sat, cHigh, vHigh))
        return fail(status, kStatusIceBridgeFailed);
    const double w = T - kIceBridgeLow;
    vapour = interpolate(property, vapourLow, vHigh, w);
    return interpolate(property, iceLow, cHigh, w);
}

double SaturatedValuesAtP(WaterProperty property, double P, double& vapour, int& status)
{
    vapour = kMissingValue;
    status = 0;
    const double pw = libraryPressureAt(kIceBridgeHigh, status);
    if (status != 0) return kMissingValue;
    double condensed = 0.0;
    if (P >= pw) {
        SteamSaturation sat;
        status = statusCode(CallSteamSatP(P, sat));
        if (status != 0) return kMissingValue;
        if (!libraryPair(property, sat, condensed, vapour)) return vapour = kMissingValue, fail(status, kStatusIceBridgeFailed);
        return condensed;
    }
    const double pc = GetIceSublimationPressure(kIceBridgeLow);
    const double tLow = GetIceSublimationTemperature(P > pc ? pc : P);
    double iceLow = 0.0, vapourLow = 0.0;
    if (!lowerPair(property, tLow, P, iceLow, vapourLow, status)) return fail(status, status);
    if (P <= pc) {
        vapour = vapourLow;
        return iceLow;
    }
    SteamSaturation sat;
    double cHigh = 0.0, vHigh = 0.0;
    if (CallSteamSatP(pw, sat) != SteamStatus::Ok || !libraryPair(property, sat, cHigh, vHigh))
        return fail(status, kStatusIceBridgeFailed);
    const double w = (P - pc) / (pw - pc);
    vapour = interpolate(property, vapourLow, vHigh, w);
    return interpolate(property, iceLow, cHigh, w);
}

void MoveToSaturationLine(double& T, double& P, int& status)
{
    for (int k = 0; k < kMoveIterations; ++k) {
        const double ts = WaterSaturationTemperature(P, status);
        if (status != 0) return;
        const double ps = WaterSaturationPressure(T, status);
        if (status != 0) return;
        const double tOld = T;
        P = ps + (P - ps) / 2.0;
        T = T + (ts - T) / 2.0;
        if (std::fabs(T - tOld) < kMoveTolerance) {
            status = 0;
            return;
        }
    }
    status = kStatusSaturationNotReached;
}

double GetWaterEnthalpyAtTP(double T, double P, double& x, int& status, int& region)
{
    return WaterValueAtTP(WaterProperty::Enthalpy, T, P, x, status, region);
}
double GetWaterEntropyAtTP(double T, double P, double& x, int& status)
{
    int region = 0;
    return WaterValueAtTP(WaterProperty::Entropy, T, P, x, status, region);
}
double GetWaterHeatCapacityAtTP(double T, double P, double& x, int& status)
{
    int region = 0;
    return WaterValueAtTP(WaterProperty::HeatCapacity, T, P, x, status, region);
}
double GetWaterDensityAtTP(double T, double P, double& x, int& status)
{
    int region = 0;
    return WaterValueAtTP(WaterProperty::Density, T, P, x, status, region);
}
double GetSaturatedEnthalpiesAtT(double T, double& vapour, int& status)
{
    return SaturatedValuesAtT(WaterProperty::Enthalpy, T, vapour, status);
}
double GetSaturatedEntropiesAtT(double T, double& vapour, int& status)
{
    return SaturatedValuesAtT(WaterProperty::Entropy, T, vapour, status);
}
double GetSaturatedHeatCapacitiesAtT(double T, double& vapour, int& status)
{
    return SaturatedValuesAtT(WaterProperty::HeatCapacity, T, vapour, status);
}
double GetSaturatedDensitiesAtT(double T, double& vapour, int& status)
{
    return SaturatedValuesAtT(WaterProperty::Density, T, vapour, status);
}
double GetSaturatedEnthalpiesAtP(double P, double& vapour, int& status)
{
    return SaturatedValuesAtP(WaterProperty::Enthalpy, P, vapour, status);
}
double GetSaturatedEntropiesAtP(double P, double& vapour, int& status)
{
    return SaturatedValuesAtP(WaterProperty::Entropy, P, vapour, status);
}
double GetSaturatedHeatCapacitiesAtP(double P, double& vapour, int& status)
{
    return SaturatedValuesAtP(WaterProperty::HeatCapacity, P, vapour, status);
}
double GetSaturatedDensitiesAtP(double P, double& vapour, int& status)
{
    return SaturatedValuesAtP(WaterProperty::Density, P, vapour, status);
}

}  // namespace voran
