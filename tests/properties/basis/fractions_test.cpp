// Fraction conversions and basis factors on plain vectors, against values
// worked out by hand.

#include "properties/kernel/basis/basis_factors.h"
#include "properties/kernel/basis/fractions.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

constexpr double kEps = 1e-14;
constexpr double kTol = 1e-12;

TEST(Fractions, MassToMoleAndBack)
{
    // w = (0.5, 0.5) of M = (2, 32): x = (16/17, 1/17), mean 64/17
    const Fractions m{0, 2, 32};
    Fractions x;
    double mean = 0;
    int code = 0;
    ASSERT_TRUE(MassToMoleFractions({0, 0.5, 0.5}, m, x, mean, code));
    EXPECT_NEAR(x[1], 16.0 / 17, kTol);
    EXPECT_NEAR(x[2], 1.0 / 17, kTol);
    EXPECT_NEAR(mean, 64.0 / 17, kTol);
    Fractions w;
    ASSERT_TRUE(MoleToMassFractions(x, m, w, mean, kEps));
    EXPECT_NEAR(w[1], 0.5, kTol);
    EXPECT_NEAR(w[2], 0.5, kTol);
    EXPECT_NEAR(mean, 64.0 / 17, kTol);
}

TEST(Fractions, OneComponentAndFailures)
{
    Fractions x;
    double mean = 0;
    int code = 0;
    ASSERT_TRUE(MassToMoleFractions({0, 0.3}, {0, 44}, x, mean, code));
    EXPECT_EQ(x[1], 1);
    EXPECT_EQ(mean, 44);
    // a fraction of a component without molar mass fails without a code
    EXPECT_FALSE(MassToMoleFractions({0, 0.5, 0.5}, {0, 2, 0}, x, mean, code));
    EXPECT_EQ(code, 0);
    // weights that sum to nothing: 206
    EXPECT_FALSE(MassToMoleFractions({0, 0, 0}, {0, 2, 32}, x, mean, code));
    EXPECT_EQ(code, kFractionsNotWeighable);
    // a component without molar mass but with a fraction gives no mean
    EXPECT_FALSE(GetMeanMWFromMoleFractions({0, 0.5, 0.5}, {0, 2, 0}, mean, kEps));
    EXPECT_EQ(mean, 0);
    ASSERT_TRUE(GetMeanMWFromMoleFractions({0, 1, 3}, {0, 2, 30}, mean, kEps));
    EXPECT_NEAR(mean, 23.0, kTol);  // (2 + 90) / 4
    Fractions n{0, 0, 0};
    NormalizeFractions(n, kEps);
    EXPECT_EQ(n, (Fractions{0, 0, 0}));
}

TEST(Fractions, WaterIntoADryGas)
{
    const Fractions m{0, 2, 32, 18};
    double y = 0;
    int code = 0;
    // as a mole fraction: the dry fractions shrink by (1 - w)
    Fractions x{0, 1, 1, 0};
    ASSERT_TRUE(InsertWaterIntoDryGas(x, m, 3, 0.2, true, y, code, kEps));
    EXPECT_NEAR(x[1], 0.4, kTol);
    EXPECT_NEAR(x[2], 0.4, kTol);
    EXPECT_NEAR(x[3], 0.2, kTol);
    EXPECT_NEAR(y, 0.2, kTol);
    // as a mass fraction 0.1 of dry (0.5, 0.5) by moles: dry mass fractions
    // (1/17, 16/17) x 0.9, water 0.1, back to moles
    x = {0, 0.5, 0.5, 0};
    ASSERT_TRUE(InsertWaterIntoDryGas(x, m, 3, 0.1, false, y, code, kEps));
    const double n1 = 0.9 / 17 / 2, n2 = 0.9 * 16 / 17 / 32, n3 = 0.1 / 18;
    EXPECT_NEAR(x[3], n3 / (n1 + n2 + n3), kTol);
    EXPECT_NEAR(x[1], n1 / (n1 + n2 + n3), kTol);
    EXPECT_NEAR(y, x[3], 0);
    // a gas that holds water already stays as it is
    x = {0, 0.5, 0.3, 0.2};
    ASSERT_TRUE(InsertWaterIntoDryGas(x, m, 3, 0.7, true, y, code, kEps));
    EXPECT_EQ(x, (Fractions{0, 0.5, 0.3, 0.2}));
    EXPECT_EQ(y, 0.7);
    // water content without a water component
    x = {0, 0.5, 0.5, 0};
    EXPECT_FALSE(InsertWaterIntoDryGas(x, m, 0, 0.1, true, y, code, kEps));
    EXPECT_TRUE(InsertWaterIntoDryGas(x, m, 0, 0, true, y, code, kEps));
}

