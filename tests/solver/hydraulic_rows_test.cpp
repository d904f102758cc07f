// The hydraulic rows of small pipe tasks: the pipe loss with elevation and
// pumps, the row and its derivatives against values written out by hand, the
// cases without a row, and a reconciliation of two pipes in series.

#include "solver/assembly.h"
#include "solver/equation_system.h"
#include "solver/equations/hydraulic_equations.h"
#include "solver/equations/pipe_pressure_drop.h"
#include "solver/kernel/pipe_friction.h"
#include "solver/preparation.h"
#include "solver/results/after_run_values.h"
#include "solver/solve.h"

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/water_properties.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

constexpr double kG = 9.80665;
constexpr double kPi = 3.14159265358979;
// Weight of the hydraulic rows: the residual in Pa is multiplied by it, so a mismatch of 50000 Pa
// stands in the row as 0.5.
constexpr double kQnh = 1e-5;

// Type is "F" for fixed, "M" for measured and "N" for unmeasured. The tolerance matters to
// measured values, so the other two kinds leave it at 0.
struct Variable {
    const char* type;
    double value, tolerance = 0.0;
};

void setVariable(VariableList& list, int i, const Variable& v)
{
    // Indices start at 1. Measured and calculated value start out equal, so a function called
    // without a solve sees the given number whichever of the two it reads.
    list.Type[i] = v.type;
    list.MeasuredValue[i] = list.CalculatedValue[i] = v.value;
    list.MaxError[i] = v.tolerance;
}

// Nodes 1..3 with pressure variables P1..P3 and elevations 10, 0, 0 m;
// temperature T1 (293.15 K, fixed); roughness EPS1; auxiliary variables
// V1 density 1000 kg/m3 and V2 viscosity 1E-3 Pa s (fixed). Every pipe is
// 100 m of 0.1 m, at T1, with EPS1, density V1 and viscosity V2. Internal
// units, mass basis, per second.
class PipeTask {
public:
    explicit PipeTask(int streams)
    {
        BuildFixedWords();
        // Both globals are emptied before anything is resized or set, so nothing from an earlier
        // test remains. Emptying them later would throw away the arrays sized below.
        gTask = gTaskEmpty;
        gSolver = gSolverEmpty;
        TaskModel& t = gTask;
        ResizeStreamArrays(streams);
        ResizeNodeArrays(3);
        ResizePressureArrays(3);
        ResizeTemperatureArrays(1);
        ResizeRoughnessArrays(1);
        ResizeAuxiliaryArrays(2);
        t.Streams.Count = streams;
        t.Nodes.Count = t.Pressures.Count = 3;
        t.Temperatures.Count = t.Roughnesses.Count = 1;
        t.Auxiliaries.Count = 2;
        t.InternalUnits = -1;
        t.PeriodFactor = 1.0;
        t.BalanceBasis = 0;
        t.Units.FlowRate = QStringLiteral("KG/S");
        t.Units.Mass = QStringLiteral("KG");
        t.Units.Pressure = QStringLiteral("PA");
        const double z[] = {10.0, 0.0, 0.0};
        for (int n = 1; n <= 3; ++n) {
            t.Nodes.PressureVar[n] = n;
            t.Nodes.Elevation[n] = z[n - 1];
            // Gives 300000, 250000 and 200000 Pa for nodes 1, 2 and 3. Tests that need a measured
            // or unmeasured pressure replace these before Prepare().
            setVariable(t.Pressures, n, {"F", 300000.0 - 50000.0 * (n - 1)});
        }
        setVariable(t.Temperatures, 1, {"F", 293.15});
        setVariable(t.Roughnesses, 1, {"F", 0.0});
        setVariable(t.Auxiliaries, 1, {"F", 1000.0});
        setVariable(t.Auxiliaries, 2, {"F", 1e-3});
        for (int s = 1; s <= streams; ++s) {
            t.Hydraulic[s] = 1;
            t.PipeLength[s] = 100.0;
            t.PipeDiameter[s] = 0.1;
            t.PipeRoughness[s] = 1;
            // Both ends of every pipe point to the same variable T1; the test of the shared
            // temperature relies on this.
            t.PipeTemperature1[s] = t.PipeTemperature2[s] = 1;
            t.Density[s].Variable = 1;
            t.Viscosity[s].Variable = 2;
        }
        gSolver.HydraulicCalculation = 1;
        gSolver.QNH = kQnh;
        gSolver.EPSA = 1e-14;
        gCalcError = CalcErrorContext{};
        gCalcError.Silent = 1;
    }
    // Puts back only the pressure factor, which some tests set to bar. The task and the solver
    // state stay as the test left them until the next PipeTask empties them.
    ~PipeTask() { gFactorPressure = factorPressure_; }

