// The gross-error test of one measured variable: which adjustments make a
// suspect, and the values it reports. Variances are squares of tolerances.

#include "analysis/kernel/gross_error_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran::engine {
namespace {

constexpr double kEps = 1e-14;

struct Case {
    const char* what;
    AdjustmentData data;
    double sumSquares;
    int redundancy;
    double level;
    bool suspect;
};

TEST(GrossErrorKernel, WhichMeasurementsAreSuspects)
{
    // Tolerance 2 (F = 4); two equal measurements in one balance share the
    // adjustment: Fa = F / 2, detectability 1 - sqrt(1/2) = 0.2929.
    const Case cases[] = {
        {"adjustment far beyond its tolerance", {130, 115, 4, 2}, 50, 1, 0.001, true},
        {"adjustment within its tolerance", {101.2, 100.4, 4, 2}, 1, 1, 0.001, false},
        {"adjustment exactly at its tolerance (|b| = 1)", {102, 100, 4, 4}, 9, 1, 0.001, false},
        {"adjustment just beyond its tolerance", {102.0002, 100, 4, 4}, 9, 1, 0.001, true},
        {"downward adjustment beyond its tolerance", {80, 95, 4, 2}, 50, 1, 0.001, true},
        {"detectability below the level", {130, 115, 4, 2}, 50, 1, 0.3, false},
        {"detectability just reaching the level", {130, 115, 4, 2}, 50, 1, 0.29, true},
        {"level 0 tests every defined detectability", {130, 115, 4, 2}, 50, 1, 0, true},
        {"no adjustment variance: takes part in no redundancy", {130, 115, 4, 0}, 50, 1, 0, false},
        {"adjustment variance within the zero tolerance", {130, 130 - 1e-6, 4, 1e-15}, 50, 1, 0, false},
        {"measured variance 0: detectability undefined", {130, 115, 0, 2}, 50, 1, 0, false},
        {"measured variance within the zero tolerance", {130, 115, 1e-15, 2}, 50, 1, 0, false},
        {"adjustment variance above the measured one", {130, 115, 1, 2}, 50, 1, 0, false},
        {"sum of squares below the redundancy", {130, 115, 4, 2}, 0.5, 3, 0.001, true},
    };
    for (const Case& c : cases) {
        const GrossErrorFinding f = testGrossError(c.data, {c.sumSquares, c.redundancy, c.level, kEps});
        EXPECT_EQ(f.suspect, c.suspect) << c.what;
        if (!c.suspect) {
            EXPECT_EQ(f.r, 0.0) << c.what << ": no values without a suspect";
            EXPECT_EQ(f.s, 0.0) << c.what;
            EXPECT_EQ(f.p, 0.0) << c.what;
        }
    }
}

TEST(GrossErrorKernel, ValuesOfASuspect)
{
    const AdjustmentData d {130, 115, 4, 2};
    const GrossErrorFinding f = testGrossError(d, {50, 2, 0.001, kEps});
    ASSERT_TRUE(f.suspect);
    // r is the reconciled minus the measured value in standard deviations of
    // the adjustment: -15 / (sqrt(2) / 1.959964).
    EXPECT_NEAR(f.r, -15 / std::sqrt(2.0) * 1.959964, 1e-12);
    const double k = 4 / std::sqrt(2.0) / 1.959964;
    EXPECT_NEAR(f.s, std::sqrt(48.0) * k, 1e-12);
    EXPECT_NEAR(f.p, f.s / 115 * 100, 1e-12);

    // A reconciled value of 0 makes the share enormous: it is capped.
    const GrossErrorFinding zero = testGrossError({15, 0, 4, 2}, {50, 2, 0.001, kEps});
    ASSERT_TRUE(zero.suspect);
    EXPECT_EQ(zero.p, kLargestSizePercent);
    // The size estimate never takes the root of a negative number.
    const GrossErrorFinding small = testGrossError(d, {1.5, 4, 0.001, kEps});
    ASSERT_TRUE(small.suspect);
    EXPECT_EQ(small.s, 0.0);
    EXPECT_TRUE(std::isfinite(small.p));
}

TEST(GrossErrorKernel, FormulaFunctionsReplaceAZeroAdjustmentVariance)
{
    EXPECT_NEAR(normalizedAdjustment(130, 115, 2, kEps), 15 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(normalizedAdjustment(1e-7, 0, 0, kEps), 1e-7 / std::sqrt(kEps), 1e-6);
    EXPECT_NEAR(grossErrorScale(4, 2, kEps), 4 / std::sqrt(2.0) / 1.959964, 1e-12);
    EXPECT_NEAR(grossErrorScale(4, 1e-16, kEps), 4 / std::sqrt(kEps) / 1.959964, 1e-3);

    const Detectability d = detectability(4, 2, kEps);
    EXPECT_TRUE(d.defined);
    EXPECT_NEAR(d.value, 1 - std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(detectability(4, 0, kEps).value, 0.0, 1e-15) << "no redundancy: nothing is detectable";
    EXPECT_TRUE(detectability(4, 4, kEps).defined);
    EXPECT_FALSE(detectability(4, 4.0001, kEps).defined);
    EXPECT_FALSE(detectability(0, 0, kEps).defined);
}

}  // namespace
}  // namespace voran::engine
