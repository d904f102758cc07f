// Evaluations per second of typical stored equation texts over a small task:
// ten tokens with a water enthalpy call, with and without a condition group.

#include "core/task/property_methods.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/evaluator/expression_evaluator.h"

#include <benchmark/benchmark.h>

using namespace voran;

namespace {

// Rebuilds the global gTask from empty, so a benchmark does not depend on what an earlier one left
// there. Call it before evaluating, and make benchmark-specific changes to gTask after it, because
// it discards them.
void MakeTask()
{
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    TaskModel& t = gTask;
    t.Streams.Count = 4;
    t.Temperatures.Count = 5;
    t.Pressures.Count = 5;
    t.Wetnesses.Count = 2;
    // The counts above must be set first: the arrays are resized to hold the 1-based entries
    // written below.
    ResizeModelArrays();
    for (int i = 1; i <= 5; ++i) {
        t.Temperatures.CalculatedValue[i] = 300 + 10 * i;
        t.Pressures.CalculatedValue[i] = 1e6 * i;
    }
    for (int s = 1; s <= 4; ++s) {
        t.Master[s] = s;
        t.Streams.CalculatedValue[s] = 10 * s;
    }
    t.PeriodFactor = 1;
    EnsurePropertyMethods();
}

void EvaluateRepeatedly(benchmark::State& state, const QString& text, const EvaluationOptions& options)
{
    // The text is parsed outside the timed loop, so the loop measures evaluation alone.
    const auto parsed = GetParsedExpression(text);
    for (auto _ : state) {
        const EvaluationResult r = parsed->Evaluate(options);
        benchmark::DoNotOptimize(r.value);
        if (r.err != 0)
            state.SkipWithError("evaluation failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void Evaluate(benchmark::State& state, const QString& text)
{
    MakeTask();
    EvaluateRepeatedly(state, text, {false, true, false});
}

// A heat balance: flows times enthalpies, one of them a water property call.
const QString kBalance = QStringLiteral(
    "[S<1>]*([T<1>]-[T<2>])*4186.8 + [S<2>]*([T<3>]-[T<4>])*4186.8"
    " - [S<3>]*([F2<3:3-:5:5:0>]/1000 - [T<5>]) + [S<4>]*([P<1>]-[P<2>])/1E5");

// With MakeTask's values, 310 .GT. 320 is false and 3e6 .GE. 1E6 is true, so the .AND. group is
// false.
const QString kWithCondition = kBalance + QStringLiteral(" + {([T<1>].GT.[T<2>]).AND.([P<3>].GE.1E6)}*[S<1>]");

const QString kArithmetic = QStringLiteral("[S<1>]*([T<1>]-[T<2>])*4186.8 + [S<2>]*([T<3>]-[T<4>])^2/[T<5>]");

// Measured flows of a molar stream in a mass-balanced task: every evaluation
// computes the stream's mean molar mass for its basis factor.
void BM_EvaluateMeasuredWithBasisFactor(benchmark::State& state)
{
    MakeTask();
    TaskModel& t = gTask;
    t.Components.Count = 3;
    // MakeTask sized the arrays before the components were counted, so they are resized again
    // before the writes below.
    ResizeModelArrays();
    // The leading 0 is padding that lets the 1-based component number index this table directly.
    const double molarMass[] = {0, 28.0134, 31.9988, 18.0153};
    for (int i = 1; i <= 3; ++i) {
        t.Components.MolarMass[i] = molarMass[i];
        // Equal thirds sum to 1; as mole fractions they give a mean of (28.0134 + 31.9988 +
        // 18.0153) / 3 = 26.0092.
        t.Components.ConcMeasured(1, i) = 1.0 / 3;
    }
    t.BalanceBasis = 0;
    t.FlowBasis[1] = 1;
    t.ConcBasis[1] = 1;
    for (int s = 1; s <= 4; ++s)
        t.Streams.MeasuredValue[s] = 10 * s;
    EvaluateRepeatedly(state, QStringLiteral("[S<1>]*[C<1:2>] + [S<2>]"), {false, true, true});
}

void BM_EvaluateBalance(benchmark::State& state) { Evaluate(state, kBalance); }
void BM_EvaluateBalanceWithCondition(benchmark::State& state) { Evaluate(state, kWithCondition); }
void BM_EvaluateArithmetic(benchmark::State& state) { Evaluate(state, kArithmetic); }

void BM_ParseAndEvaluate(benchmark::State& state)
{
    MakeTask();
    for (auto _ : state) {
        // Constructed inside the loop, not fetched through GetParsedExpression, so every iteration
        // pays for parsing as well.
        const ParsedExpression parsed(kArithmetic);
        benchmark::DoNotOptimize(parsed.Evaluate({false, true, false}).value);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_EvaluateBalance);
BENCHMARK(BM_EvaluateBalanceWithCondition);
BENCHMARK(BM_EvaluateArithmetic);
BENCHMARK(BM_ParseAndEvaluate);
BENCHMARK(BM_EvaluateMeasuredWithBasisFactor);
