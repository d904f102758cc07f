#pragma once
// The saturation line of water, continued below 273.15 K by the sublimation
// line of ice, and of brine; the saturation temperature of an exchanger
// terminal for the mean temperature difference.

#include "core/task/task.h"

namespace voran {

// Model codes that choose the fluid.
inline constexpr int kWaterModelPX = -1;  // "H2O(P,X)": water, for saturation temperatures
inline constexpr int kWaterModelTX = -2;  // "H2O(T,X)": water, for saturation pressures
inline constexpr int kBrineModel = -16;   // "BRINE(T)"

// Statuses of the water saturation line below the library's range, with the
// steam table's meanings: 2 the pressure is below the lowest one, 4 the
// temperature below the lowest one.
inline constexpr int kStatusSublimationTemperature = 2;
inline constexpr int kStatusSublimationPressure = 4;
// Statuses of the water methods of their own: the properties at the upper end
// of the ice bridge could not be computed; a state that did not reach the
// saturation line.
inline constexpr int kStatusIceBridgeFailed = 27;
inline constexpr int kStatusSaturationNotReached = 28;

// The bridge between the sublimation line and the library's saturation line.
inline constexpr double kIceBridgeLow = 272.15;   // K
inline constexpr double kIceBridgeHigh = 273.15;  // K

// Sublimation pressure [Pa] of ice at T [K], -1 where the formula is undefined.
double GetIceSublimationPressure(double T);
// Sublimation temperature [K] of ice at P [Pa], -1 where the formula is undefined.
double GetIceSublimationTemperature(double P);

// Water alone: the value, or 0 with a positive status.
double WaterSaturationPressure(double T, int& status);
double WaterSaturationTemperature(double P, int& status);

// The saturation pressure [Pa] at T [K] for model -2 (water) or -16 (brine of
// the stream); failed on a positive status, which goes to gCalcError.ErrorCode.
double GetSaturationPressure(int stream, int model, double T, bool& failed, int& status);
// The saturation temperature [K] at P [Pa] for model -1 (water) or -16.
double GetSaturationTemperature(int stream, int model, double P, bool& failed, int& status);

// The temperature [K] of an exchanger terminal of gTask: its temperature
// variable, else the saturation temperature at its pressure variable when the
// terminal has an H2O model. `terminal` is one of HotIn, HotOut, ColdIn,
// ColdOut; with `convert` the variables are read in task units.
bool GetLmtdTerminalTemperature(int exchanger, const Table2D<int>& terminal, double& T, bool convert);

}  // namespace voran
