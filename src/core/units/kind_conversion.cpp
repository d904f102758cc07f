/*
 * Converts values between a given unit and the task's or the internal unit, and checks entered
 * values against their measurement type. A quantity code or a unit is first mapped to a Route, and
 * convertAlong then calls the conversion for that route. Conversions to and from the task's units
 * share convertForKind, which passes auxiliary variables on to ConvertToDefaultUnit. Results
 * travel as UnitValue, so an unknown unit or kind reaches the caller as a failed result instead of
 * a number.
 */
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

// Names the conversion function to use, apart from the quantity code, because several codes share
// one: HF and Q both go by HeatFlow, C and X both by Concentration. A new entry needs a case in
// convertAlong, or it ends there as an unknown unit.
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

// The task's unit of a kind, for a value given in `unit`, and how to convert.
struct KindTarget {
    Route route = Route::Unknown;
    QString unit;       // the given unit, as the conversion reads it
    QString taskUnit;   // the task's unit of the kind
};

// Picks the route and the task's unit without converting anything. A code that is neither listed
// nor a result quantity comes back as Route::Unknown, which convertForKind reports as an unknown
// kind.
KindTarget targetOf(const TaskModel& task, QuantityCode quantity, const QString& unit, int index) {
    using Q = QuantityCode;
    const TaskUnits& u = task.Units;
    // The code S does not say which quantity the stream has, so it is looked up by index; for S
    // the index must therefore be the stream number.
    const Q q = quantity == Q::S ? ParseQuantityCode(StreamQuantityKind(task, index)) : quantity;
    const auto to = [&unit](Route route, const QString& taskUnit) { return KindTarget{route, unit, taskUnit}; };
    switch (q) {
        case Q::M: {
            // The target depends on the given unit: its amount kind decides which of the task's
            // units for M is used. Both texts then go through SplitUnit, so that ConvertMass gets
            // them in the same form.
            const QString amountUnit = GetVariableUnitText(u, Kind::M, GetAmountKind(unit));
            return KindTarget{Route::Amount, SplitUnit(unit), SplitUnit(amountUnit)};
        }
        case Q::MF: return to(Route::Rate, GetVariableUnitText(u, Kind::MF, GetAmountKind(unit)));
        case Q::HF:
        case Q::Q: return to(Route::HeatFlow, ComposeRateUnit(u.FlowRate, u.Energy));
        case Q::C: return to(Route::Concentration, u.Concentration);
        case Q::X: return to(Route::Concentration, u.Wetness);
        case Q::T: return to(Route::Temperature, u.Temperature);
        case Q::P: return to(Route::Pressure, u.Pressure);
        case Q::EPS:
        case Q::L: return to(Route::Length, u.Length);
        // The area unit is derived from the length unit: "m" gives "m^2".
        case Q::A: return to(Route::Area, u.Length + QStringLiteral("^2"));
        // No task unit is given, since convertForKind branches off for this route before taskUnit
        // is used.
        case Q::V: return to(Route::Auxiliary, QString());
        case Q::HTC: return to(Route::Htc, GetDefaultHtcUnit());
        case Q::NR:
        case Q::RE: return to(Route::Rate, u.FlowRate);
        case Q::CP: return to(Route::HeatCapacity, JoinUnits(u.SpecificEnergy, u.Temperature));
        case Q::SE: return to(Route::SpecificEnergy, u.SpecificEnergy);
        case Q::RH: return to(Route::Energy, u.Energy);
        case Q::D: return to(Route::Density, u.Density);
        case Q::DV: return to(Route::Viscosity, u.Viscosity);
        default: break;
    }
    // Result quantities have no conversion here, so their values pass through as they are.
    if (IsResultQuantity(q)) return to(Route::Unchanged, QString());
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
        // Auxiliary has been handled before this call, and Unknown has no conversion, so both fall
        // through to the unknown unit result.
        case Route::Auxiliary:
        case Route::Unknown: break;
    }
    return UnitValue::unknown(from);
}

struct CodeRoute {
    QuantityCode code;
    Route route;
};

