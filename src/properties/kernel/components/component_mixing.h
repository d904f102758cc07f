#pragma once
// Pseudo constants of a mixture of components from the constants of its
// parts: the critical constants (pseudo-critical rule with a volume-ratio
// interaction coefficient) and the ideal-gas enthalpy polynomial. Only parts
// with a positive fraction take part; S is the sum of their fractions.
// `eps` is the zero tolerance of the caller.

#include <vector>

namespace voran {

// Gas constant of the component methods, J/(kmol K).
inline constexpr double kMixingGasConstant = 8314.5;

struct CriticalPart {
    double x = 0;      // fraction
    double M = 0;      // kg/kmol
    double Tc = 0;     // K
    double Pc = 0;     // Pa
    double Zc = 0;
    double Omega = 0;
};

struct MixedCritical {
    double M = 0, Tc = 0, Pc = 0, Vc = 0, Zc = 0, Omega = 0;
    // Parts without molar mass, Tc or Pc, plus one for S zero and one for a
    // mixed Vc of zero. Any error makes the values unusable.
    int Errors = 0;
};

// Interaction coefficient of two parts from their critical volumes: linear
// in the ratio larger/smaller between 1 (0.985) and 4.5 (1.285), constant
// above; 1 when either volume is zero.
double CriticalVolumeInteraction(double vc1, double vc2, double eps);

// Omega and M are fraction-weighted means, Zc = 0.291 - 0.08 Omega; Vc and
// Tc mix over all ordered pairs of parts with positive Pc, each part's
// volume taken from its own Zc, Tc and Pc; Pc = Zc R Tc / Vc.
MixedCritical MixCriticalParts(const std::vector<CriticalPart>& parts, double eps);

struct IdealGasPart {
    double x = 0;
    double M = 0;
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;
    double Tmin = 0, Tmax = 0;
};

struct MixedIdealGas {
    double M = 0;
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;
    double Tmin = 0, Tmax = 0;  // the largest of the parts' bounds
    // Parts without molar mass, parts whose A and B are both zero, plus one
    // for S zero.
    int Errors = 0;
};

// Every coefficient and M are fraction-weighted means.
MixedIdealGas MixIdealGasParts(const std::vector<IdealGasPart>& parts, double eps);

struct PetroleumPart {
    double x = 0;
    double M = 0;
    double V = 0;         // characteristic volume V*, m3/kmol
    double RackettZ = 0;
    double SrkOmega = 0;
};

struct MixedPetroleum {
    double V = 0, RackettZ = 0, SrkOmega = 0;
    // Parts without molar mass, parts without V* (left out of the volume
    // sums), plus one for S zero.
    int Errors = 0;
};

// ZRA and omegaSRK are fraction-weighted means; V* mixes as
// (sum x V + 3 (sum x V^(2/3)) (sum x V^(1/3))) / 4 / S.
MixedPetroleum MixPetroleumParts(const std::vector<PetroleumPart>& parts, double eps);

}  // namespace voran
