/*
 * Works out the factors that take one component's concentration from the basis of its composition
 * stream into a mass- or mole-balanced task. GetComponentBasisFactors settles the cases with
 * nothing to convert and passes the rest by balance basis to BasisFactorsInto, which gathers molar
 * masses, water content and densities and leaves the arithmetic to the kernel routine it is given.
 * A humid gas first needs the molar mass of its dry part, which GetDryGasMolarMass gets by editing
 * the global task for the length of one call, so these routines must not run concurrently on
 * gTask.
 */
#include "properties/basis/concentration_basis.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/flow_basis.h"
#include "properties/basis/stream_composition.h"
#include "properties/components/component_lookup.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_state.h"

namespace voran {

namespace {

// The wet gas of a humid gas stream and its water component.
bool HumidWetGas(int stream, const StreamState& s, bool measured, bool taskUnits, int& water, WetGas& gas)
{
    const TaskModel& t = gTask;
    const bool liquidWater = ValueAt(t.LiquidWater, stream) > 0;
    // Liquid water is booked on the "Water" component, vapour on "Steam". Index 0 means the task
    // lacks that component, and the wet gas cannot be built.
    water = liquidWater ? GetWaterComponentIndex() : GetSteamComponentIndex();
    double dry = 0;
    if (water == 0 || !GetDryGasMolarMass(stream, s.T, s.P, measured, taskUnits, water, dry))
        return false;
    const double mw = ValueAt(t.Components.MolarMass, water);
    // With a SaturatedSteam entry the water content follows from the stream's state, so neither a
    // wetness variable nor a stored steam concentration supplies it.
    if (!liquidWater && !ValueAt(t.SaturatedSteam, stream).trimmed().isEmpty()) {
        int steam = 0;
        bool failed = false;
        const double y = GetHumidGasSteamFraction(stream, measured, taskUnits, steam, failed);
        if (failed)
            return false;
        gas = WetGasFromSteamFraction(y, dry, mw);
        return true;
    }
    double l = liquidWater ? ValueAt(measured ? t.Wetnesses.MeasuredValue : t.Wetnesses.CalculatedValue,
                                     ValueAt(t.LiquidWater, stream))
                           : GetStreamConcentrations(stream, measured).at(water);
    if (taskUnits)
        l = ConcentrationAsFraction(l);
    gas = WetGasFromWaterContent(ValueAt(t.ConcBasis, CompositionStreamOf(stream)), l, dry, mw);
    return gas.meanMolarMass > 0;
}

using TaskFactors = bool (*)(const ComponentBasisInput&, BasisFactors&);

bool BasisFactorsInto(int taskBasis, int skipBasis, TaskFactors compute, int stream, int component, bool measured,
                      bool taskUnits, BasisFactors& out)
{
    out = BasisFactors{};
    const TaskModel& t = gTask;
    const int basis = ValueAt(t.ConcBasis, CompositionStreamOf(stream));
    // Both early exits are successes: the task is balanced in a basis this call does not serve, or
    // the concentration is already in the wanted one.
    if (t.BalanceBasis != taskBasis || basis == skipBasis)
        return true;
    const StreamState s = GetStreamTPX(stream, measured, taskUnits);
    if (!EnsureTaskMolarMasses())
        return false;
    ComponentBasisInput in;
    in.concBasis = basis;
    in.componentMolarMass = ValueAt(t.Components.MolarMass, component);
    if (IsNearZero(in.componentMolarMass))
        return false;
    if (basis == kConcHumidVolume || (basis != kConcMass && basis != kConcMole && basis != kConcVolume
                                      && basis != kConcHumidMass && basis != kConcHumidMole)) {
        Beep();
        return false;
    }
    // The mean molar mass of a humid gas has to include its water, so it is taken from the wet gas
    // and not from GetStreamMeanMW.
    if (IsHumidGasBasis(basis)) {
        int water = 0;
        WetGas gas;
        if (!HumidWetGas(stream, s, measured, taskUnits, water, gas))
            return false;
        in.meanMolarMass = gas.meanMolarMass;
        in.waterMoleFraction = gas.waterMoleFraction;
        in.waterMolarMass = ValueAt(t.Components.MolarMass, water);
        in.isWater = component == water;
    } else if (!GetStreamMeanMW(stream, s.T, s.P, measured, taskUnits, in.meanMolarMass)) {
        return false;
    }
    // A volume fraction is weighted by the component's density relative to the stream's: 800
    // against 1000 kg/m3 gives a ratio of 0.8. A stream density of zero or less is refused before
    // the division.
    if (basis == kConcVolume) {
        double rho = 0, rhoI = 0, mean = 0;
        if (!GetStreamDensityFromComponents(stream, 0, measured, taskUnits, s.T, s.P, s.X, rho, mean)
            || !GetPureComponentDensity(stream, component, 0, measured, s.T, s.P, s.X, rhoI) || rho <= 0)
            return false;
        in.densityRatio = rhoI / rho;
    }
    // Computed into a local, so that out keeps its neutral values when compute fails.
    BasisFactors f;
    if (!compute(in, f))
        return false;
    out = f;
    return true;
}

}  // namespace

// Sets the water cell to zero and the basis to its dry counterpart, lets GetStreamMeanMW read that
// altered task, then puts both back. A water index of 0 on entry is looked up and handed back to
// the caller; if the task has neither component, the stream's ordinary mean is the answer.
bool GetDryGasMolarMass(int stream, double T, double P, bool measured, bool taskUnits, int& water,
                        double& dryMolarMass)
{
    if (water == 0)
        water = GetWaterOrSteamIndex();
    if (water == 0)
        return GetStreamMeanMW(stream, T, P, measured, taskUnits, dryMolarMass);
    TaskModel& t = gTask;
    const int master = CompositionStreamOf(stream);
    Table2D<double>& table = measured ? t.Components.ConcMeasured : t.Components.ConcCalculated;
    if (master >= t.ConcBasis.size() || !table.Contains(master, water))
        return false;
    const int basis = t.ConcBasis[master];
    const double content = table(master, water);
    // Humid basis codes lie 10 above their dry counterparts, so 11 becomes 1. Without this
    // GetStreamMeanMW would add the humidity again. No return may be placed before the two
    // restoring lines below.
    t.ConcBasis[master] = basis > 9 ? basis - 10 : basis;
    table(master, water) = 0;
    const bool ok = GetStreamMeanMW(stream, T, P, measured, taskUnits, dryMolarMass);
    t.ConcBasis[master] = basis;
    table(master, water) = content;
    return ok;
}

bool GetMassBasisFactors(int stream, int component, bool measured, bool taskUnits, BasisFactors& out)
{
    return BasisFactorsInto(kBasisMass, kConcMass, MassTaskComponentFactors, stream, component, measured, taskUnits,
                            out);
}

bool GetMolarBasisFactors(int stream, int component, bool measured, bool taskUnits, BasisFactors& out)
{
    return BasisFactorsInto(kBasisMoles, kConcMole, MolarTaskComponentFactors, stream, component, measured, taskUnits,
                            out);
}

bool GetComponentBasisFactors(int stream, int component, BasisFactors& out, bool measured, bool taskUnits)
{
    out = BasisFactors{};
    const TaskModel& t = gTask;
    const int task = t.BalanceBasis;
    // ConcBasis and BalanceBasis share their codes for mass and mole, which is what allows the
    // direct comparison.
    if (t.Components.Count <= 1 || ValueAt(t.Energy, stream) == 1
        || ValueAt(t.ConcBasis, CompositionStreamOf(stream)) == task || task == kBasisCount)
        return true;
    switch (task) {
    case kBasisMass: return GetMassBasisFactors(stream, component, measured, taskUnits, out);
    case kBasisMoles: return GetMolarBasisFactors(stream, component, measured, taskUnits, out);
    // A volume-balanced task has no conversion here: it beeps and reports success with the neutral
    // factors.
    case kBasisVolume: Beep(); return true;
    default: return true;
    }
}

}  // namespace voran
