// The iterations' step on the unreduced system (STEP=1) and the elimination's
// step (STEP=0) against the exact optimum: a run with the elimination's step
// that drops only what cancels to 1e-12 of its value (EPSR). Both steps, with
// the program's limits, must give the reference's counts and statuses, its
// iteration count within 1, its sum of squares and QMIN within 1e-8 relative
// and every value and error within 1e-6 relative (1e-9 absolute near 0).
// The elimination's step is run in the default pivot order (PIVOT=0): at the
// task's drop threshold its last digits depend on the order's drops, and the
// sparse order, which the program chooses for the component plants, leaves
// the random plant further off (4.8e-6, with SQP steps 1.9e-4).

#include "kept_run_settings.h"
#include "run_results.h"

#include "core/appinfo/fixed_words.h"
#include "core/config/run_flags.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "solver/kernel_workers.h"
#include "solver/run_base.h"
#include "solver/solver_settings.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "taskfile/task_open.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace voran {
namespace {

struct NetworkCase {
    const char* name;
    // Builds the task into gTask; an example's name instead opens that example.
    std::function<void()> build;
    const char* example;
    int componentBalances;
    bool heatBalances;
    bool sqpSteps;
    // How close the elimination's step comes to the optimum's values and
    // errors: 1e-6, but where the task's drop threshold makes it keep an error
    // of its own (the chain of 20 components: 1.4e-6 in the errors).
    double classicTolerance = 1e-6;
    // SQP passes where the case takes SQP steps.
    int sqpPasses = 3;
};

struct StepRun {
    test::RunResults results;
    int iterations = 0;
    double sumSquares = 0, qmin = 0;
    QByteArray runLog;
};

// Every other stream of a chain unmeasured, no temperatures.
void chain(int streams, int components)
{
    test::BuildChainTask(streams, components);
    for (int i = 1; i <= streams; ++i)
        gTask.ModelTemperature[i].Variable = 0;
    gTask.Temperatures.Count = 0;
}

// The mass balance example with the flows of both lines unmeasured: the
// split between them is not observable; feed and product are redundant and
// reconcile to 100, where the start values close every balance.
void unobservableLines()
{
    test::BuildMassBalanceExample();
    const QString unit = QStringLiteral("T/H");
    test::SetStreamValue(1, QStringLiteral("M"), 100.4, 2.0, unit);
    for (int s : {2, 4})
        test::SetStreamValue(s, QStringLiteral("N"), 60.0, 0.0, unit);
    for (int s : {3, 5})
        test::SetStreamValue(s, QStringLiteral("N"), 40.0, 0.0, unit);
}

// One node between a measured feed and an unmeasured product, every
// composition measured, the product's 0.3 % off the feed's (up and down by
// turns): the compositions make the feed redundant at the start, and once the
// reconciliation has made them equal nothing checks it.
void feedThatTurnsNonRedundant(int components)
{
    chain(2, components);
    for (int j = 1; j <= components; ++j)
        gTask.Components.ConcMeasured(2, j) *= j % 2 ? 1.003 : 0.997;
}

// A chain whose stream 51 reads 20 tolerances too high.
void chainWithGrossError()
{
    chain(200, 0);
    gTask.Streams.MeasuredValue[51] += 20 * gTask.Streams.MaxError[51];
}

// `limits` > 0 replaces the convergence limits of the measured and
// unmeasured changes and of the equations (the run taken to its end).
void runCase(const NetworkCase& c, int step, double epsR, StepRun& out, bool converges = true, double limits = 0)
{
    const QString folder = test::freshFolder(QStringLiteral("unreduced_") + QString::fromLatin1(c.name) +
                                             QString::number(step) + (epsR < 1e-6 ? QStringLiteral("r") : QString()));
    gTaskFile.Folder = folder;
    gTaskFile.Extension = QStringLiteral(".BDT");
    if (c.example) {
        const QString name = QString::fromLatin1(c.example);
        ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("examples/") + name + QStringLiteral(".BDT"),
                                folder + name + QStringLiteral(".BDT")));
        gTaskFile.Name = name;
        gAppState.AutomaticMode = true;
        gSilentRun = true;
        ASSERT_TRUE(OpenTask());
    } else {
        c.build();
        ASSERT_TRUE(WriteTaskFile(folder + QStringLiteral("PLANT.BDT")));
        gTaskFile.Name = QStringLiteral("PLANT");
        gAppState.AutomaticMode = true;
        gSilentRun = true;
        RestoreProgramTaskSettings();
        CopyGlobalSettingsToTask();
    }
    gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
    if (c.sqpSteps) {
        gSolverLimits.SQPD = 1;
        gSolverLimits.SQP = c.sqpPasses;
    }
    gSolverLimits.Step = step;
    gSolverLimits.EpsR = epsR;
    if (step == 0 && epsR >= 1e-6)
        gSolverLimits.Pivot = 0;
    if (limits > 0)
        gSolverLimits.QXB = gSolverLimits.QEB = limits;
    PrepareSolverSettings(0, c.componentBalances, c.heatBalances);
    ASSERT_EQ(RunBase(), 0);
    if (converges)
        ASSERT_TRUE(RunConverged());
    out.results = test::CollectRunResults();
    out.iterations = gSolver.Iteration;
    out.sumSquares = gSolver.SumSquares;
    out.qmin = gSolver.QminCritical;
    QFile log(gRunFiles.RunLog);
    if (log.open(QIODevice::ReadOnly))
        out.runLog = log.readAll();
}

