#include "properties/water/water_low_temperature.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/kernel/water/steam_library.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/saturation_line.h"
#include "properties/water/water_workers.h"

#include <algorithm>
#include <cmath>

namespace voran {

WaterPropertyCache gWaterPropertyCache;

namespace {

constexpr double kMaxLibraryTemperature = 2273.15;   // K
constexpr double kLowVapourSwitch = 283.15;          // K
constexpr double kLowVapourPressure = 1228.18;       // Pa, saturation pressure at 283.15 K
constexpr double kIceDensityFloor = 41.17;           // K

bool iceRange(double T, int& status)
{
    if (T <= 0.0) {
        status = kStatusIceTemperature;
        return false;
    }
    if (T > kIceBridgeHigh) {
        status = kErrorAboveFreezing;
        return false;
    }
    status = 0;
    return true;
}

double iceEnthalpy(double T) { return 0.0067 * T * T / 2.0 + 0.2505 * T - 651.921; }

// The vapour enthalpy of the library [J/kg] between 272.15 K and 2273.15 K.
double libraryVapourEnthalpy(double T, int& status)
{
    if (T < kLowVapourSwitch) {
        SteamSaturation sat;
        status = statusCode(STMPROP2(T, sat));
        return sat.vapour.h * 1000.0;
    }
    SteamState st;
    status = statusCode(CallSteamStatePT(kLowVapourPressure, T, st));
    return st.phase.h * 1000.0;
}

// Computes a slope on first need and again while it is still near zero.
bool ensureSlope(double& slope, double tHigh, int& status)
{
    if (!IsNearZero(slope)) return true;
    const double upper = libraryVapourEnthalpy(tHigh, status);
    if (status != 0) return false;
    const double lower = libraryVapourEnthalpy(tHigh - 1.0, status);
    if (status != 0) return false;
    slope = upper - lower;
    return true;
}

}  // namespace

double GetIceEnthalpy(double T, int& status)
{
    return iceRange(T, status) ? iceEnthalpy(T) : kMissingValue;
}

double GetIceHeatCapacity(double T, int& status)
{
    return iceRange(T, status) ? 0.0067 * T + 0.2505 : kMissingValue;
}

double GetIceEntropy(double T, int& status)
{
    if (!iceRange(T, status)) return kMissingValue;
    // The saturated-liquid entropy at 273.15 K, taken from the saturated pair
    // itself so that the error context of the caller stays as it is.
    double vapour = 0.0;
    const double s0 = GetSaturatedEntropiesAtT(kIceBridgeHigh, vapour, status);
    if (status != 0 || IsMissingValue(s0)) {
        if (status == 0) status = kStatusIceBridgeFailed;
        return kMissingValue;
    }
    return s0 + iceEnthalpy(kIceBridgeHigh) / kIceBridgeHigh -
           (0.2505 * std::log(kIceBridgeHigh / T) + 0.0067 * (kIceBridgeHigh - T));
}

double GetIceDensity(double T, int& status)
{
    status = 0;
    if (T > kIceBridgeHigh) {
        status = kErrorAboveFreezing;
        return kMissingValue;
    }
    const double t = std::max(T, kIceDensityFloor);
    return -3e-4 * t * t + 0.0247 * t + 934.68;
}

double GetLowPressureVapourEnthalpy(double T, int& status)
{
    status = 0;
    double e = 0.0;
    if (T < kIceBridgeLow) {
        if (!ensureSlope(gWaterPropertyCache.VapourSlopeLow, kIceBridgeHigh, status)) return kMissingValue;
        e = libraryVapourEnthalpy(kIceBridgeLow, status) - gWaterPropertyCache.VapourSlopeLow * (kIceBridgeLow - T);
    } else if (T > kMaxLibraryTemperature) {
        if (!ensureSlope(gWaterPropertyCache.VapourSlopeHigh, kMaxLibraryTemperature, status)) return kMissingValue;
        e = libraryVapourEnthalpy(kMaxLibraryTemperature, status) +
            gWaterPropertyCache.VapourSlopeHigh * (T - kMaxLibraryTemperature);
    } else {
        e = libraryVapourEnthalpy(T, status);
    }
    return status == 0 ? e / 1000.0 : kMissingValue;
}

double GetLowPressureVapourDensity(double T, double P, int& status)
{
    if (T <= 0.0 || P <= 0.0) {
        status = kStatusVapourDensityInput;
        return kMissingValue;
    }
    SteamSaturation sat;
    double pStar = 0.0;
    status = statusCode(CallSteamSatT(kIceBridgeLow, pStar, sat));
    if (status != 0 || !(sat.vapour.v > 0.0)) {
        if (status == 0) status = statusCode(SteamStatus::SaturationOutOfRange);
        return kMissingValue;
    }
    return (1.0 / sat.vapour.v) * (P / pStar) * (kIceBridgeLow / T);
}

}  // namespace voran
