#pragma once
// The linear factors that turn a component concentration of a stream from
// its composition basis into the basis of a mass- or mole-balanced task:
// c(task) = factor x c(stream) + offset; and the mean molar mass of a humid
// gas from its dry gas and its water content.

namespace voran {

// Composition bases of a stream (its master's ConcBasis).
enum ConcentrationBasis : int {
    kConcMass = 0,
    kConcMole = 1,
    kConcVolume = 2,
    kConcHumidMass = 10,  // the fractions describe the dry gas
    kConcHumidMole = 11,
    kConcHumidVolume = 12,
};

inline bool IsHumidGasBasis(int basis)
{
    return basis > 9;
}

// What the factors of one component depend on. meanMolarMass is the
// stream's mean molar mass, or the wet gas's for a humid gas;
// waterMoleFraction and waterMolarMass describe the water of a humid gas;
// densityRatio is the density of the pure component over that of the stream
// (volume bases only).
struct ComponentBasisInput {
    int concBasis = kConcMass;
    double componentMolarMass = 0;
    double meanMolarMass = 0;
    double waterMoleFraction = 0;
    double waterMolarMass = 0;
    double densityRatio = 1;
    bool isWater = false;  // the water component of a humid gas
};

struct BasisFactors {
    double factor = 1;
    double offset = 0;
};

// Into mass fractions; false for a basis without factors (humid gas by
// volume, an unknown basis), the factors then 1 and 0.
bool MassTaskComponentFactors(const ComponentBasisInput& in, BasisFactors& out);
// Into mole fractions; false as above.
bool MolarTaskComponentFactors(const ComponentBasisInput& in, BasisFactors& out);

// The wet gas of a humid gas whose water content is given by its amount.
struct WetGas {
    double meanMolarMass = 0;
    double waterMoleFraction = 0;
};

// Water content l as a mass fraction (basis 10) or a mole fraction (basis
// 11) of a gas whose dry part has the mean molar mass dryMolarMass; any other
// basis gives a mean molar mass of 0.
WetGas WetGasFromWaterContent(int concBasis, double l, double dryMolarMass, double waterMolarMass);
// Steam mole fraction y of a saturated gas.
WetGas WetGasFromSteamFraction(double y, double dryMolarMass, double waterMolarMass);

// Psat over P, times the relative humidity phi: the steam mole fraction of
// a gas saturated at its temperature; false when P is not positive or Psat
// exceeds P.
bool SaturatedSteamFraction(double saturationPressure, double pressure, double phi, double& y);

}  // namespace voran
