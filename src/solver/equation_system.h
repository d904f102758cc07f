#pragma once
// The record of a reconciliation run, gSolver: switches and limits of the
// run, counts, the linearised equations and the system after elimination,
// the vectors of the least-squares step, quality measures, variances and the
// serial numbers of the task's variables in the solver's X-Y system. After a
// run it keeps the last run's system for the analyses and listings.
//
// Serial numbers count from 1 (0 = fixed, no number), and the vectors of the
// step are indexed by serial number or column from 1 with element 0 unused,
// as the analyses read them. The numeric kernel below (namespace engine)
// counts from 0; the record converts when it calls it.

#include "solver/kernel/elimination.h"
#include "solver/kernel/reconciliation.h"
#include "solver/kernel/sparse_jacobian.h"

#include <cstdint>
#include <vector>

namespace voran {

struct EquationSystem {
    // Run switches (0/1).
    int HeatBalance = 0;
    int KineticEnergyBalance = 0;
    int ComponentBalance = 0;
    int HydraulicCalculation = 0;
    int UserFunctions = 0;
    int WithoutNormalization = 0;  // 1 = without normalization equations

    // Limits, as in section [SOLVER] of the configuration.
    double QXB = 0;
    double QEB = 0;
    double QNH = 0;
    int SQPD = 0;
    int SQP = 0;
    int ITERMAX = 0;
    int ITERTWICE = 0;
    double EPSA = 0;
    double EPSR = 0;
    double STATUSMAX = 0;
    int PIVOT = 0;  // pivot order of the elimination: 0 largest magnitude, 1 sparse, 2 the one that fills less
    int ChosenPivot = -1;  // with PIVOT=2: the order the run's first elimination chose, -1 before it
    int STEP = 0;   // 0 the elimination's step, 1 the step on the unreduced system (kernel/kkt_step.h)

    // Quality measures.
    double QualityMeasured = 0;
    double QualityUnmeasured = 0;
    double QualityEquations = 0;
    double SumSquares = 0;
    double QminCritical = 0;
    double GrossErrorLevel = 0;

    // Counts and positions.
    int EquationCount = 0;
    int MeasuredCount = 0;
    int UnmeasuredCount = 0;
    int BalancedNodeCount = 0;
    int ReducedEquationCount = 0;
    int NonRedundantCount = 0;
    int ObservableCount = 0;
    int Redundancy = 0;
    int SqpBaseIteration = 0;
    int Iteration = 0;
    int CurrentEquation = 0;
    std::int64_t MeasuredDerivativeCount = 0;
    std::int64_t UnmeasuredDerivativeCount = 0;

    // The equations of the iteration being assembled (columns are serial
    // numbers - 1) and the system after elimination with its step.
    engine::SparseJacobian Jacobian;
    engine::EliminatedSystem Eliminated;
    engine::ReconciliationStep Step;
    engine::UnmeasuredStep Changes;
    engine::ResultVariances Variances;
    // P^-1 of the redundancy equations, packed lower triangle by rows, and
    // the same times 1.96^2 as a full matrix [0..v-1][0..v-1]; made on demand
    // (FillRedundancyInverse), they are O(v^2).
    std::vector<double> AfatPacked;
    std::vector<std::vector<double>> AfatSquare;

    // Vectors of the step, element 0 unused.
    std::vector<double> RHS;                 // residuals by row
    std::vector<double> MeasuredVariance;    // by X serial
    std::vector<double> AdjustmentVariance;  // by X serial
    std::vector<double> YVariance;           // by observable position
    std::vector<double> UnmeasuredChange;    // by Y serial
    std::vector<double> InitialY;
    std::vector<double> Adjustments;         // by X column
    std::vector<double> InitialGV;
    std::vector<double> MeasuredValues;      // by X serial
    std::vector<double> ReconciledValues;    // by X serial
    std::vector<double> StepDifference;      // by X serial
    std::vector<double> LagrangeSL;          // by redundancy row

    // Serial numbers of the task's variables (0 = fixed).
    std::vector<int> FlowIndex;
    std::vector<std::vector<int>> ConcIndex;
    std::vector<int> TemperatureIndex;
    std::vector<int> PressureIndex;
    std::vector<int> WetnessIndex;
    std::vector<int> RoughnessIndex;
    std::vector<int> AuxiliaryIndex;
    std::vector<std::vector<int>> ExtentIndex;
    std::vector<std::vector<double>> ReactionExtent;

    // Results.
    int SolvedFlag = 0;         // -1: the convergence test of the last iteration passed
    int TooManyIterations = 0;  // -1: the iteration limit was reached without convergence
    int RefusedSteps = 0;       // iterations whose A F A' was not positive definite
    // Terms of energy rows whose properties could not be evaluated in the
    // last assembly (they entered their rows as 0).
    int FailedEnergyTerms = 0;
    // Names the solution a run published (NewSolutionId); 0 while there is
    // none. Copies of the record keep it, so what is derived from one
    // solution can be kept until the next.
    std::uint64_t SolutionId = 0;
};

// The live record, the copy kept with a solution snapshot, and an empty one.
extern EquationSystem gSolver;
extern EquationSystem gSnapSolver;
extern const EquationSystem gSolverEmpty;

// A number no earlier solution of this process has had.
std::uint64_t NewSolutionId();

// Resets the counts, quality measures and arrays of gSolver (switches, limits
// and SqpBaseIteration keep their values) and marks the task's component
// properties for reloading.
void InitSolverVariables();
// Keeps the task, its saved, result and solved copies and gSolver beside
// them (the task also in gTaskBeforeCalc); restoring assigns them back and
// clears the snapshot.
void SaveSolutionSnapshot();
void RestoreSolutionSnapshot();
void ClearSolutionSnapshots();

}  // namespace voran
