#pragma once
// What the task units dialog's controls hold, as one record the form reads in
// one go, and its write-back into the task.

#include "core/task/task.h"

#include <QString>

#include <optional>

namespace voran {

struct UnitsEntries {
    int basis = 0;              // the balance basis chosen
    TaskUnits units;            // every unit as the lists show it, the heat transfer one in J/s
    int minutes = 0;            // the balancing period chosen, 0 without a choice
    int startingHour = 0;
    QString firstPeriodStart;   // the start of the first balancing period as shown
    // The atmospheric pressure the box holds (the exact value while it shows
    // the rounded one), none when it holds no number; and its unit.
    std::optional<double> atmPressure;
    bool atmEmpty = false;      // the box holds nothing but blanks
    QString atmUnit;
};

// Writes the entries into gTask: basis, units, balancing period, starting
// hour, the first period's end and start, and the atmospheric pressure in the
// absolute form of the pressure unit. Without a number the pressure is the
// standard atmosphere, with a beep.
void AcceptUnitsEntries(const UnitsEntries& entries);

}  // namespace voran
