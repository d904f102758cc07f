// The library interface: regions and liquid fractions, the range and its
// statuses, the saturation line near its ends and across region 3.

#include "properties/kernel/water/if97_constants.h"
#include "properties/kernel/water/if97_region3.h"
#include "properties/kernel/water/if97_region4.h"
#include "properties/kernel/water/steam_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace voran {
namespace {

TEST(SteamLibrary, RegionAndLiquidFractionOfAState)
{
    struct Case {
        double tK, pMPa;
        int region;
        double x;
    };
    const Case cases[] = {
        {300, 1, 1, 1.0},    {500, 0.1, 2, 0.0},  {650, 25, 3, 1.0},  // 650 K, 25 MPa: denser than critical
        {640, 20, 3, 0.0},   {640, 21, 3, 1.0},   {700, 35, 3, 0.0},  // psat(640 K) = 20.27 MPa
        {1500, 0.5, 5, 0.0}, {900, 50, 2, 0.0},
    };
    for (const auto& c : cases) {
        SteamState st;
        ASSERT_EQ(STMPROP3(c.pMPa, c.tK, st), SteamStatus::Ok);
        EXPECT_EQ(st.region, c.region) << c.tK << " " << c.pMPa;
        EXPECT_EQ(st.x, c.x) << c.tK << " " << c.pMPa;
    }
}

// Below the foot of region 3 a state is liquid at or above the saturation
// pressure and vapour below it, also within a rounding of the line and at
// the whole kelvins where the library changes how it decides.
TEST(SteamLibrary, LiquidOrVapourFollowsTheSaturationPressureToTheLastBit)
{
    int checked = 0;
    for (double tK = if97::kMinTemperature; tK <= if97::kRegion13Temperature; tK += 0.173) {
        for (const double t : {tK, std::floor(tK) + 0.15, std::nextafter(std::floor(tK) + 0.15, 0.0),
                               std::nextafter(std::floor(tK) + 0.15, 1e9)}) {
            if (t < if97::kMinTemperature || t > if97::kRegion13Temperature)
                continue;
            const double ps = if97::saturationPressure(t);
            for (const double p : {ps, std::nextafter(ps, 0.0), std::nextafter(ps, 1e9), ps * 0.999, ps * 1.001,
                                   ps * 0.98, ps * 1.02, ps * 0.9, ps * 1.1, ps * 0.5, ps * 2.0, 1e-3, 50.0}) {
                SteamState st;
                if (STMPROP3(p, t, st) != SteamStatus::Ok)
                    continue;
                EXPECT_EQ(st.region, p >= ps ? 1 : 2) << t << " K, " << p << " MPa";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 20000);
}

TEST(SteamLibrary, EnthalpyAloneIsTheWholeStatesEnthalpyToTheBit)
{
    // A grid over the whole range and beyond it: every region, both sides
    // of the saturation line, the boundaries' neighbourhoods.
    int regions[6] = {};
    for (double tK = 250.0; tK <= 2300.0; tK += tK < 700.0 ? 3.7 : 41.0) {
        for (double pMPa = 1e-4; pMPa <= 110.0; pMPa *= 1.37) {
            SteamState all, alone;
            const SteamStatus status = STMPROP3(pMPa, tK, all);
            ASSERT_EQ(STMPROP3(pMPa, tK, alone, SteamProperties::Enthalpy), status) << tK << " " << pMPa;
            EXPECT_EQ(alone.phase.h, all.phase.h) << tK << " " << pMPa;
            EXPECT_EQ(alone.x, all.x) << tK << " " << pMPa;
            EXPECT_EQ(alone.region, all.region) << tK << " " << pMPa;
            ++regions[all.region];
            if (all.region == 1 || all.region == 2) {
                EXPECT_EQ(alone.phase.cp, 0.0);
            }
        }
    }
    for (int region : {1, 2, 3, 5})
        EXPECT_GT(regions[region], 10) << region;
    EXPECT_GT(regions[0], 10);  // outside the range
    double h = 0.0;
    ASSERT_EQ(steamEnthalpyPT(1.0, 400.0, h), SteamStatus::Ok);
    SteamState st;
    ASSERT_EQ(STMPROP3(1.0, 400.0, st), SteamStatus::Ok);
    EXPECT_EQ(h, st.phase.h);
}

TEST(SteamLibrary, OutsideTheRangeGivesAStatusAndZeros)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double pMPa, tK;
        SteamStatus status;
    };
    const Case cases[] = {
        {0.0, 300, SteamStatus::PressureOutOfRange},     {-1.0, 300, SteamStatus::PressureOutOfRange},
        {100.5, 400, SteamStatus::PressureOutOfRange},   {1.0, 273.0, SteamStatus::TemperatureOutOfRange},
        {1.0, 2273.2, SteamStatus::TemperatureOutOfRange}, {60.0, 1200, SteamStatus::StateOutOfRange},
        {nan, 300, SteamStatus::InvalidArgument},        {1.0, INFINITY, SteamStatus::InvalidArgument},
    };
    for (const auto& c : cases) {
        SteamState st;
        st.phase.h = 99.0;
        EXPECT_EQ(STMPROP3X(c.pMPa, c.tK, st), c.status) << c.pMPa << " " << c.tK;
        EXPECT_EQ(st.phase.h, 0.0);
        EXPECT_EQ(st.phase.mu, 0.0);
        EXPECT_EQ(st.region, 0);
    }
    SteamSaturation sat;
    EXPECT_EQ(STMPROP2(647.2, sat), SteamStatus::SaturationOutOfRange);
    EXPECT_EQ(STMPROP2(249.0, sat), SteamStatus::SaturationOutOfRange);
    EXPECT_EQ(STMPROP1(22.1, sat), SteamStatus::SaturationOutOfRange);
    EXPECT_EQ(STMPROP1(nan, sat), SteamStatus::InvalidArgument);
    EXPECT_EQ(sat.liquid.h, 0.0);
}

TEST(SteamLibrary, SaturationIsContinuedBelowTheTriplePoint)
{
    // The ice bridge reads saturated vapour at 272.15 K.
    SteamSaturation sat;
    double psatPa = 0.0;
    ASSERT_EQ(CallSteamSatTX(272.15, psatPa, sat), SteamStatus::Ok);
    EXPECT_NEAR(psatPa, 568.0, 1.0);
    EXPECT_GT(sat.vapour.v, 200.0);
    EXPECT_GT(sat.vapour.h, 2490.0);
    EXPECT_GT(sat.liquid.mu, 0.0);
    // The saturation pressure at 273.15 K, the upper end of the bridge, is the formulation's.
    ASSERT_EQ(CallSteamSatT(273.15, psatPa, sat), SteamStatus::Ok);
    EXPECT_NEAR(psatPa, 611.2127, 1e-3);
    ASSERT_EQ(CallSteamSatP(psatPa, sat), SteamStatus::Ok);
    EXPECT_NEAR(sat.tK, 273.15, 1e-7);
}

TEST(SteamLibrary, SaturatedPhasesAcrossRegion3AreInEquilibrium)
{
    // Both phases lie at the saturation pressure on their own branch of the
    // basic equation of region 3; their Gibbs energies agree as closely as
    // the saturation equation and region 3 are consistent.
    for (double tK = 623.5; tK < if97::kCriticalTemperature; tK += 0.5) {
        SteamSaturation sat;
        ASSERT_EQ(STMPROP2(tK, sat), SteamStatus::Ok) << tK;
        EXPECT_LT(sat.liquid.v, 1.0 / if97::kCriticalDensity) << tK;
        EXPECT_GT(sat.vapour.v, 1.0 / if97::kCriticalDensity) << tK;
        const double gL = sat.liquid.h - tK * sat.liquid.s;
        const double gV = sat.vapour.h - tK * sat.vapour.s;
        EXPECT_NEAR(gL, gV, 0.2) << tK;
    }
    for (double tK : {647.0, 647.09, 647.0959, if97::kCriticalTemperature}) {
        SteamSaturation sat;
        EXPECT_EQ(STMPROP2(tK, sat), SteamStatus::Ok) << tK;
        EXPECT_LE(sat.liquid.v, sat.vapour.v) << tK;
        EXPECT_TRUE(std::isfinite(sat.liquid.cp) && std::isfinite(sat.vapour.cp)) << tK;
    }
    SteamSaturation sat;
    EXPECT_EQ(STMPROP1(if97::kCriticalPressure, sat), SteamStatus::Ok);
}

TEST(SteamLibrary, EveryStateOfRegion3IsFound)
{
    // A fine grid over region 3, with extra rows beside the saturation line.
    int states = 0;
    for (double tK = 623.16; tK <= 863.15; tK += 0.73) {
        const double pLow = if97::boundary23Pressure(tK);
        for (double p = pLow + 1e-6; p <= 100.0; p += 0.37) {
            SteamState st;
            ASSERT_EQ(STMPROP3(p, tK, st), SteamStatus::Ok) << tK << " K " << p << " MPa";
            ASSERT_TRUE(std::isfinite(st.phase.cp) && st.phase.v > 0.0);
            ++states;
        }
        if (tK < if97::kCriticalTemperature) {
            const double ps = if97::saturationPressure(tK);
            for (double dp : {-1e-3, -1e-6, 0.0, 1e-6, 1e-3}) {
                SteamState st;
                if (ps + dp <= pLow) continue;
                ASSERT_EQ(STMPROP3(ps + dp, tK, st), SteamStatus::Ok) << tK << " K " << ps + dp << " MPa";
                EXPECT_EQ(st.x, dp >= 0.0 ? 1.0 : 0.0);
            }
        }
    }
    EXPECT_GT(states, 40000);
}

TEST(SteamLibrary, WrappersTakePascal)
{
    SteamState a, b;
    ASSERT_EQ(CallSteamStatePT(3e6, 300, a), SteamStatus::Ok);
    ASSERT_EQ(STMPROP3(3.0, 300, b), SteamStatus::Ok);
    EXPECT_EQ(a.phase.h, b.phase.h);
    SteamSaturation sat;
    double psatPa = 0.0;
    ASSERT_EQ(CallSteamSatT(300, psatPa, sat), SteamStatus::Ok);
    EXPECT_NEAR(psatPa, 3536.58941, 1e-4);
    ASSERT_EQ(CallSteamSatPX(1e5, sat), SteamStatus::Ok);
    EXPECT_NEAR(sat.tK, 372.755919, 1e-6);
    EXPECT_GT(sat.liquid.mu, sat.vapour.mu);
}

}  // namespace
}  // namespace voran
