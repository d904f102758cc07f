// Energy rows of heat nodes and exchangers, compared with the rows and
// derivatives written out by hand, and small reconciliations whose energy
// balances close after the run.

#include "solver/assembly.h"
#include "solver/equation_system.h"
#include "solver/equations/exchanger_balances.h"
#include "solver/equations/kept_terms.h"
#include "solver/equations/kinetic_energy.h"
#include "equations/kernel/mean_temperature_difference.h"
#include "solver/preparation.h"
#include "solver/solve.h"

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/water/saturation_line.h"
#include "properties/water/water_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace voran {
namespace {

struct StreamRow {
    const char* type;
    int from, to;
    double value, tolerance;
    int energy = 0;
};

struct VariableRow {
    const char* type;
    double value, tolerance;
};

void fillList(VariableList& list, const std::vector<VariableRow>& rows)
{
    list.Count = static_cast<int>(rows.size());
    for (int i = 1; i <= list.Count; ++i) {
        const VariableRow& r = rows[static_cast<std::size_t>(i - 1)];
        list.Name[i] = QStringLiteral("V%1").arg(i);
        list.Type[i] = QString::fromLatin1(r.type);
        list.MeasuredValue[i] = r.value;
        list.MaxError[i] = r.tolerance;
    }
}

// A task with one balanced node (1) in internal units: mass basis, heat
// balance on, the given streams, temperatures and pressures.
void buildTask(const std::vector<StreamRow>& streams, const std::vector<VariableRow>& temperatures,
               const std::vector<VariableRow>& pressures)
{
    BuildFixedWords();
    gTask = gTaskEmpty;
    gSolver = gSolverEmpty;
    gSolver.HeatBalance = 1;
    gSolver.EPSA = 1e-14;
    const int n = static_cast<int>(streams.size());
    ResizeStreamArrays(n);
    ResizeNodeArrays(1);
    ResizeTemperatureArrays(static_cast<int>(temperatures.size()));
    ResizePressureArrays(static_cast<int>(pressures.size()));
    ResizeWetnessArrays(1);
    gTask.Streams.Count = n;
    gTask.Nodes.Count = 1;
    gTask.Nodes.Balancing[1] = 1;
    gTask.Nodes.Id[1] = QStringLiteral("NODE");
    gTask.PeriodFactor = 1;
    for (int i = 1; i <= n; ++i) {
        const StreamRow& r = streams[static_cast<std::size_t>(i - 1)];
        gTask.Streams.Name[i] = QStringLiteral("S%1").arg(i);
        gTask.Streams.Type[i] = QString::fromLatin1(r.type);
        gTask.Streams.MeasuredValue[i] = r.value;
        gTask.Streams.MaxError[i] = r.tolerance;
        gTask.FromNode[i] = r.from;
        gTask.ToNode[i] = r.to;
        gTask.Energy[i] = r.energy;
        gTask.Master[i] = i;
    }
    gTask.EnergyCount = 0;
    fillList(gTask.Temperatures, temperatures);
    fillList(gTask.Pressures, pressures);
    BuildNodeIncidence();
}

// Position of a stream in node 1's stream list.
int positionOf(int stream)
{
    for (int k = 1; k <= gTask.Nodes.StreamCount[1]; ++k)
        if (std::abs(gTask.Nodes.Streams.At(1, k)) == stream)
            return k;
    return 0;
}

// Heat node 1 at node 1; terminals: stream -> (method, T, P, X).
void addHeatNode(const std::vector<std::array<int, 5>>& terminals)
{
    ResizeHeatNodeArrays(1);
    gTask.HeatNodes.Count = 1;
    gTask.HeatNodes.Node[1] = 1;
    ResizeHeatNodeStreamTable(1, gTask.Streams.Count);
    for (const std::array<int, 5>& t : terminals) {
        const int k = positionOf(t[0]);
        for (int c = 0; c < 4; ++c)
            gTask.HeatNodes.StreamVars(1, k, c) = t[static_cast<std::size_t>(c) + 1];
    }
}

// User heat function 1 of type 1: cp = a1 + a2 t (kJ/kg/K, t in C), 10 kJ/kg at 0 C.
constexpr double kA1 = 4.2, kA2 = 0.002, kA4 = 10.0;
void addHeatFunction()
{
    ResizeHeatFunctionArrays(1);
    gTask.HeatFunctions.Count = 1;
    gTask.HeatFunctions.Name[1] = QStringLiteral("HF1");
    gTask.HeatFunctions.Coef(1, 0) = 1;
    gTask.HeatFunctions.Coef(1, 1) = kA1;
    gTask.HeatFunctions.Coef(1, 2) = kA2;
    gTask.HeatFunctions.Coef(1, 4) = kA4;
}

double functionEnthalpy(double T)
{
    const double t = T - 273.15;
    return 1000.0 * (kA4 + kA1 * t + kA2 * t * t / 2.0);
}

double water(double T, double P)
{
    double latent = 0.0;
    bool failed = false;
    int region = 0;
    const double h = GetWaterEnthalpy(-3, T, P, 0.0, latent, failed, region);
    EXPECT_FALSE(failed);
    return h;
}

double dWaterdT(double T, double P) { return (water(T + 0.01, P) - water(T - 0.01, P)) / 0.02; }
double dWaterdP(double T, double P) { return (water(T, P + 100.0) - water(T, P - 100.0)) / 200.0; }

const engine::SparseJacobian& assemble()
{
    EXPECT_EQ(BilEqp(), 0);
    return gSolver.Jacobian;
}

// A run over the task in internal units, without listing.
int solve()
{
    gAppState.LibraryMode = true;
    gSolver.ITERMAX = 30;
    gSolver.QXB = 1e-6;
    gSolver.QEB = 1e-3;
    gSolver.SQP = 1;
    const int rc = Solve(nullptr, 0);
    gAppState.LibraryMode = false;
    return rc;
}

double x(int row, int column) { return engine::entryValue(gSolver.Jacobian.measuredRow(row), column); }
double y(int row, int column) { return engine::entryValue(gSolver.Jacobian.unmeasuredRow(row), column); }

TEST(HeatNodeRows, WaterStreamsAndAnEnergyStreamAsWrittenByHand)
{
    // S1 water in 10 kg/s at T1 300 K; S2 water out (unmeasured) at T2 320 K;
    // S3 energy stream in, 1 MW; one pressure P1 5 bar at both terminals.
    buildTask({{"M", 0, 1, 10.0, 0.2}, {"N", 1, 0, 10.0, 0.0}, {"M", 0, 1, 1e6, 5e4, 1}},
              {{"M", 300.0, 1.0}, {"M", 320.0, 1.0}}, {{"M", 5e5, 1e4}});
    addHeatNode({{1, -3, 1, 1, 0}, {2, -3, 2, 1, 0}});
    ASSERT_EQ(Prepare(), 0);
    // X: S1, S3, T1, T2, P1; Y: S2. Mass row and energy row.
    EXPECT_EQ(gSolver.MeasuredCount, 5);
    EXPECT_EQ(gSolver.UnmeasuredCount, 1);
    EXPECT_EQ(gSolver.EquationCount, 2);
    EXPECT_EQ(UnbuiltEquationFamily(), QString());

    const engine::SparseJacobian& j = assemble();
    ASSERT_EQ(j.rowCount(), 2);
    const double P = 5e5, h1 = water(300.0, P), h2 = water(320.0, P);
    EXPECT_NEAR(j.residual(1), 10.0 * h1 - 10.0 * h2 + 1e6, 1e-6);
    EXPECT_DOUBLE_EQ(x(1, 0), h1);    // flow S1
    EXPECT_DOUBLE_EQ(y(1, 0), -h2);   // flow S2
    EXPECT_DOUBLE_EQ(x(1, 1), 1.0);   // the energy stream: its sign, nothing else
    EXPECT_NEAR(x(1, 2), 10.0 * dWaterdT(300.0, P), 1e-4 * 10.0 * dWaterdT(300.0, P) * 2);
    EXPECT_NEAR(x(1, 3), -10.0 * dWaterdT(320.0, P), 1e-4 * 10.0 * dWaterdT(320.0, P) * 2);
    // One entry for the shared pressure: the sum of both terminals' terms.
    const double dP = 10.0 * (dWaterdP(300.0, P) - dWaterdP(320.0, P));
    EXPECT_NEAR(x(1, 4), dP, 1e-3 * std::fabs(10.0 * dWaterdP(300.0, P)));
    EXPECT_EQ(j.measuredRow(1).size(), 5u);
    EXPECT_EQ(gSolver.FailedEnergyTerms, 0);

    // The residual pass writes the same residual.
    ASSERT_EQ(RHS(), 0);
    EXPECT_EQ(gSolver.EquationCount, 2);
    EXPECT_NEAR(gSolver.RHS[2], 10.0 * h1 - 10.0 * h2 + 1e6, 1e-6);
}

TEST(HeatNodeRows, UserHeatFunctionHasOnlyATemperatureDerivative)
{
    // S1 in 5 kg/s at 350 K, S2 out 5 kg/s at 330 K (unmeasured T), both
    // with heat function 1 and a pressure and a wetness variable that the
    // function does not use; S3 heat leaving, unmeasured.
    buildTask({{"M", 0, 1, 5.0, 0.1}, {"M", 1, 0, 5.0, 0.1}, {"N", 1, 0, 2e5, 0.0, 1}},
              {{"M", 350.0, 1.0}, {"N", 330.0, 0.0}}, {{"M", 3e5, 1e4}});
    gTask.Wetnesses.Count = 1;
    gTask.Wetnesses.Type[1] = QStringLiteral("M");
    gTask.Wetnesses.MeasuredValue[1] = 0.5;
    gTask.Wetnesses.MaxError[1] = 0.1;
    addHeatFunction();
    addHeatNode({{1, 1, 1, 1, 1}, {2, 1, 2, 1, 1}});
    ASSERT_EQ(Prepare(), 0);
    // X: S1, S2, T1, P1, X1; Y: S3, T2.
    const engine::SparseJacobian& j = assemble();
    const double h1 = functionEnthalpy(350.0), h2 = functionEnthalpy(330.0);
    EXPECT_NEAR(j.residual(1), 5.0 * h1 - 5.0 * h2 - 2e5, 1e-6);
    EXPECT_DOUBLE_EQ(x(1, 0), h1);
    EXPECT_DOUBLE_EQ(x(1, 1), -h2);
    EXPECT_DOUBLE_EQ(y(1, 0), -1.0);
    // Forward differences of a quadratic: cp at T + step / 2.
    const double step1 = 350.0 / 20000.0, step2 = 330.0 / 20000.0;
    EXPECT_NEAR(x(1, 2), 5.0 * 1000.0 * (kA1 + kA2 * (76.85 + step1 / 2)), 1e-5);
    EXPECT_NEAR(y(1, 1), -5.0 * 1000.0 * (kA1 + kA2 * (56.85 + step2 / 2)), 1e-5);
    EXPECT_EQ(x(1, 3), 0.0);  // no pressure derivative
    EXPECT_EQ(x(1, 4), 0.0);  // no wetness derivative
    EXPECT_EQ(j.measuredRow(1).size(), 3u);
}

TEST(HeatNodeRows, NoRowWithoutHeatBalanceOrForANodeThatIsNotBalanced)
{
    struct Case {
        int heatBalance, balancing, rows;
    };
    for (const Case c : {Case{1, 1, 2}, Case{0, 1, 1}, Case{1, 0, 0}}) {
        buildTask({{"M", 0, 1, 5.0, 0.1}, {"M", 1, 0, 5.0, 0.1}}, {{"M", 350.0, 1.0}, {"M", 330.0, 1.0}}, {});
        addHeatFunction();
        addHeatNode({{1, 1, 1, 0, 0}, {2, 1, 2, 0, 0}});
        gSolver.HeatBalance = c.heatBalance;
        gTask.Nodes.Balancing[1] = c.balancing;
        ASSERT_EQ(Prepare(), 0);
        EXPECT_EQ(gSolver.EquationCount, c.rows);
        if (c.rows > 0) {
            assemble();
            EXPECT_EQ(gSolver.Jacobian.rowCount(), c.rows);
        }
    }
}

TEST(HeatNodeRows, KineticEnergyOfAStreamInAPipe)
{
    // 10 kg/s of water at 1000 kg/m3 in a pipe of 0.1 m: v = 4 m / (rho pi D^2).
    const double v = 4.0 * 10.0 / (1000.0 * 3.14159265358979 * 0.01);
    EXPECT_NEAR(GetSpecificKineticEnergy(10.0, 1000.0, 0.1), v * v / 2.0, 1e-9);
    EXPECT_EQ(GetSpecificKineticEnergy(10.0, 0.0, 0.1), 0.0);
    EXPECT_EQ(GetSpecificKineticEnergy(10.0, 1000.0, 0.0), 0.0);
}

TEST(HeatNodeRows, StreamInAPipeCarriesItsKineticEnergy)
{
    // S1 water in, 10 kg/s through a pipe of 0.05 m; S2 out without pipe.
    buildTask({{"M", 0, 1, 10.0, 0.2}, {"M", 1, 0, 10.0, 0.2}}, {{"M", 300.0, 1.0}}, {{"M", 5e5, 1e4}});
    gTask.Diameter[1].Value = 0.05;
    addHeatNode({{1, -3, 1, 1, 0}, {2, -3, 1, 1, 0}});
    ASSERT_EQ(Prepare(), 0);
    double density = 0.0;
    bool failed = true;
    const double e = GetTerminalKineticEnergy(1, 1, positionOf(1), 1.0, density, failed, false);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(density, 996.5, 0.5);
    const double v = 4.0 * 10.0 / (density * 3.14159265358979 * 0.05 * 0.05);
    EXPECT_NEAR(e, v * v / 2.0, 1e-9);
    const double h = water(300.0, 5e5);
    const engine::SparseJacobian& j = assemble();
    EXPECT_NEAR(j.residual(1), 10.0 * (h + e) - 10.0 * h, 1e-6);
    // F e grows with the cube of the flow.
    EXPECT_NEAR(x(1, 0), h + 3.0 * e, 1e-9);
    EXPECT_DOUBLE_EQ(x(1, 1), -h);
}

TEST(HeatNodeRows, TerminalThatCannotBeEvaluatedIsCountedAndTheRunDoesNotSolve)
{
    // S2's heat function has a type that does not exist.
    buildTask({{"M", 0, 1, 5.0, 0.1}, {"M", 1, 0, 5.0, 0.1}, {"M", 1, 0, 1e5, 1e4, 1}},
              {{"M", 350.0, 1.0}, {"M", 330.0, 1.0}}, {});
    addHeatFunction();
    ResizeHeatFunctionArrays(2);
    gTask.HeatFunctions.Count = 2;
    gTask.HeatFunctions.Coef(2, 0) = 99;
    addHeatNode({{1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}});
    ASSERT_EQ(Prepare(), 0);
    const engine::SparseJacobian& j = assemble();
    EXPECT_EQ(gSolver.FailedEnergyTerms, 1);
    EXPECT_NEAR(j.residual(1), 5.0 * functionEnthalpy(350.0) - 1e5, 1e-6);
    EXPECT_EQ(y(1, 0), 0.0);
    EXPECT_EQ(x(1, 1), 0.0);  // no flow derivative of the failed terminal
    ASSERT_EQ(solve(), 0);
    EXPECT_EQ(gSolver.SolvedFlag, 0);
    EXPECT_EQ(gSolver.TooManyIterations, -1);
}

TEST(HeatNodeRows, TwoTerminalsSharingTheirVariablesMakeOneStateVariable)
{
    // Two water terminals of H2O(T,P) with the same T, P and wetness variables.
    buildTask({{"M", 0, 1, 5.0, 0.1}, {"M", 1, 0, 5.0, 0.1}}, {{"M", 400.0, 1.0}}, {{"M", 2e5, 1e4}});
    gTask.Wetnesses.Count = 1;
    gTask.Wetnesses.Type[1] = QStringLiteral("N");
    gTask.Wetnesses.MeasuredValue[1] = 0.5;
    addHeatNode({{1, -3, 1, 1, 1}, {2, -3, 1, 1, 1}});
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(gTask.GeneratedWetnessCount, 1);
    EXPECT_EQ(gTask.Wetnesses.Name[2], QStringLiteral("[X<1>]"));
    EXPECT_EQ(gTask.Wetnesses.Description[2], QStringLiteral("[X<1>]-[XPS<1:2>]&[T<1>]-[TPS<1:2>]"));
    EXPECT_GT(gTask.Wetnesses.MeasuredValue[2], 1000.0);
    EXPECT_EQ(UnbuiltEquationFamily(), QString());
}

// The rows of an assembly: residuals and entries, to compare to the bit.
struct AssembledRows {
    std::vector<double> residuals;
    std::vector<std::vector<std::pair<int, double>>> x, y;
    int failedTerms = 0;
    bool operator==(const AssembledRows&) const = default;
};
AssembledRows assembledRows()
{
    const engine::SparseJacobian& j = assemble();
    AssembledRows rows{j.residuals(), {}, {}, gSolver.FailedEnergyTerms};
    auto entries = [](const engine::SparseRow& row) {
        std::vector<std::pair<int, double>> out;
        for (const engine::SparseEntry& e : row)
            out.emplace_back(e.column, e.value);
        return out;
    };
    for (int r = 0; r < j.rowCount(); ++r) {
        rows.x.push_back(entries(j.measuredRow(r)));
        rows.y.push_back(entries(j.unmeasuredRow(r)));
    }
    return rows;
}

// The energy rows of the prepared task, assembled alone, after a residual
// pass of a run at the same values, and after passes whose values changed
// before the assembly (temperature 1 moved by 5 K; a row whose terms all
// failed stays 0).
void expectAssemblyAfterResidualPassAsAlone(int failedTerms, bool rowsMove = true)
{
    ASSERT_EQ(Prepare(), 0);
    const AssembledRows alone = assembledRows();
    EXPECT_EQ(alone.failedTerms, failedTerms);

    // In a run, after the residual pass at the same values: the same rows to
    // the bit, a failed term counted again. The terms are taken once.
    AssembledRows changed;
    {
        const TermsKeptInRun run;
        ASSERT_EQ(RHS(), 0);
        EXPECT_EQ(assembledRows(), alone);
        gTask.Temperatures.CalculatedValue[1] += 5.0;
        changed = assembledRows();
        EXPECT_EQ(changed.residuals != alone.residuals, rowsMove);
    }
    EXPECT_EQ(assembledRows(), changed);

    // Outside a run the residual pass keeps nothing, and a run keeps nothing
    // beyond its end.
    gTask.Temperatures.CalculatedValue[1] -= 5.0;
    ASSERT_EQ(RHS(), 0);
    gTask.Temperatures.CalculatedValue[1] += 5.0;
    EXPECT_EQ(assembledRows(), changed);
    ASSERT_EQ(solve(), 0);
    gTask.Temperatures.CalculatedValue[1] += 5.0;
    const AssembledRows afterRun = assembledRows();
    EXPECT_EQ(assembledRows(), afterRun);
}

TEST(HeatNodeRows, AssemblyAfterAResidualPassWritesTheRowsOfTheValuesItFinds)
{
    // Water terminals, a heat function and a terminal that cannot be
    // evaluated (heat function 2 has a type that does not exist).
    buildTask({{"M", 0, 1, 10.0, 0.2}, {"N", 1, 0, 10.0, 0.0}, {"M", 1, 0, 2.0, 0.1}, {"M", 0, 1, 1e6, 5e4, 1}},
              {{"M", 300.0, 1.0}, {"M", 320.0, 1.0}, {"M", 330.0, 1.0}}, {{"M", 5e5, 1e4}});
    addHeatFunction();
    ResizeHeatFunctionArrays(2);
    gTask.HeatFunctions.Count = 2;
    gTask.HeatFunctions.Coef(2, 0) = 99;
    addHeatNode({{1, -3, 1, 1, 0}, {2, -3, 2, 1, 0}, {3, 2, 3, 0, 0}});
    expectAssemblyAfterResidualPassAsAlone(1);
}

// Exchanger 1: hot stream 1 (water, HI T1 400 K, HO T2 350 K, one pressure
// P1 at both), cold stream 2 (heat function, CI T3 300 K, CO T4 330 K).
void buildExchanger(double hotFlow, double coldFlow)
{
    buildTask({{"M", 0, 0, hotFlow, 0.2}, {"M", 0, 0, coldFlow, 0.4}},
              {{"M", 400.0, 1.0}, {"M", 350.0, 1.0}, {"M", 300.0, 1.0}, {"N", 330.0, 0.0}}, {{"M", 5e5, 1e4}});
    gTask.Nodes.Balancing[1] = 0;
    addHeatFunction();
    ResizeExchangerArrays(1);
    ExchangerList& e = gTask.Exchangers;
    e.Count = 1;
    e.Id[1] = QStringLiteral("E1");
    e.Balancing[1] = 1;
    e.HotStream[1] = 1;
    e.ColdStream[1] = 2;
    const int hi[] = {-3, 1, 1, 0}, ho[] = {-3, 2, 1, 0}, ci[] = {1, 3, 0, 0}, co[] = {1, 4, 0, 0};
    for (int c = 0; c < 4; ++c) {
        e.HotIn(1, c) = hi[c];
        e.HotOut(1, c) = ho[c];
        e.ColdIn(1, c) = ci[c];
        e.ColdOut(1, c) = co[c];
    }
}

TEST(ExchangerRows, SideBalancesAndDerivativesAsWrittenByHand)
{
    buildExchanger(10.0, 20.0);
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(gSolver.EquationCount, 1);
    // X: S1, S2, T1, T2, T3, P1; Y: T4.
    const engine::SparseJacobian& j = assemble();
    ASSERT_EQ(j.rowCount(), 1);
    const double P = 5e5;
    const double hot = water(400.0, P) - water(350.0, P);
    const double cold = functionEnthalpy(300.0) - functionEnthalpy(330.0);
    EXPECT_NEAR(j.residual(0), 10.0 * hot + 20.0 * cold, 1e-6);
    EXPECT_DOUBLE_EQ(x(0, 0), hot);
    EXPECT_DOUBLE_EQ(x(0, 1), cold);
    EXPECT_NEAR(x(0, 2), 10.0 * dWaterdT(400.0, P), 2e-4 * 10.0 * dWaterdT(400.0, P));
    EXPECT_NEAR(x(0, 3), -10.0 * dWaterdT(350.0, P), 2e-4 * 10.0 * dWaterdT(350.0, P));
    EXPECT_NEAR(x(0, 4), 20.0 * 1000.0 * (kA1 + kA2 * (26.85 + 300.0 / 40000.0)), 1e-4);
    EXPECT_NEAR(y(0, 0), -20.0 * 1000.0 * (kA1 + kA2 * (56.85 + 330.0 / 40000.0)), 1e-4);
    // The pressure at both hot terminals: one derivative of the side, not two.
    const double dP = 10.0 * (dWaterdP(400.0, P) - dWaterdP(350.0, P));
    EXPECT_NEAR(x(0, 5), dP, 1e-2 * std::fabs(dP));

    bool failed = true;
    EXPECT_NEAR(GetExchangerHotEnthalpyChange(1, true, failed), hot, 1e-6);
    EXPECT_FALSE(failed);
}

TEST(ExchangerRows, AssemblyAfterAResidualPassWritesTheRowsOfTheValuesItFinds)
{
    buildExchanger(10.0, 20.0);
    expectAssemblyAfterResidualPassAsAlone(0);
    // A side that cannot be evaluated: the exchanger's row is evaluated
    // again by the assembly and counted.
    buildExchanger(10.0, 20.0);
    gTask.HeatFunctions.Coef(1, 0) = 99;
    expectAssemblyAfterResidualPassAsAlone(1, false);
}

TEST(ExchangerRows, BalancedExchangerHasNoResidual)
{
    // Cold flow such that the cold side takes up what the hot side gives.
    const double P = 5e5;
    const double hot = water(400.0, P) - water(350.0, P);
    const double cold = functionEnthalpy(330.0) - functionEnthalpy(300.0);
    buildExchanger(10.0, 10.0 * hot / cold);
    ASSERT_EQ(Prepare(), 0);
    EXPECT_NEAR(assemble().residual(0), 0.0, 1e-6);
    gTask.Exchangers.Balancing[1] = 0;
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(gSolver.EquationCount, 0);
}

TEST(MeanTemperatureDifference, CasesWorkedOutByHand)
{
    EXPECT_NEAR(GetLogMeanDifference(50.0, 40.0), 10.0 / std::log(1.25), 1e-12);
    EXPECT_DOUBLE_EQ(GetLogMeanDifference(30.0, 30.5), 30.25);
    EXPECT_DOUBLE_EQ(GetLogMeanDifference(0.05, 20.0), 10.025);
    // Pure counter-current flow, and a cold side that hardly changes.
    EXPECT_EQ(GetLmtdCorrectionFactor(100, 60, 20, 50, 0), 1.0);
    EXPECT_EQ(GetLmtdCorrectionFactor(100, 60, 20, 20.0005, 1), 1.0);
    // One shell: R = 4/3, P = 3/8, S = 5/3; A = 5 ln 1.25, B = 3.5.
    EXPECT_NEAR(GetLmtdCorrectionFactor(100, 60, 20, 50, 1), 5.0 * std::log(1.25) / std::log(3.5), 1e-12);
    EXPECT_NEAR(GetLmtdCorrectionFactor(100, 60, 20, 50, 1) * GetLogMeanDifference(50, 40), 39.91, 0.005);
    // R = 1, two shells, P = 0.5: the per-shell effectiveness is 1/3.
    const double p1 = 1.0 / 3.0, s = std::sqrt(2.0);
    const double b = (2.0 - 2.0 * p1 + p1 * s) / (2.0 - 2.0 * p1 - p1 * s);
    EXPECT_NEAR(GetLmtdCorrectionFactor(100, 50, 0, 50, 2), s * p1 / (1 - p1) / std::log(b), 1e-12);
    // More shells come closer to counter-current flow.
    EXPECT_GT(GetLmtdCorrectionFactor(100, 60, 20, 50, 2), GetLmtdCorrectionFactor(100, 60, 20, 50, 1));
    // Near the limit of one shell (R = 1, P = 0.55: F = 0.66): the lowest factor.
    EXPECT_EQ(GetLmtdCorrectionFactor(100, 45, 0, 55, 1), 0.75);
    bool accepted = false;
    EXPECT_NEAR(GetApproximateLmtdCorrectionFactor(100, 60, 20, 50, 1, accepted), 0.9547, 1e-12);
    EXPECT_TRUE(accepted);
}

TEST(EnergyReconciliation, HeatNodeBalanceClosesWithinTheTolerances)
{
    // Water 10 kg/s heated from 300 K to 320 K takes about 837 kW; the heat
    // stream says 900 kW. Flows, temperatures and the heat are adjusted.
    buildTask({{"M", 0, 1, 10.0, 0.3}, {"M", 1, 0, 10.1, 0.3}, {"M", 0, 1, 9e5, 5e4, 1}},
              {{"M", 300.0, 1.0}, {"M", 320.0, 1.0}}, {{"M", 5e5, 1e4}});
    addHeatNode({{1, -3, 1, 1, 0}, {2, -3, 2, 1, 0}});
    const TaskModel measured = gTask;
    ASSERT_EQ(solve(), 0);
    EXPECT_EQ(gSolver.SolvedFlag, -1);
    EXPECT_EQ(gSolver.Redundancy, 2);
    const VariableList& s = gTask.Streams;
    const VariableList& T = gTask.Temperatures;
    const double P = gTask.Pressures.CalculatedValue[1];
    EXPECT_NEAR(s.CalculatedValue[1], s.CalculatedValue[2], 1e-6);
    const double energy = s.CalculatedValue[1] * (water(T.CalculatedValue[1], P) - water(T.CalculatedValue[2], P)) +
                          s.CalculatedValue[3];
    EXPECT_NEAR(energy, 0.0, 1.0);
    for (const VariableList* list : {&s, &T})
        for (int i = 1; i <= list->Count; ++i) {
            const VariableList& before = list == &s ? measured.Streams : measured.Temperatures;
            EXPECT_LT(std::fabs(list->CalculatedValue[i] - before.MeasuredValue[i]), before.MaxError[i]) << i;
            EXPECT_NE(list->CalculatedValue[i], before.MeasuredValue[i]) << i;
        }
    EXPECT_GT(gSolver.SumSquares, 0.0);
}

TEST(EnergyReconciliation, WetSteamTerminalIsReconciledThroughItsStateVariable)
{
    // Wet steam (liquid fraction X1, unmeasured) at 2 bar condenses to water at
    // 350 K; the heat leaves through S3.
    buildTask({{"M", 0, 1, 5.0, 0.1}, {"M", 1, 0, 5.0, 0.1}, {"M", 1, 0, 10.8e6, 3e5, 1}},
              {{"M", 393.36, 1.0}, {"M", 350.0, 1.0}}, {{"M", 2e5, 5e3}});
    gTask.Wetnesses.Count = 1;
    gTask.Wetnesses.Name[1] = QStringLiteral("X1");
    gTask.Wetnesses.Type[1] = QStringLiteral("N");
    gTask.Wetnesses.MeasuredValue[1] = 0.2;
    addHeatNode({{1, -3, 1, 1, 1}, {2, -3, 2, 1, 0}});
    ASSERT_EQ(solve(), 0);
    EXPECT_EQ(gSolver.SolvedFlag, -1);
    // The state variable ties the wetness to temperature and pressure: the
    // inlet enthalpy is that of the saturated mixture at the reconciled state.
    const double X = gTask.Wetnesses.CalculatedValue[1];
    const double T1 = gTask.Temperatures.CalculatedValue[1], P = gTask.Pressures.CalculatedValue[1];
    double latent = 0.0;
    bool failed = false;
    int region = 0;
    const double hIn = GetWaterEnthalpy(-1, T1, P, X, latent, failed, region);
    ASSERT_FALSE(failed);
    const VariableList& s = gTask.Streams;
    EXPECT_GT(X, 0.05);
    EXPECT_LT(X, 0.2);
    EXPECT_NEAR(s.CalculatedValue[1] * hIn - s.CalculatedValue[2] * water(gTask.Temperatures.CalculatedValue[2], P) -
                    s.CalculatedValue[3],
                0.0, 1e-4 * s.CalculatedValue[3]);
}

TEST(EnergyReconciliation, ExchangerDutiesAgreeAfterTheRun)
{
    // The hot side gives up about 2.1 MW; the cold flow is unknown.
    buildExchanger(10.0, 20.0);
    gTask.Streams.Type[2] = QStringLiteral("N");
    gTask.Temperatures.Type[4] = QStringLiteral("M");
    gTask.Temperatures.MaxError[4] = 1.0;
    ASSERT_EQ(solve(), 0);
    EXPECT_EQ(gSolver.SolvedFlag, -1);
    bool failed = true;
    const double hot = GetExchangerHotEnthalpyChange(1, false, failed);
    const double cold = GetExchangerColdEnthalpyChange(1, false, failed);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(gTask.Streams.CalculatedValue[1] * hot, -gTask.Streams.CalculatedValue[2] * cold, 1.0);
    EXPECT_NEAR(gTask.Streams.CalculatedValue[2], 10.0 * hot / (functionEnthalpy(330) - functionEnthalpy(300)), 1e-6 * 2e2);
    // The duty is what the cold side took up; without area no coefficient.
    const ExchangerList& e = gTask.Exchangers;
    EXPECT_NEAR(e.HeatDuty[1], -gTask.Streams.CalculatedValue[2] * cold, 1e-6);
    EXPECT_EQ(e.Htc[1], 0.0);
}

TEST(EnergyReconciliation, HeatTransferCoefficientFromDutyAreaAndMeanDifference)
{
    buildExchanger(10.0, 20.0);
    gTask.Streams.Type[2] = QStringLiteral("N");
    gTask.Exchangers.Area[1] = 25.0;
    gTask.Exchangers.TubePasses[1] = 1;
    ASSERT_EQ(solve(), 0);
    const VariableList& T = gTask.Temperatures;
    const double T1 = T.CalculatedValue[1], T2 = T.CalculatedValue[2], t1 = T.CalculatedValue[3],
                 t2 = T.CalculatedValue[4];
    const double lmtd = GetLogMeanDifference(T1 - t2, T2 - t1) * GetLmtdCorrectionFactor(T1, T2, t1, t2, 1);
    const ExchangerList& e = gTask.Exchangers;
    EXPECT_GT(e.HeatDuty[1], 1e6);
    EXPECT_NEAR(e.Htc[1], e.HeatDuty[1] / 25.0 / lmtd, 1e-9 * e.Htc[1]);
}

// A user equation V1 = H2O(T,P) of a wet state: the property call gets the
// same generated state variable as a terminal would (one for the
// combination, also when a heat-node terminal shares it), and the task solves
// with the wetness tied to temperature and pressure.
TEST(EnergyReconciliation, WetPropertyCallOfAUserEquationGetsItsStateVariable)
{
    auto build = [](bool heatNode) {
        // T1 measured 0.6 K above the saturation at the measured 2 bar.
        buildTask({{"M", 0, 1, 5.0, 0.1}, {"M", 1, 0, 5.0, 0.1}}, {{"M", 394.0, 1.0}}, {{"M", 2e5, 5e3}});
        gTask.Wetnesses.Count = 1;
        gTask.Wetnesses.Name[1] = QStringLiteral("X1");
        gTask.Wetnesses.Type[1] = QStringLiteral("M");
        gTask.Wetnesses.MeasuredValue[1] = 0.2;
        gTask.Wetnesses.MaxError[1] = 0.05;
        ResizeAuxiliaryArrays(1);
        gTask.Auxiliaries.Count = 1;
        gTask.Auxiliaries.Name[1] = QStringLiteral("H");
        gTask.Auxiliaries.Type[1] = QStringLiteral("N");
        gTask.Auxiliaries.MeasuredValue[1] = gTask.Auxiliaries.CalculatedValue[1] = 1e6;
        ResizeEquationArrays(1);
        gTask.Equations.Count = 1;
        gTask.Equations.Code[1] = QStringLiteral("[V<1>]-[F<3-:1:1:1>]");
        gTask.Equations.Kind[1] = kEquationBalance;
        gSolver.UserFunctions = 1;
        gSolver.HeatBalance = heatNode ? 1 : 0;
        if (heatNode)
            addHeatNode({{1, -3, 1, 1, 1}, {2, -3, 1, 1, 1}});
    };
    for (const bool heatNode : {false, true}) {
        build(heatNode);
        ASSERT_EQ(Prepare(), 0) << heatNode;
        EXPECT_EQ(gTask.GeneratedWetnessCount, 1) << heatNode;
        EXPECT_EQ(gTask.Wetnesses.Name[2], QStringLiteral("[X<1>]")) << heatNode;
    }

    // An unused equation, or a call without a wetness, has none.
    build(false);
    gTask.Equations.Kind[1] = kEquationBalanceUnused;
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(gTask.GeneratedWetnessCount, 0);
    build(false);
    gTask.Equations.Code[1] = QStringLiteral("[V<1>]-[F<3-:1:1:0>]");
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(gTask.GeneratedWetnessCount, 0);

    build(false);
    ASSERT_EQ(solve(), 0);
    EXPECT_EQ(gSolver.SolvedFlag, -1);
    const double T = gTask.Temperatures.CalculatedValue[1], P = gTask.Pressures.CalculatedValue[1];
    const double X = gTask.Wetnesses.CalculatedValue[1];
    double latent = 0.0;
    bool failed = false;
    int region = 0;
    const double h = GetWaterEnthalpy(-1, T, P, X, latent, failed, region);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(gTask.Auxiliaries.CalculatedValue[1], h, 1e-6 * h);
    int status = 0;
    EXPECT_NEAR(T, GetSaturationTemperature(0, kWaterModelPX, P, failed, status), 1e-3)
        << "the state variable ties the temperature to the saturation at the pressure";
    EXPECT_LT(T, 394.0);
}

}  // namespace
}  // namespace voran
