#include "properties/streams/heat_functions.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "properties/hydrocarbons/hydrocarbon_enthalpy.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/perturbation_step.h"

#include <cmath>

namespace voran {

namespace {

constexpr double kReferenceT = 273.15;
constexpr double kCalPerJ = 4.1868;

struct Coefficients {
    double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
};

Coefficients calculatedCoefficients(int f)
{
    return {GetHeatFunctionCoefficient(f, 1, false), GetHeatFunctionCoefficient(f, 2, false),
            GetHeatFunctionCoefficient(f, 3, false), GetHeatFunctionCoefficient(f, 4, false)};
}

double fail(int code, bool& failed)
{
    gCalcError.ErrorCode = code;
    failed = true;
    return 0.0;
}

// Liquid petroleum fraction: kJ/kg above 0 C at t (C), or its heat capacity.
double liquidFractionFactor(const Coefficients& c)
{
    return (0.0547 * c.a2 + 0.35) / std::sqrt(c.a1);
}

}  // namespace

double GetHeatFunctionCoefficient(int f, int k, bool measured)
{
    const TaskModel& t = gTask;
    const int variable = t.HeatFunctions.CoefVar.At(f, k);
    if (variable >= 1)
        return ValueAt(measured ? t.Auxiliaries.MeasuredValue : t.Auxiliaries.CalculatedValue, variable);
    return t.HeatFunctions.Coef.At(f, k);
}

double GetHeatFunctionEnthalpy(int f, double T, double P, bool& failed)
{
    failed = false;
    const int type = int(std::nearbyint(GetHeatFunctionCoefficient(f, 0, false)));
    const Coefficients c = calculatedCoefficients(f);
    const double t = T - kReferenceT;
    switch (type) {
    case 1:
        return 1000.0 * (c.a4 + c.a1 * t + c.a2 * t * t / 2.0 + c.a3 * t * t * t / 3.0);
    case 2:
        if (!(c.a1 > 0.0))
            return fail(kErrorHeatFunctionDivision, failed);
        return 1000.0 * kCalPerJ * (0.403 * t + 0.00045 * t * t) * liquidFractionFactor(c);
    case 3: {
        // the petroleum-fraction enthalpy of Watson factor a2 and specific
        // gravity a1, 0 at 273.15 K and the same pressure; a failure keeps the
        // library's code, so that it reaches the run log
        int status = -1;
        const double h = GetPetroleumEnthalpyFromWatsonK(c.a2, c.a1, T, P, status);
        const double h0 = status == 0 ? GetPetroleumEnthalpyFromWatsonK(c.a2, c.a1, kReferenceT, P, status) : 0.0;
        if (status != 0)
            return fail(gCalcError.ErrorCode != 0 ? gCalcError.ErrorCode : kErrorEnthalpyFailed, failed);
        return h - h0;
    }
    default:
        return fail(kErrorHeatFunctionType, failed);
    }
}

double GetHeatFunctionHeatCapacity(int f, double T, double P, bool& failed)
{
    failed = false;
    const int type = int(GetHeatFunctionCoefficient(f, 0, false));
    const Coefficients c = calculatedCoefficients(f);
    const double t = T - kReferenceT;
    switch (type) {
    case 1:
        return 1000.0 * (c.a1 + c.a2 * t + c.a3 * t * t);
    case 2:
        // a specific gravity that is not positive has no heat capacity
        if (!(c.a1 > 0.0))
            return fail(kErrorHeatFunctionDivision, failed);
        return 1000.0 * kCalPerJ * (0.403 + 0.0009 * t) * liquidFractionFactor(c);
    case 3: {
        double center = T, low = 0.0, high = 0.0;
        GetTemperatureStepRange(center, low, high);
        if (low < kHeatFunctionLowestT) {
            high = kHeatFunctionLowestT + (high - low);
            low = kHeatFunctionLowestT;
        }
        if (high - low == 0.0)
            return fail(kErrorEnthalpyFailed, failed);
        const double hHigh = GetHeatFunctionEnthalpy(f, high, P, failed);
        if (failed)
            return 0.0;
        const double hLow = GetHeatFunctionEnthalpy(f, low, P, failed);
        if (failed)
            return 0.0;
        return (hHigh - hLow) / (high - low);
    }
    default:
        Beep();
        failed = true;
        return 0.0;
    }
}

}  // namespace voran
