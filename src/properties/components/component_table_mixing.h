#pragma once
// The mixing rules of the component property tables applied to table rows.

#include "properties/components/component_tables.h"
#include "properties/kernel/basis/fractions.h"
#include "properties/kernel/components/component_mixing.h"
#include "properties/kernel/components/kay_mixing.h"

namespace voran {

// Pseudo-critical constants of a composition over the rows 1..n of a
// critical table: fractions and molar masses are indexed like the table
// (a stream's composition over gCritical, or a mixture's parts). Any error
// counted makes the values unusable.
MixedCritical MixCriticalConstants(const Fractions& fractions, const Fractions& molarMasses,
                                   const ComponentCriticalTable& table);
// The same over the table's own Fraction and MolarMass columns (a
// mixture's parts).
MixedCritical MixCriticalConstants(const ComponentCriticalTable& parts);

// Kay's rule over the rows 1..n of a critical table, with fractions and
// molar masses indexed like the table.
KayMixture MixKayRule(const Fractions& fractions, const Fractions& molarMasses, const ComponentCriticalTable& table);

// Pseudo ideal-gas coefficients of a mixture's parts, weighted by the
// table's Fraction column.
MixedIdealGas MixIdealGasConstants(const ComponentIdealGasTable& parts);

// Pseudo liquid-density parameters (RackettZ, SrkOmega, CharacteristicVolume)
// of a mixture's parts: fractions and molar masses indexed like the table
// (the mixture's composition).
MixedPetroleum MixPetroleumFractionConstants(const Fractions& fractions, const Fractions& molarMasses,
                                             const PetroleumFractionTable& parts);

}  // namespace voran
