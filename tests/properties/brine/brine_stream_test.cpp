// Brine properties of task streams: the salinity from a stream's
// composition, the property entries with their detail codes, the brine
// branch of the saturation line, the brine density in the density dispatch
// and the entropy of the component methods.

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_conversion.h"
#include "properties/brine/brine_properties.h"
#include "properties/brine/brine_salinity.h"
#include "properties/kernel/brine/brine_correlations.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/hydraulic_density.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_enthalpy.h"
#include "properties/streams/stream_viscosity.h"
#include "properties/water/saturation_line.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr double kC = 273.15;
constexpr int kWater = 1, kSalt = 2, kOther = 3;

// Streams 1..3 of a task with water (18.015), a salt component (58.44) and
// magnesium chloride (95.21 kg/kmol); every stream holds its own composition.
class BrineStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedData_ = gFolders.Data;
        gFolders.Data = test::freshFolder(QStringLiteral("BRINEDATA"));  // no components database
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 3;
        t.Components.Count = 3;
        ResizeModelArrays();
        Components("Sodium chloride");
        for (int s = 1; s <= 3; ++s)
            t.Master[s] = s;
        gCalcError = CalcErrorContext();
    }
    void TearDown() override { gFolders.Data = savedData_; }

    static void Components(const char* salt)
    {
        ComponentList& c = gTask.Components;
        const char* names[] = {"", "Water", salt, "Magnesium chloride"};
        const double masses[] = {0, 18.015, 58.44, 95.21};
        for (int i = 1; i <= c.Count; ++i) {
            c.DatabaseName[i] = QString::fromLatin1(names[i]);
            c.DatabaseId[i] = i;
            c.MolarMass[i] = masses[i];
        }
    }
    // Stream s: its basis and calculated (or measured) concentrations.
    static void Composition(int s, int basis, double water, double salt, double other = 0, bool measured = false)
    {
        TaskModel& t = gTask;
        t.ConcBasis[s] = basis;
        Table2D<double>& c = measured ? t.Components.ConcMeasured : t.Components.ConcCalculated;
        c(s, kWater) = water;
        c(s, kSalt) = salt;
        c(s, kOther) = other;
    }
    static double Salinity(int s, bool& ok, bool measured = false)
    {
        double S = -1;
        ok = GetStreamSalinity(s, S, measured);
        return S;
    }

    QString savedData_;
};

struct SalinityCase {
    const char* what;
    int basis;
    double water, salt, other;
    bool ok;
    double S;
};

