#pragma once
// The data time of a run that has none: the end of the balancing period the
// user chooses by its start.

#include <QString>

namespace voran {

struct TaskModel;

// Asks for the start of a balancing period of `task` with the date dialog
// (the date only for a daily period, which then starts at the task's
// starting hour); an empty data time proposes the current whole hour. True
// with `dataTime` the end of the chosen period ("dd.mm.yyyy hh:nn"); false,
// unchanged, when cancelled.
bool PrepareDataTime(const TaskModel& task, QString& dataTime);

}  // namespace voran
