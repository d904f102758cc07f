#include "properties/streams/property_by_equation.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "properties/streams/calc_error_context.h"

#include <cmath>

namespace voran {

UserEquationValues& userEquationValues()
{
    static UserEquationValues values;
    return values;
}

namespace {

using Conversion = UnitValue (*)(const QString& from, const QString& to, double value);

bool byEquation(int equation, bool measured, Conversion convert, const QString& taskUnit, const char* internalUnit,
                int detail, double& value)
{
    value = 0.0;
    const UserEquationValues& equations = userEquationValues();
    if (!equations.Evaluate)
        return false;
    bool failed = false;
    const double v = equations.Evaluate(equation, failed, measured);
    if (failed)
        return false;
    double converted = v;
    if (!(equations.InInternalUnits && equations.InInternalUnits())) {
        const UnitValue u = convert(taskUnit, QString::fromLatin1(internalUnit), v);
        converted = u.ok() ? u.value() : 0.0;
        if (!u.ok()) {
            gCalcError.ErrorCode = detail;
            return false;
        }
    }
    // a density or viscosity of 0 or below would pass as a real value
    if (!std::isfinite(converted) || converted <= 0.0) {
        gCalcError.ErrorCode = detail;
        return false;
    }
    value = converted;
    return true;
}

}  // namespace

bool GetDensityByEquation(int equation, bool measured, double& density)
{
    return byEquation(equation, measured, ConvertDensity, gTask.Units.Density, "KG/M^3", kErrorDensityFailed,
                      density);
}

bool GetViscosityByEquation(int equation, bool measured, double& viscosity)
{
    return byEquation(equation, measured, ConvertDynamicViscosity, gTask.Units.Viscosity, "PAS",
                      kErrorViscosityFailed, viscosity);
}

}  // namespace voran