TEST_F(BrineStream, SalinityFromTheComposition)
{
    const double molesWater = 965 / 18.015, molesSalt = 35 / 58.44;
    const SalinityCase cases[] = {
        {"965 kg water and 35 kg salt", 0, 965, 35, 0, true, 35},
        {"the same in percent", 0, 96.5, 3.5, 0, true, 35},
        {"a further component counts as salt", 0, 950, 35, 15, true, 50},
        {"mole fractions weighted by molar masses", 1, molesWater, molesSalt, 0, true, 35},
        {"no salt", 0, 1000, 0, 15, false, 0},
        {"no water", 0, 0, 35, 0, false, 0},
        {"volume fractions are not read", 2, 0.965, 0.035, 0, false, 0},
        {"mass fractions summing to zero", 0, 0, 0, 0, false, 0},
    };
    for (const SalinityCase& c : cases) {
        SCOPED_TRACE(c.what);
        Composition(1, c.basis, c.water, c.salt, c.other);
        const ComponentList before = gTask.Components;
        bool ok = !c.ok;
        const double S = Salinity(1, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_NEAR(S, c.S, 1e-9);
        EXPECT_TRUE(gTask.Components == before);
    }
}

TEST_F(BrineStream, SalinityOfASalinityComponentAndOfMeasuredValues)
{
    Components("salinity");  // found without regard to case
    Composition(1, 0, 965, 35);
    Composition(1, 0, 930, 70, 0, true);
    bool ok = false;
    EXPECT_NEAR(Salinity(1, ok), 35, 1e-12);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(Salinity(1, ok, true), 70, 1e-12);
    // A stream reads its composition stream's concentrations.
    gTask.Master[2] = 1;
    EXPECT_NEAR(Salinity(2, ok), 35, 1e-12);
    Components("Potassium chloride");
    EXPECT_EQ(Salinity(1, ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST_F(BrineStream, NoSalinityForEnergyStreamsOneComponentOrNoWater)
{
    Composition(1, 0, 965, 35);
    bool ok = true;
    gTask.Energy[1] = 1;
    Salinity(1, ok);
    EXPECT_FALSE(ok);
    gTask.Energy[1] = 0;
    gTask.Components.DatabaseName[kWater] = QStringLiteral("Steam");
    Salinity(1, ok);
    EXPECT_FALSE(ok);
    gTask.Components.DatabaseName[kWater] = QStringLiteral("Water");
    gTask.Components.Count = 1;
    Salinity(1, ok);
    EXPECT_FALSE(ok);
}

TEST_F(BrineStream, MassFractionsAndTheirFailures)
{
    Fractions w;
    bool failed = false;
    Composition(1, 1, 2, 1);
    GetStreamMassFractions(1, w, failed, false);
    ASSERT_FALSE(failed);
    const double sum = 2 * 18.015 + 58.44;
    EXPECT_NEAR(w[kWater], 2 * 18.015 / sum, 1e-15);
    EXPECT_NEAR(w[kSalt], 58.44 / sum, 1e-15);
    // A component without molar mass but with a fraction: failure, no code.
    gTask.Components.MolarMass[kOther] = 0;
    Composition(1, 1, 2, 1, 0.5);
    GetStreamMassFractions(1, w, failed, false);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    // Moles that weigh nothing: 206.
    Composition(1, 1, 1, -18.015 / 58.44);
    GetStreamMassFractions(1, w, failed, false);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, kErrorComposition);
    // One component: w = 1 when it has a molar mass.
    gTask.Components.Count = 1;
    GetStreamMassFractions(1, w, failed, false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(w[1], 1.0);
    gTask.Components.MolarMass[1] = 0;
    GetStreamMassFractions(1, w, failed, false);
    EXPECT_TRUE(failed);
}

TEST_F(BrineStream, PropertiesOfSeaWater)
{
    Composition(1, 0, 965, 35);
    const double T = 25 + kC;
    bool failed = true;
    int status = 0;
    const double pw = WaterSaturationPressure(T, status);
    // The vapour pressure is Raoult's law with the sea-salt factor (exact);
    // 3.106 kPa in the tables of Sharqawy et al. (2010).
    EXPECT_NEAR(GetBrineVapourPressure(1, T, failed, false), pw / (1 + 0.57357 * 35 / 965), 1e-9);
    EXPECT_FALSE(failed);
    // Sharqawy et al. (2010) and EOS-80 at 1 atm, tolerances as in the
    // correlation tests.
    EXPECT_NEAR(GetBrineDensity(1, T, 101325, failed, false), 1023.343, 1.0);
    EXPECT_NEAR(GetBrineEnthalpy(1, T, failed, false), 99765, 500);
    EXPECT_NEAR(GetBrineHeatCapacity(1, T, failed, false), 4000.7, 10);
    EXPECT_NEAR(GetBrineEntropy(1, T, 101325, failed, false), 349.9, 1.7);
    EXPECT_NEAR(GetBrineViscosity(1, T, failed, false), 0.960e-3, 0.0096e-3);
    EXPECT_NEAR(GetBrineBoilingPointElevation(1, 100 + kC, failed, false), 0.519, 0.018);
    EXPECT_FALSE(failed);
    EXPECT_EQ(GetBrineDensityAtSalinity(35, T, 101325, failed), GetBrineDensity(1, T, 101325, failed, false));
}

TEST_F(BrineStream, FailuresCarryACodeAndNoNaN)
{
    bool failed = false;
    Composition(1, 0, 1000, 0);  // no salt
    EXPECT_EQ(GetBrineEnthalpy(1, 300, failed, false), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, kErrorComposition);
    for (int stream : {0, 4, -1}) {  // no stream of the task
        EXPECT_EQ(GetBrineDensity(stream, 300, 101325, failed, false), 0.0);
        EXPECT_TRUE(failed);
        EXPECT_EQ(gCalcError.ErrorCode, kErrorComposition);
    }
    Composition(1, 0, 965, 35);
    for (double T : {0.0, -10.0, 150 + kC + 400, std::nan("")}) {
        SCOPED_TRACE(T);
        gCalcError.ErrorCode = 0;
        EXPECT_EQ(GetBrineViscosity(1, T, failed, false), 0.0);
        EXPECT_TRUE(failed);
        EXPECT_EQ(gCalcError.ErrorCode, kErrorBrineOutOfRange);
        EXPECT_EQ(GetBrineDensity(1, T, 101325, failed, false), 0.0);
        EXPECT_TRUE(failed);
    }
    EXPECT_EQ(GetBrineDensityAtSalinity(-5, 300, 101325, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(GetBrineDensityAtSalinity(1200, 300, 101325, failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, kErrorBrineOutOfRange);
    EXPECT_EQ(CalcErrorText(kErrorBrineOutOfRange),
              "Brine - salinity or state outside the range of the correlations");
    // A success keeps the caller's code, whatever the references left behind.
    gCalcError.ErrorCode = 0;
    GetBrineEnthalpy(1, 2 + kC, failed, false);  // its pure-water fit ends at 5 C
    EXPECT_FALSE(failed);
    EXPECT_EQ(gCalcError.ErrorCode, 0);
    // The error context stays the caller's, whatever the water references set.
    gCalcError.PropertyName = QStringLiteral("Heat capacity");
    gCalcError.Pressure = 7e5;
    GetBrineViscosity(1, 30 + kC, failed, false);
    EXPECT_FALSE(failed);
    GetBrineDensity(1, 2 + kC, 5e6, failed, false);
    EXPECT_EQ(gCalcError.PropertyName, "Heat capacity");
    EXPECT_EQ(gCalcError.Pressure, 7e5);
}

TEST_F(BrineStream, SaturationLineOfBrine)
{
    Composition(1, 0, 965, 35);
    Composition(2, 0, 1000, 0);
    bool failed = true;
    int status = -1;
    int waterStatus = 0;
    const double tw = WaterSaturationTemperature(101325, waterStatus);
    const double t = GetSaturationTemperature(1, kBrineModel, 101325, failed, status);
    EXPECT_FALSE(failed);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(t, tw + BrineBoilingPointElevation(35, tw).value, 1e-12);
    EXPECT_NEAR(t - tw, 0.519, 0.018);  // Sharqawy et al. (2010) at 100 C
    // Zero salinity: no elevation, the water's value, success.
    EXPECT_EQ(GetSaturationTemperature(2, kBrineModel, 101325, failed, status), tw);
    EXPECT_FALSE(failed);
    // The pressure is the vapour pressure of the stream's brine.
    const double p = GetSaturationPressure(1, kBrineModel, tw, failed, status);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(p, 101325 / (1 + 0.57357 * 35 / 965), 0.01);
    // Beyond the water's range the brine fails with the water's status.
    GetSaturationTemperature(1, kBrineModel, 3e7, failed, status);
    EXPECT_TRUE(failed);
    EXPECT_GT(status, 0);
    // The saturation line reads the calculated concentrations.
    Composition(2, 0, 965, 35, 0, true);
    EXPECT_EQ(GetSaturationTemperature(2, kBrineModel, 101325, failed, status), tw);
}

TEST_F(BrineStream, BrineInTheDensityDispatch)
{
    Composition(1, 0, 965, 35);
    const double T = 25 + kC;
    double wetness = 1, rho = 0;
    // The brine density needs no pressure.
    EXPECT_TRUE(GetDensityByModel(1, kBrineModel, T, 0, 0, wetness, rho, false));
    EXPECT_NEAR(rho, 1023.05, 0.01);  // the first correlation's value
    EXPECT_EQ(wetness, 0.0);
    EXPECT_TRUE(GetStreamDensity(1, kBrineModel, T, 101325, 0, wetness, false, rho));
    EXPECT_NEAR(rho, 1023.05, 0.01);
    EXPECT_FALSE(GetDensityByModel(1, kBrineModel, 600, 101325, 0, wetness, rho, false));
    EXPECT_EQ(gCalcError.ErrorCode, kErrorBrineOutOfRange);
    // The pure salt as a brine has no water, hence no salinity.
    EXPECT_FALSE(GetPureComponentDensity(1, kSalt, kBrineModel, false, T, 101325, 0, rho));
    EXPECT_EQ(gCalcError.ErrorCode, kErrorComposition);
}

TEST_F(BrineStream, TheStreamDispatchersReachTheBrineMethods)
{
    Composition(1, 0, 965, 35);
    Composition(1, 0, 930, 70, 0, true);
    const double T = 40 + kC, P = 2e5;
    bool failed = true, brineFailed = true;
    constexpr int kBrineEnthalpy = -10;
    EXPECT_EQ(GetStreamEnthalpy(1, kBrineEnthalpy, T, P, 0, failed, false, false),
              GetBrineEnthalpy(1, T, brineFailed, false));
    EXPECT_FALSE(failed);
    EXPECT_EQ(GetStreamEnthalpy(1, kBrineEnthalpy, T, P, 0, failed, true, false),
              GetBrineEnthalpy(1, T, brineFailed, true));
    EXPECT_EQ(GetStreamHeatCapacity(1, kBrineEnthalpy, T, P, 0, failed, false, false),
              GetBrineHeatCapacity(1, T, brineFailed, false));
    EXPECT_EQ(GetStreamEntropy(1, kBrineEnthalpy, T, P, 0, failed, false), GetBrineEntropy(1, T, P, brineFailed, false));
    EXPECT_FALSE(failed);
    double wetness = 0, density = 0;
    EXPECT_EQ(GetStreamDensityByModel(1, kBrineModel, T, P, 0, wetness, failed, true),
              GetBrineDensity(1, T, P, brineFailed, true));
    EXPECT_FALSE(failed);
    // The viscosity goes with the density of the same method.
    EXPECT_EQ(GetStreamViscosity(1, kBrineModel, T, P, 0, wetness, density, failed, false),
              GetBrineViscosity(1, T, brineFailed, false));
    EXPECT_FALSE(failed);
    EXPECT_EQ(density, GetBrineDensity(1, T, P, brineFailed, false));
    // Below 10 C no viscosity correlation applies: density and viscosity 0.
    EXPECT_EQ(GetStreamViscosity(1, kBrineModel, 5 + kC, P, 0, wetness, density, failed, false), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(density, 0.0);
}

struct EntropyCase {
    const char* what;
    int model;
    double T, P;
    bool ok;
    int beeps;
    int code;
};

TEST_F(BrineStream, EntropyOfTheComponentMethods)
{
    Composition(1, 0, 965, 35);
    const EntropyCase cases[] = {
        {"brine", -10, 25 + kC, 101325, true, 0, 0},
        {"brine at T = 0", -10, 0, 101325, false, 1, kErrorBrineOutOfRange},
        {"brine at P = 0", -10, 25 + kC, 0, false, 1, kErrorBrineOutOfRange},
        {"brine beyond its correlations", -10, 400 + kC, 101325, false, 0, kErrorBrineOutOfRange},
        {"petroleum fractions", -6, 25 + kC, 101325, false, 0, kErrorMethodNotAvailable},
        {"SRK at P = 0", -9, 25 + kC, 0, false, 1, kErrorMethodNotAvailable},
        {"a water method", -3, 25 + kC, 101325, false, 1, kErrorMethodNotAvailable},
        {"no method", 0, 25 + kC, 101325, false, 0, kErrorMethodNotAvailable},
        {"beyond the list", -11, 25 + kC, 101325, false, 0, kErrorMethodNotAvailable},
    };
    auto& rec = test::recorder();
    for (const EntropyCase& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        gCalcError.ErrorCode = 0;
        bool failed = c.ok;
        const double s = GetComponentEntropyByModel(1, c.model, c.T, c.P, failed, false);
        EXPECT_EQ(failed, !c.ok);
        EXPECT_EQ(rec.beeps, c.beeps);
        EXPECT_EQ(gCalcError.ErrorCode, c.code);
        if (c.ok) {
            EXPECT_NEAR(s, 349.9, 1.7);
        } else {
            EXPECT_EQ(s, 0.0);
        }
    }
}

TEST(BrineUnits, CaloriesPerGramKelvinAsTheUnitCatalogueConvertsThem)
{
    const UnitValue v = ConvertCompoundUnit(QStringLiteral("CAL/G/K"), QStringLiteral("J/KG/K"), 1);
    ASSERT_TRUE(v.ok());
    EXPECT_DOUBLE_EQ(v.value(), kJoulePerKgKelvinPerCalPerGramKelvin);
}

}  // namespace
}  // namespace voran
