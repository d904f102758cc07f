// The derivatives the water library gives with its values, against central
// differences of the library's own values: the heat capacity is the slope of
// the enthalpy at constant pressure, the entropy's slope is cp / T, and the
// volume is the slope of the Gibbs energy h - T s by pressure. The energy
// rows of a steam network take their slopes from these.

#include "properties/kernel/water/if97_region1.h"
#include "properties/kernel/water/if97_region2.h"
#include "properties/kernel/water/if97_region3.h"
#include "properties/kernel/water/if97_region5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace voran::if97 {
namespace {

struct Point {
    const char* region;
    double pMPa, tK;
};

// Region 3 at a pressure: its density on the stable branch first.
PhaseProperties region3AtPressure(double pMPa, double tK)
{
    double rho = 0.0;
    EXPECT_EQ(region3Density(pMPa, tK, Region3Branch::Liquid, rho), SteamStatus::Ok);
    return region3(rho, tK).props;
}

std::function<PhaseProperties(double, double)> regionOf(const char* name)
{
    switch (name[0]) {
    case '1':
        return region1;
    case '2':
        return region2;
    case '3':
        return region3AtPressure;
    default:
        return region5;
    }
}

TEST(If97Derivatives, AgreeWithCentralDifferencesOfTheValues)
{
    // Liquid, steam, the critical neighbourhood and the hot gas: each point
    // well inside its region, so that both differences stay in it.
    const Point points[] = {
        {"1", 0.1, 300.0}, {"1", 10.0, 450.0},  {"1", 50.0, 600.0}, {"2", 0.01, 350.0},
        {"2", 1.0, 500.0}, {"2", 15.0, 800.0},  {"3", 25.0, 650.0}, {"3", 40.0, 700.0},
        {"5", 0.5, 1500.0}, {"5", 30.0, 2000.0},
    };
    for (const Point& at : points) {
        SCOPED_TRACE(testing::Message() << "region " << at.region << " p=" << at.pMPa << " T=" << at.tK);
        const auto props = regionOf(at.region);
        const PhaseProperties c = props(at.pMPa, at.tK);
        const double dT = 1e-3;
        const PhaseProperties warmer = props(at.pMPa, at.tK + dT), colder = props(at.pMPa, at.tK - dT);
        EXPECT_NEAR((warmer.h - colder.h) / (2 * dT), c.cp, 1e-6 * c.cp);
        EXPECT_NEAR((warmer.s - colder.s) / (2 * dT), c.cp / at.tK, 1e-6 * c.cp / at.tK);
        // v = d(h - T s)/dp at constant T, with v in m3/kg and h in kJ/kg.
        const double dp = 1e-5 * at.pMPa;
        const PhaseProperties higher = props(at.pMPa + dp, at.tK), lower = props(at.pMPa - dp, at.tK);
        const double slope = ((higher.h - at.tK * higher.s) - (lower.h - at.tK * lower.s)) / (2 * dp * 1000.0);
        EXPECT_NEAR(slope, c.v, 1e-6 * c.v);
    }
}

}  // namespace
}  // namespace voran::if97
