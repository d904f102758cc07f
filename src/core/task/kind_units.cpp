#include "core/task/kind_units.h"

#include "core/task/kind_codes.h"
#include "core/task/measurement_spec.h"
#include "core/task/task_model.h"
#include "core/units/kind_conversion.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"

namespace voran {

namespace {

bool IsResultCode(const QString& kind)
{
    static const char* const kResults[] = {"QMIN", "CHI", "IT", "STAT", "FREE", "RED", "UO", "VARI", "QMIN2", "INDEP"};
    for (const char* code : kResults)
        if (kind == QLatin1String(code))
            return true;
    return false;
}

QString KindUnit(const QString& kind)
{
    const TaskUnits& u = gTask.Units;
    auto is = [&](const char* code) { return kind == QLatin1String(code); };
    if (is("MF")) return u.FlowRate;
    if (is("HF") || is("Q")) return ComposeRateUnit(u.FlowRate, u.Energy);
    if (is("M")) return SplitUnit(u.FlowRate);
    if (is("C")) return u.Concentration;
    if (is("T")) return u.Temperature;
    if (is("P")) return u.Pressure;
    if (is("X")) return u.Wetness;
    if (is("V")) return QStringLiteral("1");
    if (is("L") || is("EPS")) return u.Length;
    if (is("A")) return u.Length.isEmpty() ? QString() : u.Length + QStringLiteral("^2");
    if (is("D")) return u.Density;
    if (is("DV")) return u.Viscosity;
    if (is("F")) return QStringLiteral("kJ, kg, C");
    if (is("HTC")) return GetDefaultHtcUnit();
    if (is("SE")) return u.SpecificEnergy;
    if (is("RH")) return u.Energy;
    if (is("PC"))
        return !u.Pressure.isEmpty() && !u.FlowRate.isEmpty() ? u.Pressure + QStringLiteral(", ") + u.FlowRate
                                                                : u.Pressure;
    if (is("CP")) return JoinUnits(u.SpecificEnergy, u.Temperature);
    if (is("NR") || is("RE")) return CopyUnitText(u.FlowRate);
    if (IsResultCode(kind)) return QStringLiteral("1");
    return QString();
}

// The unit of a stream: heat flow for an energy stream, else the amount (stock
// stream) or flow rate of its flow basis.
QString StreamUnit(int stream)
{
    const TaskModel& t = gTask;
    if (ValueAt(t.Energy, stream) == 1)
        return KindUnit(KindCode(Kind::HF));
    const Kind quantity = ValueAt(t.Stock, stream) == 1 ? Kind::M : Kind::MF;
    return GetVariableUnitText(t.Units, quantity, ValueAt(t.FlowBasis, stream));
}

}  // namespace

QString GetKindUnit(const QString& kind, bool inBrackets)
{
    const QString unit = KindUnit(kind);
    if (unit.isEmpty() || !inBrackets)
        return unit;
    return QStringLiteral(" [") + unit + QLatin1Char(']');
}

QString GetVariableUnit(Kind kind, int first)
{
    const TaskModel& t = gTask;
    switch (kind) {
    case Kind::S:
        return StreamUnit(first);
    case Kind::MF:
    case Kind::M:
        return GetVariableUnitText(t.Units, kind, ValueAt(t.FlowBasis, first));
    case Kind::EPS:
        return t.Units.Length;
    case Kind::V: {
        // The quantity follows the unit part of the variable's measurement
        // definition, else the variable's use in the component data.
        const QString unit = ParseStoredMeasurementSpec(ValueAt(t.Auxiliaries.Source, first), QString()).Unit;
        QString quantity, taskUnit;
        return GetFunctionArgumentUnit(t, first, unit, quantity, taskUnit);
    }
    case Kind::IMB:
        return QString();
    case Kind::Result:
        return QStringLiteral("1");  // as every result code's unit
    default:
        return GetKindUnit(KindCode(kind));
    }
}

QString GetValueTextUnit(Kind kind, int item)
{
    const TaskUnits& u = gTask.Units;
    switch (kind) {
    case Kind::S: return StreamUnit(item);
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
    static const char* const kUnits[] = {"%/100", "%", "PPT", "PPM"};
    for (const char* unit : kUnits) {
        const qsizetype at = text.indexOf(QLatin1String(unit));
        if (at == 0 || at == 1)
            return QLatin1String(unit);
    }
    return QString();
}

}  // namespace voran
