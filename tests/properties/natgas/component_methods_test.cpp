// Density and viscosity by component method: the natural-gas method of a
// stream, the dispatch of every component code, and the stream-level
// routines that hand the component codes on.

#include "core/config/app_state.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/components/component_table_mixing.h"
#include "properties/components/component_tables.h"
#include "properties/kernel/natgas/natural_gas_z.h"
#include "properties/natgas/natural_gas.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/component_methods.h"
#include "properties/streams/hydraulic_density.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_viscosity.h"
#include "properties/water/water_properties.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// name, M kg/kmol, Tc K, Pc Pa, Zc, omega (methane, ethane: NIST Chemistry
// WebBook critical constants; water for the split-off tests)
struct Compound {
    const char* name;
    double M, Tc, Pc, Zc, omega;
};
constexpr Compound kCompounds[] = {
    {"Methane", 16.043, 190.56, 4.599e6, 0.286, 0.011},
    {"Ethane", 30.069, 305.32, 4.872e6, 0.279, 0.099},
    {"Water", 18.015, 647.1, 22.064e6, 0.229, 0.344},
};
constexpr int kMethane = 1, kEthane = 2, kWater = 3;

class ComponentMethods : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        gCalcError = CalcErrorContext {};
        gAppState = AppState {};
        gAppState.LibraryMode = true;  // English texts in the run log
        TaskModel& t = gTask;
        t.Streams.Count = 1;
        t.Components.Count = 3;
        t.Auxiliaries.Count = 1;
        ResizeModelArrays();
        t.Streams.Name[1] = QStringLiteral("GAS");
        t.Master[1] = 1;
        t.ConcBasis[1] = 1;  // molar
        t.InternalUnits = -1;
        ResizeCriticalConstantTable(3, gCritical);
        for (int i = 1; i <= 3; ++i) {
            const Compound& c = kCompounds[i - 1];
            t.Components.DatabaseName[i] = QString::fromLatin1(c.name);
            t.Components.DatabaseId[i] = i;
            t.Components.MolarMass[i] = c.M;
            gCritical.Name[i] = QString::fromLatin1(c.name);
            gCritical.MolarMass[i] = c.M;
            gCritical.Tc[i] = c.Tc;
            gCritical.Pc[i] = c.Pc;
            gCritical.Zc[i] = c.Zc;
            gCritical.Omega[i] = c.omega;
            gCritical.Vc[i] = c.Zc * kComponentGasConstant * c.Tc / c.Pc;
            gCritical.Fraction[i] = -1;
            gCritical.DatabaseId[i] = i;
        }
        gCritical.ValidCount = 3;
        gPetroFractions.NoData = true;  // no petroleum data, whatever the database holds
        setComposition({0.9, 0.1, 0.0});
    }
    void TearDown() override
    {
        ClearComponentTables();
        gRunFiles.RunLog.clear();
        gCalcError = CalcErrorContext {};
        gAppState = AppState {};
    }
    static void setComposition(std::initializer_list<double> x)
    {
        int i = 1;
        for (double v : x) {
            gTask.Components.ConcCalculated(1, i) = v;
            gTask.Components.ConcMeasured(1, i) = v;
            ++i;
        }
    }
    static void startRunLog(const char* folder)
    {
        gRunFiles.RunLog = test::freshFolder(QString::fromLatin1(folder)) + QStringLiteral("RUN.LOG");
        gCalcError.ObjectKind = QStringLiteral("E");
        gCalcError.ObjectName = QStringLiteral("E1");
        SetCalcErrorItem(QStringLiteral("GAS"));
    }
    static QString runLog() { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }
};

