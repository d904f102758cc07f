#pragma once
// The finite-difference step of the equation families' derivatives.

#include "core/task/task.h"

namespace voran {

// value / divisor; within the zero tolerance twice the tolerance with the
// step's sign (0 stays 0). For kinds other than S (stream flow) and V
// (auxiliary variable) a negative value gets the positive step and is itself
// replaced by twice the step.
double GetPerturbationStep(Kind kind, double& value, double divisor);

// T - h and T + h with the step of a temperature (divisor 200); T as the
// step left it.
void GetTemperatureStepRange(double& T, double& low, double& high);

}  // namespace voran
