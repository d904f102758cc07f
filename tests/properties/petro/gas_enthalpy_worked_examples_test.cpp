// Worked examples of the gas densities, enthalpies and the SRK equation.
//
// The Lee-Kesler tables (B. I. Lee and M. G. Kesler, AIChE J. 21 (1975)
// 510-527) print Z0 and Z1 to four decimals and (H - H0)/(R Tc) of the simple
// fluid and its deviation function to three, on a grid of Tr and Pr. The
// textbook worked examples below read them by linear interpolation in Tr and
// Pr and print the result to three decimals. The correlation's own values at
// the grid points, rounded as the tables print them and interpolated the same
// way, must give the books' numbers within one unit of the tables' last digit
// plus the half unit the books round off (0.0015).
//
// Sources of the interpolated values:
// - J. M. Smith, H. C. Van Ness and M. M. Abbott, Introduction to Chemical
//   Engineering Thermodynamics, 7th ed. (2005): example 3.12 (n-butane at
//   510 K and 25 bar: Tr 1.200, Pr 0.659, Z0 0.865, Z1 0.038), example 6.9
//   (1-butene at 200 C and 70 bar: Tr 1.127, Pr 1.731, Z0 0.485, Z1 0.142,
//   (HR)0/(R Tc) -2.294, (HR)1/(R Tc) -0.713) and example 6.10 (an equimolar
//   mixture of carbon dioxide and propane at 450 K and 140 bar by Kay's
//   pseudo-critical constants: Tpr 1.335, Ppr 2.41, Z0 0.697, Z1 0.205,
//   -1.730, -0.169, Z 0.736, V 196.7 cm3/mol, HR -4937 J/mol);
// - the book's solution manual, problem on the residual properties by
//   Lee/Kesler
//   (https://fliphtml5.com/vvba/anrl/Introduction_to_Chemical_Engineering_Thermodynamics_Solution_Manual/212): carbon
//   dioxide (Tc 304.2 K, Pc 73.83 bar) at 400 K and 200 bar: Z0 0.663, Z1 0.208, -2.008, -0.233; methane (190.6
//   K, 45.99 bar) at 250 K and 90 bar: Z0 0.707, -1.486, -0.169 (the manual's Z1 there is not used: it does not fit its
//   own neighbours).
//
// The Redlich-Kwong example 3.9 of the same book (n-butane, Tc 425.1 K, Pc
// 37.96 bar, at 350 K and its vapour pressure 9.4573 bar: Z 0.8305 and
// 0.04331, V 2555 and 133.3 cm3/mol) checks the cubic's three roots: Soave's
// alpha with m = (Tr^-1/4 - 1) / (1 - Tr^1/2) is Redlich and Kwong's Tr^-1/2
// at that temperature, so SRK with the acentric factor of that m is the
// Redlich-Kwong equation there.

