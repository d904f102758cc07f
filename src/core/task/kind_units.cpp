/*
 * Finds the unit text of a quantity or of a single task variable. KindUnit is the base and maps a
 * quantity code to one of the task's unit settings, to a text composed from them or to a fixed
 * text. GetVariableUnit adds what depends on the item, such as a stream's flow basis, and falls
 * back on KindUnit for the other kinds. FindConcentrationUnit stands apart and reads a unit from
 * the start of a text.
 */
#include "core/task/kind_units.h"

#include "core/task/kind_codes.h"
#include "core/task/measurement_spec.h"
#include "core/task/task_model.h"
#include "core/units/kind_conversion.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"

namespace voran {

namespace {

QString KindUnit(const TaskUnits& u, QuantityCode quantity)
{
    using Q = QuantityCode;
    switch (quantity) {
    case Q::MF: return u.FlowRate;
    // Heat flows have no setting of their own; their unit follows both the flow rate and the
    // energy unit.
    case Q::HF:
    case Q::Q: return ComposeRateUnit(u.FlowRate, u.Energy);
    case Q::M: return SplitUnit(u.FlowRate);
    case Q::C: return u.Concentration;
    case Q::T: return u.Temperature;
    case Q::P: return u.Pressure;
    case Q::X: return u.Wetness;
    case Q::V: return QStringLiteral("1");
    case Q::L:
    case Q::EPS: return u.Length;
    // Without a length unit the result stays empty instead of a bare "^2".
    case Q::A: return u.Length.isEmpty() ? QString() : u.Length + QStringLiteral("^2");
    case Q::D: return u.Density;
    case Q::DV: return u.Viscosity;
    case Q::F: return QStringLiteral("kJ, kg, C");
    case Q::HTC: return GetDefaultHtcUnit();
    case Q::SE: return u.SpecificEnergy;
    case Q::RH: return u.Energy;
    case Q::PC:
        // The flow rate is added only when both units are set, as in "bar, kg/h"; otherwise the
        // pressure unit stands alone, even if it is empty.
        return !u.Pressure.isEmpty() && !u.FlowRate.isEmpty() ? u.Pressure + QStringLiteral(", ") + u.FlowRate
                                                                : u.Pressure;
    case Q::CP: return JoinUnits(u.SpecificEnergy, u.Temperature);
    case Q::NR:
    case Q::RE: return CopyUnitText(u.FlowRate);
    default: return IsResultQuantity(quantity) ? QStringLiteral("1") : QString();
    }
}

// The unit of a stream: heat flow for an energy stream, else the amount (stock
// stream) or flow rate of its flow basis.
QString StreamUnit(const TaskModel& t, int stream)
{
    // Tested first, because an energy stream has a heat flow unit whatever its stock mark and flow
    // basis say.
    if (ValueAt(t.Energy, stream) == 1)
        return KindUnit(t.Units, QuantityCode::HF);
    const Kind quantity = ValueAt(t.Stock, stream) == 1 ? Kind::M : Kind::MF;
    return GetVariableUnitText(t.Units, quantity, ValueAt(t.FlowBasis, stream));
}

}  // namespace

QString GetKindUnit(QuantityCode quantity, bool inBrackets)
{
    const QString unit = KindUnit(gTask.Units, quantity);
    // An empty unit must not turn into " []". With brackets, "bar" becomes " [bar]", its leading
    // space ready for a caption in front.
    if (unit.isEmpty() || !inBrackets)
        return unit;
    return QStringLiteral(" [") + unit + QLatin1Char(']');
}

QString GetVariableUnit(Kind kind, int first)
{
    return GetVariableUnit(gTask, kind, first);
}

QString GetVariableUnit(const TaskModel& t, Kind kind, int first)
{
    switch (kind) {
    // S leaves the quantity open, so the stream's own marks decide it; MF and M already name it
    // and need only the flow basis.
    case Kind::S:
        return StreamUnit(t, first);
    case Kind::MF:
    case Kind::M:
        return GetVariableUnitText(t.Units, kind, ValueAt(t.FlowBasis, first));
    case Kind::EPS:
        return t.Units.Length;
    case Kind::V: {
        // The quantity follows the unit part of the variable's measurement
        // definition, else the variable's use in the component data.
        const QString unit = ParseStoredMeasurementSpec(ValueAt(t.Auxiliaries.Source, first), QString()).Unit;
        // The call fills these two, but only the unit it returns is used here.
        QString quantity, taskUnit;
        return GetFunctionArgumentUnit(t, first, unit, quantity, taskUnit);
    }
    case Kind::IMB:
        return QString();
    case Kind::Result:
        return QStringLiteral("1");  // as every result code's unit
    default:
        return KindUnit(t.Units, QuantityCodeOf(kind));
    }
}

// Unlike GetVariableUnit, this gives "1" for V without reading its definition, and "" for kinds
// outside the switch.
QString GetValueTextUnit(Kind kind, int item)
{
    const TaskUnits& u = gTask.Units;
    switch (kind) {
    case Kind::S: return StreamUnit(gTask, item);
    case Kind::C: return u.Concentration;
    case Kind::T: return u.Temperature;
    case Kind::P: return u.Pressure;
    case Kind::X: return u.Wetness;
    case Kind::EPS: return u.Length;
    case Kind::V: return QStringLiteral("1");
    default: return QString();
    }
}

QString FindConcentrationUnit(const QString& text)
{
    // "%/100" must come before "%", which would otherwise match at the same place and win.
    static const char* const kUnits[] = {"%/100", "%", "PPT", "PPM"};
    for (const char* unit : kUnits) {
        const qsizetype at = text.indexOf(QLatin1String(unit));
        // The unit may have one character before it, such as a space: " PPM" is found, "5 PPM" at
        // index 2 is not. A missing unit gives -1 and is passed over.
        if (at == 0 || at == 1)
            return QLatin1String(unit);
    }
    return QString();
}

}  // namespace voran
