#include "equations/aggregates/isentropic_efficiency.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/aggregates/reading_averages.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/evaluator/function_values.h"
#include "equations/language/equation_tokens.h"
#include "properties/properties.h"

#include <exception>

namespace voran {

namespace {

struct TokenRef {
    QString kind;
    QStringList parts;
};

TokenRef ReadToken(const QString& token)
{
    EquationToken t;
    if (!FindNextToken(token.trimmed(), 0, t))
        return {};
    return {t.kind.trimmed().toUpper(), TokenParts(t.content)};
}

int Index(const QStringList& parts, int i)
{
    int n = 0;
    ParsePartNumber(parts.value(i), n);
    return n < 0 ? -n : n;
}

double Entropy(int model, double T, double P, double X, bool& failed)
{
    bool f = false;
    const double s = GetWaterEntropy(model, T, P, X, f);
    failed = failed || f;
    return s;
}

double Enthalpy(int model, double T, double P, double X, bool& failed)
{
    bool f = false;
    double latent = 0;
    int region = 0;
    const double h = GetWaterEnthalpy(model, T, P, X, latent, f, region);
    failed = failed || f;
    return h;
}

// Saturated liquid and vapour at P (H2O(P,X) with X = 1 and X = 0).
void SaturatedPair(SteamState& st, bool& failed)
{
    st.sLiquid = Entropy(kModelH2OPX, 0, st.P, 1, failed);
    st.sVapour = Entropy(kModelH2OPX, 0, st.P, 0, failed);
    st.hLiquid = Enthalpy(kModelH2OPX, 0, st.P, 1, failed);
    st.hVapour = Enthalpy(kModelH2OPX, 0, st.P, 0, failed);
}

double SaturationTemperature(double P, bool& failed)
{
    int status = 0;
    bool f = false;
    const double T = GetSaturationTemperature(0, kWaterModelPX, P, f, status);
    failed = failed || f;
    return T;
}

void SetVariableOfToken(const QString& token, const char* kind, double value)
{
    const TokenRef t = ReadToken(token);
    const int index = Index(t.parts, 0);
    if (t.kind != QLatin1String(kind) || index < 1)
        return;
    const QString k = QString::fromLatin1(kind);
    if (GetMeasurementText(ParseKind(k), index).trimmed().toUpper().startsWith(QLatin1Char('M'))) {
        // A measured variable is the user's data: the isentropic end state
        // never overwrites it.
        LogAveragingMessage(gUdeName, QString(), token, CStrNumber(value),
                            QStringLiteral("IEE: a measured variable keeps its value"));
        return;
    }
    SetMeasuredValue(ParseKind(k), index, 0, value);
    SetReconciledValue(ParseKind(k), index, 0, value);
    SetMeasurementText(ParseKind(k), index, 0, QStringLiteral("F"));
}

}  // namespace

QStringList AggregateArguments(const QString& aggregate)
{
    QString inner = aggregate.trimmed();
    const qsizetype open = inner.indexOf(QLatin1Char('('));
    if (inner.startsWith(QLatin1Char('[')) && open > 0) {
        const qsizetype close = inner.indexOf(QLatin1String(")]"), open);
        inner = inner.mid(open + 1, (close < 0 ? inner.size() : close) - open - 1);
    }
    return inner.split(QLatin1Char(';'));
}

SteamState GetSteamStateOfToken(const QString& token)
{
    SteamState st;
    const TokenRef t = ReadToken(token);
    const int iT = Index(t.parts, 1), iP = Index(t.parts, 2), iX = Index(t.parts, 3);
    st.T = VariableInput("T", iT);
    st.P = VariableInput("P", iP);
    st.X = VariableInput("X", iX);
    double Tc = 0, Pc = 0, Vc = 0, Zc = 0, omega = 0;
    GetSteamCriticalConstants(Tc, Pc, Vc, Zc, omega);
    bool failed = false;
    const bool twoPhase = iX > 0 && (iT == 0 || iP == 0 || (st.X >= 0 && st.X <= 1));
    if (twoPhase) {
        if (iT == 0) {
            if (!(st.P < Pc))
                return SteamState{};
            st.T = SaturationTemperature(st.P, failed);
        } else if (iP == 0) {
            if (!(st.T < Tc))
                return SteamState{};
            int status = 0;
            bool f = false;
            st.P = GetSaturationPressure(0, kWaterModelTX, st.T, f, status);
            failed = failed || f;
        }
        if (failed)
            return SteamState{};
        if (iT > 0 && iP > 0) {
            st.sLiquid = Entropy(kModelH2OLTP, st.T, st.P, 0, failed);
            st.sVapour = Entropy(kModelH2OVTP, st.T, st.P, 0, failed);
        } else {
            st.sLiquid = Entropy(kModelH2OPX, 0, st.P, 1, failed);
            st.sVapour = Entropy(kModelH2OPX, 0, st.P, 0, failed);
        }
        if (failed)
            return SteamState{};
        st.hLiquid = GetRegion1EnthalpyFromPS(st.P, st.sLiquid);
        st.hVapour = GetRegion2EnthalpyFromPS(st.P, st.sVapour);
        st.s = st.sLiquid * st.X + st.sVapour * (1 - st.X);
        st.h = st.hLiquid * st.X + st.hVapour * (1 - st.X);
        st.region = 4;
        return st;
    }
    if (!(st.P < Pc)) {
        double x = 0;
        st.region = GetSteamRegion(st.T, st.P, x);
        if (st.region == 1 || st.region == 2) {
            st.h = Enthalpy(kModelH2OTP, st.T, st.P, 0, failed);
            st.s = Entropy(kModelH2OTP, st.T, st.P, 0, failed);
        }
    } else {
        st.s = Entropy(kModelH2OTP, st.T, st.P, 0, failed);
        SaturatedPair(st, failed);
        const double tSat = SaturationTemperature(st.P, failed);
        if (failed)
            return SteamState{};
        st.region = tSat > st.T ? 1 : 2;
        st.h = st.region == 1 ? GetRegion1EnthalpyFromPS(st.P, st.s) : GetRegion2EnthalpyFromPS(st.P, st.s);
    }
    if (st.region == 3) {
        st.sLiquid = Entropy(kModelH2OTP, 623.15, st.P, 0, failed);
        st.sVapour = Entropy(kModelH2OTP, GetB23Temperature(st.P), st.P, 0, failed);
        st.h = Enthalpy(kModelH2OTP, st.T, st.P, 0, failed);
    }
    if (failed)
        return SteamState{};
    return st;
}

double ComputeIsentropicEfficiency(const QString& inlet, const QString& outlet, const QString& tOut,
                                   const QString& xOut)
{
    double result = -1;
    try {
        const SteamState in = GetSteamStateOfToken(inlet);
        if (in.region == 3 || in.region == -1)
            return -1;
        const SteamState out = GetSteamStateOfToken(outlet);
        if (out.region == 3 || out.region == -1)
            return -1;
        const double s1 = in.s, P2 = out.P;
        double T = 0, wetness = 0, hs = 0;
        bool hasHs = true;
        bool failed = false;
        const auto twoPhaseEnd = [&]() {
            wetness = (s1 - out.sVapour) / (out.sLiquid - out.sVapour);
            hs = Enthalpy(kModelH2OPX, 0, P2, wetness, failed);
            T = SaturationTemperature(P2, failed);
        };
        if (out.region == 1) {
            T = GetRegion1TemperatureFromPS(P2, s1);
            hs = GetRegion1EnthalpyFromPS(P2, s1);
            wetness = 1;
        } else if (out.region == 2) {
            if (s1 >= out.sVapour) {
                T = GetRegion2TemperatureFromPS(P2, s1);
                hs = GetRegion2EnthalpyFromPS(P2, s1);
                wetness = 0;
            } else if (s1 >= out.sLiquid) {
                twoPhaseEnd();
            } else {
                hs = GetRegion1EnthalpyFromPS(P2, s1);
                wetness = 1;
                T = 0;
            }
        } else if (out.region == 4) {
            twoPhaseEnd();
        } else {
            hasHs = false;
        }
        if (failed)
            hasHs = false;
        if (!gEvalKeepInternal) {
            if (T > 0)
                T = ApplyUnitFactor(T, gFactorTempScale, gFactorTempOffset, false);
            if (wetness > 0)
                wetness = ApplyUnitFactor(wetness, gFactorWetness, 0, false);
        }
        for (const QString& target : {tOut, xOut}) {
            SetTemperatureOfToken(target, T);
            SetWetnessOfToken(target, wetness);
        }
        if (hasHs && hs != in.h)
            result = (in.h - out.h) / (in.h - hs) * 100;
    } catch (const std::exception&) {
        Beep();
    }
    return result;
}

double EvaluateIsentropicEfficiency(const QString& aggregate, bool measured)
{
    const QStringList a = AggregateArguments(aggregate);
    gEvalMeasured = false;
    const double e = ComputeIsentropicEfficiency(a.value(0), a.value(1), a.value(2), a.value(3));
    gEvalMeasured = measured;
    return e;
}

void SetTemperatureOfToken(const QString& token, double value)
{
    SetVariableOfToken(token, "T", value);
}

void SetWetnessOfToken(const QString& token, double value)
{
    SetVariableOfToken(token, "X", value);
}

}  // namespace voran
