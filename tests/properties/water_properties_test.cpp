// Water and steam by H2O model: saturated mixtures, forced phases, ice, the
// ice bridge, low-pressure vapour, failures and the saturation line.

#include "properties/kernel/water/steam_library.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/saturation_line.h"
#include "properties/water/water_low_temperature.h"
#include "properties/water/water_properties.h"
#include "properties/water/water_workers.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

// Reference values for the tests: the steam library's own saturation record at T, before the model
// functions convert its units. EXPECT is used because ASSERT works only in functions that return
// void; a failing call is reported and the test runs on with whatever sat holds.
SteamSaturation libraryAtT(double T)
{
    SteamSaturation sat;
    EXPECT_EQ(STMPROP2X(T, sat), SteamStatus::Ok);
    return sat;
}

TEST(WaterProperties, SaturatedMixtureByTemperatureIgnoresPressure)
{
    const SteamSaturation sat = libraryAtT(373.15);
    double latent = 0.0;
    bool failed = true;
    // Like failed above, region starts at a value the call has to overwrite, so an output left
    // untouched shows up as a failure.
    int region = 7;
    // 5 MPa is far above the saturation pressure at 373.15 K, about 0.1 MPa, yet the result must
    // be the saturated liquid, because the temperature alone fixes the state here. The fourth
    // argument is the liquid fraction, and the factor 1000 turns kJ/kg into J/kg.
    EXPECT_DOUBLE_EQ(GetWaterEnthalpy(kModelH2OTX, 373.15, 5e6, 1.0, latent, failed, region), sat.liquid.h * 1000);
    EXPECT_FALSE(failed);
    EXPECT_EQ(region, 0);
    EXPECT_DOUBLE_EQ(latent, (sat.vapour.h - sat.liquid.h) * 1000);
    EXPECT_DOUBLE_EQ(GetWaterEnthalpy(kModelH2OTX, 373.15, 1.0, 0.0, latent, failed, region), sat.vapour.h * 1000);
    // The latent heat is the whole step from liquid to vapour and does not depend on the liquid
    // fraction, which was 1.0 in the first call and is 0.0 here.
    EXPECT_DOUBLE_EQ(latent, (sat.vapour.h - sat.liquid.h) * 1000);
    EXPECT_EQ(gCalcError.PropertyName, "Enthalpy");
    // Density mixes specific volumes, heat capacity mixes linearly.
    double lf = 0.0;
    // The specific volumes are about 0.001 m3/kg for the liquid and 1.67 for the vapour, so 0.25
    // liquid gives about 1.255 m3/kg and a density near 0.8 kg/m3. Averaging the densities
    // themselves would give about 240.
    const double rho = GetWaterDensity(kModelH2OTX, 373.15, 0.0, 0.25, lf, failed);
    EXPECT_NEAR(rho, 1.0 / (0.25 * sat.liquid.v + 0.75 * sat.vapour.v), 1e-9);
    EXPECT_EQ(lf, 0.25);
    EXPECT_NEAR(GetWaterHeatCapacity(kModelH2OTX, 373.15, 0.0, 0.25, failed),
                1000 * (0.25 * sat.liquid.cp + 0.75 * sat.vapour.cp), 1e-6);
}

TEST(WaterProperties, SaturatedMixtureByPressure)
{
    SteamSaturation sat;
    ASSERT_EQ(CallSteamSatPX(1e5, sat), SteamStatus::Ok);
    bool failed = true;
    // Now the pressure fixes the state, so a temperature of 0.0 does no harm. The 500 is the
    // factor 1000 for the units times the equal shares of 0.5.
    EXPECT_NEAR(GetWaterEntropy(kModelH2OPX, 0.0, 1e5, 0.5, failed), 500 * (sat.liquid.s + sat.vapour.s), 1e-9);
    EXPECT_FALSE(failed);
    double lf = 0.0, rho = 0.0;
    const double mu = GetWaterViscosity(kModelH2OPX, 0.0, 1e5, 0.5, lf, rho, failed);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(mu, 0.5 * (sat.liquid.mu + sat.vapour.mu), 1e-15);
    EXPECT_NEAR(rho, 1.0 / (0.5 * (sat.liquid.v + sat.vapour.v)), 1e-12);
}

