// The brine correlation cascades on their own: temperature scales, the
// published check values of the sea-water correlations, the choice of
// correlation near the range limits, the seams between correlations and
// input that no correlation accepts.

#include "properties/kernel/brine/brine_correlations.h"
#include "properties/kernel/brine/pure_water_reference.h"
#include "properties/kernel/brine/temperature_scales.h"
#include "properties/kernel/water/steam_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace voran {
namespace {

constexpr double kC = 273.15;

// Saturated liquid water after IAPWS-IF97.
class If97Water : public BrineWaterReference {
public:
    bool SaturationPressure(double T, double& p) const override
    {
        SteamSaturation sat;
        return CallSteamSatT(T, p, sat) == SteamStatus::Ok;
    }
    bool LiquidEnthalpy(double T, double& h) const override { return Liquid(T, [&](const SteamPhase& l) { h = l.h * 1000; }); }
    bool LiquidEntropy(double T, double& s) const override { return Liquid(T, [&](const SteamPhase& l) { s = l.s * 1000; }); }
    bool LiquidDensity(double T, double& rho) const override { return Liquid(T, [&](const SteamPhase& l) { rho = 1 / l.v; }); }
    bool LiquidViscosity(double T, double& mu) const override { return Liquid(T, [&](const SteamPhase& l) { mu = l.mu; }); }

private:
    template <class F>
    static bool Liquid(double T, F take)
    {
        SteamSaturation sat;
        if (STMPROP2X(T, sat) != SteamStatus::Ok)
            return false;
        take(sat.liquid);
        return true;
    }
};

// A reference that has nothing to offer.
class NoWater : public BrineWaterReference {
public:
    bool SaturationPressure(double, double&) const override { return false; }
    bool LiquidEnthalpy(double, double&) const override { return false; }
    bool LiquidEntropy(double, double&) const override { return false; }
    bool LiquidDensity(double, double&) const override { return false; }
    bool LiquidViscosity(double, double&) const override { return false; }
};

const If97Water kWater;

double Psat(double T)
{
    double p = 0;
    EXPECT_TRUE(kWater.SaturationPressure(T, p));
    return p;
}

TEST(TemperatureScales, DeviationsAndTheirRanges)
{
    bool valid = false;
    // Both branches of t90 - t68 meet at 630.147 degrees Celsius.
    const double below = GetIts90MinusIpts68(630.147, valid);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(GetIts90MinusIpts68(std::nextafter(630.147, 1000.0), valid), below, 1e-6);
    // Rusby (1991): t90 - t68 = -0.0250 K at 100 degrees Celsius (within the
    // 0.001 K rounding of the published table).
    EXPECT_NEAR(GetIts90MinusIpts68(100, valid), -0.0250, 1e-3);
    EXPECT_EQ(GetIts90MinusIpts68(1064.19, valid), 0.0);
    EXPECT_FALSE(valid);
    EXPECT_EQ(GetIts90MinusIpts68(-200.01, valid), 0.0);
    EXPECT_FALSE(valid);
    EXPECT_EQ(ToIpts68(1400 + kC), 0.0);
    EXPECT_NEAR(ToIpts68(100 + kC), 100 + kC + 0.0250, 1e-3);
    // t68 - t48 vanishes at 0 and at 100 degrees Celsius, the fixed points
    // both scales share, within the rounding of its coefficients.
    EXPECT_NEAR(GetIpts68MinusIpts48(0, valid), 0.0, 3e-4);
    EXPECT_NEAR(GetIpts68MinusIpts48(100, valid), 0.0, 3e-4);
    EXPECT_EQ(GetIpts68MinusIpts48(4000.1, valid), 0.0);
    EXPECT_FALSE(valid);
    // Outside the second range T48 is T68; outside the first everything is 0.
    EXPECT_EQ(ToIpts48(1400 + kC), 0.0);
    EXPECT_EQ(ToIpts48(-190 + kC), ToIpts68(-190 + kC));
    EXPECT_EQ(ToIpts68(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(PureWaterReference, RangesAndValues)
{
    bool failed = true;
    // IAPWS-95 at 0.1 MPa and 25 degrees Celsius: h 104.92 kJ/kg, s 367.2
    // J/(kg K); SMOW at 25 degrees Celsius 997.047 kg/m3 (Bigg 1967).
    EXPECT_NEAR(GetPureWaterEnthalpy(25 + kC, failed), 104920, 20);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(GetPureWaterEntropy(25 + kC, failed), 367.2, 0.5);
    EXPECT_NEAR(GetPureWaterDensity(25 + kC, failed), 997.047, 1e-3);
    EXPECT_EQ(GetPureWaterEnthalpy(4.99 + kC, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(GetPureWaterEntropy(200.01 + kC, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(GetPureWaterDensity(70 + kC, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(GetPureWaterDensity(0, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_NEAR(GetChlorinity(35), 35 / 1.80655, 1e-3);  // Knudsen: S = 1.80655 Cl
}

// Published values of sea water of salinity 35 g/kg, with the correlation
// the cascade must take and the tolerance of the comparison.
struct CheckValue {
    const char* what;
    double S, tC, P;
    BrineResult (*property)(double S, double T, double P);
    int correlation;
    double expected, tolerance;
};

BrineResult Density(double S, double T, double P) { return BrineDensity(S, T, P, kWater); }
BrineResult Enthalpy(double S, double T, double) { return BrineEnthalpy(S, T, kWater); }
BrineResult HeatCapacity(double S, double T, double) { return BrineHeatCapacity(S, T); }
BrineResult Entropy(double S, double T, double P) { return BrineEntropy(S, T, P, kWater); }
BrineResult Viscosity(double S, double T, double) { return BrineViscosity(S, T, kWater); }
BrineResult Elevation(double S, double T, double) { return BrineBoilingPointElevation(S, T); }

TEST(BrineCorrelations, PublishedCheckValuesOfSeaWater)
{
    // Sea-water tables of Sharqawy, Lienhard and Zubair (2010) and the
    // UNESCO 1981 equation of state (Millero and Poisson 1981) at 1 atm.
    const CheckValue cases[] = {
        {"density 25 C (EOS-80 check value 1023.343, 0.1 %)", 35, 25, 101325, Density, 1, 1023.343, 1.0},
        {"density 5 C (EOS-80 check value 1027.675, 0.1 %)", 35, 5, 101325, Density, 2, 1027.675, 1.0},
        {"density -1 C, EOS-80 alone (sigma 28.15, 0.1 kg/m3)", 35, -1, 101325, Density, 3, 1028.15, 0.1},
        {"enthalpy 25 C (99.8 kJ/kg, 0.5 %)", 35, 25, 101325, Enthalpy, 1, 99765, 500},
        {"heat capacity 25 C (4.0007 kJ/(kg K), 0.25 %)", 35, 25, 101325, HeatCapacity, 1, 4000.7, 10},
        {"entropy 25 C (349.9 J/(kg K), 0.5 %)", 35, 25, 101325, Entropy, 1, 349.9, 1.7},
        {"boiling-point elevation 100 C (0.519 K, 0.018 K)", 35, 100, 0, Elevation, 1, 0.519, 0.018},
        {"viscosity 25 C (0.960 mPa s, 1 %)", 35, 25, 101325, Viscosity, 1, 0.960e-3, 0.0096e-3},
    };
    for (const CheckValue& c : cases) {
        SCOPED_TRACE(c.what);
        const BrineResult r = c.property(c.S, c.tC + kC, c.P);
        EXPECT_EQ(r.correlation, c.correlation);
        EXPECT_NEAR(r.value, c.expected, c.tolerance);
    }
}

TEST(BrineCorrelations, VapourPressureFollowsRaoultWithTheSeaSaltFactor)
{
    for (double S : {0.0, 35.0, 120.0, 999.0}) {
        const double T = 25 + kC;
        const BrineResult r = BrineVapourPressure(S, T, kWater);
        EXPECT_EQ(r.correlation, 1);
        EXPECT_NEAR(r.value, Psat(T) / (1 + 0.57357 * S / (1000 - S)), 1e-9 * Psat(T));
    }
    // Sharqawy et al. (2010): 3.106 kPa at 25 C and 35 g/kg, within 0.1 %.
    EXPECT_NEAR(BrineVapourPressure(35, 25 + kC, kWater).value, 3106, 3.2);
    // Without the water's saturation pressure nothing applies, not even the
    // correlation that does not use it.
    EXPECT_FALSE(BrineVapourPressure(50, 30 + kC, NoWater()).ok());
}

TEST(BrineCorrelations, ZeroSalinityHasNoBoilingPointElevation)
{
    for (double tC : {0.0, 50.0, 100.0, 150.0, 200.0}) {
        const BrineResult r = BrineBoilingPointElevation(0, tC + kC);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.value, 0.0);
    }
    // Beyond 120 g/kg the third correlation takes over.
    EXPECT_EQ(BrineBoilingPointElevation(140, 100 + kC).correlation, 3);
    EXPECT_GT(BrineBoilingPointElevation(140, 100 + kC).value, BrineBoilingPointElevation(119, 100 + kC).value);
}

TEST(BrineCorrelations, DensityBelowTwentyDegreesNeverFromTheFirstCorrelation)
{
    for (double S : {0.5, 5.0, 10.0, 35.0, 41.9, 100.0, 159.0}) {
        for (double t68 = -1.9; t68 <= 20.0; t68 += 0.7) {
            const double T = t68 + kC - 0.005;  // t90 lies a little below t68 here
            const BrineResult r = BrineDensity(S, T, 101325, kWater);
            if (ToIpts68(T) - kC > 20)
                continue;
            SCOPED_TRACE(testing::Message() << "S " << S << " t68 " << ToIpts68(T) - kC);
            EXPECT_NE(r.correlation, 1);
        }
    }
    // At 20.5 degrees Celsius it is the first.
    EXPECT_EQ(BrineDensity(35, 20.5 + kC, 101325, kWater).correlation, 1);
}

TEST(BrineCorrelations, DilutedBrineDensityIsTheLineFromSaturatedWater)
{
    // t68 = 50 degrees Celsius; t90 lies 0.0107 K lower.
    double T = 50 + kC;
    for (int i = 0; i < 3; ++i)
        T -= ToIpts68(T) - (50 + kC);
    ASSERT_NEAR(ToIpts68(T), 50 + kC, 1e-9);
    double rhoW = 0;
    ASSERT_TRUE(kWater.LiquidDensity(T, rhoW));
    const BrineResult joint = BrineDensity(10.00000001, T, 101325, kWater);
    ASSERT_EQ(joint.correlation, 1);
    for (double S : {0.0, 2.5, 5.0, 10.0}) {
        const BrineResult r = BrineDensity(S, T, 101325, kWater);
        EXPECT_EQ(r.correlation, 1);
        EXPECT_NEAR(r.value, rhoW + (joint.value - rhoW) * S / 10.00000001, 1e-9);
    }
    // Without the saturated-water density the next correlation answers.
    EXPECT_EQ(BrineDensity(5, T, 101325, NoWater()).correlation, 2);
}

// Values just inside and just outside the seam between two correlations.
struct Seam {
    const char* what;
    BrineResult (*property)(double S, double T, double P);
    double S, below, above;  // temperatures in degrees Celsius (ITS-90)
    int first, second;
    double tolerance;
};

TEST(BrineCorrelations, CorrelationsAgreeAtTheirSeams)
{
    const Seam seams[] = {
        {"density at t68 = 20 C, 35 g/kg (0.1 %)", Density, 35, 19.99, 20.0, 2, 1, 1.0},
        {"density at t68 = 20 C, 150 g/kg (0.1 %)", Density, 150, 19.99, 20.0, 2, 1, 1.2},
        {"density at 180 C to the pressure form, 60 g/kg, 5 MPa", Density, 60, 179.9, 180.0, 1, 0, 0},
        {"enthalpy at 10 C, 35 g/kg (1 kJ/kg)", Enthalpy, 35, 9.9999, 10.0, 2, 1, 1000},
        {"enthalpy at 10 C, 5 g/kg (1 kJ/kg)", Enthalpy, 5, 9.9999, 10.0, 3, 1, 1000},
        {"viscosity at 10 C, 35 g/kg (0.5 %)", Viscosity, 35, 10.0, 10.0001, 2, 1, 7e-6},
        {"entropy at 20 C, 35 g/kg, the second at 5 MPa (0.5 %)", Entropy, 35, 20.0, 20.0001, 2, 1, 1.5},
    };
    for (const Seam& s : seams) {
        SCOPED_TRACE(s.what);
        const BrineResult lo = s.property(s.S, s.below + kC, 5e6);
        const BrineResult hi = s.property(s.S, s.above + kC, 5e6);
        EXPECT_EQ(lo.correlation, s.first);
        EXPECT_EQ(hi.correlation, s.second);
        if (s.second != 0) {
            EXPECT_NEAR(lo.value, hi.value, s.tolerance);
        }
    }
}

TEST(BrineCorrelations, InputOutsideEveryCorrelationFailsWithoutNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Bad {
        double S, T, P;
    };
    const Bad inputs[] = {{-1, 300, 1e5},   {1000.5, 300, 1e5}, {nan, 300, 1e5}, {inf, 300, 1e5},
                          {35, 0, 1e5},     {35, -5, 1e5},      {35, nan, 1e5},  {35, inf, 1e5},
                          {200, 300, 1e5},    {35, 500 + kC, 1e5}};
    BrineResult (*const properties[])(double, double, double) = {Density, Enthalpy, HeatCapacity, Entropy,
                                                                 Viscosity, Elevation};
    for (const Bad& b : inputs) {
        for (auto property : properties) {
            SCOPED_TRACE(testing::Message() << "S " << b.S << " T " << b.T << " P " << b.P);
            const BrineResult r = property(b.S, b.T, b.P);
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.value, 0.0);
        }
    }
    // Only density and entropy take the pressure.
    EXPECT_FALSE(Density(35, 300, nan).ok());
    EXPECT_FALSE(Entropy(35, 300, nan).ok());
    EXPECT_FALSE(BrineVapourPressure(-1, 300, kWater).ok());
    EXPECT_FALSE(BrineVapourPressure(35, 0, kWater).ok());
    // 1000 g/kg is no brine: its Raoult factor is infinite.
    EXPECT_FALSE(BrineVapourPressure(1000, 300, kWater).ok());
}

TEST(BrineCorrelations, PressureFormsMeetIapwsIf97ForPureWater)
{
    // At zero salinity the pressure-dependent entropy (the only correlation
    // for S <= 10 g/kg) is that of liquid water: IAPWS-IF97, region 1,
    // within 12 J/(kg K) (the fit's own offset at 0 C is 7.7 J/(kg K)).
    for (double pMPa : {0.1, 10.0, 50.0}) {
        for (double tC : {5.0, 25.0, 60.0, 100.0}) {
            SCOPED_TRACE(testing::Message() << pMPa << " MPa, " << tC << " C");
            SteamState state;
            ASSERT_EQ(CallSteamStatePT(pMPa * 1e6, tC + kC, state), SteamStatus::Ok);
            if (state.x < 1)
                continue;  // steam at this pressure
            const BrineResult r = BrineEntropy(0, tC + kC, pMPa * 1e6, kWater);
            EXPECT_EQ(r.correlation, 2);
            EXPECT_NEAR(r.value, state.phase.s * 1000, 12.0);
        }
    }
}

TEST(BrineCorrelations, HeatCapacityAtTheEndsOfItsRange)
{
    // Sharqawy et al. (2010): 3.986 kJ/(kg K) at 0 C and 35 g/kg, within 0.4 %.
    const BrineResult r = BrineHeatCapacity(35, 0.01 + kC);
    EXPECT_EQ(r.correlation, 1);
    EXPECT_NEAR(r.value, 3986, 15);
    EXPECT_FALSE(BrineHeatCapacity(180, 25 + kC).ok());
    EXPECT_FALSE(BrineHeatCapacity(35, 200.1 + kC).ok());
}

}  // namespace
}  // namespace voran
