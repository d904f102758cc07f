#include "solver/results/after_run_values.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/equations/exchanger_balances.h"
#include "solver/equations/exchanger_temperatures.h"
#include "solver/equations/pipe_pressure_drop.h"
#include "solver/variable_utilities.h"

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cmath>
#include <exception>
#include <limits>

namespace voran {

namespace {

// Property failures met here were logged during the solve already: the
// evaluations below stay out of the run log, and the task goes back to what
// it was on every way out.
class QuietTaskScope {
public:
    QuietTaskScope() : kept_(gTask), silent_(gCalcError.Silent) { gCalcError.Silent = 1; }
    ~QuietTaskScope()
    {
        gTask = kept_;
        gCalcError.Silent = silent_;
    }
    QuietTaskScope(const QuietTaskScope&) = delete;
    QuietTaskScope& operator=(const QuietTaskScope&) = delete;

private:
    TaskModel kept_;
    int silent_;
};

// The generated auxiliaries of the solved task stand for flows and
// concentrations: put their values where the property routines look.
void exchangeGeneratedValues()
{
    if (gTaskSolved.GeneratedEquationCount > 0)
        CopyVirtualConcentrations(false);
}

bool componentsHaveMolarMasses()
{
    const ComponentList& c = gTask.Components;
    if (c.Count >= 1 && IsNearZero(ValueAt(c.MolarMass, 1))) {
        ResolveCode code = ResolveCode::Ok;
        if (!ResolveTaskComponents(code))
            return false;
    }
    for (int j = 1; j <= c.Count; ++j) {
        if (!(ValueAt(c.MolarMass, j) > 0.0))
            return false;
    }
    return true;
}

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// Rounded half to the even neighbour, held in 32 bits.
long long roundReynolds(double re)
{
    if (!std::isfinite(re))
        return 0;
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(re);
    std::fesetround(mode);
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    return static_cast<long long>(std::clamp(r, kMin, kMax));
}

double divided(double value, double factor) { return IsNearZero(factor) ? value : value / factor; }

StreamResultProperties streamValues(int stream)
{
    StreamResultProperties p;
    if (ValueAt(gTask.Energy, stream) == 1)
        return p;
    // A normal-volume stream with a property method comes at the normal state.
    const StreamState state = GetStreamTPX(stream, false, false);
    if (ValueAt(gTask.Hydraulic, stream) != 0) {
        const PipePressureDrop d = GetPipePressureDrop(stream);
        p.ContentMass = divided(finiteOrZero(d.contentMassKg), gFactorMass);
        p.DensityResult = divided(finiteOrZero(d.densityKgM3), gFactorDensity);
        p.ViscosityResult = divided(finiteOrZero(d.viscosityPaS), gFactorViscosity);
        p.PressureDrop = divided(finiteOrZero(d.dropPa), gFactorPressure);
        p.FrictionFactor = finiteOrZero(d.frictionFactor);
        p.Reynolds = roundReynolds(d.reynolds);
    } else {
        double wetness = 0.0;
        bool failed = false;
        const double rho = GetStreamDensityByModel(stream, state.code, state.T, state.P, state.X, wetness, failed, false);
        if (!failed)
            p.DensityResult = divided(finiteOrZero(rho), gFactorDensity);
    }
    double molarMass = 0.0;
    if (GetStreamMeanMW(stream, state.T, state.P, false, false, molarMass))
        p.MolarMassResult = finiteOrZero(molarMass);
    p.DensityTemperature = finiteOrZero(state.T);
    p.DensityPressure = finiteOrZero(state.P);
    return p;
}

struct ExchangerResult {
    double hot = 0, cold = 0, duty = 0, lmtd = 0, htc = 0;
};

// The measured heat one side gives up: rate of its measured net flow in the
// balance basis times its measured enthalpy change.
double measuredSideHeat(int stream, const QString& inlet, int exchanger, double change, double period)
{
    const StreamBasisFactors f = GetExchangerStreamBasisFactors(exchanger, inlet);
    return GetNetStreamValue(stream, true) / period * f.molarMass * f.density * change;
}

ExchangerResult exchangerValues(int i, double period)
{
    const ExchangerList& e = gTask.Exchangers;
    ExchangerResult r;
    bool failed = false;
    const double a = GetExchangerHotEnthalpyChange(i, true, failed);
    const double b = GetExchangerColdEnthalpyChange(i, true, failed);
    double lmtd = 0.0, minDifference = 0.0;
    if (GetExchangerLmtd(i, lmtd, minDifference, false)) {
        double c = 0.0;
        r.duty = -GetExchangerColdTerm(i, 1.0 / period, c, failed);
        r.lmtd = lmtd;
        const double area = ValueAt(e.Area, i);
        r.htc = IsPositive(area) ? r.duty / area / lmtd : 0.0;
    }
    r.hot = measuredSideHeat(ValueAt(e.HotStream, i), QStringLiteral("HI"), i, a, period);
    r.cold = -measuredSideHeat(ValueAt(e.ColdStream, i), QStringLiteral("CI"), i, b, period);
    if (!std::isfinite(r.hot + r.cold + r.duty + r.lmtd + r.htc))
        return {};
    return r;
}

void setResult(QList<double>& list, int i, double v)
{
    if (i >= 0 && i < list.size())
        list[i] = v;
}

}  // namespace

void ComputeStreamPipeResults(QList<StreamResultProperties>& out)
{
    const int count = std::max(0, gTask.Streams.Count);
    out = QList<StreamResultProperties>(count + 1);
    if (count == 0)
        return;
    QuietTaskScope scope;
    try {
        if (!componentsHaveMolarMasses())
            return;
        exchangeGeneratedValues();
        for (int i = 1; i <= count; ++i)
            out[i] = streamValues(i);
    } catch (const std::exception&) {
        // What was filled so far stays; the task goes back with the scope.
    }
}

void ComputeExchangerResults()
{
    const int count = gTask.Exchangers.Count;
    if (count <= 0)
        return;
    QList<ExchangerResult> results(count + 1);
    {
        QuietTaskScope scope;
        try {
            exchangeGeneratedValues();
            const double period = IsNearZero(gTask.PeriodFactor) ? 1.0 : gTask.PeriodFactor;
            for (int i = 1; i <= count; ++i)
                results[i] = exchangerValues(i, period);
        } catch (const std::exception&) {
            return;  // the task goes back without new exchanger results
        }
    }
    ExchangerList& e = gTask.Exchangers;
    for (int i = 1; i <= count; ++i) {
        setResult(e.HotHeatFlow, i, results[i].hot);
        setResult(e.ColdHeatFlow, i, results[i].cold);
        setResult(e.HeatDuty, i, results[i].duty);
        setResult(e.Lmtd, i, results[i].lmtd);
        setResult(e.Htc, i, results[i].htc);
    }
}

}  // namespace voran
