// Run-log warnings after a converged run for forced-phase water methods at
// exchanger and heat-node terminals and in the property calls of model
// equations.

#include "core/config/app_state.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/water_properties.h"
#include "solver/equation_system.h"
#include "solver/phase_check.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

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
    // Terminal `row` of a terminal table: its method, temperature and pressure 1.
    static void setTerminal(Table2D<int>& terminal, int code, int temperature, int row = 1)
    {
        terminal(row, kEndFunction) = code;
        terminal(row, kEndTemperature) = temperature;
        terminal(row, kEndPressure) = 1;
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

// Streams are visited by name; for each, its exchangers in their order, then
// its heat-node terminals in theirs. Stream 1 "C" is the hot side of E1, the
// cold side of E2 and the second terminal of N1; stream 2 "A" the cold side
// of E1 and the first terminal of N1; stream 3 "B" the hot side of E2.
TEST_F(PhaseCheck, WarningsFollowTheStreamsByNameThenExchangersThenHeatNodes)
{
    TaskModel& t = gTask;
    t.Streams.Count = 3;
    t.Exchangers.Count = 3;
    ResizeModelArrays();
    t.Streams.Name[1] = QStringLiteral("C");
    t.Streams.Name[2] = QStringLiteral("A");
    t.Streams.Name[3] = QStringLiteral("B");
    t.Exchangers.ColdStream[1] = 2;
    t.Exchangers.Id[2] = QStringLiteral("E2");
    t.Exchangers.Balancing[2] = 1;
    t.Exchangers.HotStream[2] = 3;
    t.Exchangers.ColdStream[2] = 1;
    for (int x = 1; x <= 2; ++x) {
        setTerminal(t.Exchangers.HotIn, kModelH2OLTP, 1, x);
        setTerminal(t.Exchangers.ColdIn, kModelH2OLTP, 1, x);
    }
    // A third exchanger that does not balance is never checked.
    t.Exchangers.Id[3] = QStringLiteral("E3");
    t.Exchangers.HotStream[3] = 2;
    setTerminal(t.Exchangers.HotIn, kModelH2OLTP, 1, 3);
    t.Nodes.Id[1] = QStringLiteral("N1");
    t.Nodes.Balancing[1] = 1;
    t.Nodes.StreamCount[1] = 2;
    t.Nodes.Streams(1, 1) = 2;
    t.Nodes.Streams(1, 2) = -1;
    t.HeatNodes.Node[1] = 1;
    for (int k = 1; k <= 2; ++k) {
        t.HeatNodes.StreamVars(1, k, kEndFunction) = kModelH2OLTP;
        t.HeatNodes.StreamVars(1, k, kEndTemperature) = 1;
        t.HeatNodes.StreamVars(1, k, kEndPressure) = 1;
    }
    gTask.Equations.Code[1] = QStringLiteral("[V<1>]");
    CheckStreamPhase();
    QStringList objects;
    const QRegularExpression name(QStringLiteral("\\b(E\\d|N1)\\b"));
    for (auto it = name.globalMatch(log()); it.hasNext();)
        objects.append(it.next().captured(1));
    EXPECT_EQ(objects, QStringList({"E1", "N1", "E2", "E1", "E2", "N1"})) << log().toStdString();
}

}  // namespace
}  // namespace voran
