#include "properties/streams/stream_enthalpy.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "properties/brine/brine_properties.h"
#include "properties/errors/calc_error_log.h"
#include "properties/hydrocarbons/hydrocarbon_enthalpy.h"
#include "properties/hydrocarbons/srk_methods.h"
#include "properties/idealgas/ideal_gas_streams.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/heat_functions.h"
#include "properties/streams/water_averaging.h"
#include "properties/water/water_properties.h"

namespace voran {

namespace {

constexpr int kPetroleumFraction = -6;
constexpr int kHydrocarbons = -7;
constexpr int kIdealGas = -8;
constexpr int kSrk = -9;
constexpr int kBrine = -10;

enum class StreamProperty { Enthalpy, HeatCapacity, Entropy };

void enterContext(int stream, const QString& property, double T, double P)
{
    CalcErrorContext& c = gCalcError;
    c.ErrorCode = 0;
    SetCalcErrorProperty(property);
    c.Temperature = T;
    c.Pressure = P;
    SetCalcErrorStream(stream);
}

double leave(double value, bool failed)
{
    if (!failed)
        return value;
    LogCalcError(QString(), true);
    return 0.0;
}

double componentEnthalpy(int stream, int code, double T, double P, bool& failed, bool measured, bool taskUnits)
{
    failed = false;
    int status = 0;
    double h = 0.0;
    switch (code) {
    case kPetroleumFraction:
        h = GetPetroleumFractionEnthalpy(stream, T, P, status, measured, taskUnits);
        break;
    case kHydrocarbons:
        h = GetHydrocarbonEnthalpy(stream, T, P, status, measured, taskUnits);
        break;
    case kIdealGas: {
        double cp = 0.0;
        h = GetIdealGasEnthalpy(stream, T, P, measured, taskUnits, cp, status);
        break;
    }
    case kSrk:
        h = GetSrkEnthalpy(stream, kSrkEnthalpy, T, P, status, measured, taskUnits);
        break;
    case kBrine:
        return GetBrineEnthalpy(stream, T, failed, measured);
    default:
        status = -1;
        break;
    }
    failed = status != 0;
    if (failed && gCalcError.ErrorCode == 0)
        gCalcError.ErrorCode = kErrorEnthalpyFailed;  // a failure always carries its code
    return failed ? 0.0 : h;
}

}  // namespace

double GetStreamEnthalpy(int stream, int code, double T, double P, double X, bool& failed, bool measured,
                         bool taskUnits)
{
    enterContext(stream, QStringLiteral("Enthalpy"), T, P);
    failed = false;
    double h = 0.0;
    if (code >= 1) {
        h = GetHeatFunctionEnthalpy(code, T, P, failed);
    } else if (IsWaterMethod(code)) {
        double latent = 0.0;
        int region = 0;
        h = GetWaterEnthalpy(code, T, P, X, latent, failed, region);
    } else if (code <= kPetroleumFraction && code >= kBrine) {
        // the petroleum methods are given the composition in internal units
        h = componentEnthalpy(stream, code, T, P, failed, measured, code == kPetroleumFraction ? false : taskUnits);
    } else {
        Beep();
        failed = true;
    }
    return leave(h, failed);
}

double GetStreamHeatCapacity(int stream, int code, double T, double P, double X, bool& failed, bool measured,
                             bool taskUnits)
{
    enterContext(stream, QStringLiteral("Heat capacity"), T, P);
    failed = false;
    double cp = 0.0;
    if (code >= 1) {
        const double h1 = GetHeatFunctionEnthalpy(code, T, P, failed);
        const double h0 = failed ? 0.0 : GetHeatFunctionEnthalpy(code, T - 1.0, P, failed);
        cp = h1 - h0;
    } else if (IsWaterMethod(code)) {
        cp = GetWaterHeatCapacity(code, T, P, X, failed);
    } else if (code == kPetroleumFraction || code == kHydrocarbons || code == kIdealGas) {
        const bool units = code == kPetroleumFraction ? false : taskUnits;
        const double h1 = componentEnthalpy(stream, code, T, P, failed, measured, units);
        const double h0 = failed ? 0.0 : componentEnthalpy(stream, code, T - 1.0, P, failed, measured, units);
        cp = h1 - h0;
    } else if (code == kBrine) {
        cp = GetBrineHeatCapacity(stream, T, failed, measured);
    } else if (code == kSrk) {
        int status = 0;
        cp = GetSrkEnthalpy(stream, kSrkHeatCapacity, T, P, status, measured, taskUnits);
        failed = status != 0;
        if (failed && gCalcError.ErrorCode == 0)
            gCalcError.ErrorCode = kErrorEnthalpyFailed;
    } else {
        Beep();
        failed = true;
    }
    return leave(cp, failed);
}

double GetStreamEntropy(int stream, int code, double T, double P, double X, bool& failed, bool measured)
{
    enterContext(stream, QStringLiteral("Entropy"), T, P);
    failed = false;
    double s = 0.0;
    if (code >= 1) {
        // a heat function has no entropy: a failure, never 0 as a value
        gCalcError.ErrorCode = kErrorThermalProperties;
        failed = true;
    } else if (IsWaterMethod(code)) {
        s = GetWaterEntropy(code, T, P, X, failed);
    } else if (code <= kPetroleumFraction && code >= kBrine) {
        s = GetComponentEntropyByModel(stream, code, T, P, failed, measured);
    } else {
        Beep();
        failed = true;
    }
    return leave(s, failed);
}

double GetStreamEnthalpyAveraged(int stream, int code, double T, double P, double X, bool& failed, bool measured,
                                 bool taskUnits)
{
    return AverageTwoPhase(code, T, P, X, failed, [&](int m, double t, double p, double x, bool& f) {
        return GetStreamEnthalpy(stream, m, t, p, x, f, measured, taskUnits);
    });
}

double GetStreamHeatCapacityAveraged(int stream, int code, double T, double P, double X, bool& failed,
                                     bool measured, bool taskUnits)
{
    auto value = [&](int m, double t, double p, double x, bool& f) {
        return GetStreamHeatCapacity(stream, m, t, p, x, f, measured, taskUnits);
    };
    if (code != kModelH2OTP)
        return value(code, T, P, X, failed);
    if (X <= 0.0 || X >= 1.0)
        return value(kModelH2OTP, T, P, 0.0, failed);
    const double byPressure = value(kModelH2OPX, T, P, X, failed);
    if (failed)
        return 0.0;
    const double byTemperature = value(kModelH2OTX, T, P, X, failed);
    return failed ? 0.0 : (byPressure + byTemperature) / 2.0;
}

}  // namespace voran
