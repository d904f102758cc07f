#include "properties/vle/vle_stream_state.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/components/component_functions.h"
#include "properties/components/component_table_load.h"
#include "properties/components/component_tables.h"
#include "properties/components/composition_classes.h"
#include "properties/components/stream_component_tables.h"
#include "properties/idealgas/ideal_gas_components.h"
#include "properties/streams/calc_error_context.h"
#include "properties/vle/vle_arithmetic.h"

namespace voran {

VleParameterCache gVleParameters;

void ClearVleParameterCache()
{
    gVleParameters = VleParameterCache {};
}

QString WilsonWorkbookPath()
{
    return paths::join(gFolders.Data, QStringLiteral("Wilson.xlsx"));
}

QString ChaoSeaderWorkbookPath()
{
    return paths::join(gFolders.Data, QStringLiteral("ChaoSead.xlsx"));
}

bool VleWorkbooksExist()
{
    return !gFolders.Data.isEmpty() && FileExists(WilsonWorkbookPath()) && FileExists(ChaoSeaderWorkbookPath());
}

namespace {

// The names the parameter rows may name: the task's components and the
// members of its mixtures, which stand in a stream's tables in their place.
QStringList parameterNames()
{
    const ComponentList& c = gTask.Components;
    QStringList names;
    for (int k = 1; k <= c.Count; ++k) {
        names << ValueAt(c.DatabaseName, k);
        if (ValueAt(c.DatabaseType, k) >= 0 || k >= int(gCriticalMixtures.size()))
            continue;
        const ComponentCriticalTable& parts = gCriticalMixtures[k];
        for (int i = 1; i <= parts.count(); ++i)
            if (!names.contains(parts.Name[i], Qt::CaseInsensitive))
                names << parts.Name[i];
    }
    return names;
}

// Tc, acentric factor and heat of vaporization at 298.15 K of the row of a
// component table.
void rowConstants(int row, const ComponentCriticalTable& critical, const ComponentIdealGasTable& idealGas,
                  VleComponentConstants& out)
{
    out.Tc = critical.Tc[row];
    out.Omega = critical.Omega[row];
    double h = 0, hvap = 0, cp = 0;
    if (row <= idealGas.count() && GetIdealGasComponentProperties(row, 298.15, critical, idealGas, h, hvap, cp))
        out.Hvap298 = hvap * critical.MolarMass[row];
}

// The constants of a task component, or of a member of one of its mixtures,
// from the loaded component tables.
bool parameterConstants(const QString& name, VleComponentConstants& out)
{
    const ComponentList& c = gTask.Components;
    for (int k = 1; k <= std::min(gCritical.count(), c.Count); ++k) {
        if (ValueAt(c.DatabaseName, k).compare(name, Qt::CaseInsensitive) == 0) {
            rowConstants(k, gCritical, gIdealGas, out);
            return true;
        }
    }
    for (int k = 1; k <= c.Count && k < int(gCriticalMixtures.size()); ++k) {
        if (ValueAt(c.DatabaseType, k) >= 0)
            continue;
        const ComponentCriticalTable& parts = gCriticalMixtures[k];
        static const ComponentIdealGasTable kNone;
        const ComponentIdealGasTable& gas = k < int(gIdealGasMixtures.size()) ? gIdealGasMixtures[k] : kNone;
        for (int i = 1; i <= parts.count(); ++i) {
            if (parts.Name[i].compare(name, Qt::CaseInsensitive) == 0) {
                rowConstants(i, parts, gas, out);
                return true;
            }
        }
    }
    return false;
}

int loadParameterCaches()
{
    VleParameterCache& cache = gVleParameters;
    if (cache.LoadCode != 0)
        return cache.LoadCode;
    const QStringList names = parameterNames();
    if (!cache.Wilson.Loaded)
        cache.LoadCode = LoadWilsonTable(WilsonWorkbookPath(), names, cache.Wilson);
    if (cache.LoadCode == 0 && !cache.ChaoSeader.Loaded)
        cache.LoadCode = LoadChaoSeaderTable(ChaoSeaderWorkbookPath(), names, parameterConstants, cache.ChaoSeader);
    return cache.LoadCode;
}

// The feed's mole fraction of each row of the stream's tables: a task
// component's own fraction plus its share in the stream's mixtures.
std::vector<double> rowFractions(const ComponentCriticalTable& rows, const Fractions& z)
{
    const ComponentList& c = gTask.Components;
    std::vector<double> out(static_cast<std::size_t>(rows.count()), 0.0);
    for (int r = 1; r <= rows.count(); ++r) {
        double sum = 0;
        for (int k = 1; k <= c.Count && k < int(z.size()); ++k) {
            if (ValueAt(c.DatabaseType, k) >= 0) {
                if (ValueAt(c.DatabaseName, k).compare(rows.Name[r], Qt::CaseInsensitive) == 0)
                    sum += z[k];
                continue;
            }
            if (k >= int(gCriticalMixtures.size()))
                continue;
            const ComponentCriticalTable& parts = gCriticalMixtures[k];
            for (int i = 1; i <= parts.count(); ++i)
                if (parts.Name[i].compare(rows.Name[r], Qt::CaseInsensitive) == 0)
                    sum += z[k] * parts.Fraction[i];
        }
        out[static_cast<std::size_t>(r - 1)] = sum;
    }
    double total = 0;
    for (double v : out)
        total += v;
    if (total > 0)
        for (double& v : out)
            v /= total;
    return out;
}

// The saturation temperature of a one-component stream by Clausius-Clapeyron
// from its normal boiling point.
double singleSaturation(int stream, int row, const ComponentCriticalTable& critical,
                        const ComponentIdealGasTable& idealGas, const ChaoSeaderTable& chaoSeader, double P)
{
    if (LoadPetroleumFractionTable() != TableLoadCode::Ok)
        return 0.0;
    PetroleumFractionTable petro;
    if (!BuildStreamPetroleumTable(stream, petro) || petro.count() < 1)
        return 0.0;
    const double Tb = petro.MeABP[1];
    const double M = critical.MolarMass[row];
    if (!(Tb > 0) || !(M > 0))
        return 0.0;
    double h = 0, hvap = 0, cp = 0;
    double heat = 0;  // J/kmol
    if (GetIdealGasComponentProperties(row, Tb, critical, idealGas, h, hvap, cp) && hvap > 0) {
        heat = hvap * M;
    } else if (const ChaoSeaderRow* cs = chaoSeader.find(critical.Name[row])) {
        heat = cs->Hvapor25 != 0 ? cs->Hvapor25
                                 : (cs->VOMEGA != 0 && cs->DeltaCS != 0
                                        ? GetHeatOfVaporizationFromDelta(critical.Tc[row], cs->VOMEGA, cs->DeltaCS)
                                        : 0.0);
    }
    if (!(heat > 0))
        return 0.0;
    return GetBoilingTemperatureAtPressure(Tb, heat, P);
}

}  // namespace

VleStateResult CalculateVleState(int stream, double T, double P, bool measured)
{
    VleStateResult out;
    Fractions z;
    if (!GetComponentMethodFractions(stream, measured, false, T, P, 0, z)) {
        out.code = kVleNoFractions;
        return out;
    }
    int leading = 0;
    switch (ClassifyComposition(stream, z, leading)) {
    case kCompositionCompound:
    case kCompositionMixture:
    case kCompositionCompounds:
    case kCompositionWithMixtures:
        break;
    case kCompositionPetroleum:
        out.code = kVleSinglePetroleumFraction;
        return out;
    case kCompositionByMass:
        out.code = kVleCompositionByMass;
        return out;
    default:
        out.code = kVleNoCompositionClass;
        return out;
    }
    if (const TableLoadCode code = LoadCriticalConstantTable(); code != TableLoadCode::Ok) {
        out.code = int(code);
        return out;
    }
    if (const TableLoadCode code = LoadIdealGasTable(); code != TableLoadCode::Ok) {
        out.code = int(code);
        return out;
    }
    ComponentCriticalTable critical;
    ComponentIdealGasTable idealGas;
    if (!BuildStreamCriticalTable(stream, critical, true) || !BuildStreamIdealGasTable(stream, idealGas, true) ||
        critical.count() < 1 || critical.count() != idealGas.count()) {
        out.code = kVleNoCompositionClass;
        return out;
    }
    if (const int code = loadParameterCaches(); code != 0) {
        out.code = code;
        return out;
    }

    // The components of the calculation are those with a positive fraction:
    // one of zero fraction changes no sum of the calculation, and so needs
    // no parameters.
    const std::vector<double> zAll = rowFractions(critical, z);
    std::vector<int> rows;  // rows of the stream's tables, 1-based
    for (int r = 1; r <= critical.count(); ++r)
        if (zAll[static_cast<std::size_t>(r - 1)] > 0)
            rows.push_back(r);
    const int n = int(rows.size());
    if (n == 0) {
        out.code = kVleNoFractions;
        return out;
    }
    QStringList names;
    VleProblem problem;
    VleComponents& c = problem.components;
    c.resize(n);
    for (int k = 0; k < n; ++k) {
        const int r = rows[static_cast<std::size_t>(k)];
        names << critical.Name[r];
        c.Tc[k] = critical.Tc[r];
        c.Pc[k] = critical.Pc[r];
        c.Zc[k] = critical.Zc[r];
        c.Omega[k] = critical.Omega[r];
        c.MolarMass[k] = critical.MolarMass[r];
        problem.z.push_back(zAll[static_cast<std::size_t>(r - 1)]);
    }
    bool wilsonFound = false, wilsonMissing = false, csFound = false, csMissing = false;
    BuildWilsonMatrix(T, P, gVleParameters.Wilson, names, c, wilsonFound, wilsonMissing);
    BuildChaoSeaderVectors(gVleParameters.ChaoSeader, names, c, csFound, csMissing);
    if (!wilsonFound || wilsonMissing || !csFound || csMissing) {
        out.code = kVleParametersMissing;
        return out;
    }
    problem.enthalpy.idealGas = [&critical, &idealGas, &rows](const std::vector<double>& x, double t) {
        Fractions f(static_cast<std::size_t>(critical.count()) + 1, 0.0);
        for (std::size_t k = 0; k < x.size(); ++k)
            f[static_cast<std::size_t>(rows[k])] = x[k] > 0 ? x[k] : 0.0;
        double h = 0, cp = 0;
        if (!GetIdealGasMixtureEnthalpy(f, t, critical, idealGas, h, cp))
            throw VleRuntimeError {kVleErrorInvalidArgument};
        return h;
    };
    problem.enthalpy.beep = [] { Beep(); };
    const ChaoSeaderTable& chaoSeader = gVleParameters.ChaoSeader;
    const int row = rows.front();
    problem.singleSaturation = [stream, row, &critical, &idealGas, &chaoSeader](double p) {
        return singleSaturation(stream, row, critical, idealGas, chaoSeader, p);
    };
    const int errorCode = gCalcError.ErrorCode;
    out = SolveVleState(problem, T, P);
    gCalcError.ErrorCode = errorCode;
    return out;
}

}  // namespace voran
