/*
 * Applies one step to the current values and turns variances into standard deviations, choosing
 * the rule for each variable by its status. Both functions derive the statuses afresh from the
 * positions in the system, so they must be given the same one. Adjustments and Y variances are
 * indexed by position, the other arrays by serial number.
 */
#include "solver/kernel/result_statuses.h"

#include <cmath>

namespace voran::engine {

double adjoinStep(const EliminatedSystem& system, const ReconciliationStep& step, const UnmeasuredStep& changes,
                  SolverValues& values)
{
    const auto m = static_cast<std::size_t>(system.measuredCount);
    const auto u = static_cast<std::size_t>(system.unmeasuredCount);
    values.statusX.resize(m);
    values.statusY.resize(u);
    double sumSquares = 0.0;
    for (std::size_t k = 0; k < m; ++k) {
        const ResultStatus s = measuredStatus(system, static_cast<int>(k));
        values.statusX[k] = s;
        if (s == ResultStatus::MN) {
            values.calculatedX[k] = values.measured[k];
            continue;
        }
        // Only an MC variable gets here, so its position lies within the redundant columns.
        values.calculatedX[k] += step.adjustments[static_cast<std::size_t>(system.xPosition[k])];
        // Takes the whole distance from the measured value, not just this step's: measured 100,
        // tolerance 2 and calculated 101 give 1 / 2 * 1.96 = 0.98.
        sumSquares = addSquare(sumSquares, (values.calculatedX[k] - values.measured[k]) / values.tolerance[k] * 1.96);
    }
    for (std::size_t k = 0; k < u; ++k) {
        const ResultStatus s = unmeasuredStatus(system, static_cast<int>(k));
        values.statusY[k] = s;
        if (s == ResultStatus::NO)
            values.calculatedY[k] += changes.change[k];
    }
    return sumSquares;
}

void computeResultErrors(const EliminatedSystem& system, const std::vector<double>& variance,
                         const ResultVariances& variances, const SolverValues& values, ResultErrors& out)
{
    out.x.assign(static_cast<std::size_t>(system.measuredCount), 0.0);
    out.y.assign(static_cast<std::size_t>(system.unmeasuredCount), -1.0);
    for (std::size_t k = 0; k < out.x.size(); ++k) {
        if (measuredStatus(system, static_cast<int>(k)) == ResultStatus::MN) {
            out.x[k] = values.tolerance[k];
            continue;
        }
        // A variance of 4 less 1.44 leaves 2.56, an error of 1.6; rounding may push the difference
        // below zero, where the root would be NaN.
        const double left = variance[k] - variances.adjustmentVariance[k];
        out.x[k] = left > 0.0 ? std::sqrt(left) : 0.0;
    }
    for (std::size_t k = 0; k < out.y.size(); ++k) {
        const int p = system.yPosition[k];
        if (p >= system.observableCount)
            continue;
        const double v = variances.yVariance[static_cast<std::size_t>(p)];
        out.y[k] = v > 0.0 ? std::sqrt(v) : 0.0;
    }
}

}  // namespace voran::engine
