// What the cycle import's choice makes of a run: the status-limit question,
// the export target and solver options, a period's count as done, and the
// end of the run.

#include "core/messages/language_texts.h"
#include "exchange/cycle_import_choice.h"
#include "exchange/period_calculation.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Checks the decisions around a cycle import run as plain functions of their inputs, mostly with
// tables of cases. They follow a run from start to end: whether to ask about the status limit, how
// the choice becomes a run plan, when a period counts as done and what is shown at the end.
// Import-only mode is the main divide, as it changes the plan, the history and the meaning of
// done. Each test builds its own inputs, so they share no state and can run in any order.
TEST(CycleImportChoice, TheStatusLimitIsAskedOnlyWhenItDiffersFromTheTasks)
{
    // A task limit of 0 never leads to a question, whatever is typed, while -1 is compared like
    // any other value.
    const struct {
        double task;
        double typed;
        bool asked;
    } cases[] = {
        {0, 0, false}, {0, 5, false}, {5, 5, false}, {5, 0, true}, {5, 7.5, true}, {-1, 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!CycleStatusLimitQuestion(c.task, c.typed).isEmpty(), c.asked) << c.task << " " << c.typed;
    // The numbers appear without trailing zeros, and the closing question comes from the language
    // texts, so only the fixed English part is spelled out.
    EXPECT_EQ(CycleStatusLimitQuestion(5, 7.5),
              QStringLiteral("This task has maximum status defined !\n\nTask value:   5\nCurrent value:   7.5\n\n") +
                  GetText(162) + QStringLiteral("\n"));
}

TEST(CycleImportChoice, ThePlanTakesTargetAndSolverOptionsFromTheChoice)
{
    // An empty statusMax means the plan sets no limit. The typed 9 counts only with history or
    // export and the switch on; it is then left out if it equals the solver's value, as with 3 and
    // 3. A negative limit, typed or from the solver, is planned as 0.
    const struct {
        const char* what;
        bool importOnly, history, exportResults, useLimit;
        double typed, solver;
        const char* target;
        bool setsOptions;
        std::optional<double> statusMax;
        bool components;
    } cases[] = {
        {"calculation, no storing", false, false, false, true, 9, 3, "", true, {}, true},
        {"history with the typed limit", false, true, false, true, 9, 3, "", true, 9.0, true},
        {"history without the typed limit", false, true, false, false, 9, 3, "", true, {}, true},
        {"export with the typed limit", false, false, true, true, 9, 3, "PLANT", true, 9.0, true},
        {"the same limit", false, true, true, true, 3, 3, "PLANT", true, {}, true},
        {"a negative solver limit becomes 0", false, false, false, false, 0, -2, "", true, 0.0, true},
        {"a negative typed limit becomes 0", false, true, false, true, -4, 3, "", true, 0.0, true},
        {"import only exports nothing", true, true, true, true, 9, 3, "", false, {}, false},
    };
    for (const auto& c : cases) {
        CycleImportChoice choice;
        choice.importOnly = c.importOnly;
        choice.history = c.history;
        choice.exportResults = c.exportResults;
        choice.useStatusLimit = c.useLimit;
        choice.statusLimit = c.typed;
        // The target is filled in for every case, so an empty one in the plan comes from the
        // missing export or from import-only mode.
        choice.target = QStringLiteral("PLANT");
        choice.components = true;
        choice.quadratic = true;
        const CycleRunPlan plan = PlanCycleRun(choice, c.solver, 1);
        EXPECT_EQ(plan.target, QLatin1String(c.target)) << c.what;
        EXPECT_EQ(plan.setSolverOptions, c.setsOptions) << c.what;
        EXPECT_EQ(plan.statusMax, c.statusMax) << c.what;
        EXPECT_EQ(plan.components, c.components) << c.what;
    }
}

TEST(CycleImportChoice, SwitchesOfThePlan)
{
    CycleImportChoice choice;
    choice.heat = true;
    choice.twice = true;
    // The last argument is the number of components. Three of them do not switch on component
    // balancing here, because outside import-only mode the choice decides.
    CycleRunPlan plan = PlanCycleRun(choice, 0, 3);
    EXPECT_EQ(plan.heatBalance, 1);
    EXPECT_EQ(plan.sqpQuadratic, 0);
    EXPECT_EQ(plan.iterateTwice, 1);
    EXPECT_FALSE(plan.components);
    // An import-only run balances the components of a task that has several.
    choice.importOnly = true;
    plan = PlanCycleRun(choice, 0, 3);
    EXPECT_TRUE(plan.components);
    EXPECT_FALSE(PlanCycleRun(choice, 0, 1).components);
    EXPECT_TRUE(CycleRunOpensHistory(choice));
    choice.importOnly = false;
    EXPECT_FALSE(CycleRunOpensHistory(choice));
    choice.history = true;
    EXPECT_TRUE(CycleRunOpensHistory(choice));
}

TEST(CycleImportChoice, APeriodIsDoneAsItsModeAsks)
{
    using R = PeriodResult;
    // A calculating run needs a calculated period and ignores a missing service. An import-only
    // run needs an imported period with the service present, and a calculated one does not count.
    const struct {
        bool importOnly;
        R result;
        bool serviceMissing;
        bool done;
    } cases[] = {
        {false, R::Calculated, false, true},    {false, R::Calculated, true, true},
        {false, R::NotCalculated, false, false}, {false, R::ImportedOnly, false, false},
        {true, R::ImportedOnly, false, true},   {true, R::ImportedOnly, true, false},
        {true, R::Calculated, false, false},    {true, R::NoResults, false, false},
    };
    for (const auto& c : cases) {
        PeriodOutcome outcome;
        outcome.result = c.result;
        outcome.serviceMissing = c.serviceMissing;
        EXPECT_EQ(CyclePeriodDone(c.importOnly, outcome), c.done) << int(c.result) << " " << c.importOnly;
    }
}

// The second argument decides whether the log is shown, and the first whether completion is
// reported; with both, the completion goes into the log instead of a message of its own.
TEST(CycleImportChoice, TheEndOfARunShowsTheLogOrTheCompletion)
{
    EXPECT_EQ(CycleRunEndOf(true, true), CycleRunEnd::CompleteInLog);
    EXPECT_EQ(CycleRunEndOf(false, true), CycleRunEnd::Log);
    EXPECT_EQ(CycleRunEndOf(true, false), CycleRunEnd::CompleteMessage);
    EXPECT_EQ(CycleRunEndOf(false, false), CycleRunEnd::Nothing);
}

}  // namespace
}  // namespace voran