    // Pipe s from node a to node b with the flow variable given.
    void pipe(int s, int a, int b, const Variable& flow)
    {
        // Node number 0 stands for no node at that end, as the cases without a start or end node
        // use it.
        gTask.FromNode[s] = a;
        gTask.ToNode[s] = b;
        setVariable(gTask.Streams, s, flow);
    }

private:
    // Initialised before the constructor body runs, so it holds the factor from before the test
    // changes it.
    double factorPressure_ = gFactorPressure;
};

// The friction drop of 5 kg/s water in the smooth pipe, written out.
double smoothDropAt5()
{
    // 5 kg/s at 1000 kg/m3 is 0.005 m3/s, and 0.01 is the diameter squared, which gives about
    // 0.637 m/s. The Reynolds number is then about 63662, the Blasius friction factor about 0.0199
    // and the drop about 4036 Pa.
    const double v = 4.0 * 0.005 / kPi / 0.01;
    const double re = 0.1 * 1000.0 * v / 1e-3;
    return 0.3164 / std::pow(re, 0.25) * 100.0 / 0.1 * 1000.0 * v * v / 2.0;
}

// Holds its own copy of the Jacobian, so the checks do not depend on what is later done to
// gSolver.
struct Assembled {
    int rows = 0;
    engine::SparseJacobian jacobian;
};

// Builds the hydraulic rows alone. Prepare() has to run first, since the column counts are read
// from gSolver, which the fixture has emptied. The order reset, EqHyS, finish must be kept: the
// rows are added to an empty matrix, which is then finished before it is copied out.
Assembled assemble()
{
    EquationSystem& s = gSolver;
    s.Jacobian.reset(0, s.MeasuredCount, s.UnmeasuredCount);
    s.CurrentEquation = 0;
    int counter = 0;
    // Mode 0 writes the rows and their derivatives; mode -1, used further down, only sums the
    // squared residuals and counts the rows.
    EXPECT_EQ(EqHyS(0, counter), 0);
    EXPECT_EQ(s.Jacobian.finish(s.EPSA), engine::KernelStatus::Ok);
    return {s.CurrentEquation, s.Jacobian};
}

// The loss is friction, signed with the flow, plus density times g times (end minus start
// elevation). A start 10 m above the end gives 1000 * 9.80665 * (0 - 10) = -98066.5 Pa, so a
// negative loss is a gain in pressure.
TEST(PipeLoss, ElevationAndFrictionByHand)
{
    PipeTask task(1);
    struct Case {
        const char* what;
        double flow, zStart, zEnd, expected;
    } cases[] = {
        {"at rest, start 10 m above the end", 0.0, 10.0, 0.0, -98066.5},
        {"at rest, level", 0.0, 0.0, 0.0, 0.0},
        {"at rest, climbing 5 m", 0.0, 0.0, 5.0, 5.0 * 1000.0 * kG},
        {"flowing, descending 10 m", 5.0, 10.0, 0.0, smoothDropAt5() - 98066.5},
        {"reverse flow, level", -5.0, 0.0, 0.0, -smoothDropAt5()},
    };
    for (const Case& c : cases) {
        task.pipe(1, 1, 2, {"M", c.flow, 0.1});
        gTask.Nodes.Elevation[1] = c.zStart;
        gTask.Nodes.Elevation[2] = c.zEnd;
        double density = 0, mass = 0;
        // Starts as true so that the check below proves the function clears it on success.
        bool failed = true;
        // The absolute part of the tolerance is needed for the level pipe at rest, where the
        // expected value is 0 and a relative bound alone would allow nothing.
        EXPECT_NEAR(GetPipePressureLoss(1, density, mass, failed), c.expected, 1e-9 * std::abs(c.expected) + 1e-9)
            << c.what;
        EXPECT_FALSE(failed) << c.what;
        EXPECT_EQ(density, 1000.0) << c.what;
        // The content of the pipe is cross section times length times density, about 785.4 kg, and
        // does not depend on the flow.
        EXPECT_NEAR(mass, kPi * 0.01 / 4.0 * 100.0 * 1000.0, 1e-9) << c.what;
    }
    // At zero velocity the Blasius formula would divide by a zero Reynolds number and then
    // multiply by 0, giving no number. The exact zeros below show that rest is handled apart from
    // it.
    const PipePressureDrop still = [&] {
        task.pipe(1, 1, 2, {"M", 0.0, 0.1});
        return GetPipePressureDrop(1);
    }();
    EXPECT_EQ(still.dropPa, 0.0);
    EXPECT_EQ(still.reynolds, 0.0);
}

