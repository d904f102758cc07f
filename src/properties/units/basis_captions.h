#pragma once
// Captions of the composition and flow bases, and the composition bases a
// task offers.

#include "core/task/task.h"
#include "core/units/units.h"

#include <QString>

namespace voran {

// The composition bases the task offers, one row each: column 0 the code as
// text, column 1 its caption. A count balance offers only counts; with every
// component in the chemical database (componentsInDatabase) mass, mole and
// volume, and the dry mass and mole bases when water or steam is one of
// several components; otherwise only the balance basis.
StringTable ListConcentrationBases(bool componentsInDatabase);

}  // namespace voran
