/*
 * Reads a stream's stored composition and turns it into mole fractions and a mean molar mass.
 * GetStreamMeanMW shows the full path: load molar masses, convert the stored concentrations with
 * GetStreamMoleFractions, which also expands mixtures, insert the water of a humid gas with
 * ApplyHumidityToComposition, then average. Concentrations and their basis belong to the
 * composition stream, while humidity settings are looked up under the stream itself. Component
 * vectors are 1-based with an unused element 0. Failures return false and may leave a detail code
 * in the shared gCalcError.
 */
#include "properties/basis/stream_composition.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/components/component_lookup.h"
#include "properties/kernel/basis/basis_factors.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/stream_density.h"
#include "properties/water/saturation_line.h"

namespace voran {

namespace {

int ConcBasisOf(int stream)
{
    return ValueAt(gTask.ConcBasis, CompositionStreamOf(stream));
}

bool TaskInInternalUnits()
{
    return gTask.InternalUnits == -1;
}

bool FailWith(int detail)
{
    // A detail of 0 keeps the code that a deeper call may already have stored.
    if (detail != 0)
        gCalcError.ErrorCode = detail;
    return false;
}

// Mixture components give their fractions to their members. A member that
// is no task component takes its share out of the composition (the run log
// names it).
void ExpandMixtures(Fractions& x)
{
    const ComponentList& c = gTask.Components;
    const int n = ComponentCount(x);
    double mixtures = 0;
    // A negative DatabaseType marks a mixture. Compositions without any leave before the component
    // database is consulted.
    for (int i = 1; i <= n; ++i)
        if (ValueAt(c.DatabaseType, i) < 0)
            mixtures += x[i];
    if (mixtures == 0)
        return;
    for (int i = 1; i <= n; ++i) {
        if (ValueAt(c.DatabaseType, i) >= 0 || x[i] == 0)
            continue;
        for (const CompositionRow& row : LoadComponentComposition(ValueAt(c.DatabaseName, i))) {
            const int member = FindTaskComponent(row.name);
            if (member == 0 && row.fraction != 0)
                ReportMixtureMemberLeftOut(ValueAt(c.DatabaseName, i), row.name);
            // Added to what the member already has: a mixture at 0.2 with a member share of 0.75
            // gives that member 0.15 more. Nothing is rescaled afterwards.
            if (member != 0)
                x[member] += x[i] * row.fraction;
        }
        x[i] = 0;
    }
}

}  // namespace

// Follows a single step: a master's own master is not looked up. A master of zero or less means
// the stream holds its own composition.
int CompositionStreamOf(int stream)
{
    const int master = ValueAt(gTask.Master, stream);
    return master > 0 ? master : stream;
}

void CompleteComponentIds()
{
    ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count && i < c.DatabaseId.size() && i < c.DatabaseType.size(); ++i) {
        // Known ids are kept. A name that is not found stays at 0 and is looked up again on the
        // next call.
        if (c.DatabaseId[i] != 0)
            continue;
        int type = 0;
        const int id = FindComponentByName(ValueAt(c.DatabaseName, i), type);
        if (id > 0) {
            c.DatabaseId[i] = id;
            c.DatabaseType[i] = type;
        }
    }
}

int GetWaterComponentIndex()
{
    return FindTaskComponent(QStringLiteral("Water"));
}

int GetSteamComponentIndex()
{
    return FindTaskComponent(QStringLiteral("Steam"));
}

int GetWaterOrSteamIndex()
{
    const int water = GetWaterComponentIndex();
    return water != 0 ? water : GetSteamComponentIndex();
}

// Copies the molar masses as they stand and does not load them, so a caller needing them filled in
// runs EnsureTaskMolarMasses first.
Fractions TaskMolarMasses()
{
    const ComponentList& c = gTask.Components;
    Fractions m(size_t(std::max(c.Count, 0)) + 1, 0.0);
    for (int i = 1; i <= c.Count; ++i)
        m[i] = ValueAt(c.MolarMass, i);
    return m;
}

