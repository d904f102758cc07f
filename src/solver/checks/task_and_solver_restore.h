#pragma once
// Puts the task and the equation system back as they were when the guard was
// made, however the scope ends (trial conversions and checks that change
// both on the way).

#include "core/task/task.h"
#include "solver/equation_system.h"

namespace voran {

class TaskAndSolverRestore {
public:
    TaskAndSolverRestore() : task_(gTask), solver_(gSolver) {}
    ~TaskAndSolverRestore()
    {
        gTask = task_;
        gSolver = solver_;
    }
    TaskAndSolverRestore(const TaskAndSolverRestore&) = delete;
    TaskAndSolverRestore& operator=(const TaskAndSolverRestore&) = delete;

private:
    const TaskModel task_;
    const EquationSystem solver_;
};

}  // namespace voran
