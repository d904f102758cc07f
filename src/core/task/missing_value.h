#pragma once
// The value that marks "not available": a value that a source did not deliver
// or a result that is not stored. Plain C++ so that numeric kernels may use it.

#include <cmath>

namespace voran {

inline constexpr double kMissingValue = 8E+29;

// True for a value other than 0 whose decimal exponent is that of 8E+29 (29)
// and whose absolute value lies within 1E-6 x 10^29 of 8E+29; the sign does
// not matter. Readers of imported or stored values test with this, never with
// equality.
inline bool IsMissingValue(double x)
{
    // A value within 1E+23 of 8E+29 has that exponent, so the window alone
    // decides; no logarithm is taken for the many values that are far from it.
    if (!std::isfinite(x))
        return false;
    return std::fabs(std::fabs(x) - kMissingValue) < 1E-6 * 1E+29;
}

}  // namespace voran
