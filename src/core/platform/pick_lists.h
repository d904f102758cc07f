#pragma once
// Small fixed pick lists of the dialogs, as two-column text tables indexed
// (row, column).

#include "core/task/table.h"

#include <QString>

#include <functional>

namespace voran {

// The language text of a number in the user's language.
using TextLookup = std::function<QString(int number)>;

// The exchanger pass arrangements: column 0 the arrangement exactly as shown
// (" 1 - 1" .. " 5 -10"), column 1 its description (text 2247 for one shell and
// one tube pass, text 1632 for the others).
Table2D<QString> ListTubePassOptions(const TextLookup& getText);

// The heat-flow units: column 0 the unit names in the order of the unit
// tables, column 1 each unit's long description.
Table2D<QString> ListHeatFlowUnits();

// The water and steam property methods in catalogue order: column 0 the
// method name, column 1 its description. The catalogues are built first when
// they are still empty.
Table2D<QString> ListPropertyMethods();

}  // namespace voran
