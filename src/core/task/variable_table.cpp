/*
 * Carries the rows of a results table into gTask. Each row is parsed, matched to a task variable
 * by kind and name, converted to the task's unit and then written as type, measured value and
 * tolerance. All conversions of a row come before its first write, so a unit error leaves that row
 * untouched while earlier rows stay changed.
 */
#include "core/task/variable_table.h"

#include "core/platform/number_formats.h"
#include "core/task/kind_codes.h"
#include "core/task/kind_units.h"
#include "core/task/variable_access.h"
#include "core/units/kind_conversion.h"
#include "core/units/unit_value.h"
#include "core/util/number_parse.h"

namespace voran {

namespace {

// A cell without a complete bracket pair is taken whole as the unit, so "[kg/h]" and "kg/h" give
// the same text.
QString UnitOf(const QString& cell)
{
    const int open = cell.indexOf(u'[');
    const int close = cell.indexOf(u']', open + 1);
    if (open >= 0 && close > open)
        return cell.mid(open + 1, close - open - 1).trimmed();
    return cell.trimmed();
}

}  // namespace

bool FindTableVariable(Kind kind, const QString& name, int& first, int& second)
{
    first = second = 0;
    if (name.isEmpty() || !IsMeasuredVariableKind(kind))
        return false;
    if (kind == Kind::C) {
        // "CO2<Flue gas>" gives the stream "Flue gas" here and the component "CO2" below; both
        // must be found.
        first = FindVariableIndex(Kind::S, name.section(u'<', 1).section(u'>', 0, 0).trimmed());
        second = FindVariableIndex(Kind::C, QString(), name.section(u'<', 0, 0).trimmed());
        return first > 0 && second > 0;
    }
    first = FindVariableIndex(VariableListKind(kind), name);
    return first > 0;
}

int ApplyVariableTable(const Table2D<QString>& table, int mode)
{
    Q_UNUSED(mode);
    for (int r = 1; r <= table.Upper1(); ++r) {
        const Kind kind = ParseKind(table.At(r, 0).trimmed().toUpper());
        const QString name = table.At(r, 1).trimmed();
        if (name.isEmpty() || !IsMeasuredVariableKind(kind))
            continue;
        const QString type = table.At(r, 3).trimmed().left(1).toUpper();
        double value = 0;
        TryParseNumber(table.At(r, 4).trimmed(), value);
        // The unit cell of an auxiliary variable is not read; its value is converted under the
        // unit "1".
        QString unit = kind == Kind::V ? QStringLiteral("1") : UnitOf(table.At(r, 8));
        const double tolerance = ParseTolerance(type, table.At(r, 5).trimmed());

        int first = 0, second = 0;
        const bool found = FindTableVariable(kind, name, first, second);
        if (kind == Kind::C)
            unit = FindConcentrationUnit(unit);
        const UnitValue converted = ConvertToTaskUnit(QuantityCodeOf(kind), unit, value, first);
        if (!converted)
            return -kUnitDivisionErrorNumber;
        double error = tolerance;
        // Units with an offset need the difference: 20 °C with tolerance 2 becomes 68 and 71.6 °F,
        // so the error is 3.6, while converting 2 alone would give 35.6. A tolerance of zero or
        // below is kept as parsed.
        if (tolerance > 0) {
            const UnitValue upper = ConvertToTaskUnit(QuantityCodeOf(kind), unit, value + tolerance, first);
            if (!upper)
                return -kUnitDivisionErrorNumber;
            error = upper.value() - converted.value();
        }
        if (!found)
            continue;
        // Streams are kept in one list whatever their quantity.
        const Kind stored = VariableListKind(kind);
        SetMeasurementText(stored, first, second, type);
        SetVariableValue(stored, first, second, converted.value(), true);
        SetMeasurementError(stored, first, second, error);
    }
    return 0;
}

}  // namespace voran
