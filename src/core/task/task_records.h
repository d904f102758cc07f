#pragma once
// The task records a piece of work reads and writes, bound once where the
// work starts (a window, a batch mode, a run service) and handed down, so
// that the logic below it names no task record itself. The program's work
// binds the program's records (ProgramTaskRecords); a test may bind its own.

#include "core/task/task_model.h"

namespace voran {

struct TaskRecords {
    TaskModel& task;            // the task worked on
    TaskModel& saved;           // as opened or last saved
    TaskModel& solved;          // last solution in task units
    TaskModel& solvedInternal;  // last solution in internal units
    TaskModel& results;         // results of the last run
    TaskModel& variantResult;   // last calculated variant
};

// gTask, gTaskSaved, gTaskSolved, gTaskSolvedInternal, gTaskResults and
// gVariantResult.
inline TaskRecords ProgramTaskRecords()
{
    return {gTask, gTaskSaved, gTaskSolved, gTaskSolvedInternal, gTaskResults, gVariantResult};
}

}  // namespace voran
