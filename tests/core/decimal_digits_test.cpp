#include "core/util/decimal_digits.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// The digits and power of ten as std::to_chars writes them.
std::string textDigits(double x, int significant)
{
    char text[64];
    const auto res = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, significant - 1);
    std::string out(text, res.ptr);
    const auto e = out.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (out[i] != '.')
            digits += out[i];
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits + "e" + std::to_string(std::stoi(out.substr(e + 1)));
}

std::string ownDigits(double x, int significant)
{
    char digits[kDecimalDigitsCapacity];
    int exp10 = 0;
    const int count = SignificantDigits(x, significant, digits, exp10);
    return std::string(digits, std::size_t(count)) + "e" + std::to_string(exp10);
}

}  // namespace

// Every number has the digits that std::to_chars rounds from its exact value:
// numbers of every magnitude, the neighbours of the powers of ten and of the
// numbers whose sixteenth digit is a 5 (where the scaled number lies near a
// half and one rounding too many would carry), exact halves at the sixteenth
// digit (large integers ending in 5), digit counts other than 15 and
// negative numbers.
TEST(DecimalDigits, AsToCharsRoundsThem)
{
    std::vector<double> values {1.0, 0.1, 0.5, 2.675, 1.0005, 305.489398, 1e-8, 1e22, 1e36, 1e-300, 5e-324,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                999999999999999.5, 99999999999999.95, 9999999999999995.0, 1234567890123455.0,
                                0.1 + 0.2, 1.0 / 3.0};
    for (int k = -12; k <= 40; ++k) {
        const double p = std::pow(10.0, k);
        for (double q : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), p * (1 - 1e-16), p * (1 + 1e-16),
                         p * 9.999999999999995, p * 9.9999999999999995})
            values.push_back(q);
    }
    std::mt19937_64 random(20261220);
    for (int k = 0; k < 20000; ++k) {
        // any finite positive double
        const double any = std::bit_cast<double>(random() & 0x7fefffffffffffffULL);
        if (any > 0)
            values.push_back(any);
        // a sixteenth digit of 5 and its neighbours, in 40 decades
        const double near = (double(100000000000000ULL + random() % 900000000000000ULL) + 0.5) *
                            std::pow(10.0, int(random() % 40) - 25);
        values.push_back(near);
        values.push_back(std::nextafter(near, 0.0));
        values.push_back(std::nextafter(near, 1e300));
        // an exact half at the sixteenth digit
        values.push_back(double(1000000000000000ULL + 10 * (random() % 800000000000000ULL) + 5));
        // plant-like values: a few decimals, many magnitudes
        values.push_back(double(random() % 100000000) / 1000.0 * std::pow(10.0, int(random() % 12) - 4));
    }
    for (const double x : values) {
        ASSERT_EQ(ownDigits(x, 15), textDigits(x, 15)) << x;
        ASSERT_EQ(ownDigits(x, 7), textDigits(x, 7)) << x;
        // the sign is left out
        ASSERT_EQ(ownDigits(-x, 15), textDigits(x, 15)) << x;
    }
}
