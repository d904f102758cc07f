#pragma once
// Table 6A2.14 of the petroleum property library: the liquid-density
// parameters of a compound, Rackett's ZRA (for procedure 6A2.13) and the
// COSTALD parameters omegaSRK and V* (for 6A2.15), from data/
// liquid_density_parameters.tsv, which names the source of every row.

#include <string_view>

namespace voran::petro {

// ZRA, omegaSRK and V* (SI: m3/kmol; English: ft3/lbmol) of a compound by
// name (matched without regard to ASCII case); a value the table has none
// of is -1. Returns 0, or 1 (no such compound) or 3 (unknown unit system)
// with the outputs unchanged.
int TAB6A2_14(int units, std::string_view name, double& rackettZ, double& srkOmega, double& characteristicVolume);

} // namespace voran::petro
