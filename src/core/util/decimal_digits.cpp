#include "core/util/decimal_digits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace voran {

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

int trimmed(const char* digits, int count)
{
    while (count > 0 && digits[count - 1] == '0')
        --count;
    return count;
}

int viaText(double x, int significant, char* digits, int& exp10)
{
    char text[64];
    const auto res = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, significant - 1);
    const char* e = std::find(text, res.ptr, 'e');
    int count = 0;
    for (const char* c = text; c < e && count < kDecimalDigitsCapacity; ++c)
        if (*c != '.')
            digits[count++] = *c;
    const char* exponent = e + 1 < res.ptr && e[1] == '+' ? e + 2 : e + 1;
    exp10 = 0;
    std::from_chars(exponent, res.ptr, exp10);
    return trimmed(digits, count);
}

// x times 10^k, rounded once: the power is exact for |k| up to 22.
double scaledBy(double x, int k)
{
    return k >= 0 ? x * kExactPowers[k] : x / kExactPowers[-k];
}

// The 15 significant digits of most numbers without the text of to_chars:
// x is scaled by an exact power of ten into [1e14, 1e15) with one rounding.
// A half is a number there, so the rounding cannot carry the scaled number
// across one: its nearest integer is the exact value's, but where it lies on
// a half itself. Then, where it was multiplied, the rounding's error is had
// exactly (a fused multiply-add) and tells which way; numbers that were
// divided, or whose power is not exact, and exact halves take the text.
bool fifteenDigits(double x, char* digits, int& count, int& exp10)
{
    const int binary = int((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) - 1023;
    // floor(binary * log10(2)) (78913 / 2^18 is log10(2) to 6 digits, exact
    // enough for every binary exponent of a double): within one of the
    // power of ten of x
    int e = (binary * 78913) >> 18;
    double scaled = 0;
    for (int tries = 0;; ++tries) {
        if (tries == 3 || 14 - e > kLargestExactPower || e - 14 > kLargestExactPower)
            return false;
        scaled = scaledBy(x, 14 - e);
        if (scaled < 1e14)
            --e;
        else if (scaled >= 1e15)
            ++e;
        else
            break;
    }
    const auto whole = std::uint64_t(scaled);
    // The fraction less a half, exact: the fraction is a multiple of the
    // scaled number's unit in the last place.
    double beyondHalf = (scaled - double(whole)) - 0.5;
    if (beyondHalf == 0) {
        if (14 - e < 0)
            return false;
        // x * 10^k is exactly scaled + the error.
        beyondHalf = std::fma(x, kExactPowers[14 - e], -scaled);
        if (beyondHalf == 0)
            return false;
    }
    std::uint64_t m = whole + (beyondHalf > 0 ? 1 : 0);
    if (m == 1000000000000000ULL) {
        m = 100000000000000ULL;
        ++e;
    }
    // Two digits at a time from the last.
    for (int i = 13; i >= 1; i -= 2) {
        const auto pair = unsigned(m % 100);
        m /= 100;
        digits[i] = kPairs[2 * pair];
        digits[i + 1] = kPairs[2 * pair + 1];
    }
    digits[0] = char('0' + m);
    count = trimmed(digits, 15);
    exp10 = e;
    return true;
}

}  // namespace

int SignificantDigits(double x, int significant, char* digits, int& exp10)
{
    x = std::fabs(x);
    significant = std::clamp(significant, 1, kDecimalDigitsCapacity - 4);
    if (significant == 15 && std::isnormal(x)) {
        int count = 0;
        if (fifteenDigits(x, digits, count, exp10))
            return count;
    }
    return viaText(x, significant, digits, exp10);
}

}  // namespace voran
