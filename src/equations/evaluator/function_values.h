#pragma once
// Inputs and results of the function library (internal to the evaluator).

#include "core/task/task.h"
#include "core/units/units.h"

#include <QString>

namespace voran {

// The value of item i of a kind, measured or reconciled by gEvalMeasured; 0
// for index 0.
double VariableValue(Kind kind, int index);
// The value of T, P or X variable i, in K, Pa or a fraction when
// gEvalConvertInputs; 0 for index 0.
double VariableInput(const char* kind, int index);
// A result given in `unit`, in the task's unit of the quantity unless
// gEvalKeepInternal; a conversion that fails gives -11.
double ResultInTaskUnits(QuantityCode quantity, const QString& unit, double value, int& err);
// A specific entropy in J/(kg K), in the task's specific energy over its
// temperature unit unless gEvalKeepInternal.
double EntropyInTaskUnits(double value, int& err);
// The value of a conversion; -11 when it failed.
double Converted(const UnitValue& value, int& err);

}  // namespace voran
