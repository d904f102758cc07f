#pragma once
// Unit systems and result codes of the petroleum property library.

namespace voran::petro {

// Unit systems of the library's inputs and results.
// English: temperature R, pressure psia, molar volume ft3/lbmol, energy BTU/lb.
// SI: temperature K, pressure Pa, molar volume m3/kmol, energy J/kg.
inline constexpr int kEnglishUnits = 1;
inline constexpr int kSIUnits = 2;

// A routine's own result codes; the callers rely on 0, 2 and 16.
inline constexpr int kOk = 0;
inline constexpr int kUnknownName = 1; // the compound is not in the routine's table
inline constexpr int kBelowRange = 2; // the temperature lies below the routine's range
inline constexpr int kUnknownUnits = 3; // a unit system other than 1 or 2
inline constexpr int kBadCriticalInput = 4; // a critical temperature that is not positive
inline constexpr int kNotPositiveInput = 5; // a boiling point, gravity or viscosity that is not positive
inline constexpr int kEqualTemperatures = 6; // two reference temperatures that coincide
inline constexpr int kAboveRange = 16; // the temperature lies above the routine's range

inline bool IsKnownUnitSystem(int units)
{
    return units == kEnglishUnits || units == kSIUnits;
}

// Exact conversion factors between the two unit systems.
inline constexpr double kRankinePerKelvin = 1.8;
inline constexpr double kJoulePerKgPerBtuPerLb = 2326.0; // 1 BTU/lb (IT)
inline constexpr double kJoulePerKgKPerBtuPerLbR = 4186.8; // 1 BTU/(lb R)
inline constexpr double kPascalPerPsi = 6894.757293168361; // 1 lbf/in2
inline constexpr double kM3PerKmolPerFt3PerLbmol = 0.028316846592 / 0.45359237;
inline constexpr double kM2PerSPerCentistoke = 1e-6; // 1 cSt = 1 mm2/s

// Molar gas constant [J/(kmol K)] (CODATA 2018).
inline constexpr double kGasConstant = 8314.462618;

// The pressure of the library's ideal-gas entropies [Pa].
inline constexpr double kEntropyPressure = 101325.0;

} // namespace voran::petro
