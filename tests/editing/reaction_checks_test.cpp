// The check of the reaction editor's OK: the first reaction, in task order,
// that the list shows and whose mass balance fails, with its message, title
// and row of the list.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "editing/reactions/reaction_checks.h"
#include "editing/reactions/reaction_entries.h"
#include "support/numbered_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <vector>

using namespace voran;

namespace {

// The components A and B on the mass basis; reaction i has the coefficients
// of A and B given.
void BuildReactionTask(const std::vector<std::pair<double, double>>& coefficients)
{
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.BalanceBasis = 0;
    t.Components.Count = 2;
    t.Reactions.Count = int(coefficients.size());
    ResizeModelArrays();
    t.Components.Name[1] = QStringLiteral("A");
    t.Components.Name[2] = QStringLiteral("B");
    for (int i = 1; i <= t.Reactions.Count; ++i) {
        t.Reactions.Name[i] = QStringLiteral("R%1").arg(i);
        t.Reactions.Coef(i, 1) = coefficients[i - 1].first;
        t.Reactions.Coef(i, 2) = coefficients[i - 1].second;
    }
}

// The list shows the reactions the other way round.
StringTable ReversedList(std::initializer_list<const char*> names)
{
    StringTable table(int(names.size()) - 1, 0);
    int r = int(names.size());
    for (const char* name : names)
        table(--r, kReacName) = QLatin1String(name);
    return table;
}

}  // namespace

TEST(ReactionChecks, TheFirstReactionOfTheListWhoseBalanceFails)
{
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> coefficients;
        std::initializer_list<const char*> listed;
        const char* failing;  // "" when every balance holds
        int row;
    };
    const Case cases[] = {
        {"balanced", {{-1, 1}, {-2, 2}}, {"R1", "R2"}, "", 0},
        {"the second without product", {{-1, 1}, {-1, 0}}, {"R1", "R2"}, "R2", 0},
        {"both out of balance: the first in task order", {{-1, 3}, {-1, 2}}, {"R1", "R2"}, "R1", 1},
        {"one the list does not show", {{-1, 3}, {-1, 1}}, {"R2"}, "", 0},
    };
    test::UseNumberedTexts({2081, 2288, 2289, 2290, 2291});
    for (const Case& c : cases) {
        BuildReactionTask(c.coefficients);
        const std::optional<ReactionFault> fault = CheckReactionBalances(ReversedList(c.listed));
        if (!*c.failing) {
            EXPECT_FALSE(fault) << c.what;
            continue;
        }
        ASSERT_TRUE(fault) << c.what;
        const int reaction = QLatin1String(c.failing) == QLatin1String("R1") ? 1 : 2;
        EXPECT_EQ(fault->message, ReactionBalanceMessage(CheckReactionBalance(reaction, false).detail)) << c.what;
        EXPECT_EQ(fault->title, ReactionBalanceTitle(QLatin1String(c.failing))) << c.what;
        EXPECT_EQ(fault->row, c.row) << c.what;
    }
}
