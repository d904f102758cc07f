// The ideal-gas column of the water methods: steam's ideal-gas heat capacity
// and entropy from the library's ideal-gas table, the heat capacity of a
// library compound and of a component-table row, and the water methods'
// vapour below the sublimation line that uses them.

#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/components/component_tables.h"
#include "properties/idealgas/ideal_gas_components.h"
#include "properties/idealgas/ideal_gas_streams.h"
#include "properties/kernel/water/if97_region2.h"
#include "properties/water/saturation_line.h"
#include "properties/water/steam_ideal_gas.h"
#include "properties/water/water_properties.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr double kSteamR = 0.461526;  // kJ/(kg K), IAPWS-IF97

// IF97's region 2 at a vanishing pressure is the ideal gas; the entropy is
// taken to 101325 Pa.
if97::PhaseProperties IdealSteam(double T)
{
    constexpr double p = 1e-9;  // MPa
    if97::PhaseProperties s = if97::region2(p, T);
    s.s -= kSteamR * std::log(0.101325 / p);
    return s;
}

TEST(SteamIdealGas, HeatCapacityAndEntropyFollowIf97)
{
    for (double T : {273.15, 300.0, 450.0, 700.0, 1000.0}) {
        int status = -1;
        const if97::PhaseProperties ideal = IdealSteam(T);
        EXPECT_NEAR(GetSteamIdealGasHeatCapacity(T, status), ideal.cp, 0.005 * ideal.cp) << T;
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(GetSteamIdealGasEntropy(T, status), ideal.s, 0.01) << T;
        EXPECT_EQ(status, 0);
    }
    // below the table's range the heat capacity is held at its lower end
    int status = -1;
    EXPECT_EQ(GetSteamIdealGasHeatCapacity(200.0, status), GetSteamIdealGasHeatCapacity(273.15, status));
    EXPECT_EQ(status, 0);
}

TEST(SteamIdealGas, LibraryCompoundsAndFailures)
{
    int status = -1;
    // nitrogen: 29.12 J/(mol K) at 300 K (NIST) over 28.0134 kg/kmol
    EXPECT_NEAR(GetIdealGasHeatCapacityApi(QStringLiteral("Nitrogen"), 300.0, status), 29124.0 / 28.0134, 2.0);
    EXPECT_EQ(status, 0);
    // a database name in the parenthesised form finds its library row
    EXPECT_GT(GetIdealGasHeatCapacityApi(QStringLiteral(" Butane (n-) "), 400.0, status), 0.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetIdealGasHeatCapacityApi(QStringLiteral("Nitrogen"), 0.0, status), 0.0);
    EXPECT_EQ(status, 101);
    EXPECT_EQ(GetIdealGasHeatCapacityApi(QStringLiteral("Unobtainium"), 300.0, status), 0.0);
    EXPECT_EQ(status, 101);
    EXPECT_TRUE(IsMissingValue(GetIdealGasComponentEntropy(QStringLiteral("Unobtainium"), 300.0, status)));
    EXPECT_NE(status, 0);
    EXPECT_TRUE(IsMissingValue(GetIdealGasComponentEntropy(QStringLiteral("Steam"), 5000.0, status)));
    EXPECT_EQ(status, 115);
    EXPECT_TRUE(IsMissingValue(GetIdealGasComponentEntropy(QStringLiteral("Argon"), 300.0, status)));
}

TEST(SteamIdealGas, ComponentRowsNamedWaterOrSteamTakeTheSteamHeatCapacity)
{
    ComponentIdealGasTable t;
    ResizeIdealGasTable(2, t);
    t.Name[1] = QStringLiteral("Steam");
    t.Name[2] = QStringLiteral("Water");
    for (int k : {1, 2}) {
        t.B[k] = 33000.0;  // any coefficients: the row only has to have some
        t.MolarMass[k] = 18.015;
    }
    bool failed = true;
    int status = 0;
    const double cp = 1000.0 * GetSteamIdealGasHeatCapacity(500.0, status);
    EXPECT_DOUBLE_EQ(GetComponentIdealGasHeatCapacity(1, 500.0, t, failed), cp);
    EXPECT_FALSE(failed);
    EXPECT_DOUBLE_EQ(GetComponentIdealGasHeatCapacity(2, 500.0, t, failed), cp);
    t.B[2] = 0.0;
    EXPECT_EQ(GetComponentIdealGasHeatCapacity(2, 500.0, t, failed), 0.0);
    EXPECT_TRUE(failed);
}

TEST(SteamIdealGas, VapourBelowTheSublimationLine)
{
    // 250 K, below the sublimation pressure there: the vapour's heat
    // capacity and entropy are steam's ideal-gas values
    const double T = 250.0;
    const double P = 0.5 * GetIceSublimationPressure(T);
    ASSERT_GT(P, 0.0);
    int status = 0;
    bool failed = true;
    EXPECT_NEAR(GetWaterHeatCapacity(kModelH2OTP, T, P, 0, failed), 1000.0 * GetSteamIdealGasHeatCapacity(T, status),
                1e-6);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(GetWaterEntropy(kModelH2OTP, T, P, 0, failed), 1000.0 * GetSteamIdealGasEntropy(T, status), 1e-6);
    EXPECT_FALSE(failed);
}

class IdealGasEntropy : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 3;
        t.Components.Count = 2;
        ResizeModelArrays();
        t.Components.DatabaseName[1] = QStringLiteral("Nitrogen");
        t.Components.DatabaseName[2] = QStringLiteral("Oxygen");
        t.Components.MolarMass[1] = 28.0134;
        t.Components.MolarMass[2] = 31.9988;
        // stream 1 air, 2 nitrogen, 3 oxygen, by moles
        const double x[3][2] = {{0.79, 0.21}, {1.0, 0.0}, {0.0, 1.0}};
        for (int s = 1; s <= 3; ++s) {
            t.Master[s] = s;
            t.ConcBasis[s] = 1;
            for (int i = 1; i <= 2; ++i)
                t.Components.ConcCalculated(s, i) = x[s - 1][i - 1];
        }
        t.BalanceBasis = 1;
    }
};

TEST_F(IdealGasEntropy, PureComponentAtTheReferenceAndMixingByPartialPressures)
{
    int status = -1;
    // a pure gas at 273.15 K and 101325 Pa has its own entropy there
    EXPECT_NEAR(GetIdealGasEntropy(2, 273.15, 101325.0, false, false, status),
                GetIdealGasComponentEntropy(QStringLiteral("Nitrogen"), 273.15, status), 1e-6);
    EXPECT_EQ(status, 0);
    // air is its gases, each at its partial pressure, by mass
    const double T = 400.0, P = 2e5;
    const double mN2 = 0.79 * 28.0134, mO2 = 0.21 * 31.9988;
    const double sN2 = GetIdealGasEntropy(2, T, 0.79 * P, false, false, status);
    const double sO2 = GetIdealGasEntropy(3, T, 0.21 * P, false, false, status);
    EXPECT_NEAR(GetIdealGasEntropy(1, T, P, false, false, status), (mN2 * sN2 + mO2 * sO2) / (mN2 + mO2), 1e-6);
    EXPECT_EQ(status, 0);
    // entropy rises with temperature and falls with pressure
    EXPECT_GT(GetIdealGasEntropy(1, 500.0, P, false, false, status), GetIdealGasEntropy(1, T, P, false, false, status));
    EXPECT_LT(GetIdealGasEntropy(1, T, 2 * P, false, false, status), GetIdealGasEntropy(1, T, P, false, false, status));
}

}  // namespace
}  // namespace voran
