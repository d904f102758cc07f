#pragma once
// Conversion of a whole task between its own units and the internal units,
// with the factors of the unit factor cache (PrepareUnitFactors, adjusted by
// the run). The missing-value marker 8E+29 passes unchanged in both
// directions. A measurement tolerance (MaxError) is absolute when positive and
// a percentage of the measured value when negative; with absoluteTolerances
// the percentages of measured variables become absolute on the way in.

#include "core/task/task.h"

#include <QString>

namespace voran {

// What a failed conversion met: the task unit (or kind) that has no factor.
struct TaskConversionError {
    QString unit;
};

// Converts the task; on failure the task is left exactly as it was and error
// (when given) names the unit without a factor.
bool ConvertTaskValues(TaskModel& task, bool towardsInternal, bool absoluteTolerances,
                       TaskConversionError* error = nullptr);
// gTask; a failure sounds the beep, as the old conversion did.
bool ConvertTaskValues(bool towardsInternal, bool absoluteTolerances);

// Parts of the whole; each returns false when a factor it needs is missing,
// leaving the values it had converted so far.
bool ConvertStreamVariable(TaskModel& task, int stream, bool towardsInternal, bool absoluteTolerances);
bool ConvertTemperatureVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances);
bool ConvertPressureVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances);
bool ConvertWetnessVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances);
bool ConvertRoughnessVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances);
bool ConvertAuxiliaryVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances);
bool ConvertReactionExtents(TaskModel& task, int reactor, bool towardsInternal);
bool ConvertExchangerValues(TaskModel& task, int exchanger, bool towardsInternal);

// A negative error (not available) unchanged; else error x factor towards
// internal units, error / factor back.
double ScaleCalculatedError(double error, double factor, bool towardsInternal);
// The converted tolerance; the factor is the scale alone (offsets never act on
// a tolerance). measured is the value before its own conversion.
double ConvertMeasurementValue(double tolerance, const QString& type, double measured, double factor,
                               bool towardsInternal, bool absoluteTolerance);

}  // namespace voran
