#include "properties/basis/component_method_fractions.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/basis/concentration_basis.h"
#include "properties/basis/stream_composition.h"
#include "properties/components/component_lookup.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_state.h"

namespace voran {

namespace {

Table2D<double>& ConcentrationsOf(bool measured)
{
    ComponentList& c = gTask.Components;
    return measured ? c.ConcMeasured : c.ConcCalculated;
}

// A fraction back in the task's concentration unit.
double FractionAsConcentration(double value)
{
    const UnitValue v = ConvertConcentration(QStringLiteral("%/100"), gTask.Units.Concentration, value);
    return v.ok() ? v.value() : value;
}

// Mole fractions of mixture members as mass fractions, as a mass-balanced
// task stores them; unchanged where they cannot be weighted.
bool MixtureRowsInTaskBasis(QList<CompositionRow>& rows)
{
    const int basis = gTask.BalanceBasis;
    if (rows.size() == 1 || basis == 1)
        return true;
    if (basis != 0)
        return false;
    double sum = 0;
    for (const CompositionRow& r : rows) {
        if (r.molarMass == 0 && r.fraction != 0)
            return true;
        sum += r.fraction * r.molarMass;
    }
    if (sum <= 0)
        return true;
    for (CompositionRow& r : rows)
        r.fraction = r.fraction * r.molarMass / sum;
    return true;
}

}  // namespace

HumidGasScope::HumidGasScope(int stream)
    : stream_(stream), master_(CompositionStreamOf(stream)), composition_(stream), elements_(gElements),
      balanceBasis_(gTask.BalanceBasis), flowBasis_(ValueAt(gTask.FlowBasis, stream)),
      concBasis_(ValueAt(gTask.ConcBasis, master_))
{
}

HumidGasScope::~HumidGasScope()
{
    TaskModel& t = gTask;
    if (master_ < t.ConcBasis.size())
        t.ConcBasis[master_] = concBasis_;
    if (stream_ < t.FlowBasis.size())
        t.FlowBasis[stream_] = flowBasis_;
    t.BalanceBasis = balanceBasis_;
    gElements = elements_;
    composition_.restore();
}

// The humid gas in the task's basis (taskBasis 0 mass, 1 mole) as the
// composition stream's own, with its flow in moles.
bool ConvertHumidGasInto(int stream, int taskBasis, bool measured, bool taskUnits)
{
    TaskModel& t = gTask;
    const int master = CompositionStreamOf(stream);
    if (stream >= t.FlowBasis.size() || master >= t.ConcBasis.size())
        return false;
    t.BalanceBasis = taskBasis;
    t.FlowBasis[stream] = 1;
    if (!ConvertHumidGasConcentrations(stream, measured, taskUnits))
        return false;
    t.ConcBasis[master] = taskBasis;
    return true;
}

bool VolumeToMoleFractionsByPureDensity(int stream, double T, double P, double X, const Fractions& phi, Fractions& x,
                                        double& meanMolarMass)
{
    const int n = ComponentCount(phi);
    x.assign(phi.size(), 0.0);
    meanMolarMass = 0;
    const StreamState own = GetStreamTPX(stream, false, gTask.InternalUnits != -1);
    if (n == 1) {
        x[1] = 1;
        meanMolarMass = ValueAt(gTask.Components.MolarMass, 1);
        return true;
    }
    if (own.code < 0) {
        for (int i = 1; i <= n; ++i) {
            if (phi[i] == 1) {
                x[i] = 1;
                meanMolarMass = ValueAt(gTask.Components.MolarMass, i);
                return true;
            }
        }
    }
    EnsureTaskMolarMasses();
    const Fractions m = TaskMolarMasses();
    double mass = 0, moles = 0;
    for (int i = 1; i <= n; ++i) {
        if (phi[i] == 0 || m[i] == 0)
            continue;
        double rho = 0;
        if (!GetPureComponentDensity(stream, i, own.code, false, T, P, X, rho))
            return false;
        x[i] = phi[i] * rho / m[i];
        mass += phi[i] * rho;
        moles += x[i];
    }
    if (moles <= 0) {
        gCalcError.ErrorCode = kErrorComposition;
        return false;
    }
    meanMolarMass = mass / moles;
    for (int i = 1; i <= n; ++i)
        x[i] /= moles;
    return true;
}

bool ConvertHumidGasConcentrations(int stream, bool measured, bool taskUnits)
{
    const int master = CompositionStreamOf(stream);
    const int n = gTask.Components.Count;
    Fractions converted(size_t(std::max(n, 0)) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        BasisFactors f;
        if (!GetComponentBasisFactors(stream, i, f, measured, taskUnits))
            return false;
        double c = ConcentrationsOf(measured).At(master, i);
        if (taskUnits)
            c = ConcentrationAsFraction(c);
        c = c * f.factor + f.offset;
        converted[i] = taskUnits ? FractionAsConcentration(c) : c;
    }
    Table2D<double>& table = ConcentrationsOf(measured);
    for (int i = 1; i <= n; ++i)
        if (table.Contains(master, i))
            table(master, i) = converted[i];
    return true;
}

bool GetComponentMethodFractions(int stream, bool measured, bool taskUnits, double T, double P, double X,
                                 Fractions& x)
{
    const int n = gTask.Components.Count;
    if (n == 1) {
        x = {0, 1};
        return true;
    }
    Fractions c = GetStreamConcentrations(stream, measured);
    double mean = 0;
    int detail = 0;
    switch (ValueAt(gTask.ConcBasis, CompositionStreamOf(stream))) {
    case 0:
        if (!EnsureTaskMolarMasses() || !MassToMoleFractions(c, TaskMolarMasses(), x, mean, detail)) {
            if (detail != 0)
                gCalcError.ErrorCode = detail;
            return false;
        }
        return true;
    case 1:
        NormalizeFractions(c, ZeroTolerance());
        x = c;
        return true;
    case 2:
        NormalizeFractions(c, ZeroTolerance());
        return VolumeToMoleFractionsByPureDensity(stream, T, P, X, c, x, mean);
    case 10: {
        HumidGasScope scope(stream);
        if (!ConvertHumidGasInto(stream, 0, measured, taskUnits))
            return false;
        if (GetComponentMethodFractions(stream, measured, taskUnits, T, P, 0, x))
            return true;
        Beep();
        return false;
    }
    case 11: {
        HumidGasScope scope(stream);
        if (!ConvertHumidGasInto(stream, 1, measured, taskUnits))
            return false;
        x = GetStreamConcentrations(stream, measured);
        NormalizeFractions(x, ZeroTolerance());
        return true;
    }
    case 12:
        Beep();
        return false;
    default:
        return false;
    }
}

bool ExpandStreamMixtures(int stream)
{
    CompleteComponentIds();
    ComponentList& c = gTask.Components;
    const int master = CompositionStreamOf(stream);
    Fractions expanded(size_t(std::max(c.Count, 0)) + 1, 0.0);
    for (int i = 1; i <= c.Count; ++i) {
        const double own = c.ConcCalculated.At(master, i);
        if (ValueAt(c.DatabaseType, i) >= 0) {
            expanded[i] += own;
            continue;
        }
        QList<CompositionRow> rows = LoadComponentComposition(ValueAt(c.DatabaseName, i));
        if (rows.isEmpty()) {
            expanded[i] += own;
            continue;
        }
        if (!MixtureRowsInTaskBasis(rows))
            return false;
        for (const CompositionRow& row : rows) {
            const int member = FindTaskComponent(row.name);
            if (member == 0) {
                // its share is left out; the rest is normalised below
                if (row.fraction != 0 && own != 0)
                    ReportMixtureMemberLeftOut(ValueAt(c.DatabaseName, i), row.name);
                continue;
            }
            expanded[member] += own * row.fraction;
        }
    }
    double sum = 0;
    for (int i = 1; i <= c.Count; ++i)
        sum += expanded[i];
    if (IsNearZero(sum))
        sum = 1;
    for (int i = 1; i <= c.Count; ++i)
        if (c.ConcCalculated.Contains(master, i))
            c.ConcCalculated(master, i) = expanded[i] / sum;
    return true;
}

}  // namespace voran
