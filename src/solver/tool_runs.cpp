#include "solver/tool_runs.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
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

ToolRunGuard::ToolRunGuard(const TaskRecords& records, Keep keep) : records_(records), keep_(keep)
{
    if (keep_.task)
        task_ = records_.task;
    if (keep_.solutions) {
        solved_ = records_.solved;
        solvedInternal_ = records_.solvedInternal;
        results_ = records_.results;
        solver_ = gSolver;
    }
}

ToolRunGuard::~ToolRunGuard()
{
    restoreTask();
    if (keep_.solutions) {
        records_.solved = solved_;
        records_.solvedInternal = solvedInternal_;
        records_.results = results_;
        gSolver = solver_;
    }
}

void ToolRunGuard::restoreTask() const
{
    if (keep_.task)
        records_.task = task_;
}

ToolRunResult RunTaskForTool(StatusPanels* panels, Table2D<QString>* stockTable)
{
    if (installedRunner())
        return installedRunner()(panels);
    ToolRunResult result;
    result.code = RunBase(panels, stockTable, 0);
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
