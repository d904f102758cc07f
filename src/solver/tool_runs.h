#pragma once
// What every tool that solves the task many times over (simulation cases,
// gross-error elimination, what-if, Monte Carlo, variants) shares:
//
//  ToolRunGuard   keeps the mode and run flags and the chosen copies of the
//                 task records its caller binds when it is made and gives
//                 them back when it goes out of scope, on every way out
//                 (return, error, exception):
//
//                     ToolRunGuard guard(records);     // task and solutions kept
//                     gAppState.LibraryMode = true;    // set what the tool needs
//                     gSilentRun = true;
//                     for (...) { ...; RunTaskForTool(panels, stockTable); guard.restoreTask(); }
//
//  ToolRunFlagsGuard the same for the flags alone.
//
//  RunTaskForTool the one call of a tool in place of RunBase: it solves the
//                 task, showing its progress in the panels the tool was
//                 given and listing its stock rows in the table it was
//                 given, and returns run code, QMIN and status together. Tests
//                 install a scripted runner (SetToolRunner) that returns the
//                 codes, QMIN and statuses they need and may look at or change
//                 gTask as a run would.

#include "core/task/task.h"
#include "solver/equation_system.h"

#include <functional>

namespace voran {

class StatusPanels;

// The flags a tool may change around its runs.
struct ToolRunFlags {
    bool automaticMode = false;
    bool libraryMode = false;
    bool silentRun = false;
    bool whatIfRun = false;
    bool monteCarloRun = false;
    int guiMode = 0;
    int guiAction = 0;
    bool operator==(const ToolRunFlags&) const = default;
};
ToolRunFlags CurrentToolRunFlags();
void SetToolRunFlags(const ToolRunFlags& flags);

// Keeps the flags when made and sets them back when it goes out of scope.
class ToolRunFlagsGuard {
public:
    ToolRunFlagsGuard() : flags_(CurrentToolRunFlags()) {}
    ~ToolRunFlagsGuard() { SetToolRunFlags(flags_); }
    ToolRunFlagsGuard(const ToolRunFlagsGuard&) = delete;
    ToolRunFlagsGuard& operator=(const ToolRunFlagsGuard&) = delete;

    const ToolRunFlags& flags() const { return flags_; }

private:
    ToolRunFlags flags_;
};

class ToolRunGuard {
public:
    // Which copies are kept: the task (records.task), and the solution copies
    // (records.solved, records.solvedInternal, records.results and gSolver).
    struct Keep {
        bool task = true;
        bool solutions = true;
    };
    explicit ToolRunGuard(const TaskRecords& records) : ToolRunGuard(records, Keep {}) {}
    ToolRunGuard(const TaskRecords& records, Keep keep);
    ~ToolRunGuard();
    ToolRunGuard(const ToolRunGuard&) = delete;
    ToolRunGuard& operator=(const ToolRunGuard&) = delete;

    const ToolRunFlags& flags() const { return flags_.flags(); }
    // The task as it was when the guard was made (empty when not kept).
    const TaskModel& task() const { return task_; }
    // Puts the kept task back into records.task now (nothing when not kept).
    void restoreTask() const;
    // Leaves the task as it is at the end (a tool that changed the task for
    // good, or read it again from its file); the flags are still restored.
    void keepCurrentTask() { keep_.task = false; }

private:
    // Made first and undone last: the flags come back after the records.
    ToolRunFlagsGuard flags_;
    TaskRecords records_;
    Keep keep_;
    TaskModel task_;
    TaskModel solved_, solvedInternal_, results_;
    EquationSystem solver_;
};

// One run of a tool: RunBase's code (0 no run error), whether the task holds
// a solution afterwards, QMIN and the status class of GetResultStatus.
struct ToolRunResult {
    int code = 0;
    bool solved = false;
    double qmin = 0;
    int status = 0;
};
// `panels` show the run's progress (none when nullptr); `stockTable` receives
// its stock rows (see RunBase).
ToolRunResult RunTaskForTool(StatusPanels* panels, Table2D<QString>* stockTable);

// Replaces the runner (tests); an empty one restores RunBase. Returns the
// previous one. The runner is given the panels of the run.
using ToolRunner = std::function<ToolRunResult(StatusPanels* panels)>;
ToolRunner SetToolRunner(ToolRunner runner);

}  // namespace voran
