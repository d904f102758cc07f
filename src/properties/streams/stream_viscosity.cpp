#include "properties/streams/stream_viscosity.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/basis/stream_composition.h"
#include "properties/errors/calc_error_log.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/component_methods.h"
#include "properties/streams/property_by_equation.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_state.h"
#include "properties/water/water_properties.h"

namespace voran {

namespace {

constexpr int kLastMethod = -16;
constexpr int kFirstComponentMethod = -6;

bool isHumidGas(int stream)
{
    const TaskModel& t = gTask;
    return ValueAt(t.Density, stream).Variable < 1 && ValueAt(t.Density, stream).Equation < 1 &&
           ValueAt(t.ConcBasis, CompositionStreamOf(stream)) >= 10;
}

// A humid gas whose composition cannot be taken into the molar basis: a
// failure with its code (206 when the conversion gave none), logged once.
void logHumidGasFailure(int stream, const char* property, double T, double P)
{
    CalcErrorContext& c = gCalcError;
    c.PropertyName = QString::fromLatin1(property);
    c.Temperature = T;
    c.Pressure = P;
    SetCalcErrorStream(stream);
    if (c.ErrorCode == 0)
        c.ErrorCode = kErrorComposition;
    LogCalcError(QString(), true);
}

}  // namespace

double GetStreamViscosity(int stream, int code, double T, double P, double X, double& wetness, double& density,
                          bool& failed, bool measured)
{
    const TaskModel& t = gTask;
    CalcErrorContext& c = gCalcError;
    failed = false;
    c.ErrorCode = 0;
    c.PropertyName = QStringLiteral("Viscosity");
    c.Temperature = T;
    c.Pressure = P;
    SetCalcErrorStream(stream);
    wetness = density = 0.0;
    double mu = 0.0;
    const StreamProperty given = ValueAt(t.Viscosity, stream);
    if (given.Variable >= 1) {
        mu = ValueAt(t.Auxiliaries.CalculatedValue, given.Variable);
        failed = !GetStreamDensity(stream, code, T, P, X, wetness, false, density);
    } else if (given.Equation >= 1) {
        failed = !GetViscosityByEquation(given.Equation, false, mu);
        if (!failed) {
            failed = !GetStreamDensity(stream, code, T, P, X, wetness, false, density);
            c.PropertyName = QStringLiteral("Viscosity");
        }
    } else if (code > 0 || code < kLastMethod) {
        // a heat function or a code below the list has no viscosity
        if (code < kLastMethod)
            Beep();
        c.ErrorCode = kErrorViscosityFailed;
        failed = true;
    } else if (code == 0) {
        Beep();
        c.ErrorCode = kErrorViscosityFailed;  // no method: a failure with its code, never a silent one
        failed = true;
    } else if (IsWaterMethod(code)) {
        mu = GetWaterViscosity(code, T, P, X, wetness, density, failed);
    } else if (code <= kFirstComponentMethod) {
        // the component method logs its own failure
        int status = 0;
        mu = GetViscosityByComponentMethod(stream, code, T, P, density, status, measured);
        failed = status != 0;
    }
    if (failed) {
        LogCalcError(QString(), true);
        wetness = density = 0.0;
        return 0.0;
    }
    return mu;
}

double GetStreamDensityHumidGas(int stream, double T, double P, double X, bool measured, bool taskUnits,
                                bool& failed)
{
    const int position = ValueAt(gTask.PropertyModel, stream).Variable;
    const int code = -position;
    double wetness = 0.0, density = 0.0;
    if (isHumidGas(stream) && !(position >= 1 && position <= 5)) {
        const HumidGasScope scope(stream);
        gCalcError.ErrorCode = 0;
        failed = !ConvertHumidGasInto(stream, 1, measured, taskUnits);
        if (failed)
            logHumidGasFailure(stream, "Density", T, P);
        else
            failed = !GetStreamDensity(stream, code, T, P, X, wetness, measured, density);
    } else {
        failed = !GetStreamDensity(stream, code, T, P, X, wetness, measured, density);
    }
    return failed ? 0.0 : density;
}

double GetStreamViscosityHumidGas(int stream, bool measured, bool taskUnits, double& density, bool& failed)
{
    const StreamState s = GetStreamTPX(stream, measured, taskUnits);
    double wetness = 0.0, mu = 0.0;
    density = 0.0;
    if (isHumidGas(stream) && !IsWaterMethod(s.code)) {
        const HumidGasScope scope(stream);
        gCalcError.ErrorCode = 0;
        failed = !ConvertHumidGasInto(stream, 1, measured, taskUnits);
        if (failed)
            logHumidGasFailure(stream, "Viscosity", s.T, s.P);
        else
            mu = GetStreamViscosity(stream, s.code, s.T, s.P, s.X, wetness, density, failed, measured);
    } else {
        mu = GetStreamViscosity(stream, s.code, s.T, s.P, s.X, wetness, density, failed, measured);
    }
    if (failed) {
        density = 0.0;
        return 0.0;
    }
    return mu;
}

}  // namespace voran