TEST(PipeLoss, BalanceBasesWithoutAVolume)
{
    PipeTask task(1);
    task.pipe(1, 1, 2, {"M", 5.0, 0.1});
    const struct {
        int basis;
        bool failed;
    } cases[] = {{3, false}, {4, false}};  // normal volume: flow counts 0; count: no drop
    for (const auto& c : cases) {
        gTask.BalanceBasis = c.basis;
        const PipePressureDrop d = GetPipePressureDrop(1);
        // A drop of 0 is a valid answer on these bases and not a failure: the flag stays false and
        // the density is still filled in.
        EXPECT_EQ(d.dropPa, 0.0) << c.basis;
        EXPECT_EQ(d.failed, c.failed) << c.basis;
        EXPECT_EQ(d.densityKgM3, 1000.0) << c.basis;
    }
}

// The flow is divided among the pumps before it enters the curve, and the result is converted by
// the pressure factor. Two pumps at 4 kg/s see 2 each: 2 - 0.2 + 0.04 = 1.84 bar, or 184000 Pa,
// and the rise is not added up over the pumps.
TEST(PumpRise, HeadCurvePerPump)
{
    PipeTask task(1);
    gFactorPressure = 1e5;  // the head curve in bar
    // 2 - 0.1 Q + 0.01 Q^2 bar per pump.
    for (int k = 0; k < 3; ++k)
        gTask.PumpCoef(1, k) = std::array{2.0, -0.1, 0.01}[static_cast<std::size_t>(k)];
    struct Case {
        const char* what;
        int pumps;
        double flow;
        int energy, stock;
        double expectedPa;
    } cases[] = {
        {"one pump, 4 kg/s", 1, 4.0, 0, 0, (2.0 - 0.4 + 0.16) * 1e5},
        {"two pumps share 4 kg/s", 2, 4.0, 0, 0, (2.0 - 0.2 + 0.04) * 1e5},
        {"reverse flow counts as none", 1, -4.0, 0, 0, 2.0e5},
        {"no pump", 0, 4.0, 0, 0, 0.0},
        {"energy stream", 1, 4.0, 1, 0, 0.0},
        {"stock stream", 1, 4.0, 0, 1, 0.0},
    };
    for (const Case& c : cases) {
        task.pipe(1, 1, 2, {"M", c.flow, 0.1});
        gTask.PumpCount[1] = c.pumps;
        gTask.Energy[1] = c.energy;
        gTask.Stock[1] = c.stock;
        EXPECT_NEAR(GetPumpPressureRise(1), c.expectedPa, 1e-6) << c.what;
    }
}

