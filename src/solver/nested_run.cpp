#include "solver/nested_run.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/results/stream_properties.h"
#include "solver/run_timers.h"

#include <utility>

namespace voran {

namespace {

int gDepth = 0;

double* const kFactors[16] = {&gFactorMassFlow,      &gFactorTime,           &gFactorMass,
                              &gFactorEnergy,        &gFactorHeatFlow,       &gFactorVolume,
                              &gFactorSpecificEnergy, &gFactorConcentration, &gFactorTempScale,
                              &gFactorTempOffset,    &gFactorPressure,       &gFactorPressureOffset,
                              &gFactorWetness,       &gFactorLength,         &gFactorDensity,
                              &gFactorViscosity};

}  // namespace

// What the nested run works with while the outer run's state waits here.
struct NestedRunScope::Saved {
    // Starting as copies of the outer run's.
    AppState appState = gAppState;
    TaskFileSpec taskFile = gTaskFile;
    RunFileNames runFiles = gRunFiles;
    TypeCFG cfg = gCfg;
    SolverLimits solverLimits = gSolverLimits;
    TaskSizes taskSizes = gTaskSizes;
    TaskDataSettings taskData = gTaskData;
    bool silentRun = gSilentRun;
    bool monteCarloRun = gMonteCarloRun;
    CalcErrorContext calcError = gCalcError;
    RunTimer runTimer = gRunTimer, solveTimer = gSolveTimer;
    bool convertInputs = gEvalConvertInputs, keepInternal = gEvalKeepInternal, measured = gEvalMeasured;
    QString udeName = gUdeName;
    double factors[16] = {};
    // Starting empty.
    TaskModel task, solved, solvedInternal, results;
    ComponentList componentsResultBasis;
    FlowsheetLayout layout;
    EquationSystem solver = gSolverEmpty;
    ComponentCriticalTable critical;
    ComponentIdealGasTable idealGas;
    PetroleumFractionTable petroFractions;
    QList<ComponentCriticalTable> criticalMixtures;
    QList<ComponentIdealGasTable> idealGasMixtures;
    QList<PetroleumFractionTable> petroFractionMixtures;
    ElementMatrix elements, elementsMixture;
    ChemDbConnection chemDb;
    QList<StreamResultProperties> streamProperties;

    Saved()
    {
        for (int i = 0; i < 16; ++i)
            factors[i] = *kFactors[i];
    }

    // Swaps every global with its place here: the outer run's state goes
    // aside and the nested run's comes in, or back. Arrays move as they
    // are, so the outer run finds its own buffers again.
    void Exchange()
    {
        using std::swap;
        swap(gAppState, appState);
        swap(gTaskFile, taskFile);
        swap(gRunFiles, runFiles);
        swap(gCfg, cfg);
        swap(gSolverLimits, solverLimits);
        swap(gTaskSizes, taskSizes);
        swap(gTaskData, taskData);
        swap(gSilentRun, silentRun);
        swap(gMonteCarloRun, monteCarloRun);
        swap(gCalcError, calcError);
        swap(gRunTimer, runTimer);
        swap(gSolveTimer, solveTimer);
        swap(gEvalConvertInputs, convertInputs);
        swap(gEvalKeepInternal, keepInternal);
        swap(gEvalMeasured, measured);
        swap(gUdeName, udeName);
        for (int i = 0; i < 16; ++i)
            swap(*kFactors[i], factors[i]);
        swap(gTask, task);
        swap(gTaskSolved, solved);
        swap(gTaskSolvedInternal, solvedInternal);
        swap(gTaskResults, results);
        swap(gComponentsResultBasis, componentsResultBasis);
        swap(gLayout, layout);
        swap(gSolver, solver);
        swap(gCritical, critical);
        swap(gIdealGas, idealGas);
        swap(gPetroFractions, petroFractions);
        swap(gCriticalMixtures, criticalMixtures);
        swap(gIdealGasMixtures, idealGasMixtures);
        swap(gPetroFractionMixtures, petroFractionMixtures);
        swap(gElements, elements);
        swap(gElementsMixture, elementsMixture);
        swap(gChemDb, chemDb);
        swap(gStreamProperties, streamProperties);
    }
};

NestedRunScope::NestedRunScope() : saved_(std::make_unique<Saved>())
{
    ++gDepth;
    saved_->Exchange();
    // The nested run's own components database cache, empty.
    CloseComponentsDatabase();
}

NestedRunScope::~NestedRunScope()
{
    // Whatever the nested run opened of the components database is closed
    // before the outer run's connection comes back.
    CloseComponentsDatabase();
    saved_->Exchange();
    --gDepth;
}

bool NestedRunScope::Active() { return gDepth > 0; }

}  // namespace voran
