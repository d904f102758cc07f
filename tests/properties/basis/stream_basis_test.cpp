// Flow-basis factors, concentration-basis factors, mean molar masses and
// humid gases of streams in a small task whose components carry their molar
// masses: hydrogen 2, oxygen 32 and steam 18 kg/kmol.

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/basis/concentration_basis.h"
#include "properties/basis/flow_basis.h"
#include "properties/basis/flow_conversion.h"
#include "properties/basis/stream_composition.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/water_properties.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr double kTol = 1e-12;
// IAPWS-IF97, verification table of region 1: v(300 K, 3 MPa).
constexpr double kWaterDensity300K3MPa = 1 / 0.100215168e-2;
// IAPWS-IF97, verification table of region 4: ps(300 K).
constexpr double kSaturationPressure300K = 0.353658941e4;

class StreamBasis : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedData_ = gFolders.Data;
        gFolders.Data = test::freshFolder(QStringLiteral("BASISDATA"));  // no components database
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 2;
        t.Components.Count = 3;
        t.Temperatures.Count = 2;
        t.Pressures.Count = 2;
        t.Wetnesses.Count = 2;
        ResizeModelArrays();
        const char* names[] = {"", "Hydrogen", "Oxygen", "Steam"};
        const double masses[] = {0, 2, 32, 18};
        for (int i = 1; i <= 3; ++i) {
            t.Components.DatabaseName[i] = QString::fromLatin1(names[i]);
            t.Components.DatabaseId[i] = i;
            t.Components.MolarMass[i] = masses[i];
        }
        for (int s = 1; s <= 2; ++s) {
            t.Master[s] = s;
            t.ModelTemperature[s].Variable = 1;
            t.ModelPressure[s].Variable = 1;
        }
        t.Units.Temperature = "K";
        t.Units.Pressure = "PA";
        t.Units.Concentration = "%";
        t.AtmPressure = 101325;
        PrepareUnitFactors();
        SetState(300, 3e6);
    }
    void TearDown() override { gFolders.Data = savedData_; }

    static void SetState(double T, double P)
    {
        gTask.Temperatures.MeasuredValue[1] = T;
        gTask.Pressures.MeasuredValue[1] = P;
    }
    // Stream 1 with a flow basis, a composition basis, measured fractions
    // and a property method (0 none, -3 H2O(T,P), -15 IG(T,P)).
    static void Stream(int flowBasis, int concBasis, std::initializer_list<double> fractions, int method = 0)
    {
        TaskModel& t = gTask;
        t.FlowBasis[1] = flowBasis;
        t.ConcBasis[1] = concBasis;
        int i = 1;
        for (double f : fractions)
            t.Components.ConcMeasured(1, i++) = f;
        t.PropertyModel[1].Variable = -method;
    }
    static double Factor(bool& ok)
    {
        double f = 0;
        ok = GetStreamConcentrationFactor(1, f, true, false);
        return f;
    }
    static BasisFactors ComponentFactors(int component, bool& ok, bool taskUnits = false)
    {
        BasisFactors f;
        ok = GetComponentBasisFactors(1, component, f, true, taskUnits);
        return f;
    }

    QString savedData_;
};

struct FlowCase {
    const char* name;
    int task;
    int flowBasis;
    int concBasis;
    double h2, o2, steam;
    int method;
    double factor;
    double tolerance;
};