TEST(HydraulicRows, RowAndDerivativesByHand)
{
    PipeTask task(1);
    // S1 measured 5 kg/s from node 1 (P1 measured) to node 2 (P2 unmeasured).
    task.pipe(1, 1, 2, {"M", 5.0, 0.1});
    // The types must be set before Prepare(), which works out the equations and columns from them.
    // Temperature, roughness, density and viscosity stay fixed and so get no entry in the row.
    setVariable(gTask.Pressures, 1, {"M", 300000.0, 1000.0});
    setVariable(gTask.Pressures, 2, {"N", 250000.0});
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(gSolver.EquationCount, 1);
    const Assembled a = assemble();
    ASSERT_EQ(a.rows, 1);
    ASSERT_EQ(a.jacobian.rowCount(), 1);

    const double drop = smoothDropAt5();
    // The row is start pressure minus end pressure minus loss. Node 1 lies 10 m higher, so the
    // loss is about 4036 - 98066.5 = -94030 Pa, and r is about 50000 + 94030 = 144030 Pa, or
    // 1.4403 after weighting.
    const double r = 300000.0 - 250000.0 - (drop - 10.0 * 1000.0 * kG);
    EXPECT_NEAR(a.jacobian.residual(0), kQnh * r, 1e-12);
    // RHS counts equations from 1, while the Jacobian counts its rows from 0.
    EXPECT_NEAR(gSolver.RHS[1], kQnh * r, 1e-12);
    // X: S1 column 0, P1 column 1; Y: P2 column 0. The drop goes with F^1.75.
    ASSERT_EQ(a.jacobian.measuredRow(0).size(), 2u);
    ASSERT_EQ(a.jacobian.unmeasuredRow(0).size(), 1u);
    // Friction goes with v^2 * v^-0.25, so its slope is 1.75 * drop / F, here about -0.0141 after
    // weighting. The elevation term does not depend on the flow and drops out. The tolerance is
    // wider than for the pressures because the loss is not linear in the stepped flow.
    const double dFlow = -kQnh * 1.75 * drop / 5.0;
    EXPECT_NEAR(engine::entryValue(a.jacobian.measuredRow(0), 0), dFlow, 1e-5 * std::abs(dFlow));
    EXPECT_NEAR(engine::entryValue(a.jacobian.measuredRow(0), 1), kQnh, 1e-9 * kQnh);
    EXPECT_NEAR(engine::entryValue(a.jacobian.unmeasuredRow(0), 0), -kQnh, 1e-9 * kQnh);
    // The perturbed variables are set back.
    EXPECT_EQ(gTask.Streams.CalculatedValue[1], 5.0);
    EXPECT_EQ(gTask.Pressures.CalculatedValue[2], 250000.0);

    int counter = 0;
    // Cleared first so that the sum checked below comes from this one row: 1.4403 squared, about
    // 2.074.
    gSolver.QualityEquations = 0;
    ASSERT_EQ(EqHyS(-1, counter), 0);
    EXPECT_EQ(counter, 1);
    EXPECT_NEAR(gSolver.QualityEquations, kQnh * r * kQnh * r, 1e-12);
}

TEST(HydraulicRows, RoughnessDerivativeByHand)
{
    PipeTask task(1);
    task.pipe(1, 1, 2, {"M", 5.0, 0.1});
    const double eps = 4.5e-5;
    setVariable(gTask.Roughnesses, 1, {"N", eps});
    ASSERT_EQ(Prepare(), 0);
    const Assembled a = assemble();
    // lambda = y^-2 with y = -2 log10(k + c), k = eps / (3.7 D), c from Blasius.
    const double v = 4.0 * 0.005 / kPi / 0.01;
    const double re = 0.1 * 1000.0 * v / 1e-3;
    // Chosen so that zero roughness gives Blasius back: with k = 0, y is -2 log10(c) = 1 /
    // sqrt(lambda). Here lambda is about 0.0199 and c about 2.87e-4, against k of about 1.22e-4,
    // so both terms count.
    const double c = std::pow(10.0, -1.0 / (2.0 * std::sqrt(0.3164 / std::pow(re, 0.25))));
    const double k = eps / (3.7 * 0.1);
    const double y = -2.0 * std::log10(k + c);
    // Chain rule: dlambda/dy = -2 / y^3 and dy/dk = -2 / (ln 10 * (k + c)), whose product is
    // positive; the last division is dk/deps.
    const double dLambda = 4.0 / (y * y * y * std::log(10.0) * (k + c)) / (3.7 * 0.1);
    const double expected = -kQnh * dLambda * 100.0 / 0.1 * 1000.0 * v * v / 2.0;
    ASSERT_EQ(a.jacobian.unmeasuredRow(0).size(), 1u);
    EXPECT_NEAR(engine::entryValue(a.jacobian.unmeasuredRow(0), 0), expected, 1e-4 * std::abs(expected));
    EXPECT_EQ(gTask.Roughnesses.CalculatedValue[1], eps);
}

