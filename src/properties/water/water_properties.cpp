#include "properties/water/water_properties.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "properties/kernel/water/steam_library.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/water_workers.h"

#include <cmath>

namespace voran {
namespace {

struct Outcome {
    double value = kMissingValue;  // kJ-based units, or kg/m3
    double latent = 0.0;
    double liquidFraction = 0.0;
    int region = 0;
    int status = 0;
    bool failed = true;
    bool knownModel = true;
};

// Mixes a saturated pair by the liquid fraction: linearly, or in specific
// volume for density.
double mixPair(WaterProperty property, double condensed, double vapour, double X)
{
    if (property != WaterProperty::Density) return X * condensed + (1.0 - X) * vapour;
    return 1.0 / (X / condensed + (1.0 - X) / vapour);
}

// Models -4 and -5: the state at (T, P) when it has the forced phase, else
// the forced phase of the saturated pair at the temperature reached by
// moving the state onto the saturation line.
void forcedPhase(WaterProperty property, bool liquid, double T, double P, Outcome& out)
{
    double x = 0.0;
    int status = 0;
    const double y = WaterValueAtTP(property, T, P, x, status, out.region);
    if (status == 0 && !IsMissingValue(y) && (liquid ? x > 0.5 : x < 0.5)) {
        out.value = y;
        out.liquidFraction = x;
        out.status = 0;
        out.failed = false;
        return;
    }
    double tm = T, pm = P;
    MoveToSaturationLine(tm, pm, out.status);
    if (out.status > 0) return;
    double vapour = 0.0;
    const double condensed = SaturatedValuesAtT(property, tm, vapour, out.status);
    out.value = liquid ? condensed : vapour;
    out.latent = vapour - condensed;
    out.liquidFraction = liquid ? 1.0 : 0.0;
    out.failed = out.status != 0 || IsMissingValue(out.value);
}

Outcome evaluate(WaterProperty property, int model, double T, double P, double X)
{
    Outcome out;
    switch (model) {
    case kModelH2OTP: {
        out.value = WaterValueAtTP(property, T, P, out.liquidFraction, out.status, out.region);
        out.failed = out.status != 0 || IsMissingValue(out.value);
        break;
    }
    case kModelH2OVTP: forcedPhase(property, false, T, P, out); break;
    case kModelH2OLTP: forcedPhase(property, true, T, P, out); break;
    case kModelH2OTX:
    case kModelH2OPX: {
        double vapour = 0.0;
        const double condensed = model == kModelH2OTX ? SaturatedValuesAtT(property, T, vapour, out.status)
                                                      : SaturatedValuesAtP(property, P, vapour, out.status);
        out.failed = out.status != 0 || IsMissingValue(condensed);
        if (!out.failed) {
            out.value = mixPair(property, condensed, vapour, X);
            out.latent = vapour - condensed;
        }
        out.liquidFraction = X;
        break;
    }
    default: out.knownModel = false; break;
    }
    return out;
}

void enter(const QString& propertyName, double T, double P)
{
    gCalcError.ErrorCode = 0;
    SetCalcErrorProperty(propertyName);
    gCalcError.Temperature = T;
    gCalcError.Pressure = P;
}

// Writes the status and the failure flag; a model outside -1..-5 fails with
// code 0 (and a beep where the caller asks for one).
bool settle(const Outcome& out, bool beepOnUnknown, bool& failed)
{
    if (!out.knownModel) {
        if (beepOnUnknown) Beep();
        gCalcError.ErrorCode = 0;
        failed = true;
        return false;
    }
    gCalcError.ErrorCode = out.status;
    failed = out.failed;
    return !failed;
}

}  // namespace

double GetWaterEnthalpy(int model, double T, double P, double X, double& latentHeat, bool& failed, int& region)
{
    enter(QStringLiteral("Enthalpy"), T, P);
    latentHeat = 0.0;
    region = 0;
    const Outcome out = evaluate(WaterProperty::Enthalpy, model, T, P, X);
    if (!settle(out, true, failed)) return 0.0;
    latentHeat = out.latent * 1000.0;
    region = model == kModelH2OTP || model == kModelH2OLTP || model == kModelH2OVTP ? out.region : 0;
    return out.value * 1000.0;
}

double GetWaterEntropy(int model, double T, double P, double X, bool& failed)
{
    enter(QStringLiteral("Entropy"), T, P);
    Outcome out = evaluate(WaterProperty::Entropy, model, T, P, X);
    // A failing pair at P leaves no detail code (and so no run-log line).
    if (model == kModelH2OPX && out.failed) out.status = 0;
    if (!settle(out, true, failed)) return 0.0;
    return out.value * 1000.0;
}

double GetWaterHeatCapacity(int model, double T, double P, double X, bool& failed)
{
    enter(QStringLiteral("Heat capacity"), T, P);
    const Outcome out = evaluate(WaterProperty::HeatCapacity, model, T, P, X);
    if (!settle(out, true, failed)) return 0.0;
    return out.value * 1000.0;
}

double GetWaterDensity(int model, double T, double P, double X, double& liquidFraction, bool& failed)
{
    enter(QStringLiteral("Density"), T, P);
    liquidFraction = 0.0;
    Outcome out = evaluate(WaterProperty::Density, model, T, P, X);
    if (!out.failed && !(out.value > 0.0)) out.failed = true;
    if (!settle(out, false, failed)) return 0.0;
    liquidFraction = out.liquidFraction;
    return out.value;
}

double GetWaterViscosity(int model, double T, double P, double X, double& liquidFraction, double& density,
                         bool& failed)
{
    liquidFraction = 0.0;
    density = 0.0;
    double v = 0.0, mu = 0.0;
    int status = 0;
    switch (model) {
    case kModelH2OTP:
    case kModelH2OLTP:
    case kModelH2OVTP: {
        SteamState st;
        status = statusCode(CallSteamStatePTX(P, T, st));
        v = st.phase.v;
        mu = st.phase.mu;
        liquidFraction = st.x;
        const bool liquid = model == kModelH2OLTP;
        const bool wrongPhase = model != kModelH2OTP && status == 0 && (liquid ? st.x < 0.5 : st.x > 0.5);
        if (wrongPhase) {
            double tm = T, pm = P;
            MoveToSaturationLine(tm, pm, status);
            mu = 0.0;
            if (status <= 0) {
                SteamSaturation atP, atT;
                double psat = 0.0;
                status = statusCode(CallSteamSatPX(pm, atP));
                if (status == 0) status = statusCode(CallSteamSatTX(tm, psat, atT));
                if (status == 0) {
                    const SteamPhase& a = liquid ? atP.liquid : atP.vapour;
                    const SteamPhase& b = liquid ? atT.liquid : atT.vapour;
                    v = std::sqrt(a.v * b.v);
                    mu = std::sqrt(a.mu * b.mu);
                }
            }
            liquidFraction = liquid ? 1.0 : 0.0;
        }
        break;
    }
    case kModelH2OTX:
    case kModelH2OPX: {
        SteamSaturation sat;
        double psat = 0.0;
        status = statusCode(model == kModelH2OTX ? CallSteamSatTX(T, psat, sat) : CallSteamSatPX(P, sat));
        v = X * sat.liquid.v + (1.0 - X) * sat.vapour.v;
        mu = status == 0 ? X * sat.liquid.mu + (1.0 - X) * sat.vapour.mu : 0.0;
        liquidFraction = X;
        break;
    }
    default:
        Beep();
        gCalcError.ErrorCode = 0;
        failed = true;
        return 0.0;
    }
    gCalcError.ErrorCode = status;
    failed = !(mu > 0.0);
    if (failed) {
        liquidFraction = 0.0;
        return 0.0;
    }
    density = v > 0.0 ? 1.0 / v : 0.0;
    return mu;
}

}  // namespace voran