TEST_F(StreamBasis, FlowFactorsByBasis)
{
    const double massMean = 64.0 / 17;          // mass fractions 0.5/0.5 of 2 and 32
    const double moleMean = 0.5 + 8 + 9;         // mole fractions 0.25/0.25/0.5
    const double rho = kWaterDensity300K3MPa;    // every component by H2O(T,P)
    const FlowCase cases[] = {
        {"mass task, molar stream by mass fractions", 0, 1, 0, 0.5, 0.5, 0, 0, massMean, kTol},
        {"mass task, molar stream by mole fractions", 0, 1, 1, 0.25, 0.25, 0.5, 0, moleMean, kTol},
        {"mass task, mass stream", 0, 0, 1, 0.25, 0.25, 0.5, 0, 1, 0},
        {"mass task, count stream", 0, 4, 1, 0.25, 0.25, 0.5, 0, 1, 0},
        {"mass task, volume stream of water", 0, 2, 0, 0.5, 0.5, 0, -3, rho, 1e-8},
        {"molar task, mass stream", 1, 0, 0, 0.5, 0.5, 0, 0, 1 / massMean, kTol},
        {"molar task, molar stream", 1, 1, 0, 0.5, 0.5, 0, 0, 1, 0},
        {"molar task, volume stream of water", 1, 2, 0, 0.5, 0.5, 0, -3, rho / massMean, 1e-8},
        {"molar task, count stream", 1, 4, 0, 0.5, 0.5, 0, 0, 1, 0},
        {"volume task, normal-volume stream", 2, 3, 0, 0.5, 0.5, 0, -15, 1, 0},
        {"volume task, mass stream", 2, 0, 0, 0.5, 0.5, 0, 0, 1, 0},
        {"count task, molar stream", 4, 1, 0, 0.5, 0.5, 0, 0, 1, 0},
    };
    for (const FlowCase& c : cases) {
        gTask.BalanceBasis = c.task;
        Stream(c.flowBasis, c.concBasis, {c.h2, c.o2, c.steam}, c.method);
        bool ok = false;
        const double f = Factor(ok);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_NEAR(f, c.factor, c.tolerance * c.factor) << c.name;
    }
}

TEST_F(StreamBasis, NormalVolumeIsAtTheNormalState)
{
    double wetness = 0;
    bool failed = true;
    const double rho = GetWaterDensity(kModelH2OTP, 273.15, 101325, 0, wetness, failed);
    ASSERT_FALSE(failed);
    gTask.BalanceBasis = 0;
    Stream(3, 1, {0, 0, 1}, -3);
    bool ok = false;
    EXPECT_NEAR(Factor(ok), rho, 1e-12 * rho);
    EXPECT_TRUE(ok);
    gTask.BalanceBasis = 1;
    EXPECT_NEAR(Factor(ok), rho / 18, 1e-12 * rho);
}

TEST_F(StreamBasis, FactorsThatNeedAMissingMethodFail)
{
    gTask.BalanceBasis = 0;
    // a volume stream of a component method that cannot answer (HC-S without
    // the components' data), a stream without a method
    Stream(2, 0, {0.5, 0.5, 0}, -8);
    bool ok = true;
    EXPECT_EQ(Factor(ok), 1);
    EXPECT_FALSE(ok);
    EXPECT_NE(gCalcError.ErrorCode, 0);
    Stream(2, 0, {0.5, 0.5, 0}, 0);
    Factor(ok);
    EXPECT_FALSE(ok);
    // a component without molar mass, and no database to find it in
    Stream(1, 0, {0.5, 0.5, 0});
    gTask.Components.MolarMass[2] = 0;
    EXPECT_EQ(Factor(ok), 1);
    EXPECT_FALSE(ok);
}

