#include "editing/units/units_checks.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/units/units.h"
#include "editing/units/units_rules.h"

namespace voran {

UnitsCheck CheckUnitsEntries(const UnitsEntries& entries)
{
    UnitsCheck check;
    if (GetAmountKind(entries.units.FlowRate) != entries.basis) {
        check.fault = UnitsFault {GetText(157) + QStringLiteral(": ") + GetText(428), true};
        return check;
    }
    check.focusAtmPressure = true;
    const QString pressureUnit = entries.units.Pressure;
    if (entries.atmEmpty) {
        const QString absolute = GetAbsolutePressureUnit(pressureUnit);
        const double reference = ReferenceAtmosphere(pressureUnit);
        const QString referenceText = FormatAdaptive2(reference);
        const QString text = GetText(1610) + u' ' + GetText(1611) + u'\n' + GetText(1612) + u' ' + referenceText +
                             u' ' + absolute + QStringLiteral(" ?");
        check.question = AtmPressureQuestion {text, reference, referenceText, absolute};
        return check;
    }
    if (!entries.atmPressure) {
        check.fault = UnitsFault {QString(), true};
        return check;
    }
    switch (CheckAtmPressure(*entries.atmPressure, entries.atmUnit, pressureUnit)) {
    case AtmPressureVerdict::Ok:
        break;
    case AtmPressureVerdict::NotPositive:
        check.fault = UnitsFault {GetText(1613), true};
        break;
    case AtmPressureVerdict::BelowRange:
        check.fault = UnitsFault {GetText(1610) + QStringLiteral("\n ") + GetText(1614), false};
        break;
    case AtmPressureVerdict::AboveRange:
        check.fault = UnitsFault {GetText(1610) + QStringLiteral("\n ") + GetText(1615), false};
        break;
    }
    return check;
}

}  // namespace voran