#include "properties/kernel/petro/gas_density.h"
#include "properties/kernel/petro/lee_kesler.h"
#include "properties/kernel/petro/soave_redlich_kwong.h"
#include "properties/petro/petro_wrappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace voran
{
namespace
{

constexpr double kR = 8314.462618; // J/(kmol K)
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

// The reference fluid's acentric factor (n-octane in the paper).
constexpr double kReferenceOmega = 0.3978;

// The grid of the printed tables.
// clang-format off
const std::vector<double> kTableTr { 0.30, 0.35, 0.40, 0.45, 0.50, 0.55, 0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90,
    0.93, 0.95, 0.97, 0.98, 0.99, 1.00, 1.01, 1.02, 1.05, 1.10, 1.15, 1.20, 1.30, 1.40, 1.50, 1.60, 1.70, 1.80, 1.90,
    2.00, 2.20, 2.40, 2.60, 2.80, 3.00, 3.50, 4.00 };
const std::vector<double> kTablePr { 0.01, 0.05, 0.10, 0.20, 0.40, 0.60, 0.80, 1.00, 1.20, 1.50, 2.00, 3.00, 5.00,
    7.00, 10.00 };
// clang-format on

// Z0, Z1, (H - H0)0/(R Tc) and (H - H0)1/(R Tc) at a grid point, rounded as
// the tables print them. Each fluid takes its own phase, as the tables do.
std::vector<double> tableEntries(double tr, double pr)
{
    petro::LeeKeslerState simple, reference;
    EXPECT_TRUE(petro::LeeKeslerStateAt(tr, pr, 0.0, simple));
    EXPECT_TRUE(petro::LeeKeslerStateAt(tr, pr, kReferenceOmega, reference));
    const double z1 = (reference.z - simple.z) / kReferenceOmega;
    const double h1 = (reference.enthalpyDeparture - simple.enthalpyDeparture) / kReferenceOmega;
    return { std::round(simple.z * 1e4) / 1e4, std::round(z1 * 1e4) / 1e4,
        std::round(simple.enthalpyDeparture * 1e3) / 1e3, std::round(h1 * 1e3) / 1e3 };
}

std::size_t cell(const std::vector<double>& grid, double v)
{
    for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
        if (v >= grid[i] && v <= grid[i + 1]) {
            return i;
        }
    }
    ADD_FAILURE() << v << " lies outside the tables";
    return 0;
}

// The four quantities at (tr, pr) by linear interpolation in the tables.
std::vector<double> interpolated(double tr, double pr)
{
    const std::size_t i = cell(kTableTr, tr), j = cell(kTablePr, pr);
    const double u = (tr - kTableTr[i]) / (kTableTr[i + 1] - kTableTr[i]);
    const double w = (pr - kTablePr[j]) / (kTablePr[j + 1] - kTablePr[j]);
    const auto a = tableEntries(kTableTr[i], kTablePr[j]), b = tableEntries(kTableTr[i + 1], kTablePr[j]),
               c = tableEntries(kTableTr[i], kTablePr[j + 1]), d = tableEntries(kTableTr[i + 1], kTablePr[j + 1]);
    std::vector<double> v(4);
    for (std::size_t k = 0; k < 4; ++k) {
        v[k] = (1 - u) * (1 - w) * a[k] + u * (1 - w) * b[k] + (1 - u) * w * c[k] + u * w * d[k];
    }
    return v;
}

TEST(LeeKeslerTables, TextbookInterpolationsOfThePublishedTablesAreReproduced)
{
    struct Case {
        std::string what;
        double tr, pr;
        double z0, z1, h0, h1;
    };
    const Case cases[] = {
        { "n-butane 510 K 25 bar", 1.200, 0.659, 0.865, 0.038, kNotGiven, kNotGiven },
        { "1-butene 473.15 K 70 bar", 1.127, 1.731, 0.485, 0.142, -2.294, -0.713 },
        { "CO2-propane 450 K 140 bar", 1.335, 2.41, 0.697, 0.205, -1.730, -0.169 },
        { "CO2 400 K 200 bar", 400 / 304.2, 200 / 73.83, 0.663, 0.208, -2.008, -0.233 },
        { "methane 250 K 90 bar", 250 / 190.6, 90 / 45.99, 0.707, kNotGiven, -1.486, -0.169 },
    };
    for (const Case& c : cases) {
        const std::vector<double> v = interpolated(c.tr, c.pr);
        const double expected[] = { c.z0, c.z1, c.h0, c.h1 };
        const char* names[] = { "Z0", "Z1", "(H-H0)0/RTc", "(H-H0)1/RTc" };
        for (int k = 0; k < 4; ++k) {
            if (!std::isnan(expected[k])) {
                EXPECT_NEAR(v[k], expected[k], 0.0015) << c.what << " " << names[k];
            }
        }
    }
}

// The procedures against the books' results. A book reads the tables by
// linear interpolation, the procedures solve the equations: near the
// critical point the two part by up to a few per cent, which the tolerances
// state.
TEST(GasEnthalpyWorkedExamples, ProceduresReproduceTheWorkedExamples)
{
    // Carbon dioxide and propane (the book's appendix B).
    const std::vector<double> half { 0.5, 0.5 }, tcMix { 304.2, 369.8 }, pcMix { 73.83e5, 42.48e5 },
        wMix { 0.224, 0.152 };
    // n-butane for the cubic.
    const double butaneTc = 425.1, butanePc = 37.96e5, tr350 = 350.0 / butaneTc;
    const double rkM = (std::pow(tr350, -0.25) - 1) / (1 - std::sqrt(tr350));
    const double rkOmega = (1.574 - std::sqrt(1.574 * 1.574 - 4 * 0.176 * (rkM - 0.480))) / (2 * 0.176);
    const QStringList butane { QStringLiteral("n-Butane") };
    const std::vector<double> one { 1 }, tcB { butaneTc }, pcB { butanePc }, zcB { 0.274 }, wB { rkOmega };

    struct Case {
        std::string what;
        std::function<int(double&)> call;
        double expected, relative;
    };
    const Case cases[] = {
        // Kay's rule: V = 196.7 cm3/mol from the interpolated Z = 0.736.
        { "6B2.1 CO2-propane molar volume [cm3/mol]",
            [&](double& v) {
                const int code = CallPROC6B2_1(kPetroSI, kPetroSI, 450, 140e5, half, tcMix, pcMix, wMix, v);
                v = 1000 / v;
                return code;
            },
            196.7, 0.01 },
        // 1-butene (Tc 420.0 K, Pc 40.43 bar, omega 0.191, M 56.108):
        // HR = -8485 J/mol, per kg on an ideal-gas enthalpy of 0.
        { "7B3.7 1-butene residual enthalpy [J/kg]",
            [&](double& v) {
                return CallPROC7B3_7(kPetroSI, kPetroSI, 473.15, 70e5, 420.0, 40.43e5, 0.191, 56.108, 0, v);
            },
            -8485.0 / 56.108 * 1000, 0.015 },
        // Three roots: the liquid and the vapour of the Redlich-Kwong example.
        { "8D1.1 n-butane liquid molar volume [cm3/mol]",
            [&](double& v) {
                double stable = 0;
                const int code
                    = CallPROC8D1_1VB(kPetroSI, kPetroSI, butane, tcB, pcB, zcB, wB, one, 350, 9.4573e5, v, stable);
                v = 1000 / v;
                return code;
            },
            133.3, 0.0005 },
        { "8D1.1 n-butane vapour molar volume [cm3/mol]",
            [&](double& v) {
                double densest = 0;
                const int code
                    = CallPROC8D1_1VB(kPetroSI, kPetroSI, butane, tcB, pcB, zcB, wB, one, 350, 9.4573e5, densest, v);
                v = 1000 / v;
                return code;
            },
            2555.0, 0.0005 },
        { "8D1.1 n-butane liquid Z",
            [&](double& v) {
                double stable = 0;
                const int code
                    = CallPROC8D1_1VB(kPetroSI, kPetroSI, butane, tcB, pcB, zcB, wB, one, 350, 9.4573e5, v, stable);
                v = 9.4573e5 / (v * kR * 350);
                return code;
            },
            0.04331, 0.0002 / 0.04331 },
        { "8D1.1 n-butane vapour Z",
            [&](double& v) {
                double densest = 0;
                const int code
                    = CallPROC8D1_1VB(kPetroSI, kPetroSI, butane, tcB, pcB, zcB, wB, one, 350, 9.4573e5, densest, v);
                v = 9.4573e5 / (v * kR * 350);
                return code;
            },
            0.8305, 0.0001 / 0.8305 },
    };
    for (const Case& c : cases) {
        double v = -1;
        ASSERT_EQ(c.call(v), 0) << c.what;
        EXPECT_NEAR(v / c.expected, 1.0, c.relative) << c.what << ": " << v;
    }
}

// At Tr = 1.5 and Pr = 1 the tables print Z0 = 0.9103 (lee_kesler_tables_test);
// Z1 and both enthalpy columns there follow from the same equations, and
// the procedures give them whole: Z = Z0 + omega Z1 for the density and
// (H - H0) = R Tc [h0 + omega h1] / M for the enthalpy.
TEST(GasEnthalpyWorkedExamples, ProceduresCombineTheTwoFluidsAtTrOneAndAHalf)
{
    const double tc = 400.0, pc = 3.0e6, omega = 0.2, m = 72.0;
    petro::LeeKeslerState simple, reference;
    ASSERT_TRUE(petro::LeeKeslerFluidState(false, 1.5, 1.0, false, simple));
    ASSERT_TRUE(petro::LeeKeslerFluidState(true, 1.5, 1.0, false, reference));
    EXPECT_NEAR(simple.z, 0.9103, 1e-4);
    const double share = omega / kReferenceOmega;
    const double z = simple.z + share * (reference.z - simple.z);
    const double h = simple.enthalpyDeparture + share * (reference.enthalpyDeparture - simple.enthalpyDeparture);
    double density = 0, enthalpy = 0;
    ASSERT_EQ(CallPROC6B1_8(kPetroSI, kPetroSI, 1.5 * tc, pc, tc, pc, omega, density), 0);
    EXPECT_NEAR(density, pc / (z * kR * 1.5 * tc), 1e-9 * density);
    ASSERT_EQ(CallPROC7B3_7(kPetroSI, kPetroSI, 1.5 * tc, pc, tc, pc, omega, m, 0, enthalpy), 0);
    EXPECT_NEAR(enthalpy, h * kR * tc / m, 1e-9 * std::abs(enthalpy));
}

// The mixture procedures are the pure ones at the mixture's pseudo-critical
// constants: Kay's molar averages (6B2.1) or the Lee-Kesler rules (6B2.2,
// 7B4.1, with the mass-weighted ideal-gas enthalpy and the mean molar mass).
// For carbon dioxide with propane the Lee-Kesler rules give Tc 342.4 K and
// Pc 54.4 bar against Kay's 337.0 K and 58.2 bar.
TEST(GasEnthalpyWorkedExamples, MixturesAreThePureFluidAtTheirPseudoCriticalConstants)
{
    const std::vector<double> x { 0.3, 0.7 }, tc { 304.2, 369.8 }, pc { 73.83e5, 42.48e5 }, w { 0.224, 0.152 },
        m { 44.010, 44.097 }, hig { -2.0e5, 3.0e5 };
    petro::PseudoCriticals kay, lk;
    ASSERT_EQ(
        petro::MixturePseudoCriticals(kPetroSI, kPetroSI, 2, x.data(), tc.data(), pc.data(), w.data(), false, kay), 0);
    ASSERT_EQ(
        petro::MixturePseudoCriticals(kPetroSI, kPetroSI, 2, x.data(), tc.data(), pc.data(), w.data(), true, lk), 0);
    EXPECT_NEAR(kay.tc, 0.3 * 304.2 + 0.7 * 369.8, 1e-9);
    EXPECT_NEAR(kay.pc, 0.3 * 73.83e5 + 0.7 * 42.48e5, 1e-6);
    EXPECT_NEAR(lk.omega, kay.omega, 1e-12);
    EXPECT_GT(lk.tc, kay.tc);
    EXPECT_LT(lk.pc, kay.pc);
    const double meanM = 0.3 * 44.010 + 0.7 * 44.097;
    const double meanHig = (0.3 * 44.010 * hig[0] + 0.7 * 44.097 * hig[1]) / meanM;
    for (const double T : { 300.0, 450.0, 700.0 }) {
        for (const double P : { 1e5, 50e5, 140e5 }) {
            double mixed = 0, pure = 0;
            ASSERT_EQ(CallPROC6B2_1(kPetroSI, kPetroSI, T, P, x, tc, pc, w, mixed), 0);
            ASSERT_EQ(CallPROC6B1_8(kPetroSI, kPetroSI, T, P, kay.tc, kay.pc, kay.omega, pure), 0);
            EXPECT_NEAR(mixed, pure, 1e-12 * pure) << "6B2.1 " << T << " K " << P << " Pa";
            ASSERT_EQ(CallPROC6B2_2(kPetroSI, kPetroSI, T, P, x, tc, pc, w, mixed), 0);
            ASSERT_EQ(CallPROC6B1_8(kPetroSI, kPetroSI, T, P, lk.tc, lk.pc, lk.omega, pure), 0);
            EXPECT_NEAR(mixed, pure, 1e-12 * pure) << "6B2.2 " << T << " K " << P << " Pa";
            ASSERT_EQ(CallPROC7B4_1(kPetroSI, kPetroSI, T, P, x, tc, pc, w, m, hig, mixed), 0);
            ASSERT_EQ(CallPROC7B3_7(kPetroSI, kPetroSI, T, P, lk.tc, lk.pc, lk.omega, meanM, meanHig, pure), 0);
            EXPECT_NEAR(mixed, pure, 1e-9 * std::abs(pure)) << "7B4.1 " << T << " K " << P << " Pa";
        }
    }
}

// The fraction's SRK densities over temperature and pressure: finite and
// positive everywhere (the equation has no range), the reference density
// the same whatever T, and the liquid-like root at the reference
// temperature while the gas at high temperature and low pressure.
TEST(GasEnthalpyWorkedExamples, FractionSrkDensitiesAreFiniteOverTheirWholeDomain)
{
    // A naphtha cut: Tc 540 K, Pc 2.9 MPa, omega 0.30.
    const double tc = 540.0, pc = 2.9e6, omega = 0.30, tref = 273.15;
    double firstReference = -1;
    for (double T = 50; T < 3000; T *= 1.17) {
        for (const double P : { 1.0, 1e3, 1e5, 1e6, 3e6, 1e7, 1e8 }) {
            double atReference = -1, density = -1;
            ASSERT_EQ(petro::PROC8D1_6(kPetroSI, kPetroSI, T, P, tc, pc, omega, tref, atReference, density), 0)
                << T << " K " << P << " Pa";
            ASSERT_TRUE(std::isfinite(density) && density > 0) << T << " K " << P << " Pa";
            ASSERT_TRUE(std::isfinite(atReference) && atReference > 0);
            if (P == 1e5) {
                if (firstReference < 0) {
                    firstReference = atReference;
                }
                EXPECT_DOUBLE_EQ(atReference, firstReference);
            }
        }
    }
    double atReference = 0, gas = 0;
    ASSERT_EQ(petro::PROC8D1_6(kPetroSI, kPetroSI, 800, 1e5, tc, pc, omega, tref, atReference, gas), 0);
    EXPECT_NEAR(gas, 1e5 / (kR * 800), 0.02 * gas); // nearly ideal
    EXPECT_GT(atReference, 100 * gas); // a liquid at 0 C
    // Unusable inputs: 5 for a pressure or Tc not positive, the results kept.
    double a = -7, b = -7;
    EXPECT_EQ(petro::PROC8D1_6(kPetroSI, kPetroSI, 300, 0, tc, pc, omega, tref, a, b), 5);
    EXPECT_EQ(petro::PROC8D1_6(kPetroSI, kPetroSI, 300, 1e5, tc, pc, omega, 0, a, b), 5);
    EXPECT_EQ(petro::PROC8D1_6(kPetroSI, 7, 300, 1e5, tc, pc, omega, tref, a, b), 3);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, -7);
}

} // namespace
} // namespace voran
