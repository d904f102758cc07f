/*
 * Computes the multiplier that turns a stream's flow from its own basis into a mass- or
 * mole-balanced task's basis. GetStreamConcentrationFactor filters out the cases where the
 * multiplier is 1 by definition and dispatches on the task's BalanceBasis; the two task routines
 * then use the mean molar mass of the wet composition, the density, or both. The balance basis is
 * read from gTask and not passed in, so a caller wanting another target basis has to change it
 * there around the call.
 */
#include "properties/basis/flow_basis.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/basis/stream_composition.h"
#include "properties/components/component_lookup.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_state.h"

namespace voran {

namespace {

constexpr double kNormalTemperature = 273.15;  // K
constexpr double kNormalPressure = 101325.0;   // Pa

// The wet composition of the stream as mole fractions.
bool WetMoleFractions(int stream, bool measured, bool taskUnits, Fractions& x)
{
    // The order matters: molar masses must be loaded before the composition is converted, and the
    // water is inserted into fractions that are already molar.
    int water = 0;
    double waterFraction = 0;
    return EnsureTaskMolarMasses() && GetStreamMoleFractions(stream, measured, x)
           && ApplyHumidityToComposition(stream, measured, taskUnits, water, waterFraction, x);
}

// Density (kg/m3) of the stream from its components, at its own state or at
// the normal state.
bool StreamDensity(int stream, bool measured, bool taskUnits, bool normal, double& density)
{
    StreamState s = GetStreamTPX(stream, measured, taskUnits);
    // The composition stays that of the stream; the normal state replaces just temperature,
    // pressure and X.
    if (normal) {
        s.T = kNormalTemperature;
        s.P = kNormalPressure;
        s.X = 0;
    }
    double meanMolarMass = 0;
    return GetStreamDensityFromComponents(stream, 0, measured, taskUnits, s.T, s.P, s.X, density, meanMolarMass);
}

}  // namespace

bool GetMassTaskFlowFactor(int stream, bool measured, bool taskUnits, double& factor)
{
    factor = 1;
    const int basis = ValueAt(gTask.FlowBasis, stream);
    if (gTask.BalanceBasis != kBasisMass || basis == kBasisMass)
        return true;
    // The composition is resolved ahead of the switch, so a failure there also fails a volume
    // stream, whose factor is a density.
    Fractions x;
    if (!WetMoleFractions(stream, measured, taskUnits, x))
        return false;
    double f = 1;
    bool ok = true;
    // Kilograms per unit of the stream: the mean molar mass for kmol (18 means 18 kg per kmol),
    // the density for m3. Other bases keep 1.
    switch (basis) {
    case kBasisMoles: ok = GetMeanMWFromMoleFractions(x, TaskMolarMasses(), f, ZeroTolerance()); break;
    case kBasisVolume: ok = StreamDensity(stream, measured, taskUnits, false, f); break;
    case kBasisNormalVolume: ok = StreamDensity(stream, measured, taskUnits, true, f); break;
    default: break;
    }
    // factor is written on success alone, so a failed call leaves the 1 set at the top.
    if (ok)
        factor = f;
    return ok;
}

bool GetMolarTaskFlowFactor(int stream, bool measured, bool taskUnits, double& factor)
{
    factor = 1;
    const int basis = ValueAt(gTask.FlowBasis, stream);
    if (gTask.BalanceBasis != kBasisMoles || basis == kBasisMoles)
        return true;
    Fractions x;
    double m = 0;
    if (!WetMoleFractions(stream, measured, taskUnits, x)
        || !GetMeanMWFromMoleFractions(x, TaskMolarMasses(), m, ZeroTolerance()))
        return false;
    double rho = 0;
    switch (basis) {
    case kBasisMass: factor = 1 / m; return true;
    case kBasisVolume:
    case kBasisNormalVolume:
        if (!StreamDensity(stream, measured, taskUnits, basis == kBasisNormalVolume, rho))
            return false;
        // Mass per volume over mass per mole gives kmol per m3: 1.2 kg/m3 at 28.8 kg/kmol is about
        // 0.0417.
        factor = rho / m;
        return true;
    default: return true;
    }
}

bool GetStreamConcentrationFactor(int stream, double& factor, bool measured, bool taskUnits)
{
    factor = 1;
    const TaskModel& t = gTask;
    const int own = ValueAt(t.FlowBasis, stream);
    const int task = t.BalanceBasis;
    // A heat stream has no composition to convert, so it has to leave before the task routines ask
    // for one.
    if (ValueAt(t.Energy, stream) == 1 || own == task || task == kBasisCount
        || (task == kBasisVolume && own == kBasisNormalVolume))
        return true;
    switch (task) {
    case kBasisMass: return GetMassTaskFlowFactor(stream, measured, taskUnits, factor);
    case kBasisMoles: return GetMolarTaskFlowFactor(stream, measured, taskUnits, factor);
    case kBasisVolume: Beep(); return true;
    default: return true;
    }
}

}  // namespace voran