Fractions GetStreamConcentrations(int stream, bool measured)
{
    const ComponentList& c = gTask.Components;
    Fractions x(size_t(std::max(c.Count, 0)) + 1, 0.0);
    // A single component is pure by definition, whatever the table holds.
    if (c.Count == 1) {
        x[1] = 1;
        return x;
    }
    const int master = CompositionStreamOf(stream);
    const Table2D<double>& table = measured ? c.ConcMeasured : c.ConcCalculated;
    for (int i = 1; i <= c.Count; ++i)
        x[i] = table.At(master, i);
    return x;
}

double ConcentrationAsFraction(double value)
{
    const UnitValue v = ConvertConcentration(gTask.Units.Concentration, QStringLiteral("%/100"), value);
    // If the task's concentration unit cannot be converted, the value is taken to be a fraction
    // already.
    return v.ok() ? v.value() : value;
}

// Each volume fraction times density over molar mass gives moles, which are then normalised.
// Halves of 1000 and 800 kg/m3 with molar masses 20 and 80 give 25 and 5 moles, so x is 0.833 and
// 0.167; the mean molar mass is 900 / 30 = 30. The molar masses must be loaded beforehand, and x
// must not be the same object as phi, because x is cleared before phi is read.
bool VolumeToMoleFractions(int stream, const StreamState& state, bool measured, const Fractions& phi, Fractions& x,
                           double& meanMolarMass)
{
    const int n = ComponentCount(phi);
    const Fractions m = TaskMolarMasses();
    x.assign(phi.size(), 0.0);
    meanMolarMass = 0;
    if (n == 1) {
        x[1] = 1;
        meanMolarMass = m[1];
        return true;
    }
    // With a negative state code a component at exactly 1 is accepted as pure without asking for
    // its density.
    if (state.code < 0) {
        for (int i = 1; i <= n; ++i) {
            if (phi[i] == 1) {
                x[i] = 1;
                meanMolarMass = m[i];
                return true;
            }
        }
    }
    double mass = 0, moles = 0;
    for (int i = 1; i <= n; ++i) {
        // Absent components need no density, and one without a molar mass would divide by zero;
        // both keep a mole fraction of 0.
        if (phi[i] == 0 || m[i] == 0)
            continue;
        double rho = 0;
        if (!GetComponentDensityInStream(stream, i, state.code, measured, state.T, state.P, state.X, rho))
            return false;
        x[i] = phi[i] * rho / m[i];
        mass += phi[i] * rho;
        moles += x[i];
    }
    // Reached when no component contributed, for example with an all-zero composition; it also
    // protects the divisions below.
    if (moles <= 0)
        return FailWith(kErrorComposition);
    meanMolarMass = mass / moles;
    for (int i = 1; i <= n; ++i)
        x[i] /= moles;
    return true;
}

bool GetStreamMoleFractions(int stream, bool measured, Fractions& x)
{
    // The ids and types have to be complete first, as ExpandMixtures recognises a mixture by its
    // type.
    CompleteComponentIds();
    const Fractions c = GetStreamConcentrations(stream, measured);
    double mean = 0;
    int detail = 0;
    switch (ConcBasisOf(stream)) {
    case kConcMass:
    case kConcHumidMass:
        if (!EnsureTaskMolarMasses() || !MassToMoleFractions(c, TaskMolarMasses(), x, mean, detail))
            return FailWith(detail);
        break;
    case kConcVolume:
    case kConcHumidVolume:
        if (!EnsureTaskMolarMasses()
            || !VolumeToMoleFractions(stream, GetStreamTPX(stream, measured, !TaskInInternalUnits()), measured, c, x,
                                      mean))
            return false;
        break;
    // Molar compositions, dry or humid, are copied as stored. The water of a humid gas is not
    // inserted here; that is left to ApplyHumidityToComposition.
    default:
        x = c;
        break;
    }
    // Done after the conversion, so the members' shares are applied to mole fractions.
    ExpandMixtures(x);
    return true;
}

// Returns 0 both for a gas that is not humid and on failure; failed tells the two apart.
double GetHumidGasSteamFraction(int stream, bool measured, bool taskUnits, int& steam, bool& failed)
{
    steam = 0;
    failed = false;
    if (!IsHumidGasBasis(ConcBasisOf(stream)))
        return 0;
    steam = GetSteamComponentIndex();
    const StreamState s = GetStreamTPX(stream, measured, taskUnits);
    int status = 0;
    const double psat = steam != 0 && s.P > 0 ? WaterSaturationPressure(s.T, status) : 0.0;
    // X serves as the degree of saturation when the stream has a wetness variable; otherwise the
    // gas counts as fully saturated.
    const double phi = ValueAt(gTask.ModelWetness, stream).Variable > 0 ? s.X : 1.0;
    double y = 0;
    failed = steam == 0 || status != 0 || !SaturatedSteamFraction(psat, s.P, phi, y);
    return failed ? 0.0 : y;
}

