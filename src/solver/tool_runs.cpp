#include "solver/tool_runs.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/messages/task_dialogs.h"
#include "solver/results/result_status.h"
#include "solver/results/user_functions.h"
#include "solver/run_base.h"

namespace voran {

namespace {

ToolRunner& installedRunner()
{
    static ToolRunner runner;
    return runner;
}

}  // namespace

ToolRunFlags CurrentToolRunFlags()
{
    return {gAppState.AutomaticMode, gAppState.LibraryMode, gSilentRun, gWhatIfRun, gMonteCarloRun,
            gGuiMode,                gGuiAction};
}

void SetToolRunFlags(const ToolRunFlags& flags)
{
    gAppState.AutomaticMode = flags.automaticMode;
    gAppState.LibraryMode = flags.libraryMode;
    gSilentRun = flags.silentRun;
    gWhatIfRun = flags.whatIfRun;
    gMonteCarloRun = flags.monteCarloRun;
    gGuiMode = flags.guiMode;
    gGuiAction = flags.guiAction;
}

ToolRunGuard::ToolRunGuard(Keep keep) : keep_(keep), flags_(CurrentToolRunFlags())
{
    if (keep_.task)
        task_ = gTask;
    if (keep_.solutions) {
        solved_ = gTaskSolved;
        solvedInternal_ = gTaskSolvedInternal;
        results_ = gTaskResults;
        solver_ = gSolver;
    }
}

ToolRunGuard::~ToolRunGuard()
{
    SetToolRunFlags(flags_);
    restoreTask();
    if (keep_.solutions) {
        gTaskSolved = solved_;
        gTaskSolvedInternal = solvedInternal_;
        gTaskResults = results_;
        gSolver = solver_;
    }
}

void ToolRunGuard::restoreTask() const
{
    if (keep_.task)
        gTask = task_;
}

ToolRunResult RunTaskForTool(StatusPanels* panels)
{
    if (installedRunner())
        return installedRunner()(panels);
    ToolRunResult result;
    result.code = RunBase(panels, 0);
    result.solved = RunSolved();
    result.qmin = GetQmin();
    int quality = 0, reserved = 0;
    result.status = GetResultStatus(quality, reserved);
    return result;
}

ToolRunner SetToolRunner(ToolRunner runner)
{
    ToolRunner previous = std::move(installedRunner());
    installedRunner() = std::move(runner);
    return previous;
}

}  // namespace voran
