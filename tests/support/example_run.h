#pragma once
// An example task of the source tree, copied into a test folder and loaded
// for a calculation: the task file, its result files and run log in that
// folder, plain limits of the solver, no optional equation families. Only for
// tests that link the task files and the engine.

#include "core/config/task_config.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"

#include <QFile>

namespace voran::test {

// False when the example could not be copied or read.
inline bool loadExampleForRun(const QString& folder, const QString& name)
{
    const QString task = folder + name + QStringLiteral(".BDT");
    if (!QFile::copy(sourceDir() + QStringLiteral("examples/") + name + QStringLiteral(".BDT"), task) ||
        !ReadTaskFile(task))
        return false;
    gTaskFile.Folder = folder;
    gTaskFile.Name = name;
    gTaskFile.Extension = QStringLiteral(".BDT");
    SetResultFileNames(folder, name);
    gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
    gSolverLimits = SolverLimits{};
    gSolverLimits.QXB = 1e-3;
    gSolverLimits.QEB = 1e-3;
    gSolverLimits.IterMax = 10;
    gSolverLimits.SQP = 1;
    gSolverLimits.EpsA = 1e-14;
    gSolverLimits.EpsR = 1e-4;
    gSolver.ComponentBalance = gSolver.HeatBalance = gSolver.HydraulicCalculation = gSolver.UserFunctions = 0;
    return true;
}

}  // namespace voran::test
