#pragma once
// Ideal-gas heat capacity and entropy of steam and of components, from the
// petroleum library's ideal-gas table and from the component ideal-gas
// tables.

#include "properties/components/component_tables.h"

#include <QString>

namespace voran {

// Steam in kJ/(kg K). On a nonzero status the undivided value of the
// failing call is returned (8E+29 for the entropy, 0 for the heat capacity).
double GetSteamIdealGasEntropy(double T, int& status);
double GetSteamIdealGasHeatCapacity(double T, int& status);

// Ideal-gas heat capacity [J/(kg K)] of a compound of the library's
// ideal-gas table, held at the ends of the table's range; 0 with a status on
// failure (101: T not positive).
double GetIdealGasHeatCapacityApi(const QString& name, double T, int& status);

// Ideal-gas heat capacity [J/(kg K)] of row k of a component ideal-gas table
// (T held inside the row's range); "Water" and "Steam" take the steam's. 0
// with `failed` set when the row has no coefficients or no molar mass.
double GetComponentIdealGasHeatCapacity(int k, double T, const ComponentIdealGasTable& table, bool& failed);

}  // namespace voran
