#include "properties/idealgas/ideal_gas_streams.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/stream_composition_guard.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/basis/stream_composition.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"
#include "properties/components/component_tables.h"
#include "properties/components/composition_classes.h"
#include "properties/idealgas/ideal_gas_components.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/stream_density.h"

#include <cmath>

namespace voran {

namespace {

constexpr int kStatusFailed = -1;

struct EntropyChange {
    double change = 0.0;     // S(T) - S(273.15 K)
    double reference = 0.0;  // S(273.15 K)
    bool ok = false;
};

EntropyChange componentEntropyChange(const QString& name, double T)
{
    EntropyChange out;
    if (name == QLatin1String("Argon")) {
        double meanCp = 0, h = 0, s = 0, lo = 0, hi = 0;
        if (GetArgonProperties(name, T, meanCp, h, s, lo, hi) != 0)
            return out;
        double refCp = 0, refH = 0, refS = 0;
        GetArgonProperties(name, kComponentReferenceT, refCp, refH, refS, lo, hi);
        out.change = meanCp * std::log(T / kComponentReferenceT);
        out.reference = refS;
        out.ok = true;
        return out;
    }
    int status = 0;
    const double atT = GetIdealGasComponentEntropy(name, T, status);
    if (status != 0 || IsMissingValue(atT))
        return out;
    const double atReference = GetIdealGasComponentEntropy(name, kComponentReferenceT, status);
    if (status != 0 || IsMissingValue(atReference))
        return out;
    out.change = atT - atReference;
    out.reference = atReference;
    out.ok = true;
    return out;
}

}  // namespace

double GetIdealGasEnthalpy(int stream, double T, double P, bool measured, bool taskUnits, double& heatCapacity,
                           int& status)
{
    status = kStatusFailed;
    heatCapacity = 0.0;
    if (stream == 0 || !(T > 0.0))
        return 0.0;
    CalcErrorContext& context = gCalcError;
    context.ErrorCode = 0;
    context.PropertyName = QStringLiteral("Enthalpy");
    context.Temperature = T;
    context.Pressure = P;
    if (LoadCriticalConstantTable() != TableLoadCode::Ok || LoadIdealGasTable() != TableLoadCode::Ok)
        return 0.0;
    StreamCompositionGuard guard(stream);
    // Mixtures are spread onto their parts where the parts are task
    // components; a mixture whose parts are not stays whole and is taken by
    // its parts' rows (one mixture) or its pseudo row (with compounds).
    if (!ExpandStreamMixtures(stream)) {
        guard.restore();
        gCalcError.ErrorCode = 0;
    }
    Fractions x;
    if (!GetComponentMethodFractions(stream, measured, taskUnits, T, P, 0.0, x))
        return 0.0;
    int leading = 0;
    const int kind = ClassifyComposition(stream, x, leading);
    if (leading == 0)
        return 0.0;
    double h = 0.0, cp = 0.0;
    bool ok = false;
    switch (kind) {
    case kCompositionCompound: {
        double hv = 0.0;
        ok = GetIdealGasComponentProperties(leading, T, gCritical, gIdealGas, h, hv, cp);
        break;
    }
    case kCompositionMixture: {
        const ComponentIdealGasTable parts = ValueAt(gIdealGasMixtures, leading);
        const Fractions partFractions(parts.Fraction.begin(), parts.Fraction.end());
        ok = GetIdealGasMixtureEnthalpy(partFractions, T, ValueAt(gCriticalMixtures, leading), parts, h, cp);
        break;
    }
    case kCompositionCompounds:
    case kCompositionWithMixtures:
        ok = GetIdealGasMixtureEnthalpy(x, T, gCritical, gIdealGas, h, cp);
        break;
    default:
        break;
    }
    if (!ok)
        return 0.0;
    status = 0;
    heatCapacity = cp;
    return h;
}

double GetIdealGasEntropy(int stream, double T, double P, bool measured, bool taskUnits, int& status)
{
    status = kStatusFailed;
    StreamCompositionGuard guard(stream);
    if (!ExpandStreamMixtures(stream))
        return kMissingValue;
    Fractions x;
    if (!GetComponentMethodFractions(stream, measured, taskUnits, T, P, 0.0, x))
        return kMissingValue;
    const ComponentList& c = gTask.Components;
    // Per-kg entropies are weighted by mass (x M), so that a mixture of light
    // and heavy gases gets the entropy of its mass, and the ideal mixing term
    // is added; one component gives its own entropy.
    double moles = 0.0, mass = 0.0, change = 0.0, reference = 0.0, mixing = 0.0;
    for (int i = 1; i <= ComponentCount(x); ++i) {
        if (!IsPositive(x[i]))
            continue;
        const EntropyChange s = componentEntropyChange(ValueAt(c.DatabaseName, i), T);
        if (!s.ok)
            return kMissingValue;
        const double m = x[i] * ValueAt(c.MolarMass, i);
        moles += x[i];
        mass += m;
        change += m * s.change;
        reference += m * s.reference;
    }
    double meanMolarMass = 0.0;
    if (!GetStreamMeanMW(stream, T, P, measured, taskUnits, meanMolarMass) || !IsPositive(meanMolarMass) ||
        !IsPositive(mass))
        return kMissingValue;
    for (int i = 1; i <= ComponentCount(x); ++i)
        if (IsPositive(x[i]))
            mixing -= (x[i] / moles) * std::log(x[i] / moles);
    status = 0;
    return (reference + change) / mass + kComponentGasConstant * mixing / meanMolarMass -
           kComponentGasConstant * std::log(P / 101325.0) / meanMolarMass;
}

double GetIdealGasDensity(const Fractions& x, double T, double P, int& status)
{
    status = kStatusFailed;
    if (!EnsureTaskMolarMasses())
        return 0.0;
    const ComponentList& c = gTask.Components;
    double sum = 0.0, weighted = 0.0;
    for (int i = 1; i <= ComponentCount(x); ++i) {
        sum += x[i];
        weighted += x[i] * ValueAt(c.MolarMass, i);
    }
    double density = 0.0;
    if (sum > 0.0) {
        int code = 0;
        density = weighted / sum * IdealGasMolarDensity(P, T, code);
    }
    if (!(density > 0.0))
        return 0.0;
    status = 0;
    return density;
}

}  // namespace voran
