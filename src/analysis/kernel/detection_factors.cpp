#include "analysis/kernel/detection_factors.h"

#include <cmath>

namespace voran::engine {

namespace {

double cubic(double c0, double c1, double c2, double c3, double l) { return c0 + l * (c1 + l * (c2 + l * c3)); }

}  // namespace

DetectionFactors detectionFactors(int redundancy)
{
    const double l = std::log(static_cast<double>(redundancy));
    return {cubic(3.23176, 0.456899, 0.014449, 0.014124, l), cubic(3.59399, 0.471951, 0.014197, 0.015074, l),
            cubic(4.27375, 0.495598, 0.013573, 0.016721, l)};
}

}  // namespace voran::engine
