// The noise of a Monte Carlo run: its spread, what it leaves alone, and a
// relative tolerance weighted as the engine weights it.

#include "core/config/run_flags.h"
#include "core/units/unit_factor_cache.h"
#include "core/util/normal_stream.h"
#include "properties/units/measurement_perturbation.h"
#include "solver/monte_carlo_perturbation.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voran;

namespace {

// Standard deviation of 10000 perturbations of 100 with the given error.
double spread(double factor, double error)
{
    NormalStream noise(20261216, 1);
    const MonteCarloSetting run {true, factor, &noise};
    const int n = 10000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        const double v = PerturbMeasuredValue(error, "M", 100, run) - 100;
        sum += v;
        sumSq += v * v;
    }
    const double mean = sum / n;
    return std::sqrt((sumSq - n * mean * mean) / (n - 1));
}

}  // namespace

TEST(MonteCarloPerturbation, SpreadFollowsFactorAndError)
{
    EXPECT_NEAR(spread(1.0, 1.959964), 1.0, 0.03);
    EXPECT_NEAR(spread(0.5, 1.959964), 0.5, 0.015);
}

TEST(MonteCarloPerturbation, StreamsOfTheSameSeedAndRunRepeat)
{
    NormalStream a(7, 3), b(7, 3), c(7, 4);
    const double a1 = a.next(), a2 = a.next();
    EXPECT_EQ(a1, b.next());
    EXPECT_EQ(a2, b.next());
    EXPECT_NE(a1, c.next());
}

TEST(MonteCarloPerturbation, OnlyMeasuredValuesOfOwnMasterStreamsMove)
{
    test::BuildMassBalanceExample();
    TaskModel t = gTask;
    const int c = test::AddComponent("C1", "");
    t = gTask;
    // Stream 1 measured, 2 with error 0, 3 fixed, 4 unmeasured, 5 zero.
    const QStringList types {"", "M", "M", "F", "N", "Z"};
    for (int s = 1; s <= 5; ++s) {
        t.Streams.Type[s] = types[s];
        t.Streams.MaxError[s] = s == 2 ? 0 : 1;
    }
    t.Components.ConcType.Resize(t.Streams.AllocCount, c);
    t.Components.ConcMeasured.Resize(t.Streams.AllocCount, c);
    t.Components.ConcMaxError.Resize(t.Streams.AllocCount, c);
    for (int s = 1; s <= 3; ++s) {
        t.Components.ConcType(s, c) = "M";
        t.Components.ConcMeasured(s, c) = 50;
        t.Components.ConcMaxError(s, c) = 1;
    }
    t.Master[2] = 1;        // stream 2 takes its composition from stream 1
    t.Energy[3] = 1;        // stream 3 is an energy stream
    const TaskModel before = t;
    NormalStream noise(1, 1);
    PerturbTaskValues(t, 1.0, noise);
    EXPECT_NE(t.Streams.MeasuredValue[1], before.Streams.MeasuredValue[1]);
    for (int s = 2; s <= 5; ++s)
        EXPECT_EQ(t.Streams.MeasuredValue[s], before.Streams.MeasuredValue[s]) << s;
    EXPECT_NE(t.Components.ConcMeasured(1, c), 50);
    EXPECT_EQ(t.Components.ConcMeasured(2, c), 50);
    EXPECT_EQ(t.Components.ConcMeasured(3, c), 50);
}

TEST(MonteCarloPerturbation, RelativeToleranceIsPerturbedAsTheEngineWeightsIt)
{
    test::BuildMassBalanceExample();
    gTask.Streams.Type[1] = "M";
    gTask.Streams.MeasuredValue[1] = 200;
    gTask.Streams.MaxError[1] = -5;   // 5 % of the measured value
    PrepareUnitFactors();
    const TaskModel before = gTask;
    gMonteCarloRun = true;
    gMonteCarloDraw = {1.0, 99, 1};
    ASSERT_TRUE(PerturbMeasuredValues(before));
    gMonteCarloRun = false;
    const double moved = gTask.Streams.MeasuredValue[1] - 200;
    EXPECT_NE(moved, 0.0);
    // The same draw on an absolute tolerance of 5 % of 200 moves it alike.
    NormalStream noise(99, 1);
    EXPECT_NEAR(moved, 10.0 / 1.959964 * noise.next(), 1e-9);
    EXPECT_EQ(gTask.Streams.MaxError[1], -5);
}
