#pragma once
// The check of the reaction editor's OK on the task's reactions, after the
// checks of the names of its list (grid_name_checks.h): the first reaction
// whose mass balance fails, with the message, its title and the row of the
// list (names in column kReacName); the form shows it as a box with the
// question icon and moves to the reaction.

#include "core/task/task.h"

#include <QString>

#include <optional>

namespace voran {

struct ReactionFault {
    QString message;
    QString title;
    int row = 0;
};
// The reactions the list shows, in task order (CheckReactionBalance; bound
// when every component of the task is bound to the database).
std::optional<ReactionFault> CheckReactionBalances(const StringTable& reactions);

}  // namespace voran
