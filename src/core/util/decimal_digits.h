#pragma once
// The leading decimal digits of a number, as the listings and patterns round
// them.

namespace voran {

// Room that SignificantDigits needs for the digits of up to 36 significant ones.
inline constexpr int kDecimalDigitsCapacity = 40;

// The first `significant` (1 to 36) decimal digits of |x| (x finite and not
// 0), correctly rounded from x's exact value as std::to_chars writes them in
// scientific notation, trailing zeros left out: written into `digits` (room
// for kDecimalDigitsCapacity), their count given back and the power of ten of
// the first in `exp10`.
int SignificantDigits(double x, int significant, char* digits, int& exp10);

}  // namespace voran
