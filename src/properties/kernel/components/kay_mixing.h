#pragma once
// Kay's rule: pseudo-critical constants of a mixture as the fraction-weighted
// means of its parts' constants.

#include <vector>

namespace voran {

struct KayPart {
    double x = 0;   // fraction
    double M = 0;   // kg/kmol
    double Tc = 0;  // K
    double Pc = 0;  // Pa
    double Vc = 0;  // m3/kmol
};

struct KayMixture {
    double M = 0, Tc = 0, Pc = 0, Vc = 0;
    // Parts with a positive fraction but no molar mass, Tc or Pc, plus one
    // when no part has a positive fraction.
    int Errors = 0;
};

// M, Tc, Pc and Vc = sum(x (M, Tc, Pc, Vc)) / sum(x) over the parts with a
// positive fraction.
KayMixture MixKayParts(const std::vector<KayPart>& parts);

}  // namespace voran
