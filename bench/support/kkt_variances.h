#pragma once
// What the variances after the last iteration would cost, and how near the
// exact ones they would come, if they were taken from a factor of the
// unreduced system of the converged point in place of the elimination at
// EPSR 1e-12 and the factor of its redundancy rows: the covariance of the
// reconciled values is the variables' block of
//
//     K^-1,   K = [[W, J'], [J, 0]]
//
// (W the weights 1/F of the measured variables and 0 for the unmeasured
// ones, J the last iteration's Jacobian without the equations that the
// elimination found dependent). Its diagonal comes from the selected
// inverse of a simplicial LDL' factor of K, scaled to unit row maxima and
// regularised to the quasi-definite form [[W + dI, J'], [J, -dI]]; the
// selected inverse cannot be refined against the unregularised system as a
// solve can, so d moves the variances, and the measurement shows how far.
// A yardstick for the run benchmark, not a way the program computes them.

#include "solver/equation_system.h"
#include "solver/kernel/sparse_jacobian.h"

#include <vector>

namespace voran::bench {

struct KktVarianceComparison {
    bool taken = false;     // false where an unmeasured variable is unobservable
    bool factored = false;  // false where the factor met a zero pivot
    int variables = 0;      // order of K
    int factorEntries = 0;  // entries of L below its diagonal
    double milliseconds = 0;  // system, scaling, analysis, factor and selected inverse
    // Largest relative differences from the run's variances: of the
    // reconciled measured values, of the measured values' adjustments where
    // the run gives them (redundant ones), and of the unmeasured values.
    double reconciled = 0, adjustment = 0, unmeasured = 0;
    // Variances that differ by more than 2e-6 relative (the errors' 1e-6).
    int beyond = 0;
};

// The comparison for the run that gSolver holds, with the Jacobian of its
// last iteration and the regularisation d of the scaled system.
KktVarianceComparison CompareKktVariances(const engine::SparseJacobian& last, double regularisation);

}  // namespace voran::bench