TEST(HydraulicRows, SharedPipeTemperatureGivesOneEntryOfTheTrueSlope)
{
    // Water by IF97: the viscosity and density follow the pipe temperature.
    PipeTask task(1);
    task.pipe(1, 1, 2, {"M", 5.0, 0.1});
    // Unlinks V1 and V2, so that density and viscosity come from the property model and change
    // with T1.
    gTask.Density[1].Variable = gTask.Viscosity[1].Variable = 0;
    gTask.PropertyModel[1].Variable = -kModelH2OLTP;
    setVariable(gTask.Temperatures, 1, {"N", 293.15});
    ASSERT_EQ(Prepare(), 0);
    const Assembled a = assemble();
    // T1 serves both ends of the pipe, yet the row must hold one entry for it that carries the
    // whole effect.
    ASSERT_EQ(a.jacobian.unmeasuredRow(0).size(), 1u);
    auto loss = [](double T) {
        // Writes straight into the task, so the temperature has to be set back once both losses
        // are taken.
        gTask.Temperatures.CalculatedValue[1] = T;
        double density = 0, mass = 0;
        bool failed = true;
        const double l = GetPipePressureLoss(1, density, mass, failed);
        EXPECT_FALSE(failed);
        return l;
    };
    const double h = 0.01;
    // Minus, because the loss is subtracted in the row. With node 1 at 10 m, density acts through
    // the elevation as well as through friction.
    const double central = -kQnh * (loss(293.15 + h) - loss(293.15 - h)) / (2 * h);
    gTask.Temperatures.CalculatedValue[1] = 293.15;
    // Without a real slope the comparison below would accept an entry of 0 and prove nothing.
    EXPECT_NE(central, 0.0);
    EXPECT_NEAR(engine::entryValue(a.jacobian.unmeasuredRow(0), 0), central, 1e-4 * std::abs(central));
}

