#pragma once
// Table 7A1.2 of the petroleum property library: ideal-gas enthalpy, heat
// capacity and entropy polynomials per kg (the form of passut_danner.h).
//
// Steam ("Steam", "Water", "H2O") is fitted to IAPWS-IF97's ideal gas, the
// gases of data/ideal_gas_shomate.tsv to their Shomate forms, both once on
// first use; the hydrocarbons of data/ideal_gas_poling.tsv are taken over
// exactly; the other compounds of data/ideal_gas_nasa.tsv are fitted to
// the NASA polynomials of the components database's reference data (or of
// data/ideal_gas_nasa9.tsv) on first use, in the range that file gives, and anchored at 298.15 K (enthalpy 0,
// the published standard entropy there). Enthalpies are 0 at 298.15 K (steam:
// IF97's reference), entropies at 101325 Pa.

#include "properties/kernel/petro/passut_danner.h"

#include <string>
#include <string_view>
#include <vector>

namespace voran::petro {

// The seven coefficients and the range of a compound by name (matched without
// regard to ASCII case). SI: T in K, H in J/kg, S in J/(kg K); English: T in R,
// H in BTU/lb, S in BTU/(lb R). Returns 0, or 1 (no such compound) or 3
// (unknown unit system) with the outputs unchanged.
int TAB7A1_2(int units, std::string_view name, double& A, double& B, double& C, double& D, double& E, double& F,
    double& G, double& Tmin, double& Tmax);

// A row of the table in SI units.
struct IdealGasRow {
    std::string key;
    PassutDanner polynomial;
};

// Every row, built on first use.
const std::vector<IdealGasRow>& IdealGasRows();

} // namespace voran::petro