// Looks for the water content in a fixed order: a liquid water variable, then saturated steam,
// then the steam component's stored concentration. HumidWetGas chooses in the same order, so a
// change to one needs the same change in the other.
HumidGasWater GetHumidGasWater(int stream, bool measured, bool taskUnits)
{
    HumidGasWater out;
    const TaskModel& t = gTask;
    if (t.BalanceBasis == 4)
        return out;
    const int basis = ConcBasisOf(stream);
    if (!IsHumidGasBasis(basis)) {
        out.molar = basis == kConcMole;
        return out;
    }
    out.molar = basis == kConcHumidMole;
    const int liquidWater = ValueAt(t.LiquidWater, stream);
    if (liquidWater > 0) {
        const VariableList& x = t.Wetnesses;
        out.w = ValueAt(measured ? x.MeasuredValue : x.CalculatedValue, liquidWater);
        // Variables and stored concentrations can be in the task's unit, whereas the saturated
        // steam fraction below is a plain fraction and is not converted.
        if (taskUnits)
            out.w = ConcentrationAsFraction(out.w);
        out.component = GetWaterComponentIndex();
        return out;
    }
    out.component = GetSteamComponentIndex();
    if (!ValueAt(t.SaturatedSteam, stream).trimmed().isEmpty()) {
        int steam = 0;
        out.w = GetHumidGasSteamFraction(stream, measured, taskUnits, steam, out.failed);
        // The saturated content is a mole fraction even when the gas composition is given by mass.
        out.molar = true;
        return out;
    }
    out.w = out.component != 0 ? GetStreamConcentrations(stream, measured).at(out.component) : 0.0;
    if (taskUnits)
        out.w = ConcentrationAsFraction(out.w);
    return out;
}

// On entry x holds the mole fractions of the dry gas and on success those of the wet gas. Without
// a humid basis x is left alone, and water and waterFraction are 0.
bool ApplyHumidityToComposition(int stream, bool measured, bool taskUnits, int& water, double& waterFraction,
                                Fractions& x)
{
    water = 0;
    waterFraction = 0;
    if (!IsHumidGasBasis(ConcBasisOf(stream)))
        return true;
    const HumidGasWater h = GetHumidGasWater(stream, measured, taskUnits);
    if (h.failed)
        return false;
    water = h.component;
    int detail = 0;
    // A water content by mass needs molar masses to be turned into moles; a molar one does not.
    if (!h.molar && !EnsureTaskMolarMasses())
        return false;
    if (!InsertWaterIntoDryGas(x, TaskMolarMasses(), h.component, h.w, h.molar, waterFraction, detail,
                               ZeroTolerance()))
        return FailWith(detail);
    return true;
}

bool GetStreamMeanMW(int stream, double T, double P, bool measured, bool taskUnits, double& meanMolarMass)
{
    meanMolarMass = 0;
    // Each call clears the previous detail code and records its own context, so a caller wanting
    // an earlier code must save it first.
    gCalcError.ErrorCode = 0;
    gCalcError.PropertyName = QStringLiteral("Molecular weight");
    gCalcError.Temperature = T;
    gCalcError.Pressure = P;
    SetCalcErrorStream(stream);
    // A heat stream succeeds with a mean of 0, so success alone does not make the result fit for a
    // division.
    if (ValueAt(gTask.Energy, stream) == 1)
        return true;
    Fractions x;
    int water = 0;
    double waterFraction = 0;
    if (!EnsureTaskMolarMasses() || !GetStreamMoleFractions(stream, measured, x)
        || !ApplyHumidityToComposition(stream, measured, taskUnits, water, waterFraction, x))
        return false;
    return GetMeanMWFromMoleFractions(x, TaskMolarMasses(), meanMolarMass, ZeroTolerance());
}

}  // namespace voran