TEST_F(StreamBasis, ConcentrationFactorsAndOffsets)
{
    bool ok = false;
    // mass task, mole fractions 0.25/0.25/0.5 (mean 17.5): M_i / M
    gTask.BalanceBasis = 0;
    Stream(0, 1, {0.25, 0.25, 0.5});
    EXPECT_NEAR(ComponentFactors(1, ok).factor, 2 / 17.5, kTol);
    EXPECT_NEAR(ComponentFactors(2, ok).factor, 32 / 17.5, kTol);
    EXPECT_EQ(ComponentFactors(3, ok).offset, 0);
    EXPECT_TRUE(ok);
    // molar task, mass fractions 0.5/0.5 (mean 64/17): M / M_i
    gTask.BalanceBasis = 1;
    Stream(0, 0, {0.5, 0.5, 0});
    EXPECT_NEAR(ComponentFactors(1, ok).factor, 32.0 / 17, kTol);
    EXPECT_NEAR(ComponentFactors(2, ok).factor, 2.0 / 17, kTol);
    // molar task, volume fractions of water: equal densities, so M / M_i
    // with M = 1 / sum(phi / M_i)
    Stream(0, 2, {0.5, 0.5, 0}, -3);
    EXPECT_NEAR(ComponentFactors(1, ok).factor, 32.0 / 17, kTol);
    EXPECT_TRUE(ok);
    // the task's own basis, a count task, a volume task, one component
    Stream(0, 1, {0.5, 0.5, 0});
    EXPECT_EQ(ComponentFactors(1, ok).factor, 1);
    gTask.BalanceBasis = 4;
    Stream(0, 0, {0.5, 0.5, 0});
    EXPECT_EQ(ComponentFactors(1, ok).factor, 1);
    gTask.BalanceBasis = 2;
    EXPECT_EQ(ComponentFactors(1, ok).factor, 1);
    EXPECT_TRUE(ok);
    // humid gas by volume has no factors
    gTask.BalanceBasis = 0;
    Stream(0, 12, {0.5, 0.5, 0}, -3);
    EXPECT_EQ(ComponentFactors(1, ok).factor, 1);
    EXPECT_FALSE(ok);
}

TEST_F(StreamBasis, HumidGasWithItsSteamAsAConcentration)
{
    // dry 0.4/0.4 with steam 0.2 by moles: dry gas 17, wet gas 17.2
    gTask.BalanceBasis = 0;
    Stream(1, 11, {0.4, 0.4, 0.2});
    double m = 0;
    ASSERT_TRUE(GetStreamMeanMW(1, 300, 1e5, true, false, m));
    EXPECT_NEAR(m, 17.2, kTol);
    int water = 0;
    double dry = 0;
    ASSERT_TRUE(GetDryGasMolarMass(1, 300, 1e5, true, false, water, dry));
    EXPECT_EQ(water, 3);
    EXPECT_NEAR(dry, 17, kTol);
    EXPECT_EQ(gTask.ConcBasis[1], 11);  // restored
    EXPECT_EQ(gTask.Components.ConcMeasured(1, 3), 0.2);
    bool ok = false;
    EXPECT_NEAR(Factor(ok), 17.2, kTol);
    EXPECT_NEAR(ComponentFactors(1, ok).factor, 0.8 * 2 / 17.2, kTol);
    const BasisFactors steam = ComponentFactors(3, ok);
    EXPECT_EQ(steam.factor, 0);
    EXPECT_NEAR(steam.offset, 0.2 * 18 / 17.2, kTol);
    // the same in the task's unit (percent)
    Stream(1, 11, {40, 40, 20});
    EXPECT_NEAR(ComponentFactors(3, ok, true).offset, 0.2 * 18 / 17.2, kTol);
}

TEST_F(StreamBasis, SaturatedHumidGas)
{
    // saturated at 300 K under five times the saturation pressure: y = 0.2
    gTask.BalanceBasis = 0;
    gTask.SaturatedSteam[1] = "S";
    SetState(300, 5 * kSaturationPressure300K);
    Stream(1, 11, {0.5, 0.5, 0});
    double m = 0;
    ASSERT_TRUE(GetStreamMeanMW(1, 300, 1e5, true, false, m));
    EXPECT_NEAR(m, 17.2, 1e-8);
    int steam = 0;
    bool failed = true;
    EXPECT_NEAR(GetHumidGasSteamFraction(1, true, false, steam, failed), 0.2, 1e-9);
    EXPECT_FALSE(failed);
    Fractions x = GetStreamConcentrations(1, true);
    int water = 0;
    double y = 0;
    ASSERT_TRUE(ApplyHumidityToComposition(1, true, false, water, y, x));
    EXPECT_EQ(water, 3);
    EXPECT_NEAR(x[1], 0.4, 1e-9);
    EXPECT_NEAR(x[3], 0.2, 1e-9);
    bool ok = false;
    EXPECT_NEAR(ComponentFactors(1, ok).factor, 0.8 * 2 / 17.2, 1e-8);
    EXPECT_NEAR(ComponentFactors(3, ok).offset, 0.2 * 18 / 17.2, 1e-8);
    // above its own pressure the steam cannot be saturated
    SetState(300, 0.5 * kSaturationPressure300K);
    EXPECT_FALSE(GetStreamMeanMW(1, 300, 1e5, true, false, m));
    Factor(ok);
    EXPECT_FALSE(ok);
    ComponentFactors(1, ok);
    EXPECT_FALSE(ok);
}

