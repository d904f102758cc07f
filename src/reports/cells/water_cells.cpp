// R cells of water and steam properties: two stored inputs of the task read
// slot by slot, converted to kelvin, pascal and liquid fraction, and the
// property of the IF97 water methods computed for each slot.
#include "reports/cells/variable_cells.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace voran {

namespace {

// The name of an input without its marker ("T|T101" gives T101).
QString InputName(const QString& field)
{
    const qsizetype bar = field.indexOf(u'|');
    return (bar < 0 ? field : field.mid(bar + 1)).trimmed();
}

// The values of one input in internal units; nothing where a slot is missing.
using InputSlots = std::vector<std::optional<double>>;

// The letter picks the conversion: T goes to kelvin, P to pascal, and anything else is treated as
// a concentration and becomes a fraction.
std::optional<double> ToInternal(QChar quantity, const QString& unit, double value)
{
    // Without a stored unit the number passes through unchanged, so it is taken to be in internal
    // units already.
    if (unit.isEmpty())
        return value;
    double offset = 0, factor = 1;
    switch (quantity.unicode()) {
    case u'T':
        return TemperatureToKelvin(unit, value, offset, factor);
    case u'P':
        // The pressure reference comes from gTask, so the task that owns the value must still be
        // the loaded one here.
        return PressureToPascal(unit, value, pressureReferenceOf(gTask), offset, factor);
    default:
        return ConcentrationToFraction(unit, value, factor);
    }
}

// Reads one input through the cell's record, changed for the read and put
// back afterwards.
InputSlots ReadInput(ReportCodeCell& cell, QChar quantity, const QString& name, const ReportCellRun& run)
{
    // The guard copies the whole record before the first change and writes it back on leaving the
    // function, so the second input starts from an unaltered record.
    const auto restore = qScopeGuard([&cell, kept = cell] { cell = kept; });
    cell.Qualifier = QString(quantity);
    cell.Item = name;
    // Component still holds the text of the second input, such as "P|P101", which must not go
    // along into the read of a single variable.
    cell.Component.clear();
    const Slots values = ReadVariableCellValues(cell, QString(), run);
    const QString unit = ReadVariableCellUnit(cell, run);
    InputSlots input;
    for (const QVariant& v : values) {
        double x = 0;
        // A gap becomes an empty entry instead of being dropped, so that index k means the same
        // slot in both inputs.
        if (!v.isValid() || v.toString().isEmpty() || !TryParseNumber(v, x))
            input.push_back(std::nullopt);
        else
            input.push_back(ToInternal(quantity, unit, x));
    }
    return input;
}

struct WaterState {
    int Model = 0;
    double T = 0, P = 0, X = 0;
    bool HasT = false, HasP = false;
};

QVariant PhaseText(const WaterState& s)
{
    double fraction = 0;
    bool failed = false;
    GetWaterDensity(s.Model, s.T, s.P, s.X, fraction, failed);
    if (failed)
        return QStringLiteral("Unknown");
    if (fraction <= 0)
        return QStringLiteral("Steam");
    // A full liquid fraction counts as ice only strictly between the two limits: 260 K gives
    // "Ice", 273.15 K gives "Water". A state without a temperature input gives "Water".
    if (fraction >= 1)
        return s.HasT && s.T > 41.17 && s.T < 273.15 ? QStringLiteral("Ice") : QStringLiteral("Water");
    return QStringLiteral("Mixed");
}

// The property of one slot; empty when the routine fails or the property
// needs an input the model does not have.
QVariant WaterProperty(const QString& property, const WaterState& s)
{
    bool failed = false;
    double second = 0, density = 0;
    double value = 0;
    int status = 0, region = 0;
    if (property == QLatin1String("H") || property == QLatin1String("DH")) {
        value = GetWaterEnthalpy(s.Model, s.T, s.P, s.X, second, failed, region);
        if (property == QLatin1String("DH"))
            value = second;
    } else if (property == QLatin1String("CP")) {
        value = GetWaterHeatCapacity(s.Model, s.T, s.P, s.X, failed);
    } else if (property == QLatin1String("S")) {
        value = GetWaterEntropy(s.Model, s.T, s.P, s.X, failed);
    } else if (property == QLatin1String("D") || property == QLatin1String("X")) {
        value = GetWaterDensity(s.Model, s.T, s.P, s.X, second, failed);
        if (property == QLatin1String("X"))
            value = second;
    } else if (property == QLatin1String("DV") || property == QLatin1String("KV")) {
        value = GetWaterViscosity(s.Model, s.T, s.P, s.X, second, density, failed);
        if (property == QLatin1String("KV")) {
            // Checked before the division, because a failed call or a density of 0 leaves no
            // usable divisor.
            if (failed || density <= 0)
                return QVariant();
            value /= density;
        }
    } else if (property == QLatin1String("SP")) {
        // A state built from pressure and liquid fraction leaves T at 0, which must not be taken
        // for a temperature. ST guards P in the same way.
        if (!s.HasT)
            return QVariant();
        value = GetSaturationPressure(0, kModelH2OTX, s.T, failed, status);
    } else if (property == QLatin1String("ST")) {
        if (!s.HasP)
            return QVariant();
        value = GetSaturationTemperature(0, kModelH2OPX, s.P, failed, status);
    } else if (property == QLatin1String("PH")) {
        // The phase is a text and reports a failed call as "Unknown", where the numeric properties
        // leave the slot empty.
        return PhaseText(s);
    } else {
        return QVariant();
    }
    return failed ? QVariant() : QVariant(value);
}

}  // namespace

