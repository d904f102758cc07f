#pragma once
// A stream's density or viscosity given by a user equation of the task:
// the equation's value (EvalUdeWithIndex) converted from the task's density
// unit into kg/m3, or from its viscosity unit into Pa s. During a run the
// task is in internal units and the value is taken as it is.
//
// False on failure, the value then 0, with the detail code in
// gCalcError.ErrorCode: the evaluator's code (negative) when the text
// cannot be evaluated, 204 (density) or 216 (viscosity) when the result is
// not a positive number or its unit has no conversion. Nothing is logged.

#include <functional>

namespace voran {

// The value of user equation n, as the equations layer evaluates it, and
// whether its results are in internal units (during a run); installed at
// start-up. Until then every equation fails.
struct UserEquationValues {
    std::function<double(int n, bool& failed, bool measured)> Evaluate;
    std::function<bool()> InInternalUnits;
};
UserEquationValues& userEquationValues();


bool GetDensityByEquation(int equation, bool measured, double& density);
bool GetViscosityByEquation(int equation, bool measured, double& viscosity);

}  // namespace voran
