// States of streams at heat-node and exchanger terminals: reading the
// terminal's variables, the generated two-phase entropy variable of an
// H2O(T,P) terminal, and the basis factors of molar and mass tasks.

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/terminal_states.h"
#include "solver/equations/heat_node_balances.h"
#include "properties/water/water_properties.h"
#include "properties/water/saturation_line.h"
#include "properties/streams/water_averaging.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class TerminalStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 2;
        t.Components.Count = 1;
        t.Temperatures.Count = 1;
        t.Pressures.Count = 1;
        t.Wetnesses.Count = 1;
        t.Exchangers.Count = 1;
        t.HeatNodes.Count = 1;
        ResizeModelArrays();
        t.Master[1] = 1;
        t.Master[2] = 2;
        t.Energy[2] = 1;
        t.Components.MolarMass[1] = 18.015;
        t.Components.DatabaseName[1] = QStringLiteral("Water");
        t.Exchangers.HotStream[1] = 1;
        t.Exchangers.ColdStream[1] = 2;
        // T 450 K, its saturation pressure, X 0.5
        bool failed = false;
        int status = 0;
        t.Temperatures.CalculatedValue[1] = 450.0;
        t.Pressures.CalculatedValue[1] = GetSaturationPressure(0, kWaterModelTX, 450.0, failed, status);
        t.Wetnesses.CalculatedValue[1] = 0.5;
        // a generated variable for wetness 1 beyond the task's own
        ResizeWetnessArrays(2);
        t.Wetnesses.Name[2] = QStringLiteral("[X<1>]");
        t.Wetnesses.Type[2] = QStringLiteral("F");
        t.GeneratedWetnessCount = 1;
        t.HeatNodes.StreamVars.Resize(1, 2, 4);
        const int columns[] = {kModelH2OTP, 1, 1, 1, 0};
        for (int c = 0; c <= 4; ++c) {
            t.HeatNodes.StreamVars(1, 1, c) = columns[c];
            t.Exchangers.HotOut(1, c) = columns[c];
        }
    }
};

TEST_F(TerminalStates, ExchangerTerminalTexts)
{
    TerminalState s;
    QString terminal = QStringLiteral(" ho ");
    ASSERT_TRUE(GetExchangerTerminalState(1, terminal, false, s));
    EXPECT_EQ(terminal, QStringLiteral("HO"));
    EXPECT_EQ(s.code, kModelH2OTP);
    EXPECT_EQ(s.T, 450.0);
    EXPECT_EQ(s.X, 0.5);
    EXPECT_EQ(s.wetnessVariable, 1);
    TerminalState untouched;
    untouched.code = 99;
    QString other = QStringLiteral("HX");
    EXPECT_FALSE(GetExchangerTerminalState(1, other, false, untouched));
    EXPECT_EQ(untouched.code, 99);
}

TEST_F(TerminalStates, GeneratedEntropyIsFilledOnceAndCached)
{
    bool failed = true;
    const double expected = GetWaterEntropyAveraged(kModelH2OTP, 450.0, gTask.Pressures.CalculatedValue[1], 0.5, failed);
    ASSERT_FALSE(failed);
    double value = 0;
    const TerminalState s = GetNodeTerminalWetness(1, 1, false, value);
    EXPECT_EQ(s.generatedVariable, 2);
    EXPECT_EQ(gTask.HeatNodes.StreamVars(1, 1, kEndGeneratedWetness), 2);
    EXPECT_DOUBLE_EQ(value, expected);
    EXPECT_DOUBLE_EQ(gTask.Wetnesses.CalculatedValue[2], expected);
    EXPECT_EQ(gTask.Wetnesses.Type[2], QStringLiteral("N"));
    // a stored value is read, not recomputed
    gTask.Wetnesses.CalculatedValue[2] = 1234.0;
    TerminalState e;
    QString terminal = QStringLiteral("HO");
    ASSERT_TRUE(GetExchangerTerminalWetness(1, terminal, false, e, value));
    EXPECT_EQ(value, 1234.0);
    // above the critical pressure there is no wetness variable
    gTask.Pressures.CalculatedValue[1] = 2.5e7;
    const TerminalState above = GetNodeTerminalWetness(1, 1, false, value);
    EXPECT_EQ(above.wetnessVariable, 0);
    EXPECT_EQ(value, -1.0);
}

TEST_F(TerminalStates, GeneratedEntropyThatFailsIsAFailure)
{
    // no water state at -5 K and -1 Pa: no entropy, and no made-up value in its place
    const double P = gTask.Pressures.CalculatedValue[1];
    gTask.Temperatures.CalculatedValue[1] = -5.0;
    gTask.Pressures.CalculatedValue[1] = -1.0;
    gCalcError = CalcErrorContext {};
    double value = 0;
    const TerminalState s = GetNodeTerminalWetness(1, 1, false, value);
    EXPECT_TRUE(s.entropyFailed);
    EXPECT_EQ(s.generatedVariable, 2);
    EXPECT_EQ(value, -1.0);
    EXPECT_NE(gCalcError.ErrorCode, 0);
    EXPECT_EQ(gTask.Wetnesses.CalculatedValue[2], 0.0);  // nothing stored
    EXPECT_EQ(gTask.Wetnesses.Type[2], QStringLiteral("F"));
    // the terminal then has no enthalpy
    bool failed = false;
    EXPECT_EQ(GetNodeTerminalEnthalpy(1, 1, 1, false, failed), 0.0);
    EXPECT_TRUE(failed);
    TerminalState e;
    QString terminal = QStringLiteral("HO");
    ASSERT_TRUE(GetExchangerTerminalWetness(1, terminal, false, e, value));
    EXPECT_TRUE(e.entropyFailed);
    // a state that has one is no failure
    gTask.Temperatures.CalculatedValue[1] = 450.0;
    gTask.Pressures.CalculatedValue[1] = P;
    EXPECT_FALSE(GetNodeTerminalWetness(1, 1, false, value).entropyFailed);
    EXPECT_GT(value, 0.0);
}

TEST_F(TerminalStates, BasisFactorsByTaskBasis)
{
    StreamBasisFactors f = GetNodeStreamBasisFactors(1, 1, 1);
    EXPECT_EQ(f.molarMass, 1.0);  // mass task
    EXPECT_EQ(f.density, 1.0);
    gTask.BalanceBasis = 1;
    gTask.Components.ConcCalculated(1, 1) = 1.0;
    f = GetNodeStreamBasisFactors(1, 1, 1);
    EXPECT_NEAR(f.molarMass, 18.015, 1e-9);
    EXPECT_FALSE(f.failed);
    EXPECT_NEAR(GetExchangerStreamBasisFactors(1, QStringLiteral("ho")).molarMass, 18.015, 1e-9);
    // the cold side is an energy stream
    EXPECT_EQ(GetExchangerStreamBasisFactors(1, QStringLiteral("CI")).molarMass, 1.0);
}

}  // namespace
}  // namespace voran
