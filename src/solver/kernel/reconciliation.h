#pragma once
// The weighted least-squares step on an eliminated system: adjustments of the
// measured (X) variables that make the redundancy equations hold, the changes
// of the observable unmeasured (Y) variables they imply, and after the last
// iteration the variances of both. Tolerances are 95 % half-widths; the
// variances F of the measured variables are the squares of the tolerances.
// Vectors "by serial" are indexed by the X or Y serial number from 0;
// vectors "by column" by the X column position of the eliminated system.

#include "solver/kernel/elimination.h"
#include "solver/kernel/kernel_status.h"
#include "solver/kernel/redundancy_factor.h"

#include <cmath>
#include <vector>

namespace voran::engine {

struct ReconciliationStep {
    std::vector<double> adjustments;  // by column, size M; 0 beyond the redundant columns
    std::vector<double> lagrange;     // multipliers of the redundancy equations, size v
    double qualityMeasured = 0.0;     // |adjustments| / (M' + 0.001)
    // A F A' was not positive definite: no adjustments were made.
    bool refused = false;
    RedundancyFactor factor;
};

// NonFiniteInput or NonPositiveVariance for a variance that is not a finite
// positive number, else Ok.
KernelStatus checkVarianceValues(const std::vector<double>& variance);

// Ordinary step: adjustments that close the redundancy equations from the
// current point. `variance` by X serial.
KernelStatus reconcile(const EliminatedSystem& system, const std::vector<double>& variance, double epsA,
                       ReconciliationStep& out);
// Restart step of the sequential quadratic programming passes: projects the
// accumulated adjustments `stepDifference` (reconciled minus measured value,
// by X serial) onto the redundancy equations.
KernelStatus reconcileRestart(const EliminatedSystem& system, const std::vector<double>& variance,
                              const std::vector<double>& stepDifference, double epsA, ReconciliationStep& out);

struct UnmeasuredStep {
    std::vector<double> change;      // by Y serial; 0 for unobservable variables
    double qualityUnmeasured = 0.0;  // |changes| / observableCount
};

// Changes of the observable Y variables from the adjustments.
void computeUnmeasuredChanges(const EliminatedSystem& system, const ReconciliationStep& step, UnmeasuredStep& out);

// The changes of the observable Y variables that follow from changes of the
// non-redundant X variables (by X serial; the others' entries are not read),
// by Y serial into `follow`; `changes` takes them on, with its measure.
void followNonRedundantChanges(const EliminatedSystem& system, const std::vector<double>& xChanges,
                               std::vector<double>& follow, UnmeasuredStep& changes);

struct ResultVariances {
    std::vector<double> adjustmentVariance;  // by X serial; 0 for non-redundant ones
    // By X serial: the variance of the reconciled value (measured variance
    // less the adjustment's) where it is taken without that difference,
    // which loses the digits of a value far better known than measured;
    // -1 elsewhere.
    std::vector<double> reconciledVariance;
    std::vector<double> yVariance;           // by observable position
    // Y variances that came out negative from cancellation and were set to 0.
    int negativeVarianceCount = 0;
};

// Variances of the adjustments and of the computed values, with the factor
// of the last step.
KernelStatus computeVariances(const EliminatedSystem& system, const std::vector<double>& variance,
                              const ReconciliationStep& step, ResultVariances& out);

// sum + x*x, or 1E+308 when that overflows. Inline: every variable of every
// iteration adds its square.
inline double addSquare(double sum, double x)
{
    const double r = sum + x * x;
    return std::isfinite(r) ? r : 1e308;
}

}  // namespace voran::engine