TEST_F(ComponentMethods, MethaneAtNormalConditions)
{
    // methane at 273.15 K and 101.325 kPa: 0.7175 kg/m3 (ISO 6976, Z 0.9976);
    // the explicit Z estimate is within 1 % there
    setComposition({1, 0, 0});
    double M = 0, Tpc = 0, Ppc = 0;
    ASSERT_TRUE(GetNaturalGasPseudoCritical({0, 1, 0, 0}, M, Tpc, Ppc));
    EXPECT_NEAR(M, 16.043, 1e-9);
    int status = -1;
    const double rho = GetDensityByComponentMethod(1, -14, 273.15, 101325.0, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(rho, 0.7175, 0.015 * 0.7175);
}

TEST_F(ComponentMethods, NaturalGasDensityIsTheRealGasDensity)
{
    // rho = M P / (Z R T) with Z of the pseudo-reduced state of the gas
    const Fractions x {0, 0.9, 0.1, 0};
    double M = 0, Tpc = 0, Ppc = 0;
    ASSERT_TRUE(GetNaturalGasPseudoCritical(x, M, Tpc, Ppc));
    EXPECT_NEAR(M, 0.9 * 16.043 + 0.1 * 30.069, 1e-9);
    EXPECT_GT(Tpc, 190.56);
    EXPECT_LT(Tpc, 305.32);
    // (T, P) by the explicit estimate and by the search
    const double states[][2] = {{350.0, 5e6}, {260.0, 6e6}};
    for (const auto& s : states) {
        int status = -1;
        const double rho = GetNaturalGasDensity(x, s[0], s[1], status);
        ASSERT_EQ(status, 0) << s[0];
        const NaturalGasZSolution z = SearchNaturalGasZ(s[0] / Tpc, s[1] / Ppc);
        EXPECT_EQ(z.explicitEstimate, s[0] == 350.0);
        EXPECT_NEAR(rho, M * s[1] / (z.Z * 101325.0 * 0.082053 * s[0]), 1e-9 * rho) << s[0];
        // a real gas at these states is denser than the ideal gas
        EXPECT_GT(rho, M * s[1] / (8314.46 * s[0])) << s[0];
    }
}

TEST_F(ComponentMethods, NaturalGasFailuresCarryTheirCode)
{
    struct Case {
        double T, P;
        int detail;
    };
    // pure methane: Tr 3.67 has neither estimate nor start; Tr 1.2 at Pr 15
    // has its root above the search's start
    const Case cases[] = {{700.0, 5e6, kErrorDensityFailed}, {1.2 * 190.56, 15 * 4.599e6, kErrorDensityIterations}};
    for (const Case& c : cases) {
        gCalcError.ErrorCode = 0;
        int status = 0;
        EXPECT_EQ(GetNaturalGasDensity({0, 1, 0, 0}, c.T, c.P, status), 0.0) << c.T;
        EXPECT_EQ(status, -1);
        EXPECT_EQ(gCalcError.ErrorCode, c.detail) << c.T;
    }
    // no critical constants for the components present
    gCalcError.ErrorCode = 0;
    gCritical.Tc[kMethane] = 0;
    int status = 0;
    EXPECT_EQ(GetNaturalGasDensity({0, 1, 0, 0}, 300.0, 1e6, status), 0.0);
    EXPECT_EQ(gCalcError.ErrorCode, kErrorCriticalConstants);
}

// What each code answers: a density, and a viscosity, or the detail code of
// the failure.
struct DispatchCase {
    int code;
    bool density;
    bool viscosity;
    int detail;  // of the first failure
};
// Without the petroleum data the oil methods fail with its code; SRK needs
// only the critical constants; IG has no viscosity.
constexpr DispatchCase kDispatch[] = {
    {-6, false, false, kErrorApiConstants},  {-7, false, false, kErrorApiConstants},
    {-8, false, false, kErrorApiConstants},  {-9, false, false, kErrorApiConstants},
    {-10, false, false, kErrorApiConstants}, {-11, false, false, kErrorApiConstants},
    {-12, false, false, kErrorApiConstants}, {-13, true, false, kErrorApiConstants},
    {-14, true, true, 0},                    {-15, true, false, kErrorViscosityFailed},
    {-16, false, false, kErrorComposition},  // brine: a gas has no salinity
};

TEST_F(ComponentMethods, EveryCodeAnswersAsTheTableSays)
{
    startRunLog("DISPATCHLOG");
    const TaskModel before = gTask;
    int lines = 0;
    for (const DispatchCase& c : kDispatch) {
        gCalcError.ErrorCode = 0;
        int status = 0;
        const double rho = GetDensityByComponentMethod(1, c.code, 300.0, 2e6, status);
        EXPECT_EQ(status == 0, c.density) << c.code;
        EXPECT_EQ(rho > 0, c.density) << c.code;
        if (!c.density) {
            EXPECT_EQ(gCalcError.ErrorCode, c.detail) << c.code;
        }
        EXPECT_EQ(runLog().count(QStringLiteral("GAS")), lines) << "the density dispatch logs nothing";

        double density = -1;
        const double mu = GetViscosityByComponentMethod(1, c.code, 300.0, 2e6, density, status);
        EXPECT_EQ(status == 0, c.viscosity) << c.code;
        EXPECT_EQ(mu > 0, c.viscosity) << c.code;
        if (c.viscosity) {
            EXPECT_EQ(density, rho) << c.code;
            EXPECT_GT(mu, 5e-6);
            EXPECT_LT(mu, 3e-5);
        } else {
            EXPECT_EQ(density, 0.0) << c.code;
            ++lines;
            EXPECT_TRUE(runLog().contains(QStringLiteral("#") + QString::number(c.detail))) << c.code;
        }
        EXPECT_EQ(runLog().count(QStringLiteral("GAS")), lines) << "one line per failed viscosity, code " << c.code;
        EXPECT_EQ(gCalcError.ErrorCode, 0) << c.code;
        EXPECT_TRUE(gTask == before) << c.code;
    }
}

TEST_F(ComponentMethods, IdealGasDensity)
{
    int status = -1;
    const double rho = GetDensityByComponentMethod(1, -15, 300.0, 2e6, status);
    ASSERT_EQ(status, 0);
    const double M = 0.9 * 16.043 + 0.1 * 30.069;
    EXPECT_NEAR(rho, M * 2e6 / (8314.46 * 300.0), 2e-3 * rho);
}

TEST_F(ComponentMethods, MeasuredCompositionIsReadWhenAsked)
{
    // calculated: 90 % methane and ethane; measured: methane alone
    gTask.Components.ConcMeasured(1, kMethane) = 1.0;
    gTask.Components.ConcMeasured(1, kEthane) = 0.0;
    int status = -1;
    const double calculated = GetDensityByComponentMethod(1, -14, 300.0, 2e6, status, false);
    const double measured = GetDensityByComponentMethod(1, -14, 300.0, 2e6, status, true);
    EXPECT_DOUBLE_EQ(measured, GetNaturalGasDensity({0, 1, 0, 0}, 300.0, 2e6, status));
    EXPECT_DOUBLE_EQ(calculated, GetNaturalGasDensity({0, 0.9, 0.1, 0}, 300.0, 2e6, status));
    EXPECT_LT(measured, calculated);
}

TEST_F(ComponentMethods, StateAndCodeChecks)
{
    struct Case {
        int code;
        double T, P;
        int detail;
        int beeps;
    };
    const Case cases[] = {
        {-14, 0.0, 1e6, kErrorDensityFailed, 0},
        {-14, 300.0, 0.0, kErrorDensityFailed, 0},
        {-16, 300.0, 0.0, kErrorComposition, 0},  // only the brine method accepts P 0; a gas has no salt
        {-3, 300.0, 1e6, kErrorDensityFailed, 1},        // a water code
        {1, 300.0, 1e6, kErrorDensityFailed, 0},
        {-17, 300.0, 1e6, kErrorDensityFailed, 0},
    };
    auto& rec = test::recorder();
    for (const Case& c : cases) {
        rec.clear();
        gCalcError.ErrorCode = 0;
        int status = 0;
        EXPECT_EQ(GetDensityByComponentMethod(1, c.code, c.T, c.P, status), 0.0) << c.code;
        EXPECT_EQ(status, -1) << c.code;
        EXPECT_EQ(gCalcError.ErrorCode, c.detail) << c.code << " " << c.P;
        EXPECT_EQ(rec.beeps, c.beeps) << c.code;
    }
}

TEST_F(ComponentMethods, StreamRoutinesHandTheCodesOn)
{
    int status = -1;
    const double rho = GetDensityByComponentMethod(1, -14, 300.0, 2e6, status);
    ASSERT_EQ(status, 0);
    double wetness = 1, density = 0;
    EXPECT_TRUE(GetDensityByModel(1, -14, 300.0, 2e6, 0, wetness, density));
    EXPECT_EQ(density, rho);
    EXPECT_TRUE(GetStreamDensity(1, -14, 300.0, 2e6, 0, wetness, false, density));
    EXPECT_EQ(density, rho);
    bool failed = true;
    const double mu = GetStreamViscosity(1, -14, 300.0, 2e6, 0, wetness, density, failed, false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(density, rho);
    EXPECT_GT(mu, 0.0);

    // IG(T,P) has a density but no viscosity: one logged failure
    startRunLog("STREAMVISCLOG");
    EXPECT_EQ(GetStreamViscosity(1, -15, 300.0, 2e6, 0, wetness, density, failed, false), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(density, 0.0);
    EXPECT_EQ(runLog().count(QStringLiteral("GAS")), 1);
    EXPECT_TRUE(runLog().contains(QStringLiteral("#216")));
}

TEST_F(ComponentMethods, PureComponentDensitySeesThePureComponent)
{
    const TaskModel before = gTask;
    double ethane = 0, fromStream = 0, mixture = 0;
    ASSERT_TRUE(GetPureComponentDensity(1, kEthane, -14, false, 300.0, 2e6, 0, ethane));
    ASSERT_TRUE(GetComponentDensityInStream(1, kEthane, -14, false, 300.0, 2e6, 0, fromStream));
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(ethane, fromStream);
    int status = 0;
    EXPECT_DOUBLE_EQ(ethane, GetNaturalGasDensity({0, 0, 1, 0}, 300.0, 2e6, status));
    double wetness = 0;
    ASSERT_TRUE(GetDensityByModel(1, -14, 300.0, 2e6, 0, wetness, mixture));
    EXPECT_GT(ethane, mixture);
}

TEST_F(ComponentMethods, HydraulicDensitySplitsTheWaterOff)
{
    // 10 % steam in methane at 450 K, 0.2 MPa: dry methane by NG(T,P), the
    // water by H2O(T,P), mixed by volume
    setComposition({0.9, 0.0, 0.1});
    const double T = 450.0, P = 2e5;
    int status = -1;
    const double rhoDry = GetNaturalGasDensity({0, 1, 0, 0}, T, P, status);
    ASSERT_EQ(status, 0);
    double liquid = 0;
    bool failed = true;
    const double rhoWater = GetWaterDensity(kModelH2OTP, T, P, 0, liquid, failed);
    ASSERT_FALSE(failed);
    const double mass = 0.9 * 16.043 + 0.1 * 18.015;
    const double expected = 1.0 / (0.9 * 16.043 / mass / rhoDry + 0.1 * 18.015 / mass / rhoWater);
    const TaskModel before = gTask;
    double wetness = 0;
    const double rho = GetStreamDensityByModel(1, -14, T, P, 0, wetness, failed, false);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(rho, expected, 1e-9 * expected);
    EXPECT_TRUE(gTask == before);
}

TEST_F(ComponentMethods, HydraulicDensitySplitsTheWaterOffHydrocarbonMethods)
{
    // the same split for HC-G(T,P): the dry part by the method of the code,
    // which reads the hydrocarbon rows (Rackett Z and SRK omega from Zc and omega)
    ResizePetroleumFractionTable(3, gPetroFractions);
    for (int i = 1; i <= 3; ++i) {
        gPetroFractions.Name[i] = gCritical.Name[i];
        gPetroFractions.RackettZ[i] = gCritical.Zc[i];
        gPetroFractions.SrkOmega[i] = gCritical.Omega[i];
        gPetroFractions.CharacteristicVolume[i] = gCritical.Vc[i];
    }
    gPetroFractions.NoData = false;
    gPetroFractions.ValidCount = 3;
    const double T = 450.0, P = 2e5;
    setComposition({1.0, 0.0, 0.0});
    int status = -1;
    const double rhoDry = GetDensityByComponentMethod(1, -11, T, P, status);
    ASSERT_EQ(status, 0);
    double liquid = 0;
    bool failed = true;
    const double rhoWater = GetWaterDensity(kModelH2OTP, T, P, 0, liquid, failed);
    ASSERT_FALSE(failed);
    setComposition({0.9, 0.0, 0.1});
    const double mass = 0.9 * 16.043 + 0.1 * 18.015;
    const double expected = 1.0 / (0.9 * 16.043 / mass / rhoDry + 0.1 * 18.015 / mass / rhoWater);
    const TaskModel before = gTask;
    double wetness = 0;
    const double rho = GetStreamDensityByModel(1, -11, T, P, 0, wetness, failed, false);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(rho, expected, 1e-9 * expected);
    EXPECT_TRUE(gTask == before);
}

TEST_F(ComponentMethods, KayRuleWeighsThePartsByFraction)
{
    const KayMixture m = MixKayRule({0, 0.6, 0.2, 0}, {0, 16, 30, 18}, gCritical);
    EXPECT_EQ(m.Errors, 0);
    EXPECT_NEAR(m.M, (0.6 * 16 + 0.2 * 30) / 0.8, 1e-12);
    EXPECT_NEAR(m.Tc, (0.6 * 190.56 + 0.2 * 305.32) / 0.8, 1e-9);
    EXPECT_NEAR(m.Pc, (0.6 * 4.599e6 + 0.2 * 4.872e6) / 0.8, 1e-3);
    EXPECT_NEAR(m.Vc, (0.6 * gCritical.Vc[1] + 0.2 * gCritical.Vc[2]) / 0.8, 1e-12);
    // a part without Tc counts; no part with a fraction counts once
    gCritical.Tc[kEthane] = 0;
    EXPECT_EQ(MixKayRule({0, 0.6, 0.2, 0}, {0, 16, 30, 18}, gCritical).Errors, 1);
    EXPECT_EQ(MixKayRule({0, 0, 0, 0}, {0, 16, 30, 18}, gCritical).Errors, 1);
}

}  // namespace
}  // namespace voran
