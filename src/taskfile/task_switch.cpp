#include "taskfile/task_switch.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/task_lock.h"

namespace voran {

struct UserTaskRestore::Kept {
    TaskModel task = gTask;
    FlowsheetLayout layout = gLayout;
    TaskFileSpec file = gTaskFile;
    LegacyImportDefinitions legacyImport = gLegacyImport;
    bool legacyLayout = gLegacyLayout;
    TypeCFG cfg = gCfg;
    SolverLimits solverLimits = gSolverLimits;
    TaskSizes sizes = gTaskSizes;
    TaskDataSettings data = gTaskData;
    EquationSystem solver = gSolver;
    RunFileNames runFiles = gRunFiles;
    HistDateList histDates = gHistDates;
    bool historyAvailable = gHistoryDb.HistoryAvailable;
    bool historyExistsAtOpen = gHistoryDb.ExistsAtOpen;
    bool viewOnly = gTaskViewOnly;
    bool variantsExist = gVariantsDb.exists;
};

UserTaskRestore::UserTaskRestore()
    : kept_(std::make_unique<const Kept>())
{
}

UserTaskRestore::~UserTaskRestore()
{
    Restore();
}

void UserTaskRestore::Restore() const
{
    // The history of whichever task was read is closed before the user's
    // task comes back; the user's is opened afresh by its next reader.
    CloseHistoryDb(false);
    const Kept& k = *kept_;
    gTask = k.task;
    gLayout = k.layout;
    gTaskFile = k.file;
    gLegacyImport = k.legacyImport;
    gLegacyLayout = k.legacyLayout;
    gCfg = k.cfg;
    gSolverLimits = k.solverLimits;
    gTaskSizes = k.sizes;
    gTaskData = k.data;
    gSolver = k.solver;
    gRunFiles = k.runFiles;
    gHistDates = k.histDates;
    gHistoryDb.HistoryAvailable = k.historyAvailable;
    gHistoryDb.ExistsAtOpen = k.historyExistsAtOpen;
    gTaskViewOnly = k.viewOnly;
    gVariantsDb.exists = k.variantsExist;
}

}  // namespace voran