TEST_F(StreamBasis, HumidGasWithLiquidWaterByMass)
{
    // dry mass fractions 0.5/0.5 (dry gas 64/17) with a water content of 0.1
    // by mass in a wetness variable
    TaskModel& t = gTask;
    t.Components.DatabaseName[3] = "water";
    t.LiquidWater[1] = 2;
    t.Wetnesses.MeasuredValue[2] = 0.1;
    t.BalanceBasis = 1;
    Stream(0, 10, {0.5, 0.5, 0});
    const double wet = 1 / (0.9 * 17 / 64 + 0.1 / 18);
    const double y = 0.1 * wet / 18;
    double m = 0;
    ASSERT_TRUE(GetStreamMeanMW(1, 300, 1e5, true, false, m));
    EXPECT_NEAR(m, wet, kTol);
    bool ok = false;
    EXPECT_NEAR(ComponentFactors(1, ok).factor, wet / 2 * 0.9, kTol);
    EXPECT_TRUE(ok);
    const BasisFactors water = ComponentFactors(3, ok);
    EXPECT_EQ(water.factor, 0);
    EXPECT_NEAR(water.offset, y, kTol);
    EXPECT_NEAR(Factor(ok), 1 / wet, kTol);
}

TEST_F(StreamBasis, OneComponentAndHeatStreams)
{
    TaskModel& t = gTask;
    t.BalanceBasis = 0;
    Stream(1, 0, {0.3, 0.3, 0.4});
    t.Energy[1] = 1;
    bool ok = false;
    EXPECT_EQ(Factor(ok), 1);
    double m = 5;
    EXPECT_TRUE(GetStreamMeanMW(1, 300, 1e5, true, false, m));
    EXPECT_EQ(m, 0);
    t.Energy[1] = 0;
    t.Components.Count = 1;
    EXPECT_EQ(GetStreamConcentrations(1, true), (Fractions{0, 1}));
    EXPECT_NEAR(Factor(ok), 2, kTol);
    EXPECT_EQ(ComponentFactors(1, ok).factor, 1);
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

class StreamFlowConversion : public StreamBasis {
protected:
    void SetUp() override
    {
        StreamBasis::SetUp();
        TaskModel& t = gTask;
        t.Units.FlowRate = "KG/H";
        t.Units.Mass = "KG";
        t.Units.Amount = "KMOL";
        t.Units.Volume = "M3";
        PrepareUnitFactors();
        t.BalanceBasis = 0;
        Stream(0, 1, {0, 0, 1}, -3);  // steam, 18 kg/kmol, by H2O(T,P) at 300 K and 3 MPa
    }
};

TEST_F(StreamFlowConversion, BetweenAmountKinds)
{
    double out = 0;
    ASSERT_TRUE(ConvertStreamFlowBasis(1, "KG/H", "KMOL/H", 36, out, true));
    EXPECT_NEAR(out, 2, kTol);
    ASSERT_TRUE(ConvertStreamFlowBasis(1, "kmol/h", "KG/H", 2, out, true));
    EXPECT_NEAR(out, 36, kTol);
    // a molar source in moles is taken into kilomoles first
    ASSERT_TRUE(ConvertStreamFlowBasis(1, "MOL/H", "KG/H", 2000, out, true));
    EXPECT_NEAR(out, 36, kTol);
    ASSERT_TRUE(ConvertStreamFlowBasis(1, "KG/H", "M3/H", kWaterDensity300K3MPa, out, true));
    EXPECT_NEAR(out, 1, 1e-8);
    ASSERT_TRUE(ConvertStreamFlowBasis(1, "T/H", "KG/S", 3.6, out, true));
    EXPECT_NEAR(out, 1, kTol);
    // without a molar mass nothing changes
    gTask.Components.MolarMass[3] = 0;
    EXPECT_FALSE(ConvertStreamFlowBasis(1, "KG/H", "KMOL/H", 36, out, true));
    EXPECT_EQ(out, 36);
}

TEST_F(StreamFlowConversion, IntoTheStreamsTaskUnit)
{
    double out = 0;
    ASSERT_TRUE(ConvertStreamFlowValue(1, "KMOL/H", 2, true, false, out));
    EXPECT_NEAR(out, 36, 1e-10);
    ASSERT_TRUE(ConvertStreamFlowValue(1, "T/H", 0.5, true, false, out));
    EXPECT_NEAR(out, 500, 1e-10);
    ASSERT_TRUE(ConvertStreamFlowValue(1, "KMOL/H", kMissingValue, true, false, out));
    EXPECT_EQ(out, kMissingValue);
    // a volume flow goes through the stream's density: 1 m3/h of water
    ASSERT_TRUE(ConvertStreamFlowValue(1, "M3/H", 1, true, false, out));
    EXPECT_NEAR(out, kWaterDensity300K3MPa, 1e-8 * kWaterDensity300K3MPa);
    gTask.FlowBasis[1] = 1;
    ASSERT_TRUE(ConvertStreamFlowValue(1, "M3/H", 1, true, false, out));
    EXPECT_NEAR(out, kWaterDensity300K3MPa / 18, 1e-8 * kWaterDensity300K3MPa);
    // which needs the density of a component method not offered here (HC-S)
    Stream(0, 1, {0.5, 0.5, 0}, -8);
    EXPECT_FALSE(ConvertStreamFlowValue(1, "M3/H", 1, true, false, out));
    EXPECT_EQ(out, 1);
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

TEST_F(StreamBasis, StateOfAStreamOnItsOwn)
{
    TaskModel& t = gTask;
    // a hydraulic stream between nodes at 3E5 and 1E5 Pa, pipe ends at 300 and 320 K
    t.Nodes.Count = 2;
    ResizeModelArrays();
    t.Hydraulic[1] = 1;
    t.FromNode[1] = 1;
    t.ToNode[1] = 2;
    t.Nodes.PressureVar[1] = 1;
    t.Nodes.PressureVar[2] = 2;
    t.Pressures.MeasuredValue[1] = 3e5;
    t.Pressures.MeasuredValue[2] = 1e5;
    t.PipeTemperature1[1] = 1;
    t.PipeTemperature2[1] = 2;
    t.Temperatures.MeasuredValue[1] = 300;
    t.Temperatures.MeasuredValue[2] = 320;
    t.PropertyModel[1].Variable = 4;  // H2OL(T,P)
    StreamState s = GetStreamTPX(1, true, false);
    EXPECT_EQ(s.code, -4);
    EXPECT_EQ(s.T, 310);
    EXPECT_NEAR(s.P, 2.0 / 3 * (4e5 - 3e10 / 4e5), 1e-9);
    EXPECT_EQ(s.X, 1);
    t.PropertyModel[1].Variable = 5;  // H2OV(T,P)
    EXPECT_EQ(GetStreamTPX(1, true, false).X, 0);
    EXPECT_EQ(GetMeanPipePressure(-1e5, 5e4), 0);
    // a normal-volume stream with a built-in method is at the normal state
    t.Hydraulic[1] = 0;
    t.FlowBasis[1] = 3;
    s = GetStreamTPX(1, true, true);
    EXPECT_EQ(s.T, 273.15);
    EXPECT_EQ(s.P, 101325);
    EXPECT_EQ(s.X, 0);
    // gauge pressures gain the barometric pressure when converted
    t.FlowBasis[1] = 0;
    t.Units.Pressure = "KPAG";
    t.AtmPressure = 101.325;  // in the task's pressure unit
    PrepareUnitFactors();
    SetState(300, 200);
    s = GetStreamTPX(1, true, true);
    EXPECT_NEAR(s.P, 301325, 1e-6);
    EXPECT_EQ(GetStreamTPX(1, true, false).P, 200);
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

TEST_F(StreamBasis, FractionsForTheComponentMethods)
{
    TaskModel& t = gTask;
    t.BalanceBasis = 0;
    Fractions x;
    // a humid gas by moles: dry 0.5/0.5 with steam 0.2 of the wet gas
    Stream(0, 11, {0.5, 0.5, 0.2});
    const TaskModel before = t;
    ASSERT_TRUE(GetComponentMethodFractions(1, true, false, 300, 1e5, 0, x));
    EXPECT_NEAR(x[1], 0.4, kTol);
    EXPECT_NEAR(x[2], 0.4, kTol);
    EXPECT_NEAR(x[3], 0.2, kTol);
    EXPECT_EQ(t, before);
    // by mass: dry 0.5/0.5 with a steam mass fraction of 0.1
    Stream(0, 10, {0.5, 0.5, 0.1});
    ASSERT_TRUE(GetComponentMethodFractions(1, true, false, 300, 1e5, 0, x));
    const double n1 = 0.45 / 2, n2 = 0.45 / 32, n3 = 0.1 / 18, n = n1 + n2 + n3;
    EXPECT_NEAR(x[1], n1 / n, kTol);
    EXPECT_NEAR(x[2], n2 / n, kTol);
    EXPECT_NEAR(x[3], n3 / n, kTol);
    EXPECT_EQ(t.ConcBasis[1], 10);
    EXPECT_EQ(t.Components.ConcMeasured(1, 3), 0.1);
    // volume fractions of water-like components: phi / M, normalised
    Stream(0, 2, {0.5, 0.5, 0}, -3);
    ASSERT_TRUE(GetComponentMethodFractions(1, true, false, 300, 3e6, 0, x));
    EXPECT_NEAR(x[1], 16.0 / 17, kTol);
    // mole fractions are only normalised; a humid gas by volume has none
    Stream(0, 1, {1, 3, 0});
    ASSERT_TRUE(GetComponentMethodFractions(1, true, false, 300, 1e5, 0, x));
    EXPECT_NEAR(x[2], 0.75, kTol);
    Stream(0, 12, {0.5, 0.5, 0});
    EXPECT_FALSE(GetComponentMethodFractions(1, true, false, 300, 1e5, 0, x));
}

TEST_F(StreamBasis, HumidGasConcentrationsRewrittenIntoTheTasksBasis)
{
    gTask.BalanceBasis = 1;
    Stream(0, 11, {50, 50, 20});  // percent
    ASSERT_TRUE(ConvertHumidGasConcentrations(1, true, true));
    EXPECT_NEAR(gTask.Components.ConcMeasured(1, 1), 40, 1e-10);
    EXPECT_NEAR(gTask.Components.ConcMeasured(1, 3), 20, 1e-10);
    // a factor that cannot be computed leaves the concentrations alone
    gTask.BalanceBasis = 0;
    Stream(0, 12, {0.5, 0.5, 0.2}, -3);
    EXPECT_FALSE(ConvertHumidGasConcentrations(1, true, false));
    EXPECT_EQ(gTask.Components.ConcMeasured(1, 1), 0.5);
}

}  // namespace
}  // namespace voran
