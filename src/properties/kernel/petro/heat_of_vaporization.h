#pragma once
// Procedure 7C1.1 of the petroleum property library: heat of vaporization of
// a pure compound at a temperature below its critical temperature.
//
// A compound with a row in data/vaporization.tsv: its published heat of
// vaporization at the normal boiling point Tb, carried to T with Watson's
// relation
//   dHv(T) = dHv(Tb) ((1 - T/Tc) / (1 - Tb/Tc))^0.38
// (K. M. Watson, Ind. Eng. Chem. 35 (1943) 398), with the given Tc; it holds
// to a few percent from the triple point to near Tc (water: within 3 % of
// IAPWS-IF97 from 275 K to 625 K).
//
// Any other compound: corresponding states in Pitzer's acentric-factor form,
// as fitted in B. E. Poling, J. M. Prausnitz, J. P. O'Connell, The Properties
// of Gases and Liquids, 5th ed. (2001), equation 7-9.4:
//   dHv / (R Tc) = 7.08 (1 - Tr)^0.354 + 10.95 omega (1 - Tr)^0.456
// with the acentric factor and molar mass of the library's tables. The book
// gives it for 0.6 < Tr < 1, where it holds to a few percent for nonpolar
// compounds; it is weaker for polar ones.

#include <string_view>

namespace voran::petro {

// Heat of vaporization per kg at T of the compound name, with its critical
// temperature Tc. SI: T, Tc in K, result J/kg; English: T, Tc in R, result
// BTU/lb. Codes: 0; 1 the compound is not in the library's tables; 2 T not
// positive; 3 unknown unit system; 4 Tc not positive; 16 T at or above Tc.
// The result is unchanged unless the code is 0.
int PROC7C1_1(int units, std::string_view name, double T, double Tc, double& heatOfVaporization);

} // namespace voran::petro
