// The natural-gas viscosity correlation.

#include "properties/kernel/natgas/natural_gas_viscosity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr double kMethaneM = 16.043;

// The original Lee-Gonzalez-Eakin (1966) constants (T in degrees Rankine,
// density in g/cm3, cP), as an independent form of the same correlation.
double originalLeeGonzalezEakin(double M, double T, double density)
{
    const double TR = 1.8 * T;
    const double K = (9.379 + 0.01607 * M) * std::pow(TR, 1.5) / (209.2 + 19.26 * M + TR);
    const double X = 3.448 + 986.4 / TR + 0.01009 * M;
    const double Y = 2.447 - 0.2224 * X;
    return K * std::exp(X * std::pow(density / 1000, Y)) * 1e-7;
}

TEST(NaturalGasViscosity, DiluteMethaneMatchesMeasuredData)
{
    // methane at 300 K and 0.1 MPa (0.65 kg/m3): 11.1 uPa s (NIST Chemistry
    // WebBook, fluid properties of methane); the correlation's 3 %
    double mu = 0;
    ASSERT_TRUE(NaturalGasViscosityFromDensity(kMethaneM, 300.0, 0.65, mu));
    EXPECT_NEAR(mu, 11.1e-6, 0.03 * 11.1e-6);
}

TEST(NaturalGasViscosity, DenseGasFollowsTheOriginalCorrelation)
{
    // (T K, density kg/m3) from dilute to dense methane; the refit stays
    // within 6 % of the 1966 constants
    const double cases[][2] = {{300, 1}, {300, 72}, {350, 50}, {400, 100}, {300, 150}};
    for (const auto& c : cases) {
        double mu = 0;
        ASSERT_TRUE(NaturalGasViscosityFromDensity(kMethaneM, c[0], c[1], mu));
        const double reference = originalLeeGonzalezEakin(kMethaneM, c[0], c[1]);
        EXPECT_NEAR(mu, reference, 0.06 * reference) << c[0] << " " << c[1];
    }
    // viscosity rises with density
    double low = 0, high = 0;
    NaturalGasViscosityFromDensity(kMethaneM, 300, 10, low);
    NaturalGasViscosityFromDensity(kMethaneM, 300, 100, high);
    EXPECT_GT(high, low * 1.1);
}

TEST(NaturalGasViscosity, ZeroDensityLeavesTheDiluteTerm)
{
    const double M = 18.5, T = 320.0, TR = 1.8 * T;
    const double K = (16.7175 + 0.0419188 * M) * std::pow(TR, 1.40256) / (212.209 + 18.1349 * M + TR);
    double mu = 0;
    ASSERT_TRUE(NaturalGasViscosityFromDensity(M, T, 0.0, mu));
    EXPECT_DOUBLE_EQ(mu, K * 1e-7);
}

TEST(NaturalGasViscosity, RefusesStatesWithoutMeaning)
{
    const double cases[][3] = {{0, 300, 1}, {16, 0, 1}, {16, -5, 1}, {16, 300, -1}, {16, 300, 1e9}, {NAN, 300, 1}};
    for (const auto& c : cases) {
        double mu = 1;
        EXPECT_FALSE(NaturalGasViscosityFromDensity(c[0], c[1], c[2], mu)) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_EQ(mu, 0.0);
    }
}

}  // namespace
}  // namespace voran