// Returns the first matching entry. The caller's `otherwise` decides whether an unlisted quantity
// is an error (Unknown) or passes through (Unchanged).
template <std::size_t N>
Route routeOf(QuantityCode code, const CodeRoute (&routes)[N], Route otherwise) {
    for (const CodeRoute& entry : routes)
        if (code == entry.code) return entry.route;
    return otherwise;
}

// Between a unit and the internal unit of its kind or quantity.
UnitValue betweenInternal(const TaskModel& task, Route route, const QString& unit, const QString& internal,
                          bool towardsInternal, double value) {
    const QString& from = towardsInternal ? unit : internal;
    const QString& to = towardsInternal ? internal : unit;
    // This test comes before the route is used, so equal texts return the value even for
    // Route::Unknown.
    if (from == to) return UnitValue::of(value);
    return convertAlong(task, route, from, to, value);
}

UnitValue convertForKind(const TaskModel& task, QuantityCode quantity, const QString& unit, double value, int index,
                         bool intoTaskUnit) {
    // Must stay ahead of the unit lookup: the marker for a missing value would otherwise be scaled
    // into an ordinary number, and an empty entry with an odd unit would give an error.
    if (IsMissingValue(value)) return UnitValue::of(value);
    const KindTarget target = targetOf(task, quantity, unit, index);
    if (target.route == Route::Unknown) return UnitValue::unknownKind(quantity);
    if (target.route == Route::Auxiliary) return ConvertToDefaultUnit(task, index, value, unit, intoTaskUnit);
    // target.unit is the caller's unit in both directions; only the order of the two units
    // changes.
    return intoTaskUnit ? convertAlong(task, target.route, target.unit, target.taskUnit, value)
                        : convertAlong(task, target.route, target.taskUnit, target.unit, value);
}

}  // namespace

UnitValue ConvertToTaskUnit(const TaskModel& task, QuantityCode quantity, const QString& unit, double value,
                            int index) {
    return convertForKind(task, quantity, unit, value, index, true);
}

UnitValue ConvertToTaskUnit(QuantityCode quantity, const QString& unit, double value, int index) {
    return ConvertToTaskUnit(gTask, quantity, unit, value, index);
}

UnitValue ConvertFromTaskUnit(const TaskModel& task, QuantityCode quantity, const QString& unit, double value,
                              int index) {
    return convertForKind(task, quantity, unit, value, index, false);
}

UnitValue ConvertFromTaskUnit(QuantityCode quantity, const QString& unit, double value, int index) {
    return ConvertFromTaskUnit(gTask, quantity, unit, value, index);
}

// Finds the quantity from the unit text alone, with no kind or item given. A unit of quantity V
// goes on to ConvertToDefaultUnit with index 0, that is, without a particular auxiliary variable.
UnitValue ConvertValueToInternal(const TaskModel& task, double value, const QString& unit, bool towardsInternal) {
    if (IsMissingValue(value)) return UnitValue::of(value);
    const QString u = unit.trimmed().toUpper();
    QString subkind;
    using Q = QuantityCode;
    const Q quantity = ParseQuantityCode(IdentifyUnitQuantity(u, subkind));
    if (quantity == Q::V) return ConvertToDefaultUnit(task, 0, value, u, towardsInternal);
    static const CodeRoute kRoutes[] = {
        {Q::MF, Route::Rate},         {Q::HF, Route::HeatFlow},  {Q::T, Route::Temperature}, {Q::P, Route::Pressure},
        {Q::X, Route::Concentration}, {Q::HTC, Route::Htc},      {Q::SE, Route::SpecificEnergy},
        {Q::D, Route::Density},       {Q::DV, Route::Viscosity}, {Q::H, Route::Energy},      {Q::L, Route::Length}};
    // Unlisted quantities become Unknown here, so they fail unless the unit equals the internal
    // one.
    return betweenInternal(task, routeOf(quantity, kRoutes, Route::Unknown), u, GetDefaultUnit(task, quantity),
                           towardsInternal, value);
}