int WaterPropertyModel(const ReportCodeCell& cell)
{
    const QString kind = cell.Qualifier.toUpper();
    // H2OV and H2OL are tested before H2O because both contain it; "D|H2OV" would otherwise be
    // sorted by its input markers.
    if (kind.contains(QStringLiteral("H2OV")))
        return kModelH2OVTP;
    if (kind.contains(QStringLiteral("H2OL")))
        return kModelH2OLTP;
    if (!kind.contains(QStringLiteral("H2O")))
        return 0;
    if (cell.Item.toUpper().contains(QStringLiteral("P|")))
        return kModelH2OPX;
    // Must come before the T| test: an item "T|T101" with a component "X|X101" fits both, and the
    // later test would take the second input for a pressure.
    if (cell.Component.toUpper().contains(QStringLiteral("X|")))
        return kModelH2OTX;
    if (cell.Item.toUpper().contains(QStringLiteral("T|")))
        return kModelH2OTP;
    return 0;
}

Slots EvaluateWaterPropertyCell(ReportCodeCell& record, int model, const ReportCellRun& run)
{
    const ReportCodeCell cell = record;
    const QString kind = cell.Qualifier.trimmed().toUpper();
    const qsizetype bar = kind.indexOf(u'|');
    // "D|H2O" gives D; a kind text without a bar, such as "H2O", gives the enthalpy H.
    const QString property = bar < 0 ? QStringLiteral("H") : kind.left(bar).trimmed();
    // The quantities of the two inputs by the model.
    const QChar first = model == kModelH2OPX ? u'P' : u'T';
    // Model -1 reads P and X, model -2 reads T and X, and the remaining models read T and P.
    const QChar second = model == kModelH2OPX || model == kModelH2OTX ? u'X' : u'P';
    const InputSlots a = ReadInput(record, first, InputName(cell.Item), run);
    const InputSlots b = ReadInput(record, second, InputName(cell.Component), run);
    Slots result(std::min(a.size(), b.size()));
    for (size_t k = 0; k < result.size(); ++k) {
        if (!a[k] || !b[k])
            continue;
        // A fresh state for each slot keeps the quantity that was not read at 0, with its flag
        // telling it from a real value.
        WaterState s;
        s.Model = model;
        (first == u'P' ? s.P : s.T) = *a[k];
        (second == u'X' ? s.X : s.P) = *b[k];
        s.HasT = first == u'T';
        s.HasP = first == u'P' || second == u'P';
        result[k] = WaterProperty(property, s);
    }
    return result;
}

}  // namespace voran
