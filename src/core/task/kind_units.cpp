#include "core/task/kind_units.h"

#include "core/task/task_model.h"
#include "properties/units/unit_catalogue.h"

#include <QStringList>

namespace voran {

namespace {

QString timePart(const QString& flowUnit)
{
    const int slash = int(flowUnit.indexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : flowUnit.mid(slash + 1);
}

QString amountPart(const QString& flowUnit)
{
    const int slash = int(flowUnit.indexOf(QLatin1Char('/')));
    return (slash < 0 ? flowUnit : flowUnit.left(slash)).toUpper();
}

QString perUnit(const QString& numerator, const QString& denominator)
{
    if (numerator.isEmpty() || denominator.isEmpty())
        return QString();
    return numerator + QLatin1Char('/') + denominator;
}

QString unitOfKind(const QString& kind)
{
    const TaskUnits& u = gTask.Units;
    static const QStringList oneKinds {QStringLiteral("V"),    QStringLiteral("QMIN"), QStringLiteral("CHI"),
                                       QStringLiteral("IT"),   QStringLiteral("STAT"), QStringLiteral("FREE"),
                                       QStringLiteral("RED"),  QStringLiteral("UO"),   QStringLiteral("VARI"),
                                       QStringLiteral("QMIN2"), QStringLiteral("INDEP")};
    if (oneKinds.contains(kind))
        return QStringLiteral("1");
    if (kind == QLatin1String("MF") || kind == QLatin1String("NR") || kind == QLatin1String("RE"))
        return u.FlowRate;
    if (kind == QLatin1String("HF") || kind == QLatin1String("Q"))
        return perUnit(u.Energy, timePart(u.FlowRate));
    if (kind == QLatin1String("M"))
        return amountPart(u.FlowRate);
    if (kind == QLatin1String("C"))
        return u.Concentration;
    if (kind == QLatin1String("T"))
        return u.Temperature;
    if (kind == QLatin1String("P"))
        return u.Pressure;
    if (kind == QLatin1String("X"))
        return u.Wetness;
    if (kind == QLatin1String("D"))
        return u.Density;
    if (kind == QLatin1String("DV"))
        return u.Viscosity;
    if (kind == QLatin1String("SE"))
        return u.SpecificEnergy;
    if (kind == QLatin1String("L") || kind == QLatin1String("EPS"))
        return u.Length;
    if (kind == QLatin1String("A"))
        return u.Length.isEmpty() ? QString() : u.Length + QStringLiteral("^2");
    if (kind == QLatin1String("F"))
        return QStringLiteral("kJ, kg, C");
    if (kind == QLatin1String("HTC"))
        return GetDefaultHtcUnit();
    if (kind == QLatin1String("RH"))
        return u.Energy;
    if (kind == QLatin1String("PC")) {
        if (u.FlowRate.isEmpty() || u.Pressure.isEmpty())
            return u.Pressure;
        return u.FlowRate + QStringLiteral(", ") + u.Pressure;
    }
    if (kind == QLatin1String("CP"))
        return perUnit(u.SpecificEnergy, u.Temperature);
    return QString();
}

}  // namespace

QString GetKindUnit(const QString& kind, bool inBrackets)
{
    const QString unit = unitOfKind(kind.trimmed().toUpper());
    if (unit.isEmpty() || !inBrackets)
        return unit;
    return QStringLiteral(" [") + unit + QLatin1Char(']');
}

}  // namespace voran
