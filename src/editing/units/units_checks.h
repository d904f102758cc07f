#pragma once
// The check of the task units dialog's OK on the record of its entries: the
// flow-rate unit must measure the amount of the balance basis, and the
// atmospheric pressure must lie near the standard atmosphere. It returns the
// fault, or the question to ask when the pressure box is empty; the form
// asks or shows it.

#include "editing/units/units_entries.h"

#include <QString>

#include <optional>

namespace voran {

// A fault stops OK: the signal sounds first when beep is set; the message,
// when there is one, shows as a critical box with the form's caption (a
// pressure that is no number only sounds the signal).
struct UnitsFault {
    QString message;
    bool beep = false;
};

// Asked (OK or Cancel) when the pressure box is empty: on OK the box takes
// the standard atmosphere in the absolute pressure unit (the exact value,
// shown as referenceText) and OK goes on; on Cancel OK stops.
struct AtmPressureQuestion {
    QString text;
    double reference = 0;
    QString referenceText;
    QString unit;
};

struct UnitsCheck {
    // The flow-rate unit fits the basis: the form moves the focus to the
    // pressure box before it shows or asks anything more.
    bool focusAtmPressure = false;
    std::optional<UnitsFault> fault;
    std::optional<AtmPressureQuestion> question;
};

UnitsCheck CheckUnitsEntries(const UnitsEntries& entries);

}  // namespace voran
