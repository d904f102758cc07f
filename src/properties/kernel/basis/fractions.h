#pragma once
// Conversions between mass and mole fractions of a composition and its mean
// molar mass. A composition is a vector over the task's components 1..n
// (entry 0 holds nothing); molar masses in kg/kmol lie in a vector of the
// same layout. `eps` is the zero tolerance of the caller.

#include <vector>

namespace voran {

using Fractions = std::vector<double>;

// Detail code of fractions whose weights sum to 0 or less.
inline constexpr int kFractionsNotWeighable = 206;

// Components in a composition vector (its size less the empty entry 0).
inline int ComponentCount(const Fractions& x)
{
    return x.empty() ? 0 : int(x.size()) - 1;
}

// Divides every entry by the sum; one component gets 1, a sum near 0 leaves
// the entries as they are.
void NormalizeFractions(Fractions& x, double eps);

// Mass fractions w to mole fractions x and the mean molar mass. One component
// gives x = 1 and its molar mass. Fails when a component without molar mass
// has a non-zero fraction (errorCode 0) or the weights sum to 0 or less
// (errorCode 206).
bool MassToMoleFractions(const Fractions& w, const Fractions& molarMass, Fractions& x, double& meanMolarMass,
                         int& errorCode);

// Mean molar mass sum(x M) / sum(x); 0 when a component with a non-zero
// fraction has no molar mass. Fails when the result is not positive (then 0).
bool GetMeanMWFromMoleFractions(const Fractions& x, const Fractions& molarMass, double& meanMolarMass, double eps);

// Mole fractions x to mass fractions w (normalised to sum 1) and the mean
// molar mass; fails with the mean molar mass or when the sum is near 0.
bool MoleToMassFractions(const Fractions& x, const Fractions& molarMass, Fractions& w, double& meanMolarMass,
                         double eps);

// Inserts water into the mole fractions x of a dry gas. x is first
// normalised; when it already holds water, it stays so. A water content w
// given as a mole fraction scales the dry fractions by (1 - w); as a mass
// fraction, the dry gas's mass fractions are scaled by (1 - w) and the whole
// is turned back into mole fractions. waterMoleFraction receives the water
// entry of the result (w itself when x already held water). A water content
// without a water component (water 0) fails, as does the conversion back.
bool InsertWaterIntoDryGas(Fractions& x, const Fractions& molarMass, int water, double w, bool molar,
                           double& waterMoleFraction, int& errorCode, double eps);

}  // namespace voran
