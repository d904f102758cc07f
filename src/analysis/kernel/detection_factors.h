#pragma once
// Factors of the smallest gross error that a redundant measurement reveals
// with a given probability: the size is the factor times the scale
// F / sqrt(Fa) / 1.959964 of the measurement. The factors grow with the
// redundancy of the solution, since every further redundancy equation takes
// a share of the test's power.

namespace voran::engine {

struct DetectionFactors {
    double c90 = 0;  // detected with a probability of 90 %
    double c95 = 0;
    double c99 = 0;
};

// The factors for a redundancy of at least 1, as cubic polynomials in
// ln(redundancy).
DetectionFactors detectionFactors(int redundancy);

}  // namespace voran::engine
