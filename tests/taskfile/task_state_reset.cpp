// Every task-file test starts from the state in which the test program
// began: the task, its layout and the settings, folders and dialog answers
// that opening, reading and saving change. The tests share one process, and a
// test that leaves a task behind (a node name, a folder, a configuration)
// must not decide what the next one writes. A listener takes the state once
// when the program starts and puts it back after every test.

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/run_log.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "taskfile/legacy/legacy_import.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_file.h"

#include <gtest/gtest.h>

#include <optional>

namespace voran {
namespace {

struct TaskFileState {
    TaskModel task = gTask;
    TaskModel saved = gTaskSaved;
    FlowsheetLayout layout = gLayout;
    FlowsheetLayout layoutSaved = gLayoutSaved;
    LegacyImportDefinitions legacyImport = gLegacyImport;
    TypeCFG cfg = gCfg;
    TypeCFG programCfg = gProgramCfg;
    SolverLimits solverLimits = gSolverLimits;
    TaskSizes sizes = gTaskSizes;
    TaskDataSettings data = gTaskData;
    ModelLimits limits = gLimits;
    TaskFileSpec taskFile = gTaskFile;
    FolderSet folders = gFolders;
    AppState app = gAppState;
    UserSettings user = gUser;
    RunFileNames runFiles = gRunFiles;
    RecentTasks recent = gRecent;
    EditContext edit = gEdit;
    NameDialogIO nameDialog = gNameDialog;
    OkNoDialogIO question = gQuestion;
    bool cancelled = gCancelled;

    void restore() const
    {
        gTask = task;
        gTaskSaved = saved;
        gLayout = layout;
        gLayoutSaved = layoutSaved;
        gLegacyImport = legacyImport;
        gCfg = cfg;
        gProgramCfg = programCfg;
        gSolverLimits = solverLimits;
        gTaskSizes = sizes;
        gTaskData = data;
        gLimits = limits;
        gTaskFile = taskFile;
        gFolders = folders;
        gAppState = app;
        gUser = user;
        gRunFiles = runFiles;
        gRecent = recent;
        gEdit = edit;
        gNameDialog = nameDialog;
        gQuestion = question;
        gCancelled = cancelled;
        gTaskReadSection.clear();
        gTaskReadFailure.clear();
    }
};

class TaskStateReset : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { start_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (start_)
            start_->restore();
    }

    std::optional<TaskFileState> start_;
};

// Registered before main runs; the state itself is taken when the tests start,
// after the test environment has set up its folders.
const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TaskStateReset);
    return true;
}();

}  // namespace
}  // namespace voran
