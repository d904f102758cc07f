// The library's data tables as read from their files, and TABCRIT.

#include "properties/kernel/petro/critical_constants.h"
#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran::petro {
namespace {

TEST(PetroDataTables, EveryRowIsCompleteAndBelongsToACompound)
{
    // Every compound of the components database's reference data (Water as a
    // name of Steam, without sodium chloride); iodine has no critical row.
    ASSERT_EQ(Compounds().size(), 63u);
    for (const CompoundRecord& c : Compounds()) {
        EXPECT_FALSE(c.names.front().empty());
        EXPECT_GT(c.molarMass, 1.0) << c.names.front();
        if (c.names.front() != "Iodine") {
            EXPECT_NE(FindCriticalRecord(c.names.front()), nullptr) << c.names.front();
        }
    }
    ASSERT_EQ(CriticalRecords().size(), 62u);
    for (const CriticalRecord& r : CriticalRecords()) {
        EXPECT_NE(FindCompound(r.key), nullptr) << r.key;
        EXPECT_GT(r.Tc, 0.0) << r.key;
        EXPECT_GT(r.Pc, 0.0) << r.key;
        EXPECT_GT(r.Vc, 0.0) << r.key;
        EXPECT_TRUE(std::isfinite(r.omega)) << r.key;
    }
    for (const ShomateRecord& r : ShomateRecords()) {
        EXPECT_NE(FindCompound(r.key), nullptr) << r.key;
        EXPECT_LT(r.fitMin, r.fitMax) << r.key;
        double previousHigh = 0.0;
        for (const ShomateSegment& s : r.segments) {
            for (double v : { s.tLow, s.tHigh, s.A, s.B, s.C, s.D, s.E, s.F, s.G, s.H }) {
                EXPECT_TRUE(std::isfinite(v)) << r.key;
            }
            if (previousHigh > 0.0) {
                EXPECT_EQ(s.tLow, previousHigh) << r.key;
            }
            previousHigh = s.tHigh;
        }
        // The fit stays inside the source's segments.
        EXPECT_LE(r.segments.front().tLow, r.fitMin) << r.key;
        EXPECT_GE(r.segments.back().tHigh, r.fitMax) << r.key;
    }
    for (const PolingRecord& r : PolingRecords()) {
        EXPECT_NE(FindCompound(r.key), nullptr) << r.key;
        for (double v : r.a) {
            EXPECT_TRUE(std::isfinite(v)) << r.key;
        }
        EXPECT_GT(r.s298, 0.0) << r.key;
    }
}

TEST(PetroDataTables, NamesMatchWithoutRegardToAsciiCase)
{
    const CompoundRecord* steam = FindCompound("Steam");
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(FindCompound("WATER"), steam);
    EXPECT_EQ(FindCompound(" h2o "), steam);
    EXPECT_EQ(FindCompound("N-BUTANE")->names.front(), "n-Butane");
    EXPECT_EQ(FindCompound("carbon DIOXIDE")->names.front(), "Carbon dioxide");
    EXPECT_EQ(FindCompound("Sulphur dioxide")->names.front(), "Sulfur dioxide");
    EXPECT_EQ(FindCompound("Stea"), nullptr);
    EXPECT_EQ(FindCompound(""), nullptr);
}

TEST(TabCrit, WaterHasTheCriticalPointOfIapws)
{
    double tc = 0, pc = 0, vc = 0, zc = 0, omega = 0;
    ASSERT_EQ(TABCRIT(kSIUnits, "Steam", tc, pc, vc, zc, omega), kOk);
    EXPECT_DOUBLE_EQ(tc, 647.096);
    EXPECT_DOUBLE_EQ(pc, 22.064e6);
    EXPECT_NEAR(vc * 322.0, 18.015268, 1e-6); // critical density 322 kg/m3
    EXPECT_NEAR(zc, 0.2294, 0.0005);
    EXPECT_DOUBLE_EQ(omega, 0.344);
}

TEST(TabCrit, PublishedRowsAndTheirCompressibility)
{
    // Horstmann et al. (2005); Zc = Pc Vc / (R Tc) of the row.
    struct Case {
        const char* name;
        double tc, pc, vc, omega, zc;
    };
    const Case cases[] = {
        { "Methane", 190.6, 4600155, 0.099, 0.008, 0.2874 },
        { "n-butane", 425.2, 3799688, 0.255, 0.193, 0.2741 },
        { "CO2", 304.2, 7376460, 0.094, 0.2252, 0.2742 },
        { "Hydrogen", 33.2, 1296960, 0.065, -0.22, 0.3054 },
    };
    for (const Case& c : cases) {
        double tc = 0, pc = 0, vc = 0, zc = 0, omega = 0;
        ASSERT_EQ(TABCRIT(kSIUnits, c.name, tc, pc, vc, zc, omega), kOk) << c.name;
        EXPECT_DOUBLE_EQ(tc, c.tc) << c.name;
        EXPECT_DOUBLE_EQ(pc, c.pc) << c.name;
        EXPECT_DOUBLE_EQ(vc, c.vc) << c.name;
        EXPECT_DOUBLE_EQ(omega, c.omega) << c.name;
        EXPECT_NEAR(zc, c.zc, 0.0005) << c.name;
    }
}

TEST(TabCrit, EnglishUnitsDescribeTheSameCriticalPoint)
{
    double si[5], en[5];
    ASSERT_EQ(TABCRIT(kSIUnits, "Propane", si[0], si[1], si[2], si[3], si[4]), kOk);
    ASSERT_EQ(TABCRIT(kEnglishUnits, "Propane", en[0], en[1], en[2], en[3], en[4]), kOk);
    EXPECT_NEAR(en[0], si[0] * 1.8, 1e-9); // R
    EXPECT_NEAR(en[1], si[1] / 6894.757293168, 1e-6); // psia
    EXPECT_NEAR(en[2], si[2] / 0.0624279606, 1e-6); // ft3/lbmol
    EXPECT_DOUBLE_EQ(en[3], si[3]);
    EXPECT_DOUBLE_EQ(en[4], si[4]);
}

TEST(TabCrit, FailuresLeaveTheOutputsAlone)
{
    double v[5] = { 1, 2, 3, 4, 5 };
    EXPECT_EQ(TABCRIT(kSIUnits, "Unobtainium", v[0], v[1], v[2], v[3], v[4]), kUnknownName);
    EXPECT_EQ(TABCRIT(7, "Steam", v[0], v[1], v[2], v[3], v[4]), kUnknownUnits);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v[i], i + 1);
    }
}

} // namespace
} // namespace voran::petro