// Unlike ConvertValueToInternal, this lets the auxiliary variable's index take part in finding the
// quantity, covers amounts and counts, and passes unlisted quantities unchanged. An empty unit
// means that there is nothing to convert.
UnitValue ConvertToDefaultUnit(const TaskModel& task, int auxIndex, double value, const QString& unit,
                               bool towardsInternal) {
    const QString u = unit.trimmed().toUpper();
    if (u.isEmpty() || IsMissingValue(value)) return UnitValue::of(value);
    using Q = QuantityCode;
    const Q quantity = ParseQuantityCode(GetQuantityOfUnit(task, u, auxIndex));
    static const CodeRoute kRoutes[] = {
        {Q::M, Route::Amount},  {Q::ML, Route::Amount},    {Q::VL, Route::Amount},         {Q::CT, Route::Count},
        {Q::L, Route::Length},  {Q::DV, Route::Viscosity}, {Q::D, Route::Density},         {Q::H, Route::Energy},
        {Q::SE, Route::SpecificEnergy}, {Q::C, Route::Concentration}, {Q::HTC, Route::Htc}};
    // Dimensionless values (U) pass unchanged.
    return betweenInternal(task, routeOf(quantity, kRoutes, Route::Unchanged), u, GetDefaultUnit(task, quantity),
                           towardsInternal, value);
}

// Converts nothing: it returns the internal unit for the quantity of `unit` and fills in the
// quantity code and the task's unit. For a unit of quantity L, taskUnit becomes the task's length
// unit.
QString GetFunctionArgumentUnit(const TaskModel& task, int auxIndex, const QString& unit, QString& quantity,
                                QString& taskUnit) {
    using Q = QuantityCode;
    quantity = GetQuantityOfUnit(task, unit, auxIndex);
    const Q code = ParseQuantityCode(quantity);
    const TaskUnits& u = task.Units;
    const struct {
        Q quantity;
        const QString* unit;
    } kTaskUnits[] = {{Q::M, &u.Mass},          {Q::ML, &u.Amount}, {Q::VL, &u.Volume},  {Q::CT, &u.Count},
                      {Q::C, &u.Concentration}, {Q::L, &u.Length},  {Q::D, &u.Density},  {Q::DV, &u.Viscosity},
                      {Q::H, &u.Energy},        {Q::SE, &u.SpecificEnergy}};
    // Stays "1" for a quantity that is not in the table, just as an empty internal unit is
    // returned as "1".
    taskUnit = QStringLiteral("1");
    for (const auto& entry : kTaskUnits) {
        if (code == entry.quantity) taskUnit = *entry.unit;
    }
    const QString internal = GetDefaultUnit(task, code);
    return internal.isEmpty() ? QStringLiteral("1") : internal;
}

// Brings the value to a base scale where its kind has one (fraction, kelvin, pascal) and applies
// the limits of the type letter there. Stream kinds are never refused. zeroMeasurement tells the
// caller of a valid "M" value that is practically zero, and stays false when the value is refused.
bool IsValueValidForType(const TaskModel& task, Kind k, const QString& type, const QString& unit, double value,
                         bool& zeroMeasurement) {
    zeroMeasurement = false;
    // An empty type matches none of the letters, so only the limits that hold for every type
    // apply.
    const QChar letter = type.isEmpty() ? QChar() : type.at(0).toUpper();
    const bool notMeasured = letter == QLatin1Char('N');
    double b = 0.0;
    bool invalid = false;
    double offset, factor;
    if (IsStreamKind(k)) {
        b = value;
    } else if (k == Kind::C || k == Kind::X) {
        b = ConcentrationToFraction(unit, value, factor);
        // The upper limit holds for fixed values only: a fraction of 1.2 leaves 0.2 after
        // subtracting 1.0 and is refused for "F", but accepted for "M". An unmeasured value must
        // not be zero.
        invalid = (notMeasured && IsNearZero(b)) || (letter == QLatin1Char('F') && (IsNegative(b) || IsPositive(b - 1.0)));
    } else if (k == Kind::T) {
        b = TemperatureToKelvin(unit, value, offset, factor);
        // Applies to every type: -280 °C is -6.85 K and is refused.
        invalid = !IsPositive(b);
    } else if (k == Kind::P) {
        // The reference pressure comes from the task, so the outcome can depend on the task as
        // well as on the value and unit.
        b = PressureToPascal(unit, value, pressureReferenceOf(task), offset, factor);
        invalid = !IsPositive(b);
    } else if (k == Kind::EPS) {
        b = value;
        // Tested in the given unit: a negative value is refused for every type, zero only for "N".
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
