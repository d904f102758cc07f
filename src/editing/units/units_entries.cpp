#include "editing/units/units_entries.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/units/units.h"
#include "editing/units/units_rules.h"

namespace voran {

void AcceptUnitsEntries(const UnitsEntries& e)
{
    TaskModel& t = gTask;
    t.BalanceBasis = e.basis;
    t.Units = e.units;
    t.BalancingPeriod = e.minutes;
    t.StartingHour = QString::number(e.startingHour);
    t.BalanceEnd = FormatNextIntervalTime(e.firstPeriodStart);
    t.BalanceStart = FormatPrevIntervalTime(t.BalanceEnd);
    if (!e.atmPressure) {
        Beep();
        t.AtmPressure = ReferenceAtmosphere(t.Units.Pressure);
        return;
    }
    const QString absolute = GetAbsolutePressureUnit(t.Units.Pressure);
    t.AtmPressure = e.atmUnit.isEmpty() ? *e.atmPressure : ConvertPressure(t, e.atmUnit, absolute, *e.atmPressure);
}

}  // namespace voran
