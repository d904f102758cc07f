#pragma once
// The one way into the petroleum property library (our own procedures of
// the petroleum data book, src/properties/kernel/petro). Inputs by value,
// results by reference; the return value is a code: 0 success, 100 + the
// routine's own code (102: below the procedure's temperature range, 116:
// above it), negative when the call itself could not be made. On a nonzero
// code the results are not to be used.

#include <QString>

namespace voran {

// Unit systems of the library: English (R, cSt, BTU/lb) or SI (K, Pa, kg/m3,
// m3/kmol, m2/s, J/kg).
inline constexpr int kPetroEnglish = 1;
inline constexpr int kPetroSI = 2;

// Critical constants of a compound by its library name.
int CallTABCRIT(int units, const QString& name, double& Tc, double& Pc, double& Vc, double& Zc, double& omega);

// Ideal-gas coefficients per kg of a compound by its library name:
// H = A + B T + C T^2 + D T^3 + E T^4 + F T^5,
// S = B ln T + 2 C T + 3/2 D T^2 + 4/3 E T^3 + 5/4 F T^4 + G,
// valid from Tmin to Tmax.
int CallTAB7A1_2(int units, const QString& name, double& A, double& B, double& C, double& D, double& E, double& F,
                 double& G, double& Tmin, double& Tmax);

}  // namespace voran