TEST(HydraulicRows, PipesWithoutARow)
{
    struct Case {
        const char* what;
        int hydraulicCalculation, hydraulic, reduction, from, to;
        int rows;
    } cases[] = {
        {"a connected pipe", 1, 1, 0, 1, 2, 1},
        {"hydraulics not calculated", 0, 1, 0, 1, 2, 0},
        {"not a pipe", 1, 0, 0, 1, 2, 0},
        {"reduced", 1, 1, 1, 1, 2, 0},
        {"no start node", 1, 1, 0, 0, 2, 0},
        {"no end node", 1, 1, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since Prepare() and the assembly leave their results in the
        // globals.
        PipeTask task(1);
        task.pipe(1, c.from, c.to, {"M", 5.0, 0.1});
        gTask.Hydraulic[1] = c.hydraulic;
        gTask.Reduction[1] = c.reduction;
        gSolver.HydraulicCalculation = c.hydraulicCalculation;
        ASSERT_EQ(Prepare(), 0) << c.what;
        // The count from Prepare() and the number of rows written must agree; a pipe skipped in
        // only one of the two would shift the equations that follow.
        EXPECT_EQ(gSolver.EquationCount, c.rows) << c.what;
        EXPECT_EQ(assemble().rows, c.rows) << c.what;
    }
}

TEST(HydraulicRows, FailedLossIsWrittenAsZeroAndCounted)
{
    PipeTask task(1);
    task.pipe(1, 1, 2, {"M", 5.0, 0.1});
    setVariable(gTask.Pressures, 2, {"N", 250000.0});
    setVariable(gTask.Auxiliaries, 2, {"F", 0.0});  // no viscosity
    ASSERT_EQ(Prepare(), 0);
    const Assembled a = assemble();
    ASSERT_EQ(a.rows, 1);
    // The whole loss becomes 0, the elevation part too, so 300000 - 250000 Pa remains and gives
    // 0.5. The derivatives are left out altogether, even the plain ones of P2.
    EXPECT_NEAR(a.jacobian.residual(0), kQnh * 50000.0, 1e-12);
    EXPECT_TRUE(a.jacobian.measuredRow(0).empty());
    EXPECT_TRUE(a.jacobian.unmeasuredRow(0).empty());
    EXPECT_EQ(HydraulicCalcErrorCount(), 1);
}

// The step is a millionth of the value and keeps its sign; at 0, where that would vanish, it is
// 1e-6 itself.
TEST(HydraulicRows, HydraulicStep)
{
    const struct {
        double x, h;
    } cases[] = {{300000.0, 0.3}, {5.0, 5e-6}, {-2.0, -2e-6}, {0.0, 1e-6}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GetHydraulicStep(c.x), c.h) << c.x;
}

// Runs the reconciliation quietly with tight limits; the run code.
int reconcile(int iterationLimit)
{
    EquationSystem& s = gSolver;
    s.QXB = 1e-6;
    s.QEB = 1e-6;
    s.ITERMAX = iterationLimit;
    s.EPSR = 1e-6;
    s.STATUSMAX = 1e-4;
    s.SQPD = 0;
    // The run needs these globals changed, so both are saved and put back for the tests that
    // follow.
    const bool silent = gSilentRun;
    const AppState app = gAppState;
    gSilentRun = true;
    gAppState.LibraryMode = true;
    const int code = RunSolverIterations(nullptr, 0);
    gSilentRun = silent;
    gAppState = app;
    return code;
}

// Node 1 (P1 measured) -> S1 (measured) -> node 2 (balanced, P2
// unmeasured) -> S2 (unmeasured) -> node 3 (P3 measured), all level.
void seriesPipes(PipeTask& task)
{
    // The fixture puts node 1 at 10 m; level pipes leave friction as the only loss.
    gTask.Nodes.Elevation[1] = 0.0;
    task.pipe(1, 1, 2, {"M", 5.0, 0.1});
    task.pipe(2, 2, 3, {"N", 4.0});
    gTask.Nodes.Balancing[2] = 1;
    gTask.HydraulicCount = 2;
    setVariable(gTask.Pressures, 1, {"M", 400000.0, 2000.0});
    setVariable(gTask.Pressures, 2, {"N", 350000.0});
    // The measured pressures are 8500 Pa apart, but two pipes at 5 kg/s lose only about 8073 Pa.
    // This gap is what the reconciliation has to spread over P1, P3 and the flow.
    setVariable(gTask.Pressures, 3, {"M", 391500.0, 2000.0});
}

TEST(HydraulicReconciliation, TwoPipesInSeriesClose)
{
    PipeTask task(2);
    seriesPipes(task);
    EXPECT_EQ(UnbuiltEquationFamily(), QString());
    ASSERT_EQ(reconcile(30), 0);
    const EquationSystem& s = gSolver;
    EXPECT_NE(s.SolvedFlag, 0);
    // One mass balance at node 2 and two pipe rows. With S2 and P2 unknown, one equation is left
    // over to adjust the measurements.
    EXPECT_EQ(s.EquationCount, 3);
    EXPECT_EQ(HydraulicCalcErrorCount(), 0);

    const QList<double>& flow = gTask.Streams.CalculatedValue;
    const QList<double>& p = gTask.Pressures.CalculatedValue;
    EXPECT_NEAR(flow[1], flow[2], 1e-9);
    // Each pipe's pressures differ by its own Darcy-Weisbach drop at the
    // reconciled flow (the smooth pipe is in the Blasius range).
    const double v = 4.0 * flow[1] / 1000.0 / kPi / 0.01;
    const double drop = 0.3164 / std::pow(0.1 * 1000.0 * v / 1e-3, 0.25) * 100.0 / 0.1 * 1000.0 * v * v / 2.0;
    EXPECT_NEAR(p[1] - p[2], drop, 1e-3);
    EXPECT_NEAR(p[2] - p[3], drop, 1e-3);
    // The measurements moved towards each other.
    EXPECT_LT(p[1], 400000.0);
    EXPECT_GT(p[3], 391500.0);
}

TEST(HydraulicReconciliation, FailingPipeIsNeverReportedConverged)
{
    PipeTask task(2);
    seriesPipes(task);
    setVariable(gTask.Auxiliaries, 2, {"F", 0.0});  // no viscosity: every pipe loss fails
    // Code 0 says only that the run ended without an error code; whether it converged is read from
    // SolvedFlag.
    ASSERT_EQ(reconcile(3), 0);
    EXPECT_EQ(gSolver.SolvedFlag, 0);
    EXPECT_NE(gSolver.TooManyIterations, 0);
    // One for each failing pipe, not a total over the iterations.
    EXPECT_EQ(HydraulicCalcErrorCount(), 2);
}

// The after-run pipe values of each stream, in the task's units: here kg,
// kg/m3, Pa s and bar.
class PipeResults : public ::testing::Test {
protected:
    PipeResults()
    {
        // Factors of 1 let the results be compared directly with the hand-written SI values.
        gFactorMass = 1.0;
        gFactorDensity = 1.0;
        gFactorViscosity = 1.0;
    }
    ~PipeResults() override
    {
        gFactorMass = kept_[0];
        gFactorDensity = kept_[1];
        gFactorViscosity = kept_[2];
        gTaskSolved = gTaskEmpty;
    }

private:
    // Filled before the constructor body sets the factors to 1, so the destructor can put the
    // earlier values back in the same order.
    double kept_[3] = {gFactorMass, gFactorDensity, gFactorViscosity};
};

TEST_F(PipeResults, FlowingAndRestingPipes)
{
    PipeTask task(2);
    gFactorPressure = 1e5;
    task.pipe(1, 2, 3, {"M", 5.0, 0.1});
    task.pipe(2, 2, 3, {"M", 0.0, 0.1});
    // The results are computed from the solved task, so it must be copied after the pipes are set
    // up. The working task must come out unchanged, which the comparison below checks.
    gTaskSolved = gTask;
    const TaskModel before = gTask;
    QList<StreamResultProperties> r;
    ComputeStreamPipeResults(r);
    // Two streams and the unused slot 0.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(gTask, before);

    const double v = 4.0 * 0.005 / kPi / 0.01;
    EXPECT_NEAR(r[1].PressureDrop, smoothDropAt5() / 1e5, 1e-9);
    // The result is a whole number, so the expected value is rounded the same way, to 63662.
    EXPECT_EQ(r[1].Reynolds, std::lround(0.1 * 1000.0 * v / 1e-3));
    EXPECT_NEAR(r[1].FrictionFactor, 0.3164 / std::pow(0.1 * 1000.0 * v / 1e-3, 0.25), 1e-9);
    EXPECT_NEAR(r[1].ContentMass, kPi * 0.01 / 4.0 * 100.0 * 1000.0, 1e-6);
    EXPECT_DOUBLE_EQ(r[1].DensityResult, 1000.0);
    EXPECT_DOUBLE_EQ(r[1].ViscosityResult, 1e-3);
    EXPECT_DOUBLE_EQ(r[1].DensityTemperature, 293.15);

    EXPECT_EQ(r[2].PressureDrop, 0.0);
    EXPECT_EQ(r[2].Reynolds, 0);
    EXPECT_DOUBLE_EQ(r[2].DensityResult, 1000.0);
}

TEST_F(PipeResults, EdgeCasesLeaveZeros)
{
    {
        PipeTask task(0);
        QList<StreamResultProperties> r;
        ComputeStreamPipeResults(r);
        EXPECT_EQ(r.size(), 1) << "only the slot that holds no stream";
    }
    {
        // An energy stream has no pipe or density data, even when marked hydraulic.
        PipeTask task(1);
        task.pipe(1, 2, 3, {"M", 5.0, 0.1});
        // The fixture has already marked the stream as hydraulic; the energy mark must win over
        // it.
        gTask.Energy[1] = 1;
        gTaskSolved = gTask;
        QList<StreamResultProperties> r;
        ComputeStreamPipeResults(r);
        EXPECT_EQ(r[1].DensityResult, 0.0);
        EXPECT_EQ(r[1].PressureDrop, 0.0);
        EXPECT_EQ(r[1].MolarMassResult, 0.0);
    }
    {
        // A component without a usable molar mass: nothing is evaluated.
        PipeTask task(1);
        task.pipe(1, 2, 3, {"M", 5.0, 0.1});
        ResizeComponentArrays(1, 1);
        gTask.Components.Count = 1;
        gTask.Components.MolarMass[1] = -18.0;
        gTaskSolved = gTask;
        QList<StreamResultProperties> r;
        ComputeStreamPipeResults(r);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[1].DensityResult, 0.0);
        EXPECT_EQ(r[1].PressureDrop, 0.0);
    }
}

TEST_F(PipeResults, NormalVolumeStreamAtTheNormalState)
{
    PipeTask task(1);
    task.pipe(1, 2, 3, {"M", 5.0, 0.1});
    gTask.Hydraulic[1] = 0;
    gTask.FlowBasis[1] = 3;
    gTask.ModelTemperature[1].Variable = 0;
    gTask.ModelPressure[1].Variable = 0;
    gTask.PropertyModel[1].Variable = 1;  // a built-in method
    gTask.Temperatures.CalculatedValue[1] = 350.0;  // not the normal state
    // Links the model to T1 at 350 K, replacing the 0 set above. The 273.15 K expected below
    // therefore shows that the normal state overrides a linked temperature, not that none was
    // given.
    gTask.ModelTemperature[1].Variable = 1;
    gTaskSolved = gTask;
    QList<StreamResultProperties> r;
    ComputeStreamPipeResults(r);
    EXPECT_DOUBLE_EQ(r[1].DensityTemperature, 273.15);
    EXPECT_DOUBLE_EQ(r[1].DensityPressure, 101325.0);
}

}  // namespace
}  // namespace voran
