// Run-log warnings after a converged run for forced-phase water methods at
// exchanger and heat-node terminals and in the property calls of model
// equations.

#include "core/config/app_state.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/phase_check.h"
#include "properties/water/water_properties.h"
#include "solver/equation_system.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class PhaseCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        gAppState = AppState {};
        gAppState.LibraryMode = true;  // the English words
        gCalcError = CalcErrorContext {};
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 2;
        t.Nodes.Count = 1;
        t.Temperatures.Count = 2;
        t.Pressures.Count = 1;
        t.Exchangers.Count = 1;
        t.HeatNodes.Count = 1;
        t.Equations.Count = 1;
        ResizeModelArrays();
        t.Streams.Name[1] = QStringLiteral("FEED");
        t.Streams.Name[2] = QStringLiteral("DRAIN");
        t.Temperatures.CalculatedValue[1] = 500.0;  // steam at 1 bar
        t.Temperatures.CalculatedValue[2] = 300.0;  // water at 1 bar
        t.Pressures.CalculatedValue[1] = 1e5;
        t.Exchangers.Id[1] = QStringLiteral("E1");
        t.Exchangers.Balancing[1] = 1;
        t.Exchangers.HotStream[1] = 1;
        t.Exchangers.ColdStream[1] = 2;
        // hot inlet forced liquid at a vapour state, cold inlet liquid and right
        setTerminal(t.Exchangers.HotIn, kModelH2OLTP, 1);
        setTerminal(t.Exchangers.ColdIn, kModelH2OLTP, 2);
        t.Equations.Name[1] = QStringLiteral("U1");
        t.Equations.Kind[1] = 1;
        gSolver.HeatBalance = 1;
        gSolver.Iteration = 4;
        gRunFiles.RunLog = test::freshFolder(QStringLiteral("PHASELOG")) + QStringLiteral("RUN.LOG");
    }
    void TearDown() override
    {
        gRunFiles.RunLog.clear();
        gSolver.HeatBalance = 0;
        gSolver.Iteration = 0;
        gAppState = AppState {};
        gCalcError = CalcErrorContext {};
    }
    static void setTerminal(Table2D<int>& terminal, int code, int temperature)
    {
        terminal(1, kEndFunction) = code;
        terminal(1, kEndTemperature) = temperature;
        terminal(1, kEndPressure) = 1;
    }
    static QString log() { return QString::fromUtf8(test::readFile(gRunFiles.RunLog)); }
};

TEST_F(PhaseCheck, ExchangerTerminalsAndEquationCalls)
{
    // a vapour density call on the liquid state
    gTask.Equations.Code[1] = QStringLiteral("[V<1>] - [WD5<2:1:0>] * 2");
    CheckStreamPhase();
    const QString text = log();
    EXPECT_EQ(text.count(QStringLiteral("#32")), 1) << text.toStdString();  // not liquid: the exchanger's hot inlet
    EXPECT_TRUE(text.contains(QStringLiteral("E1"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("#33")), 1) << text.toStdString();  // not vapour: the equation's call
    EXPECT_TRUE(text.contains(QStringLiteral("T - TE = ")));
    EXPECT_EQ(gCalcError.Silent, 0);
}

TEST_F(PhaseCheck, NothingWithoutHeatBalanceOrForcedPhase)
{
    gSolver.HeatBalance = 0;
    gTask.Equations.Code[1] = QStringLiteral("[WD4<2:1:0>] + [F2<1:-3:1:1:0>]");  // liquid on liquid; no forced phase
    gCalcError.Silent = 1;
    CheckStreamPhase();
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
    EXPECT_EQ(gCalcError.Silent, 1);  // restored
}

}  // namespace
}  // namespace voran
