#pragma once
// Properties of brine (sea water and its concentrates) from a salinity S
// [g/kg], a temperature T [K, ITS-90] and, where a correlation uses it, a
// pressure P [Pa]. Each property is a cascade of published sea-water
// correlations tried in a fixed order: a correlation takes part when the
// state lies inside its validity range (strict bounds exclude the bound) and
// every pure-water reference it needs is available, and the first one whose
// result is positive gives the value. Results: Pa, K, J/kg, J/(kg K), kg/m3
// and Pa s.
//
// A salinity outside 0..1000 g/kg, a temperature that is not positive or a
// value that is not a number puts the state outside every correlation.

namespace voran {

// The pure-water properties the correlations are relative to, from the
// caller's water and steam methods. Each answers false when it cannot.
class BrineWaterReference {
public:
    virtual ~BrineWaterReference() = default;
    // Saturation pressure [Pa] of water at T.
    virtual bool SaturationPressure(double T, double& p) const = 0;
    // Saturated-liquid enthalpy [J/kg], entropy [J/(kg K)], density [kg/m3]
    // and viscosity [Pa s] at T.
    virtual bool LiquidEnthalpy(double T, double& h) const = 0;
    virtual bool LiquidEntropy(double T, double& s) const = 0;
    virtual bool LiquidDensity(double T, double& rho) const = 0;
    virtual bool LiquidViscosity(double T, double& mu) const = 0;
};

// The value of a cascade and the number (1..) of the correlation that gave
// it; correlation 0 and value 0 when none applied.
struct BrineResult {
    double value = 0;
    int correlation = 0;
    bool ok() const { return correlation > 0; }
};

// Vapour pressure [Pa] over brine at T.
BrineResult BrineVapourPressure(double S, double T, const BrineWaterReference& water);
// Boiling-point elevation [K]; T is the boiling temperature of pure water at
// the same pressure. Zero salinity has no elevation: the cascade fails.
BrineResult BrineBoilingPointElevation(double S, double T);
// Specific enthalpy [J/kg].
BrineResult BrineEnthalpy(double S, double T, const BrineWaterReference& water);
// Specific heat capacity [J/(kg K)].
BrineResult BrineHeatCapacity(double S, double T);
// Specific entropy [J/(kg K)]; only correlation 2 uses P.
BrineResult BrineEntropy(double S, double T, double P, const BrineWaterReference& water);
// Density [kg/m3]; only correlation 4 uses P (above 1 bar).
BrineResult BrineDensity(double S, double T, double P, const BrineWaterReference& water);
// Dynamic viscosity [Pa s].
BrineResult BrineViscosity(double S, double T, const BrineWaterReference& water);

// 1 cal/(g K) in J/(kg K), the international-table calorie of the unit
// catalogue's "CAL/G".
inline constexpr double kJoulePerKgKelvinPerCalPerGramKelvin = 4186.8;

}  // namespace voran
