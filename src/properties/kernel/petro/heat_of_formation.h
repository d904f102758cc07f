#pragma once
// Table 7H1.2 of the petroleum property library: the standard heat of
// formation (ideal gas at 298.15 K, or the reference state the components
// database names) of a compound, from the components database's reference
// data (data/refdata/FHEAT.tsv, with the source beside every value) over the
// molar mass of data/refdata/CHEMCOMP.tsv, so that each number is written
// once.

#include <string_view>

namespace voran::petro {

// Heat of formation per kg (SI J/kg, English BTU/lb) and per kmol (SI J/kmol,
// English BTU/lbmol) of a compound by its name (matched without regard to
// ASCII case, the library's other names for it included). Returns 0, or 1 (no
// such compound) or 3 (unknown unit system) with the outputs unchanged.
int TAB7H1_2(int units, std::string_view name, double& perKg, double& perKmol);

} // namespace voran::petro
