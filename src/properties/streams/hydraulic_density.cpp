#include "properties/streams/hydraulic_density.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/stream_composition.h"
#include "properties/basis/stream_composition_guard.h"
#include "properties/brine/brine_properties.h"
#include "properties/idealgas/ideal_gas_streams.h"
#include "properties/natgas/natural_gas.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/component_methods.h"
#include "properties/streams/property_by_equation.h"
#include "properties/streams/stream_state.h"
#include "properties/water/water_properties.h"

namespace voran {

namespace {

constexpr int kLastMethod = -16;
constexpr int kIdealGas = -15;
constexpr int kBrine = -16;
constexpr int kNaturalGas = -14;

double fail(bool& failed, int code = 0)
{
    if (code != 0)
        gCalcError.ErrorCode = code;
    failed = true;
    return 0.0;
}

double waterDensity(double T, double P, double X, double& wetness, bool& failed)
{
    const double rho = GetWaterDensity(kModelH2OTP, T, P, X, wetness, failed);
    return failed ? 0.0 : rho;
}

// The density of the dry part of a gas by a component method (-6..-14),
// with x its mole fractions.
double dryPartDensity(int stream, int code, double T, double P, const Fractions& x, bool& failed, bool measured)
{
    if (code == kNaturalGas) {
        int status = 0;
        const double rho = GetNaturalGasDensity(x, T, P, status);
        failed = status != 0;
        return failed ? 0.0 : rho;
    }
    // petroleum fractions, hydrocarbons and SRK read the (dry) composition
    // of the task
    int status = 0;
    const double rho = GetDensityByComponentMethod(stream, code, T, P, status, measured);
    failed = status != 0;
    return failed ? 0.0 : rho;
}

// Water split off: the dry part by the stream's method, the water by
// H2O(T,P), mixed by mass over the sum of their volumes.
double splitWaterDensity(int stream, int code, double T, double P, double X, double& wetness, bool& failed,
                         bool measured)
{
    Fractions x;
    if (!GetStreamMoleFractions(stream, measured, x))
        return fail(failed);
    int water = 0;
    double xw = 0.0;
    ApplyHumidityToComposition(stream, measured, false, water, xw, x);
    if (IsNearZero(xw)) {
        water = GetWaterComponentIndex();
        xw = water > 0 ? x.at(water) : 0.0;
    }
    const Fractions M = TaskMolarMasses();
    double rhoW = 0.0;
    if (water > 0) {
        rhoW = waterDensity(T, P, X, wetness, failed);
        if (failed)
            return 0.0;
        if (IsNearZero(xw - 1.0))
            return rhoW;
    } else {
        xw = 0.0;
    }
    Fractions dry = x;
    double rhoD = 0.0;
    {
        // the method sees the dry composition for the call only
        const StreamCompositionGuard saved(stream);
        if (water > 0) {
            dry[water] = 0.0;
            const int master = CompositionStreamOf(stream);
            ComponentList& c = gTask.Components;
            if (c.ConcMeasured.Contains(master, water))
                c.ConcMeasured(master, water) = 0.0;
            if (c.ConcCalculated.Contains(master, water))
                c.ConcCalculated(master, water) = 0.0;
        }
        for (int i = 1; i <= ComponentCount(dry); ++i)
            dry[i] /= (1.0 - xw);
        rhoD = dryPartDensity(stream, code, T, P, dry, failed, measured);
    }
    if (failed)
        return 0.0;
    double mDry = 0.0;
    GetMeanMWFromMoleFractions(dry, M, mDry, ZeroTolerance());
    const double mWater = water > 0 ? M.at(water) : 0.0;
    const double d = xw * mWater + (1.0 - xw) * mDry;
    double volume = 0.0;
    if (d > 0.0) {
        if (rhoW > 0.0)
            volume += xw * mWater / d / rhoW;
        if (rhoD > 0.0)
            volume += (1.0 - xw) * mDry / d / rhoD;
    }
    if (!(volume > 0.0))
        return fail(failed);
    return 1.0 / volume;
}

}  // namespace

double GetStreamDensityByModel(int stream, int code, double T, double P, double X, double& wetness, bool& failed,
                               bool measured)
{
    const TaskModel& t = gTask;
    failed = false;
    wetness = 0.0;
    const StreamProperty given = ValueAt(t.Density, stream);
    if (given.Variable >= 1)
        return ValueAt(measured ? t.Auxiliaries.MeasuredValue : t.Auxiliaries.CalculatedValue, given.Variable);
    if (given.Equation >= 1) {
        double rho = 0.0;
        failed = !GetDensityByEquation(given.Equation, measured, rho);
        return rho;
    }
    if (code == 0) {
        const StreamState s = GetStreamTPX(stream, measured, t.InternalUnits != -1);
        code = s.code;
        T = s.T;
        P = s.P;
        X = s.X;
    }
    if (code > -1 || code < kLastMethod)
        return fail(failed);
    if (code >= kModelH2OVTP)
        return waterDensity(T, P, X, wetness, failed);
    if (code == kIdealGas) {
        Fractions x;
        if (T <= 0.0 || P <= 0.0 || !GetStreamMoleFractions(stream, measured, x))
            return fail(failed);
        int status = 0;
        const double rho = GetIdealGasDensity(x, T, P, status);
        failed = status != 0;
        return failed ? 0.0 : rho;
    }
    if (code == kBrine) {
        const double rho = GetBrineDensity(stream, T, P, failed, measured);
        return failed ? 0.0 : rho;
    }
    return splitWaterDensity(stream, code, T, P, X, wetness, failed, measured);
}

}  // namespace voran
