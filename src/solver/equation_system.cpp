#include "solver/equation_system.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"

namespace voran {

EquationSystem gSolver;
EquationSystem gSnapSolver;
const EquationSystem gSolverEmpty;

namespace {

// The core's zero tests read the solver's EPSA from the start.
const bool kZeroToleranceBound = [] {
    BindZeroTolerance(&gSolver.EPSA);
    return true;
}();

template <typename T>
void toMinimum(std::vector<T>& v)
{
    v.assign(1, T{});
}

template <typename T>
void toMinimum(std::vector<std::vector<T>>& v)
{
    v.assign(1, std::vector<T>(1, T{}));
}

}  // namespace

std::uint64_t NewSolutionId()
{
    static std::uint64_t last = 0;
    return ++last;
}

void InitSolverVariables()
{
    (void)kZeroToleranceBound;
    EquationSystem& s = gSolver;
    s.QualityMeasured = s.QualityUnmeasured = s.QualityEquations = s.SumSquares = 0;
    s.QminCritical = s.GrossErrorLevel = 0;
    s.EquationCount = s.MeasuredCount = s.UnmeasuredCount = 0;
    s.MeasuredDerivativeCount = s.UnmeasuredDerivativeCount = 0;
    s.ReducedEquationCount = s.NonRedundantCount = s.ObservableCount = s.Redundancy = 0;
    s.Iteration = s.CurrentEquation = s.BalancedNodeCount = 0;
    s.SolvedFlag = s.TooManyIterations = s.RefusedSteps = 0;
    s.SolutionId = 0;

    s.Jacobian = engine::SparseJacobian{};
    s.Eliminated = engine::EliminatedSystem{};
    s.Step = engine::ReconciliationStep{};
    s.Changes = engine::UnmeasuredStep{};
    s.Variances = engine::ResultVariances{};
    toMinimum(s.AfatPacked);
    toMinimum(s.AfatSquare);
    for (std::vector<double>* v : {&s.RHS, &s.MeasuredVariance, &s.AdjustmentVariance, &s.YVariance,
                                   &s.UnmeasuredChange, &s.InitialY, &s.Adjustments, &s.InitialGV,
                                   &s.MeasuredValues, &s.ReconciledValues, &s.StepDifference, &s.LagrangeSL})
        toMinimum(*v);
    for (std::vector<int>* v : {&s.FlowIndex, &s.TemperatureIndex, &s.PressureIndex, &s.WetnessIndex,
                                &s.RoughnessIndex, &s.AuxiliaryIndex})
        toMinimum(*v);
    toMinimum(s.ConcIndex);
    toMinimum(s.ExtentIndex);
    toMinimum(s.ReactionExtent);
    // Component properties are loaded again at the next run.
    gTask.Components.PropertiesLoaded = 0;
    ClearComponentTables();
}

namespace {

// Each task copy and the snapshot copy kept beside it.
struct SnapshotPair {
    TaskModel* live;
    TaskModel* kept;
};
const SnapshotPair kSnapshotPairs[] = {
    {&gTask, &gSnapTask},
    {&gTaskSaved, &gSnapSaved},
    {&gTaskResults, &gSnapResults},
    {&gTaskSolvedInternal, &gSnapSolvedInternal},
    {&gTaskSolved, &gSnapSolved},
};

}  // namespace

void SaveSolutionSnapshot()
{
    gTaskBeforeCalc = gTask;
    for (const SnapshotPair& p : kSnapshotPairs)
        *p.kept = *p.live;
    gSnapSolver = gSolver;
}

void RestoreSolutionSnapshot()
{
    for (const SnapshotPair& p : kSnapshotPairs)
        *p.live = *p.kept;
    gSolver = gSnapSolver;
    ClearSolutionSnapshots();
}

void ClearSolutionSnapshots()
{
    gTaskBeforeCalc = gTaskEmpty;
    for (const SnapshotPair& p : kSnapshotPairs)
        *p.kept = gTaskEmpty;
    gSnapSolver = gSolverEmpty;
}

}  // namespace voran
