#include "properties/units/measurement_perturbation.h"

#include "core/util/util.h"

namespace voran {

double PerturbMeasuredValue(double tolerance, const QString& type, double value, const MonteCarloSetting& run) {
    if (!run.active) return value;
    if (!type.startsWith(QLatin1Char('M'), Qt::CaseInsensitive) || !(tolerance > 0.0) || IsNearZero(tolerance))
        return value;
    const double r = run.noise ? run.noise->next() : RandomNormal();
    // 1.959964: the two-sided 95 % quantile of the standard normal distribution.
    return value + tolerance / 1.959964 * r * run.factor;
}

}  // namespace voran
