// Procedure 7C1.1 with the published boiling points and heats of
// vaporization of data/vaporization.tsv: each row reproduces its own value at
// the boiling point and, carried by Watson's relation, published values at
// other temperatures.

#include "properties/kernel/petro/critical_constants.h"
#include "properties/kernel/petro/heat_of_vaporization.h"
#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"
#include "properties/kernel/water/if97_region1.h"
#include "properties/kernel/water/if97_region2.h"
#include "properties/kernel/water/if97_region4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran::petro {
namespace {

double criticalTemperature(const std::string& name)
{
    double tc = 0, pc = 0, vc = 0, zc = 0, omega = 0;
    EXPECT_EQ(TABCRIT(kSIUnits, name, tc, pc, vc, zc, omega), kOk) << name;
    return tc;
}

// Per mol [J/mol] at T [K] with the critical temperature of TABCRIT.
double molarHeat(const std::string& name, double T)
{
    double perKg = -1;
    EXPECT_EQ(PROC7C1_1(kSIUnits, name, T, criticalTemperature(name), perKg), kOk) << name << " " << T;
    return perKg * FindCompound(name)->molarMass / 1000.0;
}

TEST(Vaporization, EveryRowReproducesItsValueAtTheBoilingPoint)
{
    ASSERT_GE(VaporizationRecords().size(), 50u);
    for (const VaporizationRecord& r : VaporizationRecords()) {
        ASSERT_NE(FindCompound(r.key), nullptr) << r.key;
        ASSERT_GT(r.Tb, 0.0) << r.key;
        ASSERT_GT(r.heatAtTb, 0.0) << r.key;
        ASSERT_LT(r.Tb, criticalTemperature(r.key)) << r.key;
        EXPECT_NEAR(molarHeat(r.key, r.Tb) * 1000.0, r.heatAtTb, 1e-9 * r.heatAtTb) << r.key;
    }
}

// Published heats of vaporization at 25 C [J/mol] (CRC Handbook of Chemistry
// and Physics, section 6, as the chemicals library tabulates them, beside the
// boiling-point values the table carries): Watson's relation reaches them
// within 3 % from the boiling point, up or down.
TEST(Vaporization, WatsonsRelationReachesThePublishedValuesAt25C)
{
    struct Case {
        const char* name;
        double at298;
    };
    const Case cases[] = {
        { "Steam", 43980 }, { "Propane", 14790 }, { "n-Butane", 21020 }, { "n-Pentane", 26430 },
        { "n-Hexane", 31560 }, { "n-Heptane", 36570 }, { "n-Octane", 41490 }, { "n-Decane", 51420 },
        { "Cyclohexane", 33010 }, { "Benzene", 33830 }, { "Toluene", 38010 }, { "p-Xylene", 42400 },
        { "Propylene", 14240 }, { "1-Butene", 20220 }, { "Ammonia", 19860 }, { "Chlorine", 17650 },
        { "Sulfur dioxide", 22920 }, { "Carbon disulfide", 27510 }, { "Methanol", 37430 }, { "Ethanol", 42320 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(molarHeat(c.name, 298.15), c.at298, 0.03 * c.at298) << c.name;
    }
}

// Water against IAPWS-IF97's saturated liquid and vapour (regions 1 and 2)
// from 275 K to 625 K.
TEST(Vaporization, WaterFollowsIf97WithinThreePercent)
{
    for (double T = 275.0; T <= 625.0; T += 25.0) {
        const double p = if97::saturationPressure(T);
        const double published = (if97::region2(p, T).h - if97::region1(p, T).h) * 1000.0; // J/kg
        double perKg = 0;
        ASSERT_EQ(PROC7C1_1(kSIUnits, "Steam", T, 647.096, perKg), kOk);
        EXPECT_NEAR(perKg, published, 0.03 * published) << T;
    }
}

TEST(Vaporization, EnglishUnitsGiveTheSameHeat)
{
    double si = 0, english = 0;
    ASSERT_EQ(PROC7C1_1(kSIUnits, "Benzene", 350.0, 562.05, si), kOk);
    ASSERT_EQ(PROC7C1_1(kEnglishUnits, "benzene", 350.0 * 1.8, 562.05 * 1.8, english), kOk);
    EXPECT_NEAR(english * 2326.0, si, 1e-9 * si);
}

} // namespace
} // namespace voran::petro
