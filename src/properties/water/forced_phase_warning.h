#pragma once
// The run-log warning for a stream whose forced phase (liquid "H2OL" or
// vapour "H2OV") contradicts its state: the state lies on the other side of
// the saturation line. It never stops a calculation.

#include <QString>

namespace voran {

// Model codes of the forced-phase water methods.
inline constexpr int kWaterModelLiquid = -4;
inline constexpr int kWaterModelVapour = -5;

// For model -5 and a liquid state (code 33), or model -4 and a vapour state
// (code 32), more than the zero tolerance away from the saturation line:
// writes an empty line, the calculation-error line of gCalcError and
// "T - TE = dT unit; P - PE = dP unit" (distances to the saturation line in
// the task's units) to the log (empty path: the current run log). True when
// it wrote the warning.
bool WarnForcedPhaseState(int model, double T, double P, const QString& logPath = QString());

// A distance as the warning writes it: 3 decimals, or the field of 6 integer
// digits and 2 decimals (exponent form) when it is at most 0.001.
QString ForcedPhaseDistanceText(double difference);

}  // namespace voran
