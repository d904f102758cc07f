#include "core/units/kind_conversion.h"

#include "core/task/kind_codes.h"
#include "core/units/task_units.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_conversion.h"
#include "core/units/unit_factor_cache.h"
#include "core/units/unit_factors.h"
#include "core/units/unit_recognition.h"
#include "core/util/zero_tolerance.h"

#include <cmath>

namespace voran {
namespace {

enum class Route {
    Unknown,
    Unchanged,
    Amount,
    Count,
    Rate,
    HeatFlow,
    Concentration,
    Temperature,
    Pressure,
    Length,
    Area,
    Auxiliary,
    Htc,
    HeatCapacity,
    SpecificEnergy,
    Energy,
    Density,
    Viscosity,
};

bool isResultCode(const QString& kind) {
    static const char* const kCodes[] = {"QMIN", "CHI", "IT", "STAT", "FREE", "RED", "UO", "VARI", "QMIN2", "INDEP"};
    for (const char* code : kCodes)
        if (kind == QLatin1String(code)) return true;
    return false;
}

// The task's unit of a kind, for a value given in `unit`, and how to convert.
struct KindTarget {
    Route route = Route::Unknown;
    QString unit;       // the given unit, as the conversion reads it
    QString taskUnit;   // the task's unit of the kind
};

KindTarget targetOf(const TaskModel& task, const QString& kind, const QString& unit, int index) {
    const TaskUnits& u = task.Units;
    QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("S")) k = StreamQuantityKind(task, index);
    const auto is = [&k](const char* code) { return k == QLatin1String(code); };
    const auto to = [&unit](Route route, const QString& taskUnit) { return KindTarget{route, unit, taskUnit}; };
    if (is("M")) {
        const QString amountUnit = GetVariableUnitText(u, Kind::M, GetAmountKind(unit));
        return KindTarget{Route::Amount, SplitUnit(unit), SplitUnit(amountUnit)};
    }
    if (is("MF")) return to(Route::Rate, GetVariableUnitText(u, Kind::MF, GetAmountKind(unit)));
    if (is("HF") || is("Q")) return to(Route::HeatFlow, ComposeRateUnit(u.FlowRate, u.Energy));
    if (is("C")) return to(Route::Concentration, u.Concentration);
    if (is("X")) return to(Route::Concentration, u.Wetness);
    if (is("T")) return to(Route::Temperature, u.Temperature);
    if (is("P")) return to(Route::Pressure, u.Pressure);
    if (is("EPS") || is("L")) return to(Route::Length, u.Length);
    if (is("A")) return to(Route::Area, u.Length + QStringLiteral("^2"));
    if (is("V")) return to(Route::Auxiliary, QString());
    if (is("HTC")) return to(Route::Htc, GetDefaultHtcUnit());
    if (is("NR") || is("RE")) return to(Route::Rate, u.FlowRate);
    if (is("CP")) return to(Route::HeatCapacity, JoinUnits(u.SpecificEnergy, u.Temperature));
    if (is("SE")) return to(Route::SpecificEnergy, u.SpecificEnergy);
    if (is("RH")) return to(Route::Energy, u.Energy);
    if (is("D")) return to(Route::Density, u.Density);
    if (is("DV")) return to(Route::Viscosity, u.Viscosity);
    if (isResultCode(k)) return to(Route::Unchanged, QString());
    return KindTarget{};
}

UnitValue convertAlong(const TaskModel& task, Route route, const QString& from, const QString& to, double value) {
    switch (route) {
        case Route::Amount: return ConvertMass(from, to, value);
        case Route::Rate: return ConvertMassRate(from, to, value);
        case Route::HeatFlow: return ConvertHeatFlow(from, to, value);
        case Route::Concentration: return ConvertConcentration(from, to, value);
        case Route::Temperature: return UnitValue::of(ConvertTemperature(from, to, value));
        case Route::Pressure: return UnitValue::of(ConvertPressure(task, from, to, value));
        case Route::Length: return ConvertLength(from, to, value);
        case Route::Area: return ConvertArea(from, to, value);
        case Route::Htc: return ConvertCompoundUnitValue(from, to, value);
        case Route::HeatCapacity: return ConvertCompoundUnit(from, to, value);
        case Route::SpecificEnergy: return ConvertSpecificEnergy(from, to, value);
        case Route::Energy: return ConvertEnergy(from, to, value);
        case Route::Density: return ConvertDensity(from, to, value);
        case Route::Viscosity: return ConvertDynamicViscosity(from, to, value);
        case Route::Count: return UnitValue::of(ConvertCount(from, to, value));
        case Route::Unchanged: return UnitValue::of(value);
        case Route::Auxiliary:
        case Route::Unknown: break;
    }
    return UnitValue::unknown(from);
}

struct CodeRoute {
    const char* code;
    Route route;
};

template <std::size_t N>
Route routeOf(const QString& code, const CodeRoute (&routes)[N], Route otherwise) {
    for (const CodeRoute& entry : routes)
        if (code == QLatin1String(entry.code)) return entry.route;
    return otherwise;
}

// Between a unit and the internal unit of its kind or quantity.
UnitValue betweenInternal(const TaskModel& task, Route route, const QString& unit, const QString& internal,
                          bool towardsInternal, double value) {
    const QString& from = towardsInternal ? unit : internal;
    const QString& to = towardsInternal ? internal : unit;
    if (from == to) return UnitValue::of(value);
    return convertAlong(task, route, from, to, value);
}

UnitValue convertForKind(const TaskModel& task, const QString& kind, const QString& unit, double value, int index,
                         bool intoTaskUnit) {
    if (IsMissingValue(value)) return UnitValue::of(value);
    const KindTarget target = targetOf(task, kind, unit, index);
    if (target.route == Route::Unknown) return UnitValue::unknownKind(kind.trimmed().toUpper());
    if (target.route == Route::Auxiliary) return ConvertToDefaultUnit(task, index, value, unit, intoTaskUnit);
    return intoTaskUnit ? convertAlong(task, target.route, target.unit, target.taskUnit, value)
                        : convertAlong(task, target.route, target.taskUnit, target.unit, value);
}

}  // namespace

