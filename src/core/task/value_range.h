#pragma once
// The range of values a task holds. Plain C++ so that numeric kernels may use it.

#include <cmath>

namespace voran {

// The largest size of a value that a unit of a task can hold: a measured value
// or tolerance beyond it (but still a finite double) is damage, not a
// measurement. The missing-value marker (8E+29) lies below it.
inline constexpr double kLargestTaskValue = 1E+30;

inline bool IsWithinTaskValueRange(double x)
{
    return std::isfinite(x) && std::fabs(x) <= kLargestTaskValue;
}

}  // namespace voran
