/*
 * Runs the stages of one pass in a fixed order, each reading what earlier ones left in `out`, and
 * stops at the first status other than Ok. The values move before the variances are computed, so a
 * failure there returns with the step already applied and the errors and QMIN not updated.
 */
#include "solver/kernel/single_step_solve.h"

namespace voran::engine {

std::vector<double> variancesFromTolerances(const std::vector<double>& tolerance)
{
    std::vector<double> f(tolerance.size());
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = tolerance[i] * tolerance[i];
    return f;
}

KernelStatus solveSingleStep(SparseJacobian&& jacobian, SolverValues& values, double epsA, double epsR,
                             EliminationWorkspace& work, SingleStepResult& out, PivotOrder order)
{
    const auto m = static_cast<std::size_t>(jacobian.measuredCount());
    const auto u = static_cast<std::size_t>(jacobian.unmeasuredCount());
    // Tested before the elimination takes the Jacobian, so a mismatch leaves both the Jacobian and
    // the values as they were.
    if (values.measured.size() != m || values.tolerance.size() != m || values.calculatedX.size() != m ||
        values.calculatedY.size() != u)
        return KernelStatus::SizeMismatch;
    const std::vector<double> variance = variancesFromTolerances(values.tolerance);

    if (KernelStatus s = eliminate(std::move(jacobian), epsA, epsR, out.system, work, order); s != KernelStatus::Ok)
        return s;
    if (KernelStatus s = reconcile(out.system, variance, epsA, out.step); s != KernelStatus::Ok)
        return s;
    computeUnmeasuredChanges(out.system, out.step, out.changes);
    out.sumSquares = adjoinStep(out.system, out.step, out.changes, values);
    if (KernelStatus s = computeVariances(out.system, variance, out.step, out.variances); s != KernelStatus::Ok)
        return s;
    computeResultErrors(out.system, variance, out.variances, values, out.errors);
    // Without redundancy there are no degrees of freedom, and a chi-square quantile needs at least
    // one.
    out.qminCritical = out.system.redundancy > 0 ? chiSquareCritical(out.system.redundancy) : 0.0;
    out.qmin = qmin(out.sumSquares, out.qminCritical, epsA);
    return KernelStatus::Ok;
}

}  // namespace voran::engine