struct FactorCase {
    const char* name;
    bool massTask;
    ComponentBasisInput in;
    double factor;
    double offset;
};

TEST(BasisFactors, TableOfBases)
{
    // M_i = 2 in a stream of mean 17.5; water 18 at y = 0.2 in a wet gas of 17.2
    const FactorCase cases[] = {
        {"mass task, mole fractions", true, {kConcMole, 2, 17.5, 0, 0, 1, false}, 2 / 17.5, 0},
        {"mass task, mass fractions", true, {kConcMass, 2, 17.5, 0, 0, 1, false}, 1, 0},
        {"mass task, volume fractions", true, {kConcVolume, 2, 17.5, 0, 0, 0.25, false}, 0.25, 0},
        {"mass task, humid by moles", true, {kConcHumidMole, 2, 17.2, 0.2, 18, 1, false}, 0.8 * 2 / 17.2, 0},
        {"mass task, humid by mass", true, {kConcHumidMass, 2, 17.2, 0.2, 18, 1, false}, 1 - 0.2 * 18 / 17.2, 0},
        {"mass task, water of humid gas", true, {kConcHumidMole, 18, 17.2, 0.2, 18, 1, true}, 0, 0.2 * 18 / 17.2},
        {"molar task, mass fractions", false, {kConcMass, 2, 17.5, 0, 0, 1, false}, 17.5 / 2, 0},
        {"molar task, mole fractions", false, {kConcMole, 2, 17.5, 0, 0, 1, false}, 1, 0},
        {"molar task, volume fractions", false, {kConcVolume, 2, 17.5, 0, 0, 0.25, false}, 17.5 / 2 * 0.25, 0},
        {"molar task, humid by mass", false, {kConcHumidMass, 2, 17.2, 0.2, 18, 1, false},
         17.2 / 2 * (1 - 0.2 * 18 / 17.2), 0},
        {"molar task, humid by moles", false, {kConcHumidMole, 2, 17.2, 0.2, 18, 1, false}, 0.8, 0},
        {"molar task, water of humid gas", false, {kConcHumidMass, 18, 17.2, 0.2, 18, 1, true}, 0, 0.2},
    };
    for (const FactorCase& c : cases) {
        BasisFactors f;
        const bool ok = c.massTask ? MassTaskComponentFactors(c.in, f) : MolarTaskComponentFactors(c.in, f);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_NEAR(f.factor, c.factor, kTol) << c.name;
        EXPECT_NEAR(f.offset, c.offset, kTol) << c.name;
    }
    BasisFactors f;
    EXPECT_FALSE(MassTaskComponentFactors({kConcHumidVolume, 2, 17.2, 0.2, 18, 1, false}, f));
    EXPECT_EQ(f.factor, 1);
    EXPECT_FALSE(MolarTaskComponentFactors({kConcHumidVolume, 2, 17.2, 0.2, 18, 1, false}, f));
}

TEST(BasisFactors, WetGasFromItsWater)
{
    // dry gas 17, water 18: by moles l = 0.2 gives 17.2; by mass l = 0.1
    // gives 1 / (0.9 / 17 + 0.1 / 18)
    WetGas g = WetGasFromWaterContent(kConcHumidMole, 0.2, 17, 18);
    EXPECT_NEAR(g.meanMolarMass, 17.2, kTol);
    EXPECT_NEAR(g.waterMoleFraction, 0.2, kTol);
    g = WetGasFromWaterContent(kConcHumidMass, 0.1, 17, 18);
    const double m = 1 / (0.9 / 17 + 0.1 / 18);
    EXPECT_NEAR(g.meanMolarMass, m, kTol);
    EXPECT_NEAR(g.waterMoleFraction, 0.1 * m / 18, kTol);
    EXPECT_EQ(WetGasFromWaterContent(kConcHumidVolume, 0.1, 17, 18).meanMolarMass, 0);
    g = WetGasFromSteamFraction(0.2, 17, 18);
    EXPECT_NEAR(g.meanMolarMass, 17.2, kTol);
    double y = 0;
    EXPECT_TRUE(SaturatedSteamFraction(2000, 10000, 1, y));
    EXPECT_NEAR(y, 0.2, kTol);
    EXPECT_TRUE(SaturatedSteamFraction(2000, 10000, 0.5, y));
    EXPECT_NEAR(y, 0.1, kTol);
    EXPECT_FALSE(SaturatedSteamFraction(20000, 10000, 1, y));
    EXPECT_FALSE(SaturatedSteamFraction(2000, 0, 1, y));
}

}  // namespace
}  // namespace voran
