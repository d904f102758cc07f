#pragma once
// One row of a component property table for one database component, from
// the first source that answers. The table loaders and the component editor
// use them; the row must exist in the table (1..count).

#include "core/db/db_handle.h"
#include "properties/components/component_tables.h"

#include <QString>

namespace voran {

// Critical constants by name: the components database's CRIT row (Pc stored
// in MPa; Vc = R Tc Zc / Pc), else the library's critical-constant table
// under the library name form. Tc, Pc, Vc, Zc, Omega, DatabaseId and
// DatabaseType are zeroed first; false when no source answered.
bool LoadComponentCriticalConstants(const QString& name, int row, const Db& database, ComponentCriticalTable& table);

// Ideal-gas enthalpy coefficients per kmol: the library's table 7A1.2 (per
// kg, times molarMass), else the first VAPORCP row of the component (the
// table's DatabaseId of the row, or the component found by name): its heat
// capacity in J/(mol K) integrated, A = G = 0 and no validity range. A..G,
// Tmin and Tmax are zeroed first; false when no source answered.
bool LoadComponentIdealGasData(const QString& name, int row, const Db& database, double molarMass,
                               ComponentIdealGasTable& table);

}  // namespace voran
