#include "equations/measurements/measurement_definitions.h"

namespace voran {

MeasurementSpec ParseMeasurementSpec(const QString& text, const QString& defaultUnit, UnitBracket bracket)
{
    return ParseMeasurementSpec(gTask, text, defaultUnit, bracket);
}

MeasurementSpec ParseMeasurementSpec(const TaskModel& task, const QString& text, const QString& defaultUnit,
                                     UnitBracket bracket)
{
    MeasurementSpec spec = ParseStoredMeasurementSpec(text, defaultUnit, bracket);
    if (!spec.Reference.isEmpty())
        spec.Reference = ConvertExpression(task, spec.Reference, false);
    return spec;
}

QString BuildMeasurementSpec(const QString& source, const QString& tag, const QString& unit,
                             const QString& threshold, const QString& flag, const QString& reference,
                             QList<UnknownTokenItem>* unknown)
{
    const QString s = source.trimmed(), t = tag.trimmed();
    if (s.isEmpty() || t.isEmpty())
        return QString();
    QString out = s + QLatin1Char(':') + t;
    const QString u = unit.trimmed();
    const QString r = reference.trimmed();
    if (!u.isEmpty())
        out += QLatin1Char('[') + u + QLatin1Char(']') + threshold + (flag.isEmpty() ? QString() : QStringLiteral("L"));
    else if (!r.isEmpty())
        out += QStringLiteral("[]");  // else the reference would be read as the unit
    if (!r.isEmpty())
        out += ConvertExpression(r, true, unknown);
    return out.trimmed();
}

}  // namespace voran