// The counts without the iteration count and the convergence flag.
std::vector<int> systemCounts(const test::RunResults& r)
{
    return std::vector<int>(r.counts.begin(), r.counts.begin() + 7);
}

// `sameLimits`: the reference ran to the same convergence limits, and its
// iteration count is held too.
void expectAtTheOptimum(const StepRun& run, const StepRun& reference, double tolerance, bool sameLimits = true)
{
    EXPECT_EQ(systemCounts(run.results), systemCounts(reference.results));
    EXPECT_EQ(run.results.statuses, reference.results.statuses);
    if (sameLimits)
        EXPECT_LE(std::abs(run.iterations - reference.iterations), 1);
    auto relative = [](double a, double b) { return std::abs(a - b) / std::max({std::abs(a), std::abs(b), 1e-300}); };
    EXPECT_LE(relative(run.sumSquares, reference.sumSquares), 1e-8)
        << run.sumSquares << " against " << reference.sumSquares << " after " << run.iterations << " and "
        << reference.iterations << " iterations";
    EXPECT_LE(relative(run.qmin, reference.qmin), 1e-8);
    // Values and errors of the variables: the last five values are the
    // quality measures of the last step, which say how far it still went.
    const std::vector<double>& a = run.results.values;
    const std::vector<double>& b = reference.results.values;
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i + 5 < a.size(); ++i) {
        const double d = std::abs(a[i] - b[i]);
        if (d > 1e-9 && d > tolerance * std::max(std::abs(a[i]), std::abs(b[i])) && ++differing <= 5)
            ADD_FAILURE() << "value " << i << " (" << reference.results.statuses[i / 2] << "): " << a[i]
                          << " against " << b[i];
    }
    EXPECT_EQ(differing, 0);
}

class UnreducedStep : public ::testing::TestWithParam<NetworkCase> {
    test::KeptRunSettings kept_;
};

