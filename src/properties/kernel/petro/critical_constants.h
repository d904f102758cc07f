#pragma once
// Table of critical constants (TABCRIT) of the petroleum property library.

#include <string_view>

namespace voran::petro {

// Tc, Pc, Vc, Zc and the acentric factor of a compound by name (matched
// without regard to ASCII case). Units: SI K, Pa, m3/kmol; English R, psia,
// ft3/lbmol. Zc = Pc Vc / (R Tc) of the row. Returns 0, or 1 (no such
// compound) or 3 (unknown unit system) with the outputs unchanged.
int TABCRIT(int units, std::string_view name, double& Tc, double& Pc, double& Vc, double& Zc, double& omega);

} // namespace voran::petro