UnitValue ConvertToTaskUnit(const TaskModel& task, const QString& kind, const QString& unit, double value, int index) {
    return convertForKind(task, kind, unit, value, index, true);
}

UnitValue ConvertToTaskUnit(const QString& kind, const QString& unit, double value, int index) {
    return ConvertToTaskUnit(gTask, kind, unit, value, index);
}

UnitValue ConvertFromTaskUnit(const TaskModel& task, const QString& kind, const QString& unit, double value,
                              int index) {
    return convertForKind(task, kind, unit, value, index, false);
}

UnitValue ConvertFromTaskUnit(const QString& kind, const QString& unit, double value, int index) {
    return ConvertFromTaskUnit(gTask, kind, unit, value, index);
}

UnitValue ConvertValueToInternal(const TaskModel& task, double value, const QString& unit, bool towardsInternal) {
    if (IsMissingValue(value)) return UnitValue::of(value);
    const QString u = unit.trimmed().toUpper();
    QString subkind;
    const QString kind = IdentifyUnitQuantity(u, subkind);
    if (kind == QLatin1String("V")) return ConvertToDefaultUnit(task, 0, value, u, towardsInternal);
    static const CodeRoute kRoutes[] = {
        {"MF", Route::Rate},           {"HF", Route::HeatFlow}, {"T", Route::Temperature}, {"P", Route::Pressure},
        {"X", Route::Concentration},   {"HTC", Route::Htc},     {"SE", Route::SpecificEnergy},
        {"D", Route::Density},         {"DV", Route::Viscosity}, {"H", Route::Energy},     {"L", Route::Length}};
    return betweenInternal(task, routeOf(kind, kRoutes, Route::Unknown), u, GetDefaultUnit(task, kind),
                           towardsInternal, value);
}

UnitValue ConvertToDefaultUnit(const TaskModel& task, int auxIndex, double value, const QString& unit,
                               bool towardsInternal) {
    const QString u = unit.trimmed().toUpper();
    if (u.isEmpty() || IsMissingValue(value)) return UnitValue::of(value);
    const QString quantity = GetQuantityOfUnit(task, u, auxIndex);
    static const CodeRoute kRoutes[] = {
        {"M", Route::Amount},  {"ML", Route::Amount},   {"VL", Route::Amount},      {"CT", Route::Count},
        {"L", Route::Length},  {"DV", Route::Viscosity}, {"D", Route::Density},     {"H", Route::Energy},
        {"SE", Route::SpecificEnergy}, {"C", Route::Concentration}, {"HTC", Route::Htc}};
    // Dimensionless values (U) pass unchanged.
    return betweenInternal(task, routeOf(quantity, kRoutes, Route::Unchanged), u, GetDefaultUnit(task, quantity),
                           towardsInternal, value);
}

QString GetFunctionArgumentUnit(const TaskModel& task, int auxIndex, const QString& unit, QString& quantity,
                                QString& taskUnit) {
    quantity = GetQuantityOfUnit(task, unit, auxIndex);
    const TaskUnits& u = task.Units;
    const struct {
        const char* quantity;
        const QString* unit;
    } kTaskUnits[] = {{"M", &u.Mass},       {"ML", &u.Amount},        {"VL", &u.Volume},   {"CT", &u.Count},
                      {"C", &u.Concentration}, {"L", &u.Length},      {"D", &u.Density},   {"DV", &u.Viscosity},
                      {"H", &u.Energy},     {"SE", &u.SpecificEnergy}};
    taskUnit = QStringLiteral("1");
    for (const auto& entry : kTaskUnits) {
        if (quantity == QLatin1String(entry.quantity)) taskUnit = *entry.unit;
    }
    const QString internal = GetDefaultUnit(task, quantity);
    return internal.isEmpty() ? QStringLiteral("1") : internal;
}

bool IsValueValidForType(const TaskModel& task, Kind k, const QString& type, const QString& unit, double value,
                         bool& zeroMeasurement) {
    zeroMeasurement = false;
    const QChar letter = type.isEmpty() ? QChar() : type.at(0).toUpper();
    const bool notMeasured = letter == QLatin1Char('N');
    double b = 0.0;
    bool invalid = false;
    double offset, factor;
    if (IsStreamKind(k)) {
        b = value;
    } else if (k == Kind::C || k == Kind::X) {
        b = ConcentrationToFraction(unit, value, factor);
        invalid = (notMeasured && IsNearZero(b)) || (letter == QLatin1Char('F') && (IsNegative(b) || IsPositive(b - 1.0)));
    } else if (k == Kind::T) {
        b = TemperatureToKelvin(unit, value, offset, factor);
        invalid = !IsPositive(b);
    } else if (k == Kind::P) {
        b = PressureToPascal(unit, value, pressureReferenceOf(task), offset, factor);
        invalid = !IsPositive(b);
    } else if (k == Kind::EPS) {
        b = value;
        invalid = IsNegative(b) || (notMeasured && IsNearZero(b));
    } else if (k == Kind::V) {
        b = value;
        invalid = notMeasured && IsNearZero(b);
    }
    if (invalid) return false;
    zeroMeasurement = letter == QLatin1Char('M') && IsNearZero(b);
    return true;
}

}  // namespace voran
