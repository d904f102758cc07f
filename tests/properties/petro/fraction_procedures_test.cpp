// The petroleum-fraction procedures of the library through their wrappers:
// the worked examples of their published sources, the codes outside their
// ranges, and the two combining viscosity procedures.

#include "properties/kernel/petro/fraction_viscosity.h"
#include "properties/petro/petro_wrappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace voran {
namespace {

constexpr double kRankinePerKelvin = 1.8;
constexpr double kPascalPerPsi = 6894.757293168361;

// T. Ahmed, Equations of State and PVT Analysis, 2nd ed. (2016), example
// 2.2: a fraction boiling at 198 F with SG 0.7365; Riazi-Daubert (1987)
// gives M = 97, Tc = 986 R, Pc = 466 psia, and Edmister's omega 0.287.
constexpr double kExampleTbR = 198.0 + 459.67;
constexpr double kExampleTbK = kExampleTbR / kRankinePerKelvin;
constexpr double kExampleSg = 0.7365;

using Call = std::function<int(double&)>;

TEST(FractionProcedures, WorkedExamplesToTheirSourcesDigits)
{
    struct Case {
        std::string procedure;
        Call call;
        double expected;
        double tolerance; // half a unit of the source's last digit
    };
    const Case cases[] = {
        { "2B2.1 M", [](double& v) { return CallPROC2B2_1(kPetroEnglish, kExampleTbR, kExampleSg, 0, v); }, 97, 0.5 },
        { "2B2.1 M (SI)", [](double& v) { return CallPROC2B2_1(kPetroSI, kExampleTbK, kExampleSg, 0, v); }, 97, 0.5 },
        { "4D3.1 Tc [R]",
            [](double& v) { return CallPROC4D3_1(kPetroEnglish, kPetroEnglish, kExampleTbR, kExampleSg, v); }, 986,
            0.5 },
        { "4D3.1 Tc [K]", [](double& v) { return CallPROC4D3_1(kPetroSI, kPetroSI, kExampleTbK, kExampleSg, v); },
            986 / kRankinePerKelvin, 0.5 / kRankinePerKelvin },
        { "4D4.1 Pc [psia]",
            [](double& v) { return CallPROC4D4_1(kPetroEnglish, kPetroEnglish, kExampleTbR, kExampleSg, v); }, 466,
            0.5 },
        { "4D4.1 Pc [Pa]", [](double& v) { return CallPROC4D4_1(kPetroSI, kPetroSI, kExampleTbK, kExampleSg, v); },
            466 * kPascalPerPsi, 0.5 * kPascalPerPsi },
        { "2B3.1 omega", [](double& v) { return CallPROC2B3_1(kPetroSI, kExampleTbK, kExampleSg, 0, v); }, 0.287,
            0.0005 },
        // ASTM D341, crude-oil example: 32 cSt at 40 C and 5.4 cSt at 100 C
        // give 8.5 cSt at 80 C (the example takes T = C + 273; in R the line
        // is the same, log(1.8 T) differing from log T by a constant).
        { "11A4.4 ASTM D341",
            [](double& v) {
                return petro::PROC11A4_4(
                    kPetroEnglish, kPetroEnglish, 1.8 * 353, 1.8 * 313, 32, 1.8 * 373, 5.4, v);
            },
            8.5, 0.05 },
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(c.call(value), 0) << c.procedure;
        EXPECT_NEAR(value, c.expected, c.tolerance) << c.procedure;
    }
}

TEST(FractionProcedures, OutsideTheirRangesTheWrappersGive102Or116AndKeepTheResult)
{
    // Boiling points outside the fit of 80 F to 650 F; temperatures outside
    // ASTM D341's -30 F to 450 F.
    const double coldK = (50.0 + 459.67) / kRankinePerKelvin;
    const double hotK = (700.0 + 459.67) / kRankinePerKelvin;
    const double frozenK = (-40.0 + 459.67) / kRankinePerKelvin;
    const double boilingK = (460.0 + 459.67) / kRankinePerKelvin;
    struct Case {
        std::string procedure;
        Call low, high;
    };
    const Case cases[] = {
        { "2B2.1", [&](double& v) { return CallPROC2B2_1(kPetroSI, coldK, 0.7, 0, v); },
            [&](double& v) { return CallPROC2B2_1(kPetroSI, hotK, 0.9, 0, v); } },
        { "2B3.1", [&](double& v) { return CallPROC2B3_1(kPetroSI, coldK, 0.7, 0, v); },
            [&](double& v) { return CallPROC2B3_1(kPetroSI, hotK, 0.9, 0, v); } },
        { "4D3.1", [&](double& v) { return CallPROC4D3_1(kPetroSI, kPetroSI, coldK, 0.7, v); },
            [&](double& v) { return CallPROC4D3_1(kPetroSI, kPetroSI, hotK, 0.9, v); } },
        { "4D4.1", [&](double& v) { return CallPROC4D4_1(kPetroSI, kPetroSI, coldK, 0.7, v); },
            [&](double& v) { return CallPROC4D4_1(kPetroSI, kPetroSI, hotK, 0.9, v); } },
        { "11A4.1", [&](double& v) { return CallPROC11A4_1(kPetroSI, kPetroSI, frozenK, 5e-6, v); },
            [&](double& v) { return CallPROC11A4_1(kPetroSI, kPetroSI, boilingK, 5e-6, v); } },
    };
    for (const Case& c : cases) {
        double value = -7;
        EXPECT_EQ(c.low(value), 102) << c.procedure;
        EXPECT_EQ(c.high(value), 116) << c.procedure;
        EXPECT_EQ(value, -7) << c.procedure;
    }
    int code = 0;
    EXPECT_EQ(GetViscosityFromTwoPoints(kPetroSI, kPetroSI, 2e-5, 4e-6, frozenK, code), 0.0);
    EXPECT_EQ(code, 102);
    EXPECT_EQ(GetViscosityFromTwoPoints(kPetroSI, kPetroSI, 2e-5, 4e-6, boilingK, code), 0.0);
    EXPECT_EQ(code, 116);
}

TEST(FractionProcedures, InputsThatAreNotPositiveAreRefused)
{
    double v = -7;
    EXPECT_EQ(CallPROC2B2_1(kPetroSI, 0, 0.8, 0, v), 105);
    EXPECT_EQ(CallPROC2B2_3(kPetroSI, 2e-5, 0, 0.8, 0, v), 105);
    EXPECT_EQ(CallPROC11A4_2(kPetroSI, kPetroSI, 500, -0.8, v), 105);
    EXPECT_EQ(CallPROC4D3_1(kPetroSI, 9, 500, 0.8, v), 103);
    EXPECT_EQ(v, -7);
}

// The viscosities at 100 F and 210 F of the two-point line: 2e-5 and 4e-6
// m2/s are 20 and 4 cSt; the line passes through both.
TEST(FractionProcedures, ViscosityFromTwoPointsReproducesItsAnchors)
{
    const double t100K = (100.0 + 459.67) / kRankinePerKelvin;
    const double t210K = (210.0 + 459.67) / kRankinePerKelvin;
    struct Case {
        int unitsOut;
        double T;
        double expected;
    };
    const Case cases[] = {
        { kPetroSI, t100K, 2e-5 },
        { kPetroSI, t210K, 4e-6 },
        { kPetroEnglish, t100K, 20 },
        { kPetroEnglish, t210K, 4 },
    };
    for (const Case& c : cases) {
        int code = -1;
        EXPECT_NEAR(GetViscosityFromTwoPoints(kPetroSI, c.unitsOut, 2e-5, 4e-6, c.T, code), c.expected,
            c.expected * 1e-7)
            << c.unitsOut << " " << c.T;
        EXPECT_EQ(code, 0);
    }
    // The same line in English inputs, and a point between the anchors.
    int code = -1;
    EXPECT_NEAR(GetViscosityFromTwoPoints(kPetroEnglish, kPetroEnglish, 20, 4, 559.67, code), 20, 2e-6);
    const double between = GetViscosityFromTwoPoints(kPetroEnglish, kPetroEnglish, 20, 4, 614.67, code);
    EXPECT_GT(between, 4);
    EXPECT_LT(between, 20);
}

TEST(FractionProcedures, OnePointViscosityReturnsItsOwnAnchor)
{
    double kv = 0;
    EXPECT_EQ(CallPROC11A4_1(kPetroEnglish, kPetroEnglish, 559.67, 12.5, kv), 0);
    EXPECT_NEAR(kv, 12.5, 1e-9);
    EXPECT_EQ(CallPROC11A4_1(kPetroEnglish, kPetroSI, 669.67, 12.5, kv), 0);
    EXPECT_GT(kv, 0);
    EXPECT_LT(kv, 12.5e-6);
}

// The viscosity from the boiling point is the two-point line through the
// viscosities of 11A4.2 and 11A4.2B.
TEST(FractionProcedures, ViscosityFromBoilingPointGoesThroughTheCorrelatedPoints)
{
    const double meabpK = 700;
    const double sg = 0.92;
    double kv100 = 0, kv210 = 0;
    ASSERT_EQ(CallPROC11A4_2(kPetroSI, kPetroSI, meabpK, sg, kv100), 0);
    ASSERT_EQ(CallPROC11A4_2B(kPetroSI, kPetroSI, meabpK, sg, kv210), 0);
    EXPECT_GT(kv100, kv210);
    const double t100K = (100.0 + 459.67) / kRankinePerKelvin;
    const double t210K = (210.0 + 459.67) / kRankinePerKelvin;
    int code = -1;
    EXPECT_NEAR(GetViscosityFromBoilingPoint(kPetroSI, kPetroSI, meabpK, sg, t100K, code), kv100, kv100 * 1e-7);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(GetViscosityFromBoilingPoint(kPetroSI, kPetroSI, meabpK, sg, t210K, code), kv210, kv210 * 1e-7);
    EXPECT_EQ(GetViscosityFromBoilingPoint(kPetroSI, kPetroSI, meabpK, 0, t100K, code), 0.0);
    EXPECT_EQ(code, 105);
}

// Hankinson and Thomson (1979): methane ZRA 0.2892, omegaSRK 0.0074,
// V* 0.09939 m3/kmol (1.5921 ft3/lbmol); ethylene's omegaSRK is left out.
TEST(FractionProcedures, LiquidDensityTable)
{
    double z = 1, w = 2, v = 3;
    EXPECT_EQ(CallTAB6A2_14(kPetroSI, QStringLiteral("Unobtainium"), z, w, v), 101);
    EXPECT_EQ(CallTAB6A2_14(7, QStringLiteral("Methane"), z, w, v), 103);
    EXPECT_EQ(CallTAB6A2_14(kPetroSI, QStringLiteral("Argon"), z, w, v), 101);
    EXPECT_EQ(z + w + v, 6);
    ASSERT_EQ(CallTAB6A2_14(kPetroSI, QStringLiteral("CH4"), z, w, v), 0);
    EXPECT_EQ(z, 0.2892);
    EXPECT_EQ(w, 0.0074);
    EXPECT_EQ(v, 0.09939);
    ASSERT_EQ(CallTAB6A2_14(kPetroEnglish, QStringLiteral("methane"), z, w, v), 0);
    EXPECT_NEAR(v, 1.5921, 5e-5);
    ASSERT_EQ(CallTAB6A2_14(kPetroEnglish, QStringLiteral("Ethene"), z, w, v), 0);
    EXPECT_EQ(w, -1);
}

} // namespace
} // namespace voran
