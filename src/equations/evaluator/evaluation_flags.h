#pragma once
// The flags of the evaluation in progress, set by EvaluateExpression from its
// arguments and read by the token values and the function library.

#include <QString>

namespace voran {

// The task's values are in task units and are taken into internal units
// before they enter property calculations.
extern bool gEvalConvertInputs;
// Results of property and table functions stay in internal units (K, Pa,
// J/kg, ...); otherwise they are converted into the task's units.
extern bool gEvalKeepInternal;
// Token values are the measured values of the task's variables; otherwise
// the calculated (reconciled) values.
extern bool gEvalMeasured;

// The name of the user equation or function being evaluated (set by the
// callers; messages about its aggregates quote it).
extern QString gUdeName;

struct EvaluationOptions {
    bool convertInputs = false;
    bool keepInternal = true;
    bool measured = false;
};

}  // namespace voran
