/*
 * Runs CheckReactionBalance over the task's reactions in task order and turns the first one that
 * fails into message, title and list row.
 */
#include "editing/reactions/reaction_checks.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/reactions/reaction_entries.h"
#include "editing/stream/stream_mixture.h"

namespace voran {

std::optional<ReactionFault> CheckReactionBalances(const StringTable& reactions)
{
    const ReactionList& r = gTask.Reactions;
    const bool bound = TaskComponentsInDatabase();
    for (int i = 1; i <= r.Count; ++i) {
        const int row = FindInArrayColumn(0, ValueAt(r.Name, i), reactions, kReacName);
        // A reaction whose name the shown list does not hold is passed over without a balance
        // check.
        if (row < 0)
            continue;
        const ReactionBalance balance = CheckReactionBalance(i, bound);
        if (balance.fails)
            return ReactionFault {ReactionBalanceMessage(balance.detail), ReactionBalanceTitle(ValueAt(r.Name, i)), row};
    }
    return std::nullopt;
}

}  // namespace voran
