// Table 7A1.2: the steam polynomial against IAPWS-IF97's ideal gas, the
// Shomate-based rows against their sources, the hydrocarbons against
// published heat capacities, and the English form against the SI form.

#include "properties/kernel/petro/ideal_gas_polynomials.h"
#include "properties/kernel/petro/ideal_gas_sources.h"
#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran::petro {
namespace {

// The largest fit deviation the table accepts: the polynomial's heat capacity
// within 0.5 % of its source over the fit range (measured: steam 0.13 %,
// oxygen 0.49 % the largest), enthalpy and entropy within 0.1 % of their
// span over the range.
constexpr double kCpTolerance = 0.005;
constexpr double kSpanTolerance = 0.001;

PassutDanner row(const std::string& name, int units = kSIUnits)
{
    PassutDanner p;
    EXPECT_EQ(TAB7A1_2(units, name, p.A, p.B, p.C, p.D, p.E, p.F, p.G, p.Tmin, p.Tmax), kOk) << name;
    return p;
}

void expectFits(const std::string& name, const IdealGasSource& source, double tMin, double tMax)
{
    const PassutDanner p = row(name);
    EXPECT_DOUBLE_EQ(p.Tmin, tMin) << name;
    EXPECT_DOUBLE_EQ(p.Tmax, tMax) << name;
    const IdealGasPoint low = source(tMin);
    const IdealGasPoint high = source(tMax);
    const FitDeviation d = MeasureDeviation(p, source, tMin, tMax);
    EXPECT_LT(d.cpRelative, kCpTolerance) << name;
    EXPECT_LT(d.h, kSpanTolerance * (high.h - low.h)) << name;
    EXPECT_LT(d.s, kSpanTolerance * std::abs(high.s)) << name;
}

TEST(IdealGasTable, SteamFollowsTheIdealGasOfIf97OverItsWholeRange)
{
    for (const char* name : { "Steam", "Water", "h2o" }) {
        expectFits(name, SteamIdealGas, kSteamFitMin, kSteamFitMax);
    }
}

TEST(IdealGasTable, SteamAtLowPressureMatchesAnIf97CheckValue)
{
    // IAPWS-IF97, table 15: region 2 at 700 K and 0.0035 MPa, an all but
    // ideal gas: h 3335.68375 kJ/kg, s 10.1749996 kJ/(kg K), cp 2.08141274
    // kJ/(kg K). The entropy at 101325 Pa is R ln(0.101325 / 0.0035) lower.
    const PassutDanner p = row("Steam");
    EXPECT_NEAR(PolynomialEnthalpy(p, 700.0), 3335683.75, 2000.0);
    EXPECT_NEAR(PolynomialHeatCapacity(p, 700.0), 2081.41, kCpTolerance * 2081.41);
    const double s = (10.1749996 - 0.461526 * std::log(0.101325 / 0.0035)) * 1000.0;
    EXPECT_NEAR(PolynomialEntropy(p, 700.0), s, 5.0);
}

TEST(IdealGasTable, ShomateRowsFollowTheirSourcesOverTheirFitRanges)
{
    ASSERT_EQ(ShomateRecords().size(), 12u);
    for (const ShomateRecord& r : ShomateRecords()) {
        const double m = FindCompound(r.key)->molarMass;
        expectFits(
            r.key, [&](double T) { return ShomateIdealGas(r, m, T); }, r.fitMin, r.fitMax);
    }
}

// Each Shomate-based row within the deviations recorded for it beside its
// coefficients, per mol.
TEST(IdealGasTable, ShomateRowsKeepToTheirRecordedDeviations)
{
    for (const ShomateRecord& r : ShomateRecords()) {
        const double m = FindCompound(r.key)->molarMass;
        EXPECT_LE(r.cpDeviation, kCpTolerance) << r.key;
        const FitDeviation d = MeasureDeviation(
            row(r.key), [&](double T) { return ShomateIdealGas(r, m, T); }, r.fitMin, r.fitMax);
        EXPECT_LE(d.cpRelative, r.cpDeviation) << r.key << " cp " << 100.0 * d.cpRelative << " %";
        EXPECT_LE(d.h * m / 1000.0, r.hDeviation) << r.key << " h " << d.h * m / 1000.0 << " J/mol";
        EXPECT_LE(d.s * m / 1000.0, r.sDeviation) << r.key << " s " << d.s * m / 1000.0 << " J/(mol K)";
    }
}

TEST(IdealGasTable, HeatCapacitiesMatchPublishedValues)
{
    // Heat capacity [J/(mol K)] at 298.15, 500 and 1000 K. Shomate rows: the
    // NIST Chemistry WebBook's Shomate equation; propane and n-butane: the
    // WebBook's tables (Chao 1973, Chen 1975); ethane: NIST CCCBDB (Gurvich)
    // at 298.15 K.
    struct Case {
        const char* name;
        double cp298, cp500, cp1000;
    };
    const Case cases[] = {
        { "Nitrogen", 29.124, 29.581, 32.692 },
        { "Oxygen", 29.383, 31.079, 34.864 },
        { "Carbon dioxide", 37.130, 44.615, 54.305 },
        { "Carbon monoxide", 29.149, 29.819, 33.178 },
        { "Hydrogen", 28.837, 29.262, 30.204 },
        { "Methane", 35.648, 46.352, 71.794 },
        { "Hydrogen sulfide", 34.197, 37.203, 45.754 },
        { "Sulfur dioxide", 39.874, 46.559, 54.471 },
        { "Ammonia", 35.647, 42.034, 56.501 },
        { "Argon", 20.786, 20.786, 20.786 },
        { "Ethylene", 42.854, 62.394, 93.854 },
        { "Nitric oxide", 29.857, 30.514, 34.001 },
        { "n-Butane", 98.49, 148.66, 227.36 },
        { "Propane", 73.60, 112.59, 174.60 },
        { "Ethane", 52.49, 0.0, 0.0 },
    };
    for (const Case& c : cases) {
        const PassutDanner p = row(c.name);
        const double m = FindCompound(c.name)->molarMass;
        const double temperatures[] = { 298.15, 500.0, 1000.0 };
        const double expected[] = { c.cp298, c.cp500, c.cp1000 };
        for (int i = 0; i < 3; ++i) {
            if (expected[i] == 0.0) {
                continue;
            }
            const double perMol = PolynomialHeatCapacity(p, temperatures[i]) * m / 1000.0;
            EXPECT_NEAR(perMol, expected[i], kCpTolerance * expected[i]) << c.name << " " << temperatures[i];
        }
    }
}

TEST(IdealGasTable, HydrocarbonRowsCarryTheirStandardEntropy)
{
    // S(298.15 K, 1 bar) [J/(mol K)], moved to 101325 Pa.
    struct Case {
        const char* name;
        double s298;
    };
    for (const Case& c : { Case { "Ethane", 229.16 }, Case { "Propane", 270.29 }, Case { "n-Butane", 310.23 },
             Case { "Nitrogen", 191.61 } }) {
        const PassutDanner p = row(c.name);
        const double m = FindCompound(c.name)->molarMass;
        const double expected = c.s298 - kGasConstant / 1000.0 * std::log(1.01325);
        EXPECT_NEAR(PolynomialEntropy(p, 298.15) * m / 1000.0, expected, 0.05) << c.name;
    }
}

// The rows fitted to the NASA polynomials of the reference data: each within
// the deviations recorded for it (data/ideal_gas_nasa.tsv) over its range, in
// heat capacity, enthalpy difference and entropy.
TEST(IdealGasTable, NasaRowsKeepToTheirRecordedDeviations)
{
    ASSERT_GE(NasaRecords().size(), 30u);
    for (const NasaRecord& r : NasaRecords()) {
        const CompoundRecord* compound = FindCompound(r.key);
        ASSERT_NE(compound, nullptr) << r.key;
        ASSERT_TRUE(std::isfinite(r.tMid)) << r.key << " has no NASA polynomial";
        EXPECT_GE(r.fitMin, r.tLow) << r.key;
        EXPECT_LE(r.fitMax, r.tHigh) << r.key;
        EXPECT_LT(r.fitMin, r.fitMax) << r.key;
        // A recorded deviation is a usable one: cp within 1 %.
        EXPECT_LE(r.cpDeviation, 0.01) << r.key;
        const double m = compound->molarMass;
        const PassutDanner p = row(r.key);
        EXPECT_DOUBLE_EQ(p.Tmin, r.fitMin) << r.key;
        EXPECT_DOUBLE_EQ(p.Tmax, r.fitMax) << r.key;
        // Enthalpy 0 and the published standard entropy at 298.15 K.
        const IdealGasPoint reference = NasaIdealGas(r, m, 298.15);
        EXPECT_NEAR(PolynomialEnthalpy(p, 298.15), 0.0, 1e-6) << r.key;
        EXPECT_NEAR(PolynomialEntropy(p, 298.15), reference.s, 1e-9 * reference.s) << r.key;
        const FitDeviation d = MeasureDeviation(p, [&](double T) { return NasaIdealGas(r, m, T); }, r.fitMin, r.fitMax);
        // Per mol, as recorded.
        EXPECT_LE(d.cpRelative, r.cpDeviation) << r.key << " cp " << 100.0 * d.cpRelative << " %";
        EXPECT_LE(d.h * m / 1000.0, r.hDeviation) << r.key << " h " << d.h * m / 1000.0 << " J/mol";
        EXPECT_LE(d.s * m / 1000.0, r.sDeviation) << r.key << " s " << d.s * m / 1000.0 << " J/(mol K)";
    }
}

// The NASA polynomials as the library reads them give the published values:
// S(298.15 K, 1 bar) of the polynomial's own constant, and heat capacities of
// the NIST Chemistry WebBook: toluene 103.7 +- 0.4 J/(mol K) at 298.15 K
// (gas phase thermochemistry data), which the NASA polynomial meets within
// that uncertainty and its own 0.5 %.
TEST(IdealGasTable, NasaPolynomialsAreReadAsPublished)
{
    const NasaRecord* toluene = nullptr;
    for (const NasaRecord& r : NasaRecords()) {
        if (r.key == "Toluene") {
            toluene = &r;
        }
    }
    ASSERT_NE(toluene, nullptr);
    // n-Hexane from the 9-coefficient form: 142.59 J/(mol K) at 298.15 K
    // (Poling, Prausnitz, O'Connell, 5th ed., appendix A, ideal-gas Cp).
    for (const NasaRecord& r : NasaRecords()) {
        if (r.key == "n-Hexane") {
            EXPECT_TRUE(r.nineCoefficients);
            const double mh = FindCompound(r.key)->molarMass;
            EXPECT_NEAR(NasaIdealGas(r, mh, 298.15).cp * mh / 1000.0, 142.59, 0.005 * 142.59);
            const IdealGasPoint below = NasaIdealGas(r, mh, r.tMid - 1e-9);
            const IdealGasPoint above = NasaIdealGas(r, mh, r.tMid + 1e-9);
            EXPECT_NEAR(below.cp, above.cp, 1e-3 * above.cp);
            EXPECT_NEAR(below.h, above.h, 1e-3 * std::abs(above.h));
            EXPECT_NEAR(below.s, above.s, 1e-3 * above.s);
        }
    }
    const double m = FindCompound("Toluene")->molarMass;
    EXPECT_NEAR(NasaIdealGas(*toluene, m, 298.15).cp * m / 1000.0, 103.7, 0.4 + 0.005 * 103.7);
    // Enthalpy 0 at 298.15 K; on both sides of the mid temperature the two
    // ranges meet.
    EXPECT_NEAR(NasaIdealGas(*toluene, m, 298.15).h, 0.0, 1e-6);
    const IdealGasPoint below = NasaIdealGas(*toluene, m, toluene->tMid - 1e-9);
    const IdealGasPoint above = NasaIdealGas(*toluene, m, toluene->tMid + 1e-9);
    EXPECT_NEAR(below.cp, above.cp, 1e-3 * above.cp);
    EXPECT_NEAR(below.h, above.h, 1e-3 * std::abs(above.h));
    EXPECT_NEAR(below.s, above.s, 1e-3 * above.s);
}

TEST(IdealGasTable, EnglishUnitsDescribeTheSameGas)
{
    for (const IdealGasRow& r : IdealGasRows()) {
        const PassutDanner si = row(r.key, kSIUnits);
        const PassutDanner en = row(r.key, kEnglishUnits);
        EXPECT_NEAR(en.Tmin, si.Tmin * 1.8, 1e-9) << r.key;
        EXPECT_NEAR(en.Tmax, si.Tmax * 1.8, 1e-9) << r.key;
        for (double T : { 300.0, 650.0, 1000.0 }) {
            const double h = PolynomialEnthalpy(si, T);
            const double cp = PolynomialHeatCapacity(si, T);
            const double s = PolynomialEntropy(si, T);
            EXPECT_NEAR(PolynomialEnthalpy(en, T * 1.8) * 2326.0, h, 1e-9 * std::abs(h) + 1e-6) << r.key;
            EXPECT_NEAR(PolynomialHeatCapacity(en, T * 1.8) * 4186.8, cp, 1e-9 * cp) << r.key;
            EXPECT_NEAR(PolynomialEntropy(en, T * 1.8) * 4186.8, s, 1e-9 * std::abs(s)) << r.key;
        }
    }
}

TEST(IdealGasTable, UnknownNamesAndUnitSystemsLeaveTheOutputsAlone)
{
    double v[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    EXPECT_EQ(TAB7A1_2(kSIUnits, "Unobtainium", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), kUnknownName);
    EXPECT_EQ(TAB7A1_2(0, "Steam", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), kUnknownUnits);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(v[i], i + 1);
    }
}

} // namespace
} // namespace voran::petro