TEST(WaterProperties, ForcedVapourOnALiquidStateTakesTheSaturatedVapour)
{
    double latent = 0.0;
    bool failed = true;
    int region = 0;
    // At 300 K water boils at about 3.5 kPa, so 1 MPa lies well inside the liquid and there is no
    // vapour at the given state to report.
    const double h = GetWaterEnthalpy(kModelH2OVTP, 300.0, 1e6, 0.0, latent, failed, region);
    ASSERT_FALSE(failed);
    // Both values go in by reference. The expected enthalpy is looked up at the tm that comes
    // back, so the comparison follows the point the function chose.
    double tm = 300.0, pm = 1e6;
    int status = -1;
    MoveToSaturationLine(tm, pm, status);
    ASSERT_EQ(status, 0);
    const SteamSaturation sat = libraryAtT(tm);
    EXPECT_NEAR(h, sat.vapour.h * 1000, 1e-6);
    EXPECT_NEAR(latent, (sat.vapour.h - sat.liquid.h) * 1000, 1e-6);
    // Two records full of zeros would also agree with each other; a positive latent heat rules
    // that out.
    EXPECT_GT(latent, 0.0);
    // The same state under H2O(T,P) is the compressed liquid.
    SteamState st;
    // Mind the order of arguments: this library call takes pressure before temperature, the
    // GetWater functions take temperature first.
    ASSERT_EQ(CallSteamStatePT(1e6, 300.0, st), SteamStatus::Ok);
    EXPECT_DOUBLE_EQ(GetWaterEnthalpy(kModelH2OTP, 300.0, 1e6, 0.0, latent, failed, region), st.phase.h * 1000);
    EXPECT_EQ(latent, 0.0);
    EXPECT_EQ(region, 1);
    // Liquid forced on a liquid state keeps the state; on steam it takes saturated liquid.
    EXPECT_DOUBLE_EQ(GetWaterEnthalpy(kModelH2OLTP, 300.0, 1e6, 0.0, latent, failed, region), st.phase.h * 1000);
    double lf = -1.0;
    // 500 K at 1 bar is superheated steam. Only the liquid fraction is of interest, and it must go
    // from -1 to 1 because the liquid is forced.
    GetWaterDensity(kModelH2OLTP, 500.0, 1e5, 0.0, lf, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(lf, 1.0);
}

TEST(WaterProperties, IceBelowTheSublimationPressureIsVapour)
{
    double latent = 0.0;
    bool failed = true;
    int region = 0;
    // Normal pressure is far above the sublimation pressure at 250 K, so this state is ice. Its
    // enthalpy is negative because it is counted from liquid near 0 °C: about 333.5 kJ/kg of
    // melting heat and some 46 kJ/kg for cooling by 23 K.
    EXPECT_NEAR(GetWaterEnthalpy(kModelH2OTP, 250.0, 101325.0, 0.0, latent, failed, region), -379921.0, 1e-6);
    EXPECT_NEAR(GetWaterHeatCapacity(kModelH2OTP, 250.0, 101325.0, 0.0, failed), 1925.5, 1e-9);
    double lf = 0.0;
    EXPECT_NEAR(GetWaterDensity(kModelH2OTP, 250.0, 101325.0, 0.0, lf, failed), 922.105, 1e-9);
    // Ice has no phase of its own in this output; it is reported as fully liquid.
    EXPECT_EQ(lf, 1.0);
    int status = 0;
    EXPECT_NEAR(GetIceDensity(20.0, status), 935.19, 0.005);  // printed to 2 decimals
    // The density does not vary between these two temperatures, hence the exact comparison.
    EXPECT_EQ(GetIceDensity(41.17, status), GetIceDensity(20.0, status));
    EXPECT_EQ(status, 0);
    // 10 Pa at 250 K lies below the sublimation line: low-pressure vapour.
    const double h = GetWaterEnthalpy(kModelH2OTP, 250.0, 10.0, 0.0, latent, failed, region);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(h, GetLowPressureVapourEnthalpy(250.0, status) * 1000, 1e-6);
    GetWaterDensity(kModelH2OTP, 250.0, 10.0, 0.0, lf, failed);
    EXPECT_EQ(lf, 0.0);
    // Ice formulas refuse what is above freezing or not positive.
    EXPECT_EQ(GetIceEnthalpy(274.0, status), 8e29);
    EXPECT_EQ(status, kErrorAboveFreezing);
    GetIceHeatCapacity(0.0, status);
    EXPECT_EQ(status, kStatusIceTemperature);
}

TEST(WaterProperties, IceBridgeInterpolatesBetweenLiquidAndIce)
{
    double latent = 0.0;
    bool failed = true;
    int region = 0;
    SteamState st;
    ASSERT_EQ(CallSteamStatePT(101325.0, 273.15, st), SteamStatus::Ok);
    int status = 0;
    const double ice = GetIceEnthalpy(272.15, status);
    // The bridge runs from ice at 272.15 K to liquid at 273.15 K. At 272.65 K the share of each
    // end is (272.65 - 272.15) / 1 = 0.5, which gives the plain mean below.
    const double h = GetWaterEnthalpy(kModelH2OTP, 272.65, 101325.0, 0.0, latent, failed, region);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(h, 1000 * 0.5 * (st.phase.h + ice), 1e-6);
    // The entropy of ice meets the liquid's at 273.15 K less the melting entropy.
    const double sIce = GetIceEntropy(273.15, status);
    double vapour = 0.0;
    const double sLiquid = GetSaturatedEntropiesAtT(273.15, vapour, status);
    // The enthalpy of ice at the melting point stands for minus the melting heat, so dividing by
    // 273.15 K gives the entropy step, about -1.22 kJ/(kg K).
    EXPECT_NEAR(sIce - sLiquid, GetIceEnthalpy(273.15, status) / 273.15, 1e-12);
}

TEST(WaterProperties, LowPressureVapourEnthalpyIsContinuous)
{
    int status = -1;
    // The formula changes at 272.15 K and again at 2273.15 K. A step of 1e-7 K alters the enthalpy
    // by roughly 2e-7 kJ/kg, well under the tolerance, so only a jump at the join can fail.
    const double below = GetLowPressureVapourEnthalpy(272.15 - 1e-7, status);
    const double at = GetLowPressureVapourEnthalpy(272.15, status);
    EXPECT_NEAR(below, at, 1e-6);
    const double top = GetLowPressureVapourEnthalpy(2273.15, status);
    const double above = GetLowPressureVapourEnthalpy(2273.15 + 1e-7, status);
    EXPECT_NEAR(above, top, 1e-6);
    EXPECT_EQ(status, 0);
    EXPECT_GT(gWaterPropertyCache.VapourSlopeLow, 0.0);
    EXPECT_GT(gWaterPropertyCache.VapourSlopeHigh, 0.0);
    EXPECT_EQ(GetLowPressureVapourDensity(0.0, 10.0, status), 8e29);
    EXPECT_EQ(status, kStatusVapourDensityInput);
}

TEST(WaterProperties, UnknownModelFailsWithoutCode)
{
    auto& rec = test::recorder();
    rec.clear();
    double latent = 1.0, lf = 1.0, rho = 1.0;
    bool failed = false;
    int region = 0;
    // A code left from an earlier calculation must be cleared even when the call fails, otherwise
    // an unknown model would be reported with a foreign error.
    gCalcError.ErrorCode = 99;
    EXPECT_EQ(GetWaterEnthalpy(0, 300, 1e5, 0, latent, failed, region), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    EXPECT_EQ(rec.beeps, 1);
    EXPECT_EQ(GetWaterDensity(-6, 300, 1e5, 0, lf, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(rec.beeps, 1);  // density does not beep
    EXPECT_EQ(GetWaterViscosity(-6, 300, 1e5, 0, lf, rho, failed), 0.0);
    EXPECT_EQ(rec.beeps, 2);
}

TEST(WaterProperties, LibraryFailureLeavesItsStatus)
{
    double latent = 0.0;
    bool failed = false;
    int region = 0;
    // 200 MPa is above the 100 MPa limit of the steam formulation. The result is 0.0, and the
    // error context keeps the library's status together with the pressure that caused it.
    EXPECT_EQ(GetWaterEnthalpy(kModelH2OTP, 400.0, 2e8, 0.0, latent, failed, region), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, statusCode(SteamStatus::PressureOutOfRange));
    EXPECT_EQ(gCalcError.Pressure, 2e8);
}

TEST(WaterProperties, HeatCapacityNearTheCriticalPointIsKept)
{
    bool failed = true;
    // The state lies just above the critical point of about 647.1 K and 22.06 MPa, where the heat
    // capacity peaks. Over 20000 J/(kg K) is right here, though cold water has only about 4200, so
    // a plausibility limit must not cut it off.
    const double cp = GetWaterHeatCapacity(kModelH2OTP, 647.5, 22.2e6, 0.0, failed);
    EXPECT_FALSE(failed);
    EXPECT_GT(cp, 20000.0);
}

TEST(WaterProperties, ViscosityOfAStateAndOfAForcedPhase)
{
    double lf = 0.0, rho = 0.0;
    bool failed = true;
    const double mu = GetWaterViscosity(kModelH2OTP, 298.15, 1e5, 0.0, lf, rho, failed);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(mu * 1e6, 890.0, 1.0);
    EXPECT_NEAR(rho, 997.0, 0.1);
    EXPECT_EQ(lf, 1.0);
    // Steam at this temperature has a viscosity near 1e-5 Pa s, some ninety times less than the
    // liquid's 8.9e-4, so the bound of 2e-5 tells the phases apart.
    const double muV = GetWaterViscosity(kModelH2OVTP, 298.15, 1e5, 0.0, lf, rho, failed);
    EXPECT_FALSE(failed);
    EXPECT_LT(muV, 2e-5);
    EXPECT_EQ(lf, 0.0);
}

TEST(SaturationLine, WaterAcrossTheIceBridge)
{
    bool failed = true;
    int status = -1;
    SteamSaturation sat;
    double pw = 0.0;
    ASSERT_EQ(CallSteamSatT(273.15, pw, sat), SteamStatus::Ok);
    EXPECT_DOUBLE_EQ(GetSaturationPressure(0, kWaterModelTX, 273.15, failed, status), pw);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(GetSaturationPressure(0, kWaterModelTX, 272.15, failed, status), 561.92, 0.01);
    const double pc = GetIceSublimationPressure(272.15);
    // Pressure is interpolated across the bridge like enthalpy: with about 611.2 Pa at the liquid
    // end and 561.9 Pa at the ice end, the middle is about 586.6 Pa.
    EXPECT_NEAR(GetSaturationPressure(0, kWaterModelTX, 272.65, failed, status), 0.5 * (pw + pc), 1e-9);
    EXPECT_NEAR(GetSaturationPressure(0, kWaterModelTX, 250.0, failed, status), GetIceSublimationPressure(250.0),
                1e-12);
    // 500 Pa is below the ice end of the bridge, so the temperature comes from the sublimation
    // curve. The next three checks take the upper end, the middle of the bridge and ordinary
    // boiling.
    EXPECT_NEAR(GetSaturationTemperature(0, kWaterModelPX, 500.0, failed, status), 270.7516, 1e-4);
    EXPECT_NEAR(GetSaturationTemperature(0, kWaterModelPX, pw, failed, status), 273.15, 1e-7);
    EXPECT_NEAR(GetSaturationTemperature(0, kWaterModelPX, 0.5 * (pw + pc), failed, status), 272.65, 1e-3);
    EXPECT_NEAR(GetSaturationTemperature(0, kWaterModelPX, 1e5, failed, status), 372.755919, 1e-6);
    // These two functions have no status argument and report an input they cannot use by returning
    // -1.0.
    EXPECT_EQ(GetIceSublimationTemperature(-1.0), -1.0);
    EXPECT_EQ(GetIceSublimationPressure(0.1), -1.0);
}

TEST(SaturationLine, FailuresAndOtherFluids)
{
    auto& rec = test::recorder();
    rec.clear();
    bool failed = false;
    int status = -1;
    EXPECT_EQ(GetSaturationPressure(0, 0, 300.0, failed, status), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    EXPECT_EQ(rec.beeps, 1);
    // 30 MPa exceeds the critical pressure, so no saturation temperature exists.
    EXPECT_EQ(GetSaturationTemperature(0, kWaterModelPX, 3e7, failed, status), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(status, statusCode(SteamStatus::SaturationOutOfRange));
    // Brine of a stream without salt: its vapour pressure fails with the
    // composition's code, its saturation temperature is the water's.
    test::StartEmptyTask();
    EXPECT_EQ(GetSaturationPressure(1, kBrineModel, 300.0, failed, status), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(status, kErrorComposition);
    EXPECT_EQ(gCalcError.ErrorCode, kErrorComposition);
    // The success has to clear both the status and the shared error code that the failed vapour
    // pressure has just set.
    EXPECT_NEAR(GetSaturationTemperature(1, kBrineModel, 1e5, failed, status), 372.755919, 1e-6);
    EXPECT_FALSE(failed);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    // The count is still the one from the unknown model; neither the library failure nor the
    // missing composition added a beep.
    EXPECT_EQ(rec.beeps, 1);
    EXPECT_EQ(CalcErrorText(kErrorMethodNotAvailable), "Property method not available");
}

TEST(CalcErrorText, CodesKeepDistinctTexts)
{
    // Codes that differ by ten must not fall together on one text.
    EXPECT_NE(CalcErrorText(4), CalcErrorText(14));
    EXPECT_NE(CalcErrorText(2), CalcErrorText(12));
    EXPECT_EQ(CalcErrorText(31), "Input Temperature ABOVE freezing point of water");
    EXPECT_EQ(CalcErrorText(206), "Composition - missing or wrong");
    // A code from 200 upwards without a text of its own is shown less 200: 250 gives 50, while 206
    // above has its own wording.
    EXPECT_EQ(CalcErrorText(250), "Calculation error 50");
    for (int code = 21; code <= 26; ++code) EXPECT_TRUE(CalcErrorText(code).startsWith("Water/steam library"));
    EXPECT_EQ(statusCode(SteamStatus::TemperatureOutOfRange), 22);
}

}  // namespace
}  // namespace voran
