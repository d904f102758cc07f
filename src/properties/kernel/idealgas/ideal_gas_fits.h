#pragma once
// Fixed ideal-gas fits of the ideal-gas methods: the fifth-degree polynomials
// of the component tables, the flue-gas enthalpy fits and argon by the
// Shomate equation.

#include <string_view>

namespace voran {

// c0 + c1 x + ... + c5 x^5 and its derivative c1 + 2 c2 x + ... + 5 c5 x^4.
double EvaluatePolynomial5(double c0, double c1, double c2, double c3, double c4, double c5, double x);
double EvaluatePolynomial5Derivative(double c1, double c2, double c3, double c4, double c5, double x);

namespace idealgas {

// Enthalpy of a flue gas in BTU/lb with T in K: a low set for 255 K to
// 1000 K, a high set above 1000 K, continued linearly below 255 K.
struct FlueGasFit {
    double low[6];
    double high[6];
};

// The fit of a gas by its upper-case name ("STEAM", "WATER", "H2O", "OXYGEN",
// "O2", ...); the all-zero fit for any other name.
const FlueGasFit& FindFlueGasFit(std::string_view upperName);
double FlueGasEnthalpyBtuPerLb(const FlueGasFit& fit, double T);

// Argon by the Shomate equation (298 K to 6000 K), per kg: cp in J/(kg K),
// h - h(298.15 K) in kJ/kg, s in J/(kg K).
inline constexpr double kArgonMolarMass = 39.948;
inline constexpr double kArgonLowerBound = 298.0;
inline constexpr double kArgonUpperBound = 6000.0;
struct ArgonState {
    double cp = 0.0;
    double h = 0.0;
    double s = 0.0;
};
ArgonState ArgonShomate(double T);

}  // namespace idealgas
}  // namespace voran
