// The friction factor of the pipe correlation and the Darcy-Weisbach drop,
// against values worked out by hand from the correlation's formulas.

#include "solver/kernel/pipe_friction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace voran::engine {
namespace {

constexpr double kTol = 1e-14;

// The Blasius value, and its roughness correction, written out.
double blasius(double re) { return 0.3164 / std::pow(std::max(re, 3080.0), 0.25); }
double roughBlasius(double re, double epsOverD)
{
    return std::pow(-2.0 * std::log10(epsOverD / 3.7 + std::pow(10.0, -1.0 / (2.0 * std::sqrt(blasius(re))))), -2.0);
}

// Colebrook-White solved to the end, the law the explicit form approximates.
double colebrookWhite(double re, double epsOverD)
{
    double x = 7.0;
    for (int i = 0; i < 200; ++i)
        x = -2.0 * std::log10(epsOverD / 3.7 + 2.51 * x / re);
    return 1.0 / (x * x);
}

struct FactorCase {
    const char* what;
    double re, epsOverD, expected, tolerance;
};

TEST(PipeFriction, FrictionFactorByRegime)
{
    const FactorCase cases[] = {
        {"laminar 64/Re", 1000.0, 0.0, 0.064, 1e-15},
        {"laminar end", 2000.0, 0.0, 0.032, 1e-15},
        {"transition start is continuous", 2000.0 + 1e-9, 0.0, 0.032, 1e-12},
        {"transition midpoint", 2540.0, 0.0, 0.032 + (blasius(3080.0) - 0.032) * 0.5, 1e-15},
        {"transition end meets Blasius", 3080.0, 0.0, blasius(3080.0), 1e-15},
        {"rough transition", 2540.0, 1e-3, 0.032 + (roughBlasius(3080.0, 1e-3) - 0.032) * 0.5, 1e-15},
        {"Blasius smooth", 1e4, 0.0, 0.03164, 1e-15},
        {"Blasius rough", 1e4, 1e-3, roughBlasius(1e4, 1e-3), 1e-15},
        {"Blasius limit", 66964.0, 0.0, blasius(66964.0), 1e-15},
        {"explicit Colebrook smooth (published check 0.018106)", 1e5, 0.0, 0.018106, 5e-7},
        {"explicit Colebrook rough (published check 0.022247)", 1e5, 1e-3, 0.022247, 5e-7},
    };
    for (const FactorCase& c : cases) {
        double lambda = 0.0;
        ASSERT_TRUE(frictionFactor(c.re, 1.0, c.epsOverD, kTol, lambda)) << c.what;
        EXPECT_NEAR(lambda, c.expected, c.tolerance) << c.what;
    }
}

TEST(PipeFriction, ExplicitFormStaysNearColebrookWhite)
{
    const double res[] = {1e5, 1e6, 1e7};
    const double roughness[] = {0.0, 1e-4, 1e-3, 1e-2};
    for (double re : res)
        for (double e : roughness) {
            double lambda = 0.0;
            ASSERT_TRUE(frictionFactor(re, 0.2, e * 0.2, kTol, lambda));
            // The explicit form runs up to about 2.6 % high for smooth pipes at Re 1E+7.
            EXPECT_NEAR(lambda / colebrookWhite(re, e), 1.0, 0.03) << re << " " << e;
        }
}

TEST(PipeFriction, ZeroReynoldsCountsAsTinyLaminar)
{
    double lambda = 0.0;
    ASSERT_TRUE(frictionFactor(0.0, 0.1, 0.0, kTol, lambda));
    EXPECT_DOUBLE_EQ(lambda, 6.4e9);
}

TEST(PipeFriction, RoughnessIsClampedToZeroAndHalfTheDiameter)
{
    const double D = 0.1, rho = 1000.0, v = 2.0, mu = 1e-3;  // Re 2e5
    double atHalf = 0, beyond = 0, atZero = 0, negative = 0;
    ASSERT_TRUE(pipeFrictionFactor(D, D / 2, rho, v, mu, kTol, atHalf));
    ASSERT_TRUE(pipeFrictionFactor(D, D, rho, v, mu, kTol, beyond));
    ASSERT_TRUE(pipeFrictionFactor(D, 0.0, rho, v, mu, kTol, atZero));
    ASSERT_TRUE(pipeFrictionFactor(D, -1e-3, rho, v, mu, kTol, negative));
    EXPECT_EQ(beyond, atHalf);
    EXPECT_EQ(negative, atZero);
    EXPECT_GT(atHalf, atZero);
}

TEST(PipeFriction, BadInputFailsInsteadOfLoopingOrDividingByZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double lambda = 1.0, re = 1.0;
    EXPECT_FALSE(frictionFactor(nan, 0.1, 0.0, kTol, lambda));
    EXPECT_FALSE(frictionFactor(1e5, 0.0, 0.0, kTol, lambda));
    EXPECT_FALSE(frictionFactor(1e5, 0.1, nan, kTol, lambda));
    EXPECT_FALSE(frictionFactor(std::numeric_limits<double>::infinity(), 0.1, 0.0, kTol, lambda));
    EXPECT_FALSE(reynoldsNumber(0.1, 1000.0, 1.0, 0.0, re));
    EXPECT_EQ(re, 0.0);

    PipeFriction out;
    const PipeFlow good{100.0, 0.1, 0.0, 1000.0, 1e-3, 0.01};
    ASSERT_TRUE(pipeFrictionDrop(good, kTol, out));
    struct Bad {
        const char* what;
        PipeFlow flow;
    } bad[] = {{"no diameter", {100.0, 0.0, 0.0, 1000.0, 1e-3, 0.01}},
               {"no viscosity", {100.0, 0.1, 0.0, 1000.0, 0.0, 0.01}},
               {"no density", {100.0, 0.1, 0.0, 0.0, 1e-3, 0.01}},
               {"negative length", {-1.0, 0.1, 0.0, 1000.0, 1e-3, 0.01}},
               {"flow not a number", {100.0, 0.1, 0.0, 1000.0, 1e-3, nan}}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(pipeFrictionDrop(b.flow, kTol, out)) << b.what;
        EXPECT_EQ(out.dropPa, 0.0) << b.what;
    }
}

struct DropCase {
    const char* what;
    PipeFlow flow;
    double expectedPa;
};

TEST(PipeFriction, DarcyWeisbachDropByHand)
{
    const double pi = 3.14159265358979;
    // Oil, laminar: Hagen-Poiseuille 128 mu L Q / (pi D^4).
    const double laminar = 128.0 * 0.1 * 100.0 * 5e-4 / (pi * std::pow(0.1, 4));
    // Water, 5 kg/s in 0.1 m (v = 0.63662 m/s, Re 63662): Blasius.
    const double v = 4.0 * 0.005 / pi / 0.01;
    const double turbulent = blasius(0.1 * 1000.0 * v / 1e-3) * 100.0 / 0.1 * 1000.0 * v * v / 2.0;
    const DropCase cases[] = {
        {"laminar oil", {100.0, 0.1, 0.0, 900.0, 0.1, 5e-4}, laminar},
        {"turbulent water", {100.0, 0.1, 0.0, 1000.0, 1e-3, 0.005}, turbulent},
        {"reverse flow", {100.0, 0.1, 0.0, 1000.0, 1e-3, -0.005}, -turbulent},
        {"no flow", {100.0, 0.1, 0.0, 1000.0, 1e-3, 0.0}, 0.0},
    };
    for (const DropCase& c : cases) {
        PipeFriction out;
        ASSERT_TRUE(pipeFrictionDrop(c.flow, kTol, out)) << c.what;
        EXPECT_NEAR(out.dropPa, c.expectedPa, 1e-9 * std::abs(c.expectedPa) + 1e-12) << c.what;
        EXPECT_NEAR(out.contentMassKg, pi * 0.01 / 4.0 * 100.0 * c.flow.densityKgM3, 1e-9) << c.what;
    }
    PipeFriction still;
    ASSERT_TRUE(pipeFrictionDrop(cases[3].flow, kTol, still));
    EXPECT_EQ(still.reynolds, 0.0);
    EXPECT_DOUBLE_EQ(still.frictionFactor, 6.4e9);
}

}  // namespace
}  // namespace voran::engine
