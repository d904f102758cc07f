#pragma once
// Water below the library: ice correlations and the vapour at pressures under
// the sublimation line. Values in kJ/kg, kJ/(kg K) and kg/m3; on failure the
// missing-value marker and a positive status.

namespace voran {

// Process-long record of the water methods; never reset.
struct WaterPropertyCache {
    double VapourSlopeLow = 0.0;   // J/(kg K), 0 = not yet computed
    double VapourSlopeHigh = 0.0;  // J/(kg K)
    double SteamFormationHeat = 0.0;
};
extern WaterPropertyCache gWaterPropertyCache;

// Statuses of this family.
inline constexpr int kStatusIceTemperature = 4;     // T not positive
inline constexpr int kStatusVapourDensityInput = 5; // T or P not positive

// Ice, valid for 0 < T <= 273.15 K (status 31 above, 4 at or below 0).
double GetIceEnthalpy(double T, int& status);
double GetIceHeatCapacity(double T, int& status);
double GetIceEntropy(double T, int& status);
double GetIceDensity(double T, int& status);  // constant below 41.17 K

// Vapour enthalpy [kJ/kg] at low pressure, continued linearly below 272.15 K
// and above 2273.15 K.
double GetLowPressureVapourEnthalpy(double T, int& status);
// Vapour density [kg/m3], scaled as an ideal gas from saturated vapour at 272.15 K.
double GetLowPressureVapourDensity(double T, double P, int& status);

}  // namespace voran
