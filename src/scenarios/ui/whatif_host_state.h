#pragma once
// What the what-if application changes of the program that opened it: every
// change of its task starts the application afresh on that task and reads it,
// and its queries solve. Opened from the main window, it takes this record
// first and puts it back when it closes, so that the main window goes on with
// its own task, task file, configuration, solver settings, run files and
// user, and its next save writes its own task.

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "solver/solver.h"

namespace voran {

class StatusPanels;

class WhatIfHostState {
public:
    // The program's state now.
    static WhatIfHostState capture();
    // Puts it back.
    void restore() const;

private:
    TaskModel task_, saved_, solved_, solvedInternal_, results_, beforeCalc_, snapTask_;
    FlowsheetLayout layout_, layoutSaved_;
    TaskFileSpec taskFile_;
    FolderSet folders_;
    AppState appState_;
    UserSettings user_;
    UserRights userRights_;
    bool restrictedUser_ = false;
    TypeCFG cfg_;
    SolverLimits limits_;
    TaskSizes sizes_;
    TaskDataSettings taskData_;
    EquationSystem solver_;
    RunFileNames runFiles_, runFilesLog_;
    bool historyAvailable_ = false;
    bool historyOpen_ = false;
    StatusPanels* callerForm_ = nullptr;
};

}  // namespace voran
