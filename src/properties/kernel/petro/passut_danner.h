#pragma once
// The ideal-gas polynomials of table 7A1.2 (the form of Passut and Danner,
// Ind. Eng. Chem. Process Des. Dev. 11 (1972) 543), per kg:
//   H  = A + B T + C T^2 + D T^3 + E T^4 + F T^5
//   cp = B + 2 C T + 3 D T^2 + 4 E T^3 + 5 F T^4
//   S  = B ln T + 2 C T + 3/2 D T^2 + 4/3 E T^3 + 5/4 F T^4 + G
// and their least-squares fit to the heat capacity, enthalpy and entropy of a
// published source.

#include <functional>

namespace voran::petro {

struct PassutDanner {
    double A = 0.0, B = 0.0, C = 0.0, D = 0.0, E = 0.0, F = 0.0, G = 0.0;
    double Tmin = 0.0, Tmax = 0.0; // the range the polynomial was fitted in
};

double PolynomialEnthalpy(const PassutDanner& p, double T);
double PolynomialHeatCapacity(const PassutDanner& p, double T);
double PolynomialEntropy(const PassutDanner& p, double T);

// Ideal-gas properties of a source at one temperature, SI per kg: cp J/(kg K),
// h J/kg, s J/(kg K) at 101325 Pa.
struct IdealGasPoint {
    double cp = 0.0;
    double h = 0.0;
    double s = 0.0;
};
using IdealGasSource = std::function<IdealGasPoint(double T)>;

// The largest deviations of a polynomial from its source over a range.
struct FitDeviation {
    double cpRelative = 0.0; // max |cp_fit / cp - 1|
    double h = 0.0; // max |h_fit - h|, J/kg
    double s = 0.0; // max |s_fit - s|, J/(kg K)
};

// B..F minimise the relative heat-capacity error over [tMin, tMax]; A and G
// then give the least-squares enthalpy and entropy of the source.
PassutDanner FitPassutDanner(const IdealGasSource& source, double tMin, double tMax);

FitDeviation MeasureDeviation(const PassutDanner& p, const IdealGasSource& source, double tMin, double tMax);

} // namespace voran::petro
