#pragma once
// The settings that opening and calculating a task change, put back when the
// test ends, for the tests that follow in the same process.

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/messages/run_log.h"
#include "solver/equation_system.h"

namespace voran::test {

class KeptRunSettings {
public:
    ~KeptRunSettings()
    {
        gCfg = cfg_;
        gSolverLimits = limits_;
        gAppState = app_;
        gTaskFile = taskFile_;
        gRunFiles = runFiles_;
        EquationSystem& s = gSolver;
        s.HeatBalance = solver_.HeatBalance;
        s.KineticEnergyBalance = solver_.KineticEnergyBalance;
        s.ComponentBalance = solver_.ComponentBalance;
        s.HydraulicCalculation = solver_.HydraulicCalculation;
        s.UserFunctions = solver_.UserFunctions;
        s.WithoutNormalization = solver_.WithoutNormalization;
    }

private:
    TypeCFG cfg_ = gCfg;
    SolverLimits limits_ = gSolverLimits;
    AppState app_ = gAppState;
    TaskFileSpec taskFile_ = gTaskFile;
    RunFileNames runFiles_ = gRunFiles;
    EquationSystem solver_ = gSolver;
};

}  // namespace voran::test
