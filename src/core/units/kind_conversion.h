#pragma once
// Conversion of one value between a unit and the task's unit of a variable
// kind, or the internal unit of the unit's quantity. The missing-value marker
// passes unchanged. A kind without a conversion, or a unit without a factor,
// makes the conversion fail (UnitValue).

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"
#include "core/units/quantity_codes.h"
#include "core/units/unit_value.h"

#include <QString>

namespace voran {

// The value given in `unit`, in the task's unit of the quantity. index is the
// stream for S and the auxiliary variable for V. Result codes (QMIN, CHI, IT,
// STAT, FREE, RED, UO, VARI, QMIN2, INDEP) pass unchanged.
UnitValue ConvertToTaskUnit(const TaskModel& task, QuantityCode quantity, const QString& unit, double value,
                            int index);
UnitValue ConvertToTaskUnit(QuantityCode quantity, const QString& unit, double value, int index);  // gTask
// The value given in the task's unit of the quantity, in `unit`.
UnitValue ConvertFromTaskUnit(const TaskModel& task, QuantityCode quantity, const QString& unit, double value,
                              int index);
UnitValue ConvertFromTaskUnit(QuantityCode quantity, const QString& unit, double value, int index);  // gTask

// A value with a unit to the internal unit of the kind that IdentifyUnitQuantity
// finds for the unit, or back from it into the unit.
UnitValue ConvertValueToInternal(const TaskModel& task, double value, const QString& unit, bool towardsInternal);
// A value of an auxiliary quantity to the internal unit of its quantity
// (GetQuantityOfUnit of the unit and the auxiliary index), or back into the
// unit. Dimensionless values and values without a unit pass unchanged.
UnitValue ConvertToDefaultUnit(const TaskModel& task, int auxIndex, double value, const QString& unit,
                               bool towardsInternal);

// The units of an auxiliary variable whose measurement definition has the
// unit part `unit`: quantity receives GetQuantityOfUnit of the unit and the
// index, taskUnit the task's unit of that quantity ("1" for quantities the
// task has no unit for); returns the internal unit of the quantity, "1" when
// it has none.
QString GetFunctionArgumentUnit(const TaskModel& task, int auxIndex, const QString& unit, QString& quantity,
                                QString& taskUnit);

// True when the value, given in `unit`, is physically possible for the kind
// and measurement type (M, N, F, Z: only the first letter counts).
// zeroMeasurement is set for a measured value that is zero.
bool IsValueValidForType(const TaskModel& task, Kind kind, const QString& type, const QString& unit, double value,
                         bool& zeroMeasurement);

}  // namespace voran
