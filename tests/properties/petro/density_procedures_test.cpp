// Vapour pressures and liquid densities of the petroleum property library
// through their wrappers: the worked examples of their sources, n-hexane
// against NIST's equation of state, the compressed liquid against the
// saturated one, mixtures of one component against the pure procedures, and
// a sweep that finds only 0, 102 and 116 and never a value that is not
// finite.

#include "properties/kernel/petro/liquid_volume_forms.h"
#include "properties/petro/petro_wrappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace voran {
namespace {

constexpr double kRankinePerKelvin = 1.8;
constexpr double kPascalPerPsi = 6894.757293168361;
constexpr double kKmolPerM3PerLbmolPerFt3 = 0.45359237 / 0.028316846592;
constexpr double k60FKelvin = (60.0 + 459.67) / kRankinePerKelvin;

using Call = std::function<int(double&)>;

// n-hexane: Tc, Pc and omega as B. E. Poling, J. M. Prausnitz and
// J. P. O'Connell, The Properties of Gases and Liquids, 5th ed. (2001),
// appendix A, give them; ZRA, V* and omegaSRK of Hankinson and Thomson (1979).
constexpr double kHexaneTc = 507.6, kHexanePc = 3.025e6, kHexaneOmega = 0.301;
constexpr double kHexaneZra = 0.2635, kHexaneVstar = 0.3682, kHexaneOmegaSrk = 0.3007;
constexpr double kHexaneMolarMass = 86.175;

TEST(DensityProcedures, WorkedExamplesToTheirSourcesDigits)
{
    // Lee-Kesler: benzene at its normal boiling point (Tc 562.12 K, Pc
    // 4898 kPa, omega 0.2120) gives 99.69 kPa, the example calculation of the
    // encyclopaedia article "Lee-Kesler method". Propane at 30 F (272.03889 K;
    // Tc 369.83333 K, Pc 4.248 MPa, ZRA 0.2763, V* 0.20008161 m3/kmol,
    // omegaSRK 0.1532) and the compressed liquid at 303 K and 98 MPa: the
    // examples with which the chemicals library (C. Bell) documents its
    // Rackett, COSTALD and compressed COSTALD functions.
    struct Case {
        std::string procedure;
        Call call;
        double expected;
        double tolerance; // half a unit of the source's last digit
    };
    const double propaneT = 272.03889, propaneTc = 369.83333;
    const Case cases[] = {
        { "5A1.16 benzene [kPa]",
            [](double& v) {
                const int code = CallPROC5A1_16(kPetroSI, kPetroSI, 353.15, 562.12, 4898e3, 0.2120, v);
                v /= 1000;
                return code;
            },
            99.69, 0.005 },
        { "5A1.16 benzene [psia]",
            [](double& v) {
                return CallPROC5A1_16(kPetroEnglish, kPetroEnglish, 353.15 * kRankinePerKelvin,
                    562.12 * kRankinePerKelvin, 4898e3 / kPascalPerPsi, 0.2120, v);
            },
            99.69e3 / kPascalPerPsi, 0.005e3 / kPascalPerPsi },
        { "6A2.13 propane [m3/kmol]",
            [&](double& v) {
                const int code = CallPROC6A2_13(kPetroSI, kPetroSI, propaneT, propaneTc, 4248000, 0.2763, v);
                v = 1 / v;
                return code;
            },
            8.2992e-2, 0.00005e-2 },
        { "6A2.13 propane, English [ft3/lbmol]",
            [&](double& v) {
                const int code = CallPROC6A2_13(kPetroEnglish, kPetroEnglish, propaneT * kRankinePerKelvin,
                    propaneTc * kRankinePerKelvin, 4248000 / kPascalPerPsi, 0.2763, v);
                v = 1 / v;
                return code;
            },
            8.2992e-2 * kKmolPerM3PerLbmolPerFt3, 0.00005e-2 * kKmolPerM3PerLbmolPerFt3 },
        { "6A2.15 propane [m3/kmol]",
            [&](double& v) {
                const int code = CallPROC6A2_15(kPetroSI, kPetroSI, propaneT, propaneTc, 0.20008161, 0.1532, v);
                v = 1 / v;
                return code;
            },
            8.315466e-2, 0.0000005e-2 },
        { "6A2.23 compressed [m3/kmol]",
            [](double& v) {
                const int code = CallPROC6A2_23(
                    kPetroSI, kPetroSI, 303, 466.7, 9.8e7, 3640000, 0.281, 85857.9, 1 / 0.105047, v);
                v = 1 / v;
                return code;
            },
            9.287483e-2, 0.0000005e-2 },
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(c.call(value), 0) << c.procedure;
        EXPECT_NEAR(value, c.expected, c.tolerance) << c.procedure;
    }
}

// NIST's reference equation for n-hexane (R. Span and W. Wagner, Int. J.
// Thermophys. 24 (2003) 41-109, Tc 507.82 K) at Tr = 0.7, 355.474 K: a
// saturated liquid of 599.62 kg/m3 under 151.28 kPa, from the equation's
// saturation ancillaries (CoolProp's fluid file n-Hexane.json, within 0.9 %
// and 0.3 % of the equation). The correlations are held to the deviations
// their sources report: 1 % for the two saturated densities, 2 % for the
// vapour pressure above one bar.
TEST(DensityProcedures, NHexaneAtReducedTemperature07AgreesWithNist)
{
    const double T = 0.7 * 507.82;
    double p = 0, rackett = 0, costald = 0;
    ASSERT_EQ(CallPROC5A1_16(kPetroSI, kPetroSI, T, kHexaneTc, kHexanePc, kHexaneOmega, p), 0);
    ASSERT_EQ(CallPROC6A2_13(kPetroSI, kPetroSI, T, kHexaneTc, kHexanePc, kHexaneZra, rackett), 0);
    ASSERT_EQ(CallPROC6A2_15(kPetroSI, kPetroSI, T, kHexaneTc, kHexaneVstar, kHexaneOmegaSrk, costald), 0);
    EXPECT_NEAR(p / 151.28e3, 1.0, 0.02);
    // The fraction procedure, given n-hexane's normal boiling point (341.866 K,
    // M. B. Ewing and J. C. S. Ochoa, J. Chem. Thermodyn. 38 (2006) 283) as
    // its MeABP and its specific gravity 0.664, does as well.
    double fraction = 0;
    ASSERT_EQ(CallPROC5A1_19(kPetroSI, kPetroSI, T, 341.866, 0.664, fraction), 0);
    EXPECT_NEAR(fraction / 151.28e3, 1.0, 0.02);
    EXPECT_NEAR(rackett * kHexaneMolarMass / 599.62, 1.0, 0.01);
    EXPECT_NEAR(costald * kHexaneMolarMass / 599.62, 1.0, 0.01);
}

TEST(DensityProcedures, CompressedLiquidStartsAtTheSaturatedDensityAndRisesWithPressure)
{
    const double T = 0.7 * kHexaneTc;
    double pSat = 0, rhoSat = 0;
    ASSERT_EQ(CallPROC5A1_16(kPetroSI, kPetroSI, T, kHexaneTc, kHexanePc, kHexaneOmega, pSat), 0);
    ASSERT_EQ(CallPROC6A2_15(kPetroSI, kPetroSI, T, kHexaneTc, kHexaneVstar, kHexaneOmegaSrk, rhoSat), 0);
    double previous = 0;
    for (const double p : { pSat, 2 * pSat, 1e6, 1e7, 5e7 }) {
        double rho = 0;
        ASSERT_EQ(CallPROC6A2_23(kPetroSI, kPetroSI, T, kHexaneTc, p, kHexanePc, kHexaneOmegaSrk, pSat, rhoSat, rho), 0);
        if (p == pSat) {
            EXPECT_DOUBLE_EQ(rho, rhoSat);
        } else {
            EXPECT_GT(rho, previous) << p;
        }
        previous = rho;
    }
    // Below its vapour pressure the liquid is taken at saturation.
    double rho = 0;
    ASSERT_EQ(
        CallPROC6A2_23(kPetroSI, kPetroSI, T, kHexaneTc, pSat / 2, kHexanePc, kHexaneOmegaSrk, pSat, rhoSat, rho), 0);
    EXPECT_DOUBLE_EQ(rho, rhoSat);
}

TEST(DensityProcedures, MixturesOfOneComponentGiveThePureProcedure)
{
    const std::vector<double> x { 1 }, tc { kHexaneTc }, pc { kHexanePc }, vc { 0.368 }, zra { kHexaneZra },
        vstar { kHexaneVstar }, omega { kHexaneOmegaSrk };
    for (const double T : { 0.3 * kHexaneTc, 0.7 * kHexaneTc, 0.9 * kHexaneTc }) {
        double pure = 0, mixed = 0;
        ASSERT_EQ(CallPROC6A2_13(kPetroSI, kPetroSI, T, kHexaneTc, kHexanePc, kHexaneZra, pure), 0);
        ASSERT_EQ(CallPROC6A3_1(kPetroSI, kPetroSI, T, x, tc, pc, vc, zra, mixed), 0);
        EXPECT_NEAR(mixed, pure, 1e-12 * pure) << "6A3.1 at " << T;

        ASSERT_EQ(CallPROC6A2_15(kPetroSI, kPetroSI, T, kHexaneTc, kHexaneVstar, kHexaneOmegaSrk, pure), 0);
        ASSERT_EQ(CallPROC6A3_2(kPetroSI, kPetroSI, T, x, tc, vstar, omega, mixed), 0);
        EXPECT_NEAR(mixed, pure, 1e-12 * pure) << "6A3.2 at " << T;

        // The compressed mixture takes its pseudo-critical pressure and its
        // pseudo vapour pressure from the COSTALD parameters alone.
        const double pcm = petro::CostaldPseudoCriticalPressure(kHexaneTc, kHexaneVstar, kHexaneOmegaSrk);
        const double psat = petro::ThomsonPseudoVapourPressure(T / kHexaneTc, pcm, kHexaneOmegaSrk);
        const double rhoSat = pure;
        for (const double p : { 1e5, 1e7, 5e7 }) {
            ASSERT_EQ(CallPROC6A2_23(kPetroSI, kPetroSI, T, kHexaneTc, p, pcm, kHexaneOmegaSrk, psat, rhoSat, pure), 0);
            ASSERT_EQ(CallPROC6A3_4(kPetroSI, kPetroSI, T, p, x, tc, vstar, omega, mixed), 0);
            EXPECT_NEAR(mixed, pure, 1e-12 * pure) << "6A3.4 at " << T << " K, " << p << " Pa";
        }
    }
    // Two rows of one compound, or fractions that do not sum to 1, are the
    // same liquid.
    double one = 0, two = 0;
    ASSERT_EQ(CallPROC6A3_2(kPetroSI, kPetroSI, 350, x, tc, vstar, omega, one), 0);
    const std::vector<double> x2 { 0.3, 0.2 }, tc2 { kHexaneTc, kHexaneTc }, v2 { kHexaneVstar, kHexaneVstar },
        w2 { kHexaneOmegaSrk, kHexaneOmegaSrk };
    ASSERT_EQ(CallPROC6A3_2(kPetroSI, kPetroSI, 350, x2, tc2, v2, w2, two), 0);
    EXPECT_NEAR(two, one, 1e-12 * one);
}

// The fraction of Riazi and Daubert's example (198 F, SG 0.7365).
constexpr double kFractionTb = (198.0 + 459.67) / kRankinePerKelvin;
constexpr double kFractionSg = 0.7365;

TEST(DensityProcedures, FractionsPassThroughTheirDensityAt60FAndCompressAboveLowPressure)
{
    const double rho60 = kFractionSg * 999.015;
    double rho = 0;
    ASSERT_EQ(CallPROC6A3_5(kPetroSI, kPetroSI, k60FKelvin, kFractionTb, kFractionSg, rho), 0);
    EXPECT_NEAR(rho, rho60, 1e-9 * rho60);
    ASSERT_EQ(CallPROC6A3_6(kPetroSI, kPetroSI, k60FKelvin, kFractionTb, kFractionSg, rho), 0);
    EXPECT_NEAR(rho, rho60, 1e-9 * rho60);
    ASSERT_EQ(CallPROC6A3_6(kPetroEnglish, kPetroEnglish, 519.67, kFractionTb * kRankinePerKelvin, kFractionSg, rho),
        0);
    EXPECT_NEAR(rho * kKmolPerM3PerLbmolPerFt3, rho60, 1e-9 * rho60);

    // Warmer, lighter; the two methods agree within a percent.
    double rackett = 0, costald = 0;
    ASSERT_EQ(CallPROC6A3_5(kPetroSI, kPetroSI, 373.15, kFractionTb, kFractionSg, rackett), 0);
    ASSERT_EQ(CallPROC6A3_6(kPetroSI, kPetroSI, 373.15, kFractionTb, kFractionSg, costald), 0);
    EXPECT_LT(rackett, rho60);
    EXPECT_NEAR(costald / rackett, 1.0, 0.01);

    // Up to one atmosphere the low-pressure density holds; above, it rises.
    double compressed = 0;
    ASSERT_EQ(CallPROC6A3_10(kPetroSI, kPetroSI, 373.15, 101325, rackett, kFractionTb, kFractionSg, compressed), 0);
    EXPECT_DOUBLE_EQ(compressed, rackett);
    ASSERT_EQ(CallPROC6A3_10(kPetroSI, kPetroSI, 373.15, 1e7, rackett, kFractionTb, kFractionSg, compressed), 0);
    EXPECT_GT(compressed, rackett);
    EXPECT_LT(compressed, 1.05 * rackett);
}

// Maxwell and Bonnell's correlation has no worked example at hand; at the
// normal boiling point it must give one atmosphere whatever the Watson
// factor, to the precision of its three fitted branches (0.5 %).
TEST(DensityProcedures, FractionVapourPressureAtItsBoilingPointIsOneAtmosphere)
{
    for (const double sg : { 0.70, 0.7469, 0.85 }) {
        for (const double tb : { 320.0, 400.0, 550.0 }) {
            double p = 0;
            ASSERT_EQ(CallPROC5A1_19(kPetroSI, kPetroSI, tb, tb, sg, p), 0) << tb << " " << sg;
            EXPECT_NEAR(p / 101325, 1.0, 0.005) << tb << " " << sg;
            double below = 0;
            ASSERT_EQ(CallPROC5A1_19(kPetroSI, kPetroSI, tb - 20, tb, sg, below), 0);
            EXPECT_LT(below, p);
        }
    }
}

// Every procedure over a grid of temperatures (and pressures and
// compositions where it takes them): 0 with a finite positive result inside
// its reduced-temperature range, 102 below and 116 above, nothing else.
TEST(DensityProcedures, SweepGivesRangeCodesOutsideAndFiniteValuesInside)
{
    struct Procedure {
        std::string name;
        double minTr, maxTr;
        std::function<int(double T, double P, double xFirst, double& v)> call;
        double tc; // for the reduced temperature
    };
    // A binary of propane and n-decane (Hankinson and Thomson's parameters;
    // critical constants of Poling et al.).
    const double tcA = 369.83, pcA = 4.248e6, vcA = 0.200, zA = 0.2766, vsA = 0.2001, wA = 0.1532;
    const double tcB = 617.7, pcB = 2.11e6, vcB = 0.624, zB = 0.2501, vsB = 0.6192, wB = 0.4916;
    auto binaryTc = [&](double x1, bool costald) {
        // The pseudo-critical temperatures the mixing rules form.
        const double x2 = 1 - x1;
        if (costald) {
            const double vm = 0.25
                * (x1 * vsA + x2 * vsB
                    + 3 * (x1 * std::cbrt(vsA * vsA) + x2 * std::cbrt(vsB * vsB))
                        * (x1 * std::cbrt(vsA) + x2 * std::cbrt(vsB)));
            const double s = x1 * std::sqrt(vsA * tcA) + x2 * std::sqrt(vsB * tcB);
            return s * s / vm;
        }
        const double phi1 = x1 * vcA / (x1 * vcA + x2 * vcB), phi2 = 1 - phi1;
        const double k12 = 8 * std::sqrt(vcA * vcB) / std::pow(std::cbrt(vcA) + std::cbrt(vcB), 3);
        return phi1 * phi1 * tcA + phi2 * phi2 * tcB + 2 * phi1 * phi2 * k12 * std::sqrt(tcA * tcB);
    };
    const double fractionTc = [] {
        double tc = 0;
        CallPROC4D3_1(kPetroSI, kPetroSI, kFractionTb, kFractionSg, tc);
        return tc;
    }();
    const double pSatOf = 2e5;
    const std::vector<Procedure> procedures = {
        { "5A1.16", 0.30, 1.0,
            [](double T, double, double, double& v) {
                return CallPROC5A1_16(kPetroSI, kPetroSI, T, kHexaneTc, kHexanePc, kHexaneOmega, v);
            },
            kHexaneTc },
        { "5A1.19", 0.30, 1.0,
            [](double T, double, double, double& v) {
                return CallPROC5A1_19(kPetroSI, kPetroSI, T, kFractionTb, kFractionSg, v);
            },
            fractionTc },
        { "6A2.13", 0.25, 1.0,
            [](double T, double, double, double& v) {
                return CallPROC6A2_13(kPetroSI, kPetroSI, T, kHexaneTc, kHexanePc, kHexaneZra, v);
            },
            kHexaneTc },
        { "6A2.15", 0.25, 0.95,
            [](double T, double, double, double& v) {
                return CallPROC6A2_15(kPetroSI, kPetroSI, T, kHexaneTc, kHexaneVstar, kHexaneOmegaSrk, v);
            },
            kHexaneTc },
        { "6A2.23", 0.25, 0.95,
            [&](double T, double P, double, double& v) {
                return CallPROC6A2_23(
                    kPetroSI, kPetroSI, T, kHexaneTc, P, kHexanePc, kHexaneOmegaSrk, pSatOf, 650.0 / 86.175, v);
            },
            kHexaneTc },
        { "6A3.5", 0.25, 1.0,
            [](double T, double, double, double& v) {
                return CallPROC6A3_5(kPetroSI, kPetroSI, T, kFractionTb, kFractionSg, v);
            },
            fractionTc },
        { "6A3.6", 0.25, 0.95,
            [](double T, double, double, double& v) {
                return CallPROC6A3_6(kPetroSI, kPetroSI, T, kFractionTb, kFractionSg, v);
            },
            fractionTc },
        { "6A3.10", 0.25, 0.95,
            [](double T, double P, double, double& v) {
                return CallPROC6A3_10(kPetroSI, kPetroSI, T, P, 700, kFractionTb, kFractionSg, v);
            },
            fractionTc },
    };
    const double pressures[] = { 1e3, 101325, 1e6, 1e7, 1e8 };
    for (const Procedure& proc : procedures) {
        for (double tr = 0.05; tr < 1.3; tr += 0.0125) {
            const double T = tr * proc.tc;
            for (const double P : pressures) {
                double v = -7;
                const int code = proc.call(T, P, 1, v);
                const int expected = tr < proc.minTr ? 102 : tr > proc.maxTr ? 116 : 0;
                if (std::abs(tr - proc.minTr) < 1e-9 || std::abs(tr - proc.maxTr) < 1e-9) {
                    continue; // on a bound, either answer is right
                }
                ASSERT_EQ(code, expected) << proc.name << " at Tr " << tr << ", " << P << " Pa";
                if (code == 0) {
                    ASSERT_TRUE(std::isfinite(v) && v > 0) << proc.name << " at Tr " << tr << ": " << v;
                } else {
                    ASSERT_EQ(v, -7) << proc.name;
                }
            }
        }
    }
    // The mixtures over composition, temperature and pressure.
    for (double x1 = 0; x1 <= 1.0 + 1e-9; x1 += 0.125) {
        const std::vector<double> x { x1, 1 - x1 }, tc { tcA, tcB }, pc { pcA, pcB }, vc { vcA, vcB },
            zra { zA, zB }, vs { vsA, vsB }, w { wA, wB };
        const double rackettTc = binaryTc(x1, false), costaldTc = binaryTc(x1, true);
        for (double T = 20; T < 900; T += 7.3) {
            const double trR = T / rackettTc, trC = T / costaldTc;
            double v = -7;
            int code = CallPROC6A3_1(kPetroSI, kPetroSI, T, x, tc, pc, vc, zra, v);
            ASSERT_EQ(code, trR < 0.25 ? 102 : trR > 1 ? 116 : 0) << "6A3.1 x1 " << x1 << " T " << T;
            ASSERT_TRUE(code != 0 || (std::isfinite(v) && v > 0));
            code = CallPROC6A3_2(kPetroSI, kPetroSI, T, x, tc, vs, w, v);
            ASSERT_EQ(code, trC < 0.25 ? 102 : trC > 0.95 ? 116 : 0) << "6A3.2 x1 " << x1 << " T " << T;
            ASSERT_TRUE(code != 0 || (std::isfinite(v) && v > 0));
            for (const double P : pressures) {
                code = CallPROC6A3_4(kPetroSI, kPetroSI, T, P, x, tc, vs, w, v);
                ASSERT_EQ(code, trC < 0.25 ? 102 : trC > 0.95 ? 116 : 0) << "6A3.4 x1 " << x1 << " T " << T;
                ASSERT_TRUE(code != 0 || (std::isfinite(v) && v > 0));
            }
        }
    }
}

TEST(DensityProcedures, UnusableInputsAreRefusedAndLeaveTheResult)
{
    double v = -7;
    // A table's -1 for "no ZRA" lets the callers fall back to COSTALD.
    EXPECT_EQ(CallPROC6A2_13(kPetroSI, kPetroSI, 350, kHexaneTc, kHexanePc, -1, v), 105);
    EXPECT_EQ(CallPROC6A2_15(kPetroSI, kPetroSI, 350, kHexaneTc, -1, kHexaneOmegaSrk, v), 105);
    EXPECT_EQ(CallPROC6A2_23(kPetroSI, kPetroSI, 350, kHexaneTc, 1e6, kHexanePc, -1, 1e5, 7, v), 105);
    EXPECT_EQ(CallPROC5A1_16(kPetroSI, kPetroSI, 350, 0, kHexanePc, kHexaneOmega, v), 104);
    EXPECT_EQ(CallPROC5A1_16(kPetroSI, 7, 350, kHexaneTc, kHexanePc, kHexaneOmega, v), 103);
    EXPECT_EQ(CallPROC6A3_5(kPetroSI, kPetroSI, 350, kFractionTb, 0, v), 105);
    // Boiling points outside the characterisation.
    EXPECT_EQ(CallPROC6A3_6(kPetroSI, kPetroSI, 300, 250, 0.7, v), 102);
    EXPECT_EQ(CallPROC5A1_19(kPetroSI, kPetroSI, 600, 700, 0.9, v), 116);
    // Compositions: none, negative, all zero, or an array shorter than x.
    const std::vector<double> none, one { 1 }, negative { -0.5, 1.5 }, zeros { 0, 0 }, two { 0.5, 0.5 };
    const std::vector<double> tc2 { kHexaneTc, kHexaneTc }, v2 { kHexaneVstar, kHexaneVstar },
        w2 { kHexaneOmegaSrk, kHexaneOmegaSrk };
    EXPECT_EQ(CallPROC6A3_2(kPetroSI, kPetroSI, 350, none, none, none, none, v), 107);
    EXPECT_EQ(CallPROC6A3_2(kPetroSI, kPetroSI, 350, negative, tc2, v2, w2, v), 107);
    EXPECT_EQ(CallPROC6A3_2(kPetroSI, kPetroSI, 350, zeros, tc2, v2, w2, v), 107);
    EXPECT_EQ(CallPROC6A3_2(kPetroSI, kPetroSI, 350, two, tc2, one, w2, v), 107);
    EXPECT_EQ(CallPROC6A3_4(kPetroSI, kPetroSI, 350, 1e5, two, one, v2, w2, v), 107);
    EXPECT_EQ(CallPROC6A3_1(kPetroSI, kPetroSI, 350, two, tc2, one, tc2, tc2, v), 107);
    EXPECT_EQ(v, -7);
}

} // namespace
} // namespace voran
