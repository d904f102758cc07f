// The options of a Monte Carlo analysis from the dialog's choice.

#include "scenarios/montecarlo/monte_carlo_choice.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// MonteCarloOptionsOf turns the dialog's choice and the offered run counts into options, or into
// nothing when the choice names no count. The first test varies the chosen row, the second keeps
// row 0 and varies the other settings.
TEST(MonteCarloChoice, ARunCountMustBeChosen)
{
    const QList<int> counts = {1, 10, 100};
    // The row is an index into counts: row 2 gives 100, while -1 and 3 lie outside the three
    // entries. A valid row without a selection gives nothing either.
    const struct {
        int row;
        bool selected;
        int runs;  // 0: no analysis
    } cases[] = {
        {0, true, 1}, {2, true, 100}, {1, false, 0}, {-1, true, 0}, {3, true, 0},
    };
    for (const auto& c : cases) {
        MonteCarloChoice choice;
        choice.row = c.row;
        choice.rowSelected = c.selected;
        const std::optional<MonteCarloOptions> options = MonteCarloOptionsOf(choice, counts);
        EXPECT_EQ(options ? options->runs : 0, c.runs) << c.row << " " << c.selected;
    }
    MonteCarloChoice choice;
    choice.row = 0;
    choice.rowSelected = true;
    EXPECT_FALSE(MonteCarloOptionsOf(choice, {}));
}

TEST(MonteCarloChoice, TheSettingsBecomeTheOptions)
{
    // The perturbation counts tenths, so 25 becomes the factor 2.5. The step index starts at 0 and
    // the options count from 1: index 2 gives 3 steps and -1 gives 0.
    const struct {
        int perturbation;
        bool quadratic;
        int sqpIndex;
        bool history;
        double factor;
        int sqpQuadratic;
        int sqpSteps;
    } cases[] = {
        {10, false, 0, false, 1.0, 0, 1},
        {25, true, 2, true, 2.5, 1, 3},
        {5, true, -1, false, 0.5, 1, 0},  // no step count chosen: the task's
    };
    for (const auto& c : cases) {
        MonteCarloChoice choice;
        choice.row = 0;
        choice.rowSelected = true;
        choice.perturbation = c.perturbation;
        choice.quadratic = c.quadratic;
        choice.sqpIndex = c.sqpIndex;
        choice.history = c.history;
        const std::optional<MonteCarloOptions> options = MonteCarloOptionsOf(choice, {20});
        ASSERT_TRUE(options);
        EXPECT_EQ(options->runs, 20);
        EXPECT_DOUBLE_EQ(options->factor, c.factor);
        EXPECT_EQ(options->sqpQuadratic, c.sqpQuadratic);
        EXPECT_EQ(options->sqpSteps, c.sqpSteps);
        EXPECT_EQ(options->history, c.history);
        EXPECT_EQ(options->seed, 0u);
    }
}

}  // namespace
}  // namespace voran
