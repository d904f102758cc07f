#pragma once
// One complete pass of the kernel over a linearised system: elimination,
// least-squares step, changes of the unmeasured variables, adjoining,
// variances, result errors and QMIN. For balances that are linear in the
// variables (total mass balances) one pass is the solution; the iteration
// driver repeats the same stages with re-assembled equations otherwise.

#include "solver/kernel/elimination.h"
#include "solver/kernel/quality_measure.h"
#include "solver/kernel/reconciliation.h"
#include "solver/kernel/result_statuses.h"

namespace voran::engine {

struct SingleStepResult {
    EliminatedSystem system;
    ReconciliationStep step;
    UnmeasuredStep changes;
    ResultVariances variances;
    ResultErrors errors;
    double sumSquares = 0.0;
    double qminCritical = 0.0;
    double qmin = 0.0;
};

// `values` holds the measured values, tolerances and start values; it
// receives the results and the statuses. epsA/epsR and the pivot order as
// for the elimination.
KernelStatus solveSingleStep(SparseJacobian&& jacobian, SolverValues& values, double epsA, double epsR,
                             EliminationWorkspace& work, SingleStepResult& out,
                             PivotOrder order = PivotOrder::LargestMagnitude);

// Squares of the tolerances: the variances of the measured variables.
std::vector<double> variancesFromTolerances(const std::vector<double>& tolerance);

}  // namespace voran::engine
