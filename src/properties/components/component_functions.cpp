#include "properties/components/component_functions.h"

#include "core/util/zero_tolerance.h"
#include "properties/components/component_tables.h"

#include <cmath>

namespace voran {

QString GetLibraryComponentName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.endsWith(QLatin1Char(')')))
        return trimmed;
    const qsizetype open = trimmed.indexOf(QLatin1Char('('));
    if (open < 0)
        return trimmed;
    const qsizetype close = trimmed.size() - 1;
    return trimmed.mid(open + 1, close - open - 1).trimmed() + trimmed.left(open).trimmed();
}

double GetBoilingTemperatureAtPressure(double Tb, double heatOfVaporization, double P)
{
    if (IsNearZero(heatOfVaporization) || !IsPositive(Tb) || !IsPositive(P))
        return 0;
    const double inverse = 1 / Tb - kComponentGasConstant * std::log(P / 101325.0) / heatOfVaporization;
    return IsPositive(inverse) ? 1 / inverse : 0.0;
}

}  // namespace voran
