#pragma once
// Options > Units: the task's values go into internal units, the units
// dialog opens, and when the dialog changed the units (or, under a gauge
// pressure unit, the atmospheric pressure) the values are converted into the
// new units after the user agrees; otherwise the task comes back as it was,
// keeping the balancing period and the data time set in the dialog. A
// conversion that cannot be made brings the task back too and says so: the
// task never stays in internal units.

namespace voran {

enum class UnitChange {
    Restored,       // the dialog was not applied, or the user went back
    PeriodChanged,  // the units stayed; the period or the data time changed
    Unchanged,      // the units stayed and so did the period and data time
    Converted,      // the values are in the new units
};

UnitChange ChangeTaskUnits();

}  // namespace voran
