#pragma once
// One row of a component property table for one database component, from
// the first source that answers. The table loaders and the component editor
// use them; the row must exist in the table (1..count).

#include "core/db/db.h"
#include "properties/components/component_tables.h"

#include <QString>

namespace voran {

// Critical constants by name: the components database's CRIT row (Pc stored
// in MPa; Vc = R Tc Zc / Pc), else the library's critical-constant table
// under the library name form, else, for a petroleum fraction (the row's
// DatabaseType 2 on entry, or the database's type of the name when the row
// has none), Tc, Pc and Omega from its MeABP and specific
// gravity in gPetroFractions (loaded first; a mixture part's own row) by
// procedures 4D3.1, 4D4.1 and 2B3.1, with Vc and Zc 0. Tc, Pc, Vc, Zc,
// Omega, DatabaseId and DatabaseType are zeroed first; false when no source
// answered.
bool LoadComponentCriticalConstants(const QString& name, int row, const Db& database, ComponentCriticalTable& table);

// Petroleum-fraction data: the component's PETRO row in the components
// database (specific gravity, MeABP in K, the kinematic viscosities stored in
// cSt as m2/s, the liquid density at 60 F from the specific gravity), and,
// apart from it, the liquid-density parameters of the library's table 6A2.14
// under the library name form; a parameter that table has none of (-1) comes
// from the library's critical constants (RackettZ from Zc, SrkOmega from
// Omega, CharacteristicVolume from Vc), else from the database's CRIT row.
// The row's numbers are zeroed first; false when no source answered.
bool LoadPetroleumFractionData(const QString& name, int row, const Db& database, PetroleumFractionTable& table);

// Ideal-gas enthalpy coefficients per kmol: the library's table 7A1.2 (per
// kg, times molarMass), else the first VAPORCP row of the component (the
// table's DatabaseId of the row, or the component found by name): its heat
// capacity in J/(mol K) integrated, A = G = 0 and no validity range. A..G,
// Tmin and Tmax are zeroed first; false when no source answered.
bool LoadComponentIdealGasData(const QString& name, int row, const Db& database, double molarMass,
                               ComponentIdealGasTable& table);

}  // namespace voran
