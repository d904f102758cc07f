#pragma once
// Heating values and heats of formation through the combustion products of a
// component's elements. A lower heating value counts the water formed as the
// compound "Steam", a higher one as the compound "Water". Heats of formation
// in J/kmol, heating values in J/kg.

#include "properties/components/component_lookup.h"

#include <QList>

#include <array>

namespace voran {

// Combustion products in kmol per kmol of a compound (per 100 kg of a
// component given by mass percents), indexed like gElementSymbols: 0 the
// oxygen demand, 1 carbon dioxide, 2 water, 3 nitrogen, 4 sulfur dioxide,
// 5 chlorine, 6 fluorine, 7 bromine, 8 iodine; 9 and 10 stay 0.
using CombustionProducts = std::array<double, 11>;

// Outcome of the combustion operations.
enum class CombustionCode : int {
    Ok = 0,
    CompositionUnreadable = 1,  // the element composition could not be read
    UnknownElement = 2,         // an element is not in gElementSymbols, or there is none
    MolarMassMissing = 4,       // the molar mass is not positive
    FormationHeatMissing = 5,   // the component's own heat of formation is missing
};

// The products of burning the elements (symbol, amount, atomic weight) of
// the database component `id`: amounts are atoms per molecule for types up
// to 0 and mass percents above. Symbols outside gElementSymbols are passed
// over; an empty list gives no products.
CombustionProducts BuildCombustionProducts(int id, const QList<CompositionRow>& elements);

// Heat of formation of the products, water counted as "Steam"; the oxygen
// demand does not enter, and a gas without a heat of formation counts 0.
double SumProductFormationHeats(const CombustionProducts& products);

// What turns the products' heat of formation with water vapour into that
// with liquid water; 0 without water or without both heats of formation.
double GetWaterCondensationCorrection(const CombustionProducts& products);

// True when every symbol is one of gElementSymbols (in any letter case) and
// there is at least one.
bool AreAllElementsKnown(const QList<CompositionRow>& elements);

// The element composition of the database component `id` from the database;
// false when it cannot be read. Identifier 0 gives an empty list.
bool GetDatabaseElementComposition(int id, QList<CompositionRow>& elements);
// The same from the task's element matrix, for the task component with the
// component's database name: atoms per molecule for types up to 0, mass
// percents above.
bool GetTaskElementComposition(int id, QList<CompositionRow>& elements);

// The products and their heat of formation P (water as vapour) of the
// database composition (...Task: the task's composition) of component `id`.
bool GetProductsFormationHeat(int id, double& P, CombustionProducts& products, CombustionCode& code);
bool GetProductsFormationHeatTask(int id, double& P, CombustionProducts& products, CombustionCode& code);

// Lower and higher heating values of component `id` from its database
// composition, molar mass and heat of formation (which it gives as well).
bool GetCombustionHeats(int id, double& formationHeat, double& lower, double& higher, CombustionCode& code);

// Which heating value a conversion starts from.
enum class HeatingValueKind { Lower, Higher };

// Heat of formation that gives the heating value `heatingValue` with the
// database composition of component `id`; molarMass -1 takes the molar mass
// from the task's composition.
bool GetFormationHeatFromCombustion(double molarMass, int id, HeatingValueKind kind, double heatingValue,
                                    double& formationHeat, CombustionCode& code);
// The same with the task's composition (its element matrix) and molar mass.
bool GetFormationHeatFromHeatingValue(int id, HeatingValueKind kind, double heatingValue, double& formationHeat,
                                      CombustionCode& code);

}  // namespace voran
