#pragma once
// Lists of the reference databases of the data folder (the chemical
// components file and the auxiliary tables file), read-only: two columns
// (ID, description); a missing file, a missing table or a failing statement
// gives the empty table (one row of two columns whose first cell is empty).

#include "core/task/string_table.h"

#include <QString>

namespace voran {

StringTable ListCriticalDataCompounds();
StringTable ListFormationHeatCompounds();
StringTable ListCompoundNames();
StringTable ListPureComponents();
StringTable ListElements();
// table: "TANK", "DENS", "VISC" or "AUX"; any other name gives the empty table.
StringTable ListAuxiliaryTableIds(const QString& table);

}  // namespace voran
