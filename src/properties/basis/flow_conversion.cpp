/*
 * Converts flow values between units that may measure mass, volume or amount of substance.
 * ConvertStreamFlowValue brings a value in any unit into the stream's task unit, dividing by a
 * factor from the basis rules or, for volumes, from the density. ConvertStreamFlowBasis goes from
 * unit to unit and uses mass as the hub between the amount kinds. Both set the output to the input
 * value first and overwrite it after a successful conversion, so a failed call hands the input
 * back.
 */
#include "properties/basis/flow_conversion.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/basis/flow_basis.h"
#include "properties/basis/stream_composition.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_state.h"

namespace voran {

namespace {

// Writes the converted value into out; false when a unit has no factor.
bool Into(const UnitValue& v, double& out)
{
    // out is left untouched on failure; the callers rely on this to keep their preset value or
    // missing marker.
    if (!v.ok())
        return false;
    out = v.value();
    return true;
}

// The rate conversion of an intermediate value that exists.
bool RateInto(const QString& from, const QString& to, double value, double& out)
{
    // The check stops the missing marker from being scaled as if it were a flow.
    return !IsMissingValue(value) && Into(ConvertMassRate(from, to, value), out);
}

// Cubic metres per unit of the stream's own basis at the stream's state.
// The basis rules of a volume-balanced task keep a mass or molar stream's
// amount as it is, which would read a volume as a mass; a volume given for
// such a stream goes through its density instead.
bool VolumePerStreamAmount(int stream, bool measured, bool taskUnits, double& factor)
{
    factor = 1;
    const int basis = ValueAt(gTask.FlowBasis, stream);
    if (ValueAt(gTask.Energy, stream) == 1 || (basis != kBasisMass && basis != kBasisMoles))
        return true;
    const StreamState s = GetStreamTPX(stream, measured, taskUnits);
    double rho = 0, meanMolarMass = 0, molarMass = 1;
    if (!GetStreamDensityFromComponents(stream, 0, measured, taskUnits, s.T, s.P, s.X, rho, meanMolarMass)
        || rho <= 0)
        return false;
    if (basis == kBasisMoles && !GetStreamMeanMW(stream, s.T, s.P, measured, taskUnits, molarMass))
        return false;
    // molarMass stays 1 for a mass stream, giving m3 per kg. For a molar stream the result is m3
    // per kmol: 18 kg/kmol at 900 kg/m3 gives 0.02.
    factor = molarMass / rho;
    return true;
}

}  // namespace

bool ConvertStreamFlowValue(int stream, const QString& unit, double value, bool measured, bool taskUnits,
                            double& out)
{
    out = value;
    if (IsMissingValue(value))
        return true;
    TaskModel& t = gTask;
    const int amountKind = GetAmountKind(unit);
    double factor = 1;
    bool ok = true;
    if (amountKind == kBasisVolume) {
        ok = VolumePerStreamAmount(stream, measured, taskUnits, factor);
    } else {
        // GetStreamConcentrationFactor reads its target basis from gTask, so the unit's amount
        // kind stands in for the balance basis during the call. It is restored before the result
        // is tested, so a failure cannot leave the task altered.
        const int savedBasis = t.BalanceBasis;
        t.BalanceBasis = amountKind;
        ok = GetStreamConcentrationFactor(stream, factor, measured, taskUnits);
        t.BalanceBasis = savedBasis;
    }
    if (!ok)
        return false;
    // The factor is a divisor further down, so a value near zero is replaced by 1.
    if (IsNearZero(factor))
        factor = 1;
    // Heat flows go straight to the task unit; the factor plays no part for them.
    if (ValueAt(t.Energy, stream) == 1)
        return Into(ConvertToTaskUnit(t, QuantityCode::HF, unit, value, stream), out);
    // A stock holds an amount without a time, so it needs the mass kind and its units instead of
    // the rate ones.
    const bool stock = ValueAt(t.Stock, stream) == 1;
    const Kind kind = stock ? Kind::M : Kind::MF;
    const QString base = GetBasisUnitText(kind, amountKind);
    double inBase = 0;
    if (!Into(stock ? ConvertMass(unit, base, value) : ConvertMassRate(unit, base, value), inBase))
        return false;
    const QString streamBase = GetBasisUnitText(kind, ValueAt(t.FlowBasis, stream));
    // The factor is unit amount per stream amount, hence the division: 36 kg for a molar stream of
    // 18 kg/kmol gives 2 kmol, which is then expressed in the stream's task unit.
    return Into(ConvertToTaskUnit(t, QuantityCodeOf(kind), streamBase, inBase / factor, stream), out);
}

bool ConvertStreamFlowBasis(int stream, const QString& sourceUnit, const QString& targetUnit, double value,
                            double& out, bool measured)
{
    out = value;
    const QString source = sourceUnit.trimmed().toUpper();
    const QString target = targetUnit.trimmed().toUpper();
    if (source == target)
        return true;
    // Without a solution the calculated values cannot be used, so the caller's choice is
    // overridden.
    if (gTask.Solved != -1)
        measured = true;
    const int from = GetAmountKind(source);
    const int to = GetAmountKind(target);
    // Within one amount kind no density or molar mass is needed, so this works even for a stream
    // whose properties cannot be computed.
    if (from == to)
        return RateInto(source, target, value, out);

    const bool convert = gTask.InternalUnits != -1;
    const StreamState s = GetStreamTPX(stream, measured, convert);
    double wetness = 0, rho = 0, molarMass = 0;
    // A failed density or molar mass is not yet an error: zero just closes that path, and mass to
    // moles still works without a density.
    if (!GetStreamDensity(stream, s.code, s.T, s.P, s.X, wetness, measured, rho))
        rho = 0;
    if (!GetStreamMeanMW(stream, s.T, s.P, measured, convert, molarMass))
        molarMass = 0;
    // The source's time part is carried over to the hub units, so "T/H" leads to "/H". The change
    // of time unit is left to the last conversion into the target.
    const QString perTime =
        source.contains(QLatin1Char('/')) ? QLatin1Char('/') + source.section(QLatin1Char('/'), 1) : QString();
    const QString kg = GetBasisAmountUnit(kBasisMass) + perTime;
    const QString m3 = GetBasisAmountUnit(kBasisVolume) + perTime;
    const QString kmol = GetBasisAmountUnit(kBasisMoles) + perTime;
    double mass = kMissingValue, volume = kMissingValue, moles = kMissingValue;
    switch (from) {
    case kBasisMass:
        RateInto(source, kg, value, mass);
        break;
    case kBasisVolume:
        if (RateInto(source, m3, value, volume) && rho > 0)
            mass = volume * rho;
        break;
    case kBasisMoles:
        // a molar source in another molar unit is first taken into kmol
        if (RateInto(source, kmol, value, moles) && molarMass > 0)
            mass = moles * molarMass;
        break;
    default:
        Beep();
        return false;
    }
    // Mass fills in whatever the source did not give: 2 m3 at 900 kg/m3 is 1800 kg, and at 18
    // kg/kmol that is 100 kmol.
    if (!IsMissingValue(mass)) {
        if (IsMissingValue(volume) && rho > 0)
            volume = mass / rho;
        if (IsMissingValue(moles) && molarMass > 0)
            moles = mass / molarMass;
    }
    // A quantity that could not be derived is still the missing marker, which RateInto rejects, so
    // the call fails here.
    switch (to) {
    case kBasisMass: return RateInto(kg, target, mass, out);
    case kBasisVolume: return RateInto(m3, target, volume, out);
    case kBasisMoles: return RateInto(kmol, target, moles, out);
    default: Beep(); return false;
    }
}

}  // namespace voran