TEST_P(UnreducedStep, BothStepsEndAtTheExactOptimum)
{
    BuildFixedWords();
    const NetworkCase& c = GetParam();
    StepRun reference, classic, unreduced;
    runCase(c, 0, 1e-12, reference);
    runCase(c, 0, 1e-4, classic);
    runCase(c, 1, 1e-4, unreduced);
    // The network of that name has an unobservable part.
    if (std::string(c.name).starts_with("Unobservable"))
        EXPECT_TRUE(std::any_of(reference.results.statuses.begin(), reference.results.statuses.end(),
                                [](const std::string& s) { return s.ends_with(" NN"); }));
    {
        SCOPED_TRACE("the elimination's step");
        expectAtTheOptimum(classic, reference, c.classicTolerance);
    }
    {
        SCOPED_TRACE("the step on the unreduced system");
        expectAtTheOptimum(unreduced, reference, 1e-6);
        // It took the step: no line says that the run went back.
        EXPECT_FALSE(unreduced.runLog.contains("repeated with the elimination's step")) << unreduced.runLog.data();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, UnreducedStep,
    ::testing::Values(NetworkCase {"MASSBAL", nullptr, "MASSBAL", 1, true, false},
                      NetworkCase {"STEAM", nullptr, "STEAM", 1, true, false},
                      NetworkCase {"HEATER", nullptr, "HEATER", 1, true, false},
                      NetworkCase {"FURNACE", nullptr, "FURNACE", 1, true, false},
                      NetworkCase {"MassChain", [] { chain(600, 0); }, nullptr, 0, false, false},
                      NetworkCase {"Chain5", [] { chain(150, 5); }, nullptr, 1, false, false},
                      NetworkCase {"Chain20", [] { chain(40, 20); }, nullptr, 1, false, false, 1e-5},
                      NetworkCase {"RandomPlant5", [] { test::BuildRandomMixingNetwork(200, 5, 158); }, nullptr, 1,
                                   false, false},
                      NetworkCase {"RandomPlant5Sqp", [] { test::BuildRandomMixingNetwork(200, 5, 158); }, nullptr, 1,
                                   false, true},
                      // The first elimination finds the feed redundant, the
                      // one at the optimum does not: the step's point is that
                      // optimum all the same, the feed at its measurement.
                      NetworkCase {"FeedThatTurnsNonRedundantSqp", [] { feedThatTurnsNonRedundant(5); }, nullptr, 1,
                                   false, true},
                      NetworkCase {"WaterCoolerExchanger", [] { test::BuildWaterCoolerExample(); }, nullptr, 0, true,
                                   false},
                      NetworkCase {"UnobservableLines", unobservableLines, nullptr, 0, false, false},
                      NetworkCase {"GrossError", chainWithGrossError, nullptr, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });


// A chain's compositions against a value worked out by hand: every node has
// one inflow and one outflow, so each component has one mass % along the
// whole chain, measured on all n streams with the variance 0.5^2, and the
// five mass % sum to 100. Each reconciled mass % then has the variance
// 0.25 (1 - 1/5) / n, 1/(1.25 n) of the measured variance: taken as the
// difference of the measured variance and the adjustment's, the
// adjustment's rounding came out magnified 1.25 n times (2e-8 here, 1.7e-5
// on 10,000 streams). Taken directly it stays at the rounding level.
TEST(UnreducedStepErrors, ChainCompositionsHaveTheirExactErrors)
{
    test::KeptRunSettings kept;
    BuildFixedWords();
    constexpr int streams = 1000;
    const NetworkCase c {"ChainErrors", [] { chain(streams, 5); }, nullptr, 1, false, false};
    const double exact = std::sqrt(0.25 * (1.0 - 1.0 / 5) / streams);
    for (const auto& [step, epsR] : {std::pair {1, 1e-4}, std::pair {0, 1e-12}}) {
        SCOPED_TRACE(step == 1 ? "the step on the unreduced system" : "the elimination's step, EPSR 1e-12");
        StepRun run;
        runCase(c, step, epsR, run);
        const std::vector<std::string>& statuses = run.results.statuses;
        int compositions = 0;
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            if (!statuses[i].starts_with("C"))
                continue;
            ++compositions;
            EXPECT_NEAR(run.results.values[2 * i + 1], exact, 1e-10 * exact) << statuses[i];
        }
        EXPECT_EQ(compositions, 5 * streams);
    }
}

// The largest residual of a node's mass or component balance at the
// calculated flows and mass %, against the node's throughput (at least
// 1 T/H): 0 up to rounding where the run closed its balances.
double worstOpenBalance()
{
    const TaskModel& t = gTask;
    const int components = t.Components.Count;
    std::vector<std::vector<double>> residual(static_cast<std::size_t>(t.Nodes.Count + 1),
                                              std::vector<double>(static_cast<std::size_t>(components + 1), 0.0));
    std::vector<double> throughput(residual.size(), 0.0);
    for (int i = 1; i <= t.Streams.Count; ++i) {
        const double flow = t.Streams.CalculatedValue[i];
        for (const auto [node, sign] : {std::pair {t.FromNode[i], -1.0}, std::pair {t.ToNode[i], 1.0}}) {
            if (node <= 0)
                continue;
            std::vector<double>& r = residual[static_cast<std::size_t>(node)];
            r[0] += sign * flow;
            for (int c = 1; c <= components; ++c)
                r[static_cast<std::size_t>(c)] += sign * flow * t.Components.ConcCalculated.At(i, c) / 100.0;
            throughput[static_cast<std::size_t>(node)] += std::abs(flow);
        }
    }
    double worst = 0;
    for (std::size_t n = 1; n < residual.size(); ++n)
        for (double r : residual[n])
            worst = std::max(worst, std::abs(r) / std::max(throughput[n], 1.0));
    return worst;
}

struct RandomPlant20Case {
    const char* name;
    bool sqpSteps;
};

class RandomPlant20 : public ::testing::TestWithParam<RandomPlant20Case> {
    test::KeptRunSettings kept_;
};

// The random plant of 211 streams x 20 components. Its measured feed S191
// enters a node whose only other stream is unmeasured, with every
// composition measured: the balances make the two compositions equal, and
// then nothing checks the feed. With SQP steps the run with the default
// settings therefore goes back to the elimination's step (its
// classification changed). Either way the default settings end where the
// reference does, with every node's mass and component balances closed.
// The elimination's step at the task's EPSR 1e-4 finds S191 not redundant
// in its third iteration and sets it back to its measured value, 0.4 T/H
// from where the step left it: the unmeasured flows next to it follow, and
// the run goes on. With SQP steps it then ends where the reference does;
// six passes, since where three stop short of the optimum depends on where
// the iterations before them ended (nine mass % of the default settings
// 1.7e-6 from the reference's). Without them it ends with S191 at its
// measurement, where the iterations do when taken to their end (limits
// 1e-12), while the reference's three iterations stop with S191 redundant.
TEST_P(RandomPlant20, EndsAtTheReferenceWithItsBalancesClosed)
{
    BuildFixedWords();
    const RandomPlant20Case& p = GetParam();
    NetworkCase c {p.name, [] { test::BuildRandomMixingNetwork(200, 20, 158); }, nullptr, 1, false, p.sqpSteps};
    c.sqpPasses = 6;
    StepRun reference, byDefault;
    runCase(c, 0, 1e-12, reference);
    EXPECT_LE(worstOpenBalance(), 1e-9) << "the reference";
    runCase(c, 1, 1e-4, byDefault);
    EXPECT_LE(worstOpenBalance(), 1e-9) << "the default settings";
    {
        SCOPED_TRACE("the default settings");
        expectAtTheOptimum(byDefault, reference, 1e-6);
    }
    StepRun classic;
    runCase(c, 0, 1e-4, classic);
    EXPECT_LE(worstOpenBalance(), 1e-9) << "the elimination's step";
    SCOPED_TRACE("the elimination's step");
    if (p.sqpSteps) {
        expectAtTheOptimum(classic, reference, 1e-6);
        return;
    }
    EXPECT_EQ(gTask.Streams.CalculatedValue[191], gTask.Streams.MeasuredValue[191]);
    StepRun toItsEnd;
    runCase(c, 0, 1e-12, toItsEnd, true, 1e-12);
    expectAtTheOptimum(classic, toItsEnd, 1e-6, false);
}

INSTANTIATE_TEST_SUITE_P(Plants, RandomPlant20,
                         ::testing::Values(RandomPlant20Case {"GaussNewton", false},
                                           RandomPlant20Case {"Sqp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One node between a measured feed and an unmeasured product, every
// composition measured, the product's 0.3 % off the feed's (up and down by
// turns). The compositions tie the feed to the product and make it
// redundant until the reconciliation has made them equal to within the
// drop threshold: the elimination's step at EPSR 1e-4 then finds the feed
// not redundant in its second iteration and sets it back to its measured
// value, 1.4e-3 T/H (2 components) and 5.5e-4 T/H (5 components, less than
// the limit of the measured changes) from where the step left the feed and
// the product. The product follows the feed before the run counts as
// converged.
TEST(SetBackMeasuredValue, TheUnmeasuredFollowBeforeTheRunConverges)
{
    test::KeptRunSettings kept;
    BuildFixedWords();
    for (const int components : {2, 5}) {
        SCOPED_TRACE(components);
        const NetworkCase c {"SetBackChain", [components] { feedThatTurnsNonRedundant(components); }, nullptr, 1,
                             false, false};
        StepRun run;
        runCase(c, 0, 1e-4, run);
        ASSERT_EQ(run.results.statuses[0], "S1 MN");
        EXPECT_EQ(gTask.Streams.CalculatedValue[1], gTask.Streams.MeasuredValue[1]);
        EXPECT_LE(worstOpenBalance(), 1e-9);
    }
}

struct FallbackCase {
    const char* name;
    std::function<void()> build;
    // The line of the run log that says why the run went back.
    const char* logLine;
};

class UnreducedStepFallback : public ::testing::TestWithParam<FallbackCase> {
    test::KeptRunSettings kept_;
};

// A run that the step on the unreduced system cannot finish says so in one
// line of its run log and gives the results of the elimination's step.
TEST_P(UnreducedStepFallback, RepeatsTheRunWithTheEliminationsStep)
{
    BuildFixedWords();
    const FallbackCase& f = GetParam();
    const NetworkCase c {f.name, f.build, nullptr, 1, false, false};
    StepRun classic, unreduced;
    runCase(c, 0, 1e-4, classic, false);
    runCase(c, 1, 1e-4, unreduced, false);
    EXPECT_TRUE(unreduced.runLog.contains(f.logLine)) << unreduced.runLog.data();
    EXPECT_FALSE(classic.runLog.contains("repeated with the elimination's step")) << classic.runLog.data();
    EXPECT_EQ(unreduced.results.counts, classic.results.counts);
    EXPECT_EQ(unreduced.results.statuses, classic.results.statuses);
    EXPECT_EQ(unreduced.results.values, classic.results.values);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, UnreducedStepFallback,
    ::testing::Values(
        // S2 starts at 50 but the balance brings it to 0: the first
        // elimination found its composition observable, the one at the end
        // of the run does not (and the elimination's step does not converge
        // on it either).
        FallbackCase {"FeedThatVanishes", [] { test::BuildMixerWithUnmeasuredFeed(50.0, 100.0); },
                      "The classification of the variables changed during the iterations: the run was repeated "
                      "with the elimination's step."}),
    [](const auto& info) { return std::string(info.param.name); });

// The run's work shared among several threads (the eliminations beside
// the iterations, the factor of P and the forms of its inverse) gives the
// results of one thread to the last bit, and the same run log.
TEST(UnreducedStepWorkers, OneWorkerOrSeveralGiveTheSameRun)
{
    BuildFixedWords();
    test::KeptRunSettings kept;
    const NetworkCase cases[] = {
        {"MASSBAL", nullptr, "MASSBAL", 1, true, false},
        // Systems of more than 10,000 Jacobian entries, whose last
        // elimination is made beside the last iteration.
        {"Chain5", [] { chain(600, 5); }, nullptr, 1, false, false},
        {"RandomPlant5Sqp", [] { test::BuildRandomMixingNetwork(600, 5, 158); }, nullptr, 1, false, true},
        {"FeedThatVanishes", [] { test::BuildMixerWithUnmeasuredFeed(50.0, 100.0); }, nullptr, 1, false, false},
    };
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.name);
        StepRun one, several;
        SetKernelWorkers(1);
        runCase(c, 1, 1e-4, one, false);
        SetKernelWorkers(4);
        runCase(c, 1, 1e-4, several, false);
        SetKernelWorkers(0);
        EXPECT_EQ(several.results.counts, one.results.counts);
        EXPECT_EQ(several.results.statuses, one.results.statuses);
        EXPECT_EQ(several.results.values, one.results.values);
        EXPECT_EQ(several.runLog, one.runLog);
    }
}

}  // namespace
}  // namespace voran
