#pragma once
// Entries of the row being written (gSolver.CurrentEquation) in the
// Jacobian of the iteration, and the finite-difference step of the
// derivatives taken by perturbing a variable.

#include "core/task/task.h"

#include <QString>

namespace voran {

// Adds `value` to the derivative of the current row by the variable with
// serial number `serial`, routed by the first letter of its type: "M" to the
// measured columns, "N" to the unmeasured ones, anything else (the fixed
// types) nowhere. A value within the zero tolerance adds nothing.
void AccumulateDerivative(const QString& type, double value, int serial);

// Serial number of a stream's flow (0 when it has none).
int FlowSerial(int stream);

// The step by which a variable of value `value` is perturbed: |value| /
// divisor, never below a small floor, so that a variable at 0 still gets its
// derivative. The variable itself is not changed.
double GetDerivativeStep(Kind kind, double value, double divisor);

// Starts row `CurrentEquation` + 1 of the assembly pass (a Jacobian row) or
// of the residual pass (its slot in RHS), and returns its number.
int BeginEquationRow(bool assembly);
// The residual of row `row`: into RHS, the Jacobian (assembly pass) or the
// sum of squares (residual pass).
void SetRowResidual(int row, double value, bool assembly);

}  // namespace voran
