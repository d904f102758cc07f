// The covariance and correlation matrices of the redundant measured
// variables, labelled and in task units.

#include "analysis/kernel/influence_coefficients.h"
#include "analysis/propagation/propagation.h"
#include "analysis/propagation/solved_items.h"
#include "core/task/task.h"
#include "solver/solver.h"

#include <cmath>
#include <limits>

namespace voran {

// The kernel works with indices from 0 and in internal units. The method shifts the variances to
// suit it, converts both covariances to task units and derives the correlation from the converted
// matrix.
RedundancyMatrices GetRedundancyMatrices()
{
    RedundancyMatrices out;
    const EquationSystem& s = gSolver;
    // With 10 measured and 3 nonredundant columns n is 7. The labels are then taken from columns 1
    // to 7, so the redundant variables must come first in the column order.
    const int n = s.MeasuredCount - s.NonRedundantCount;
    if (n <= 1)
        return out;
    std::vector<double> variance(static_cast<std::size_t>(std::max(s.MeasuredCount, 0)), 0.0);
    for (std::size_t i = 0; i < variance.size() && i + 1 < s.MeasuredVariance.size(); ++i)
        variance[i] = s.MeasuredVariance[i + 1];
    Eigen::MatrixXd q, c;
    engine::redundancyCovariances(s.Eliminated, variance, s.Step.factor, q, c);
    if (q.rows() != n)
        return out;

    // Labels and factors; a column that names no item keeps an empty label
    // and the factor 0, whose cells are left unconverted.
    const MeasuredItems items;
    const ConversionFactors factors;
    std::vector<double> factor(static_cast<std::size_t>(n), 0.0);
    QStringList labels;
    for (int l = 1; l <= n; ++l) {
        const std::vector<SolvedVariable>& found = items.ofColumn(l);
        if (found.empty()) {
            labels.append(QString());
            continue;
        }
        // When several items share the column, the first one gives both the label and the factor,
        // so the two belong together.
        labels.append(GetVariableLabel(found.front().kind, found.front().index, found.front().component));
        factor[static_cast<std::size_t>(l - 1)] = factors.of(found.front());
    }
    for (int l = 0; l < n; ++l)
        for (int k = 0; k < n; ++k) {
            // A covariance carries the units of both variables and is divided by both factors:
            // with factors 1000 and 10 a value of 50000 becomes 5.
            double u = factor[static_cast<std::size_t>(l)] * factor[static_cast<std::size_t>(k)];
            if (u == 0)
                u = 1;
            q(l, k) /= u;
            c(l, k) /= u;
        }
    out.adjustmentCorrelation.resize(n, n);
    for (int l = 0; l < n; ++l)
        for (int k = 0; k < n; ++k) {
            // Variances of 4 and 9 with a covariance of 3 give 3 / 6 = 0.5. A product that is not
            // positive gives NaN instead of a division by zero.
            const double d = q(l, l) * q(k, k);
            out.adjustmentCorrelation(l, k) =
                d > 0 ? q(l, k) / std::sqrt(d) : std::numeric_limits<double>::quiet_NaN();
        }
    // The matrices are moved out last because the correlation above still reads q.
    out.labels = labels;
    out.adjustmentCovariance = std::move(q);
    out.reconciledCovariance = std::move(c);
    return out;
}

}  // namespace voran
