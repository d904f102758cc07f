#include "scenarios/variable_table.h"

#include "core/platform/number_formats.h"
#include "core/task/kind_units.h"
#include "core/task/variable_access.h"
#include "core/util/number_parse.h"
#include "properties/units/kind_conversion.h"
#include "properties/units/unit_value.h"

namespace voran {

namespace {

bool IsVariableKind(const QString& kind)
{
    static const QStringList kinds {"S", "MF", "HF", "M", "C", "T", "P", "X", "EPS", "V"};
    return kinds.contains(kind);
}

QString UnitOf(const QString& cell)
{
    const int open = cell.indexOf(u'[');
    const int close = cell.indexOf(u']', open + 1);
    if (open >= 0 && close > open)
        return cell.mid(open + 1, close - open - 1).trimmed();
    return cell.trimmed();
}

}  // namespace

int ApplyVariableTable(const Table2D<QString>& table, int mode)
{
    Q_UNUSED(mode);
    for (int r = 1; r <= table.Upper1(); ++r) {
        const QString kind = table.At(r, 0).trimmed().toUpper();
        const QString name = table.At(r, 1).trimmed();
        if (name.isEmpty() || !IsVariableKind(kind))
            continue;
        const QString type = table.At(r, 3).trimmed().left(1).toUpper();
        double value = 0;
        TryParseNumber(table.At(r, 4).trimmed(), value);
        QString unit = kind == QLatin1String("V") ? QStringLiteral("1") : UnitOf(table.At(r, 8));
        const double tolerance = ParseTolerance(type, table.At(r, 5).trimmed());

        // Streams are kept in one list whatever their quantity.
        const QString stored = QStringList {"MF", "HF", "M"}.contains(kind) ? QStringLiteral("S") : kind;
        int first = 0, second = 0;
        if (kind == QLatin1String("C")) {
            const QString component = name.section(u'<', 0, 0).trimmed();
            const QString stream = name.section(u'<', 1).section(u'>', 0, 0).trimmed();
            first = FindVariableIndex(QStringLiteral("S"), stream);
            second = FindVariableIndex(QStringLiteral("C"), component);
            unit = FindConcentrationUnit(unit);
        } else {
            first = FindVariableIndex(stored, name);
        }
        const UnitValue converted = ConvertToTaskUnit(kind, unit, value, first);
        if (!converted)
            return -kUnitDivisionErrorNumber;
        double error = tolerance;
        if (tolerance > 0) {
            const UnitValue upper = ConvertToTaskUnit(kind, unit, value + tolerance, first);
            if (!upper)
                return -kUnitDivisionErrorNumber;
            error = upper.value() - converted.value();
        }
        if (first < 1 || (kind == QLatin1String("C") && second < 1))
            continue;
        SetMeasurementText(stored, first, second, type);
        SetVariableValue(stored, first, second, converted.value(), true);
        SetMeasurementError(stored, first, second, error);
    }
    return 0;
}

}  // namespace voran
