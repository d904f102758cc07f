#include "analysis/review/other_task.h"

#include "core/config/config.h"
#include "core/task/task.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"

namespace voran {

bool ReadOtherTask(const QString& path, TaskModel& task)
{
    // The reader fills the global records; everything it may change is put
    // back, so that the second task never reaches the open one.
    const TaskModel keptTask = gTask;
    const TaskModel keptResults = gTaskResults;
    const FlowsheetLayout keptLayout = gLayout;
    const TaskFileSpec keptFile = gTaskFile;
    const EquationSystem keptSolver = gSolver;
    const TypeCFG keptCfg = gCfg;
    const QString keptSection = gTaskReadSection;
    const QString keptFailure = gTaskReadFailure;
    const bool ok = ReadTaskFile(path);
    if (ok)
        task = gTask;
    gTask = keptTask;
    gTaskResults = keptResults;
    gLayout = keptLayout;
    gTaskFile = keptFile;
    gSolver = keptSolver;
    gCfg = keptCfg;
    gTaskReadSection = keptSection;
    gTaskReadFailure = keptFailure;
    return ok;
}

}  // namespace voran
