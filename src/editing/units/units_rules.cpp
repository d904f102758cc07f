#include "editing/units/units_rules.h"

#include "core/task/task.h"
#include "core/units/units.h"

namespace voran {

namespace {

constexpr double kStandardAtmospherePa = 101325.0;
constexpr double kLowestShare = 0.8;
constexpr double kHighestShare = 1.05;
// A value typed as exactly a bound still passes after the unit conversions.
constexpr double kBoundSlack = 1e-12;

}  // namespace

QString BalancingPeriodItemText(int minutes, const QString& description)
{
    QString text = QStringLiteral(" %1 min ").arg(minutes);
    if (!description.isEmpty())
        text += u'(' + description + u')';
    return text;
}

QString ComposeFlowRate(const QString& amount, const QString& time)
{
    if (!amount.isEmpty() && !time.isEmpty())
        return amount + u'/' + time;
    return amount;
}

double ReferenceAtmosphere(const QString& pressureUnit)
{
    return ConvertPressure(gTask, QStringLiteral("PA"), GetAbsolutePressureUnit(pressureUnit), kStandardAtmospherePa);
}

AtmPressureVerdict CheckAtmPressure(double value, const QString& valueUnit, const QString& pressureUnit)
{
    const QString absolute = GetAbsolutePressureUnit(pressureUnit);
    const double p = ConvertPressure(gTask, valueUnit, absolute, value);
    if (p <= 0)
        return AtmPressureVerdict::NotPositive;
    const double reference = ReferenceAtmosphere(pressureUnit);
    if (p < kLowestShare * reference * (1 - kBoundSlack))
        return AtmPressureVerdict::BelowRange;
    if (p > kHighestShare * reference * (1 + kBoundSlack))
        return AtmPressureVerdict::AboveRange;
    return AtmPressureVerdict::Ok;
}

}  // namespace voran
