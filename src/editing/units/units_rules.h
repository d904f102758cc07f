#pragma once
// The rules of the task units dialog that need no window: the texts of the
// balancing periods, the flow-rate unit of a basis, and the check of the
// atmospheric pressure against the standard atmosphere.

#include <QString>

namespace voran {

// " 1440 min (24 h)": a blank, the minutes, " min " and the description in
// brackets when there is one (" 1 min " without).
QString BalancingPeriodItemText(int minutes, const QString& description);

// The flow-rate unit: amount "/" time when both are given, else the amount
// alone.
QString ComposeFlowRate(const QString& amount, const QString& time);

// The standard atmosphere (101325 Pa) in the absolute form of a pressure unit.
double ReferenceAtmosphere(const QString& pressureUnit);

enum class AtmPressureVerdict { Ok, NotPositive, BelowRange, AboveRange };
// The atmospheric pressure (in the absolute unit valueUnit) against the
// standard atmosphere in the absolute form of pressureUnit: above 0, and
// from 0.8 to 1.05 times the reference, both bounds included.
AtmPressureVerdict CheckAtmPressure(double value, const QString& valueUnit, const QString& pressureUnit);

}  // namespace voran
