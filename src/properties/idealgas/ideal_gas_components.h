#pragma once
// Ideal-gas properties of one component: from its row of an ideal-gas table,
// from the petroleum library's ideal-gas table by name, from the flue-gas
// fits and from argon's Shomate equation. Enthalpies are J/kg and 0 at
// 273.15 K; entropies J/(kg K).

#include "properties/components/component_tables.h"
#include "properties/kernel/basis/fractions.h"

#include <QString>

namespace voran {

// h(T) - h(Tref) of a flue gas (by its name in any case) from the flue-gas
// fits; 0 for a gas that has none.
double GetFlueGasEnthalpyDifference(const QString& name, double T, double Tref);

// Argon at T: mean heat capacity (cp(T) + cp(273.15 K)) / 2 in J/(kg K),
// enthalpy above 298.15 K in kJ/kg, entropy in J/(kg K) and the bounds of the
// fit. Returns 115 above the upper bound, else 0. Another name beeps and
// computes nothing.
int GetArgonProperties(const QString& name, double T, double& meanHeatCapacity, double& enthalpy, double& entropy,
                       double& lowerBound, double& upperBound);

// Enthalpy of row `row` of an ideal-gas table at T; status 0 or -1. A row
// named "Water" takes saturated liquid water, "Steam" the low-pressure
// vapour, "Argon" the flue-gas fit; any other row its polynomial, continued
// linearly outside its range.
double GetIdealGasComponentEnthalpy(int row, double T, const ComponentIdealGasTable& table, int& status);

// Enthalpy [J/kg], heat of vaporization at T [J/kg] and heat capacity
// [J/(kg K)] of row `row` of the two tables; false when the row has no
// critical temperature, no molar mass (203), no name (202) or its enthalpy
// or heat capacity fails.
bool GetIdealGasComponentProperties(int row, double T, const ComponentCriticalTable& critical,
                                    const ComponentIdealGasTable& idealGas, double& enthalpy,
                                    double& heatOfVaporization, double& heatCapacity);

// Mass-weighted enthalpy and heat capacity of the rows with a positive mole
// fraction x (indexed like the tables); false when one row fails or the
// fractions sum to nothing.
bool GetIdealGasMixtureEnthalpy(const Fractions& x, double T, const ComponentCriticalTable& critical,
                                const ComponentIdealGasTable& idealGas, double& enthalpy, double& heatCapacity);

// Entropy of a compound of the library's ideal-gas table at T; 8E+29 with a
// status on failure (101: T not positive or no positive entropy, 115: above
// the table's range, else the library's code).
double GetIdealGasComponentEntropy(const QString& name, double T, int& status);

}  // namespace voran
