#include "solver/kernel/kkt_step.h"

#include "solver/kernel/reconciliation.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

// The regularisation of the scaled system (its entries are at most 1).
constexpr double kRegularisation = 1e-8;
constexpr int kMostRefinements = 10;
constexpr int kScalingPasses = 4;
constexpr double kSmallRow = 1e-10;

double normInf(const Eigen::VectorXd& v) { return v.size() > 0 ? v.lpNorm<Eigen::Infinity>() : 0.0; }

// A factor of a quasi-definite system has as many positive pivots as
// variables, and none that is 0.
bool quasiDefinite(const Eigen::VectorXd& d, int variables)
{
    int positive = 0;
    for (int i = 0; i < d.size(); ++i) {
        if (!std::isfinite(d[i]) || d[i] == 0.0)
            return false;
        positive += d[i] > 0.0 ? 1 : 0;
    }
    return positive == variables;
}

}  // namespace

KktClassification classify(const EliminatedSystem& system)
{
    KktClassification c;
    const int kept = system.reducedEquationCount + std::max(0, system.redundancy);
    c.equationKept.assign(static_cast<std::size_t>(system.equationCount), 0);
    for (int e = 0; e < system.equationCount; ++e)
        c.equationKept[static_cast<std::size_t>(e)] = system.rowPosition[static_cast<std::size_t>(e)] < kept ? 1 : 0;
    c.unmeasuredFree.assign(static_cast<std::size_t>(system.unmeasuredCount), 0);
    c.observable.assign(static_cast<std::size_t>(system.unmeasuredCount), 0);
    for (int j = 0; j < system.unmeasuredCount; ++j) {
        const int p = system.yPosition[static_cast<std::size_t>(j)];
        c.unmeasuredFree[static_cast<std::size_t>(j)] = p < system.reducedEquationCount ? 1 : 0;
        c.observable[static_cast<std::size_t>(j)] = p < system.observableCount ? 1 : 0;
    }
    c.redundant.assign(static_cast<std::size_t>(system.measuredCount), 0);
    if (system.redundancy > 0)
        for (int k = 0; k < system.measuredCount; ++k)
            c.redundant[static_cast<std::size_t>(k)] =
                system.xPosition[static_cast<std::size_t>(k)] < system.redundantColumnCount() ? 1 : 0;
    c.redundantColumns = system.redundancy > 0 ? system.redundantColumnCount() : 0;
    c.observableCount = system.observableCount;
    c.reducedEquations = system.reducedEquationCount;
    c.redundancy = system.redundancy;
    return c;
}

bool sameClassification(const KktClassification& a, const KktClassification& b)
{
    return a.observable == b.observable && a.redundant == b.redundant && a.reducedEquations == b.reducedEquations &&
           a.redundancy == b.redundancy;
}

void KktStep::reset()
{
    pattern_ = Matrix{};
    analysed_ = false;
    luAnalysed_ = false;
    luTaken_ = false;
    analyses_ = 0;
    pivotingFactors_ = 0;
}

KernelStatus KktStep::solve(const SparseJacobian& jacobian, const KktClassification& classes,
                            const std::vector<double>& variance, const std::vector<double>* difference,
                            KktStepResult& out)
{
    const int m = jacobian.measuredCount();
    const int u = jacobian.unmeasuredCount();
    const int equations = jacobian.rowCount();
    if (variance.size() != static_cast<std::size_t>(m) || classes.redundant.size() != static_cast<std::size_t>(m) ||
        classes.unmeasuredFree.size() != static_cast<std::size_t>(u) ||
        classes.equationKept.size() != static_cast<std::size_t>(equations) ||
        (difference && difference->size() != static_cast<std::size_t>(m)))
        return KernelStatus::SizeMismatch;
    if (const KernelStatus st = checkVarianceValues(variance); st != KernelStatus::Ok)
        return st;

    // Places in the system: the redundant measured variables, the free
    // unmeasured ones, the kept equations.
    std::vector<int> xPlace(static_cast<std::size_t>(m), -1);
    int n = 0;
    for (int x = 0; x < m; ++x)
        if (classes.redundant[static_cast<std::size_t>(x)])
            xPlace[static_cast<std::size_t>(x)] = n++;
    const int measured = n;
    std::vector<int> yPlace(static_cast<std::size_t>(u), -1);
    for (int j = 0; j < u; ++j)
        if (classes.unmeasuredFree[static_cast<std::size_t>(j)])
            yPlace[static_cast<std::size_t>(j)] = n++;
    const int variables = n;
    std::vector<int> rowPlace(static_cast<std::size_t>(equations), -1);
    for (int e = 0; e < equations; ++e)
        if (classes.equationKept[static_cast<std::size_t>(e)])
            rowPlace[static_cast<std::size_t>(e)] = n++;
    // The weight of the variable at each measured place.
    std::vector<double> weight(static_cast<std::size_t>(measured));
    for (int x = 0; x < m; ++x)
        if (const int p = xPlace[static_cast<std::size_t>(x)]; p >= 0)
            weight[static_cast<std::size_t>(p)] = 1.0 / variance[static_cast<std::size_t>(x)];

    // Calls f(row place, column place, value) for every entry of the kept
    // equations in the columns that take part.
    auto forEachEntry = [&](auto&& f) {
        for (int e = 0; e < equations; ++e) {
            const int r = rowPlace[static_cast<std::size_t>(e)];
            if (r < 0)
                continue;
            for (const SparseEntry& x : jacobian.measuredRow(e))
                if (const int c = xPlace[static_cast<std::size_t>(x.column)]; c >= 0)
                    f(r, c, x.value);
            for (const SparseEntry& y : jacobian.unmeasuredRow(e))
                if (const int c = yPlace[static_cast<std::size_t>(y.column)]; c >= 0)
                    f(r, c, y.value);
        }
    };

    // Symmetric scaling to unit row maxima (Ruiz's equilibration: a few
    // passes of the roots of the row maxima).
    Eigen::VectorXd scale = Eigen::VectorXd::Ones(n);
    std::vector<double> largest(static_cast<std::size_t>(n));
    for (int pass = 0; pass < kScalingPasses; ++pass) {
        std::fill(largest.begin(), largest.end(), 0.0);
        for (int p = 0; p < measured; ++p)
            largest[static_cast<std::size_t>(p)] = scale[p] * scale[p] * weight[static_cast<std::size_t>(p)];
        auto widen = [&](int a, int b, double v) {
            const double w = std::abs(scale[a] * v * scale[b]);
            largest[static_cast<std::size_t>(a)] = std::max(largest[static_cast<std::size_t>(a)], w);
            largest[static_cast<std::size_t>(b)] = std::max(largest[static_cast<std::size_t>(b)], w);
        };
        forEachEntry(widen);
        for (int i = 0; i < n; ++i) {
            const double l = largest[static_cast<std::size_t>(i)];
            if (!std::isfinite(l))
                return KernelStatus::NonFiniteInput;
            if (!(l > 0.0))
                return KernelStatus::IllConditioned;  // a variable or row without entries
            scale[i] /= std::sqrt(l);
        }
    }

    // The lower triangle of the scaled, unregularised system, column by
    // column: a variable's column holds its diagonal and its entries in the
    // rows (which come after every variable); a row's column its diagonal.
    std::vector<std::vector<std::pair<int, double>>> columns(static_cast<std::size_t>(n));
    for (int p = 0; p < measured; ++p)
        columns[static_cast<std::size_t>(p)].emplace_back(p, scale[p] * scale[p] * weight[static_cast<std::size_t>(p)]);
    for (int j = 0; j < u; ++j)
        if (const int c = yPlace[static_cast<std::size_t>(j)]; c >= 0)
            columns[static_cast<std::size_t>(c)].emplace_back(c, 0.0);
    forEachEntry([&](int r, int c, double v) {
        columns[static_cast<std::size_t>(c)].emplace_back(r, scale[r] * v * scale[c]);
    });
    for (int e = 0; e < equations; ++e)
        if (const int r = rowPlace[static_cast<std::size_t>(e)]; r >= 0)
            columns[static_cast<std::size_t>(r)].emplace_back(r, 0.0);
    Matrix k(n, n);
    {
        Eigen::VectorXi counts(n);
        for (int c = 0; c < n; ++c)
            counts[c] = static_cast<int>(columns[static_cast<std::size_t>(c)].size());
        k.reserve(counts);
        for (int c = 0; c < n; ++c)
            for (const auto& [row, value] : columns[static_cast<std::size_t>(c)])
                k.insert(row, c) = value;
        k.makeCompressed();
    }
    Matrix regularised = k;
    for (int c = 0; c < n; ++c)
        regularised.coeffRef(c, c) += c < variables ? kRegularisation : -kRegularisation;

    // The right-hand side, scaled.
    Eigen::VectorXd b = Eigen::VectorXd::Zero(n);
    if (difference)
        for (int x = 0; x < m; ++x)
            if (const int p = xPlace[static_cast<std::size_t>(x)]; p >= 0)
                b[p] = -(*difference)[static_cast<std::size_t>(x)] / variance[static_cast<std::size_t>(x)] * scale[p];
    for (int e = 0; e < equations; ++e)
        if (const int r = rowPlace[static_cast<std::size_t>(e)]; r >= 0)
            b[r] = -jacobian.residual(e) * scale[r];

    // The full symmetric system for the residuals of the refinement, and its
    // magnitudes for their measure: the largest |r_i| / (|K| |z| + |b|)_i,
    // the componentwise relative residual (a normwise one would leave the
    // small entries of an ill-conditioned system to the large ones; the
    // water cooler's energy balance lost seven digits so).
    const Matrix full = k.selfadjointView<Eigen::Lower>();
    const Matrix magnitudes = full.cwiseAbs();
    const Eigen::VectorXd absB = b.cwiseAbs();
    double normK = 0.0;
    for (int c = 0; c < n; ++c)
        normK = std::max(normK, magnitudes.col(c).sum());
    Eigen::VectorXd z;
    // Refines a solve with `solver` until the residual limit: false when the
    // refinement does not get there.
    auto refined = [&](auto& solver, int most) {
        z = solver.solve(b);
        out.refinements = 0;
        for (;;) {
            const Eigen::VectorXd r = b - full * z;
            const Eigen::VectorXd size = magnitudes * z.cwiseAbs() + absB;
            // Rows whose terms are all far below the whole (the multiplier of
            // an equation that only an unmeasured variable enters is 0, and
            // its variable's row holds that multiplier alone) are measured
            // against kSmallRow of the whole, where rounding leaves them.
            const double floor = kSmallRow * (normK * normInf(z) + normInf(b));
            out.residual = 0.0;
            for (int i = 0; i < n; ++i)
                if (size[i] + floor > 0.0)
                    out.residual = std::max(out.residual, std::abs(r[i]) / (size[i] + floor));
            if (!std::isfinite(out.residual))
                return false;
            if (out.residual <= kKktResidualLimit)
                return true;
            if (out.refinements == most)
                return false;
            z += solver.solve(r);
            ++out.refinements;
        }
    };

    // One analysis while the pattern stays the same.
    const bool samePattern = pattern_.rows() == n && pattern_.nonZeros() == k.nonZeros() &&
                             std::equal(k.outerIndexPtr(), k.outerIndexPtr() + n + 1, pattern_.outerIndexPtr()) &&
                             std::equal(k.innerIndexPtr(), k.innerIndexPtr() + k.nonZeros(), pattern_.innerIndexPtr());
    if (!samePattern) {
        pattern_ = k;
        analysed_ = false;
        luAnalysed_ = false;
    }
    // Factors `matrix` with `solver`, analysing its pattern first where that
    // was not done for this pattern.
    auto factored = [&](auto& solver, bool& analysed, const Matrix& matrix) {
        if (!analysed) {
            solver.analyzePattern(matrix);
            analysed = true;
            ++analyses_;
        }
        solver.factorize(matrix);
        return solver.info() == Eigen::Success;
    };
    bool solved = false;
    if (!luTaken_) {
        solved = factored(factor_, analysed_, regularised) && quasiDefinite(factor_.vectorD(), variables) &&
                 refined(factor_, kMostRefinements);
        // A system that the regularised factor does not solve is ill-conditioned
        // for it: the run's later iterations go to the pivoting factor at once.
        luTaken_ = !solved;
    }
    if (!solved) {
        solved = factored(lu_, luAnalysed_, full) && refined(lu_, kMostRefinements);
        ++pivotingFactors_;
    }
    if (!solved)
        return KernelStatus::IllConditioned;

    out.adjustments.assign(static_cast<std::size_t>(m), 0.0);
    double sum = 0.0;
    for (int x = 0; x < m; ++x)
        if (const int p = xPlace[static_cast<std::size_t>(x)]; p >= 0) {
            const double a = z[p] * scale[p];
            out.adjustments[static_cast<std::size_t>(x)] = a;
            sum = addSquare(sum, a);
        }
    out.qualityMeasured = classes.redundantColumns > 0 ? std::sqrt(sum) / (classes.redundantColumns + 0.001) : 0.0;
    out.change.assign(static_cast<std::size_t>(u), 0.0);
    sum = 0.0;
    for (int j = 0; j < u; ++j)
        if (classes.observable[static_cast<std::size_t>(j)]) {
            const int c = yPlace[static_cast<std::size_t>(j)];
            const double d = z[c] * scale[c];
            out.change[static_cast<std::size_t>(j)] = d;
            sum = addSquare(sum, d);
        }
    out.qualityUnmeasured = classes.observableCount > 0 ? std::sqrt(sum) / classes.observableCount : 0.0;
    return KernelStatus::Ok;
}

}  // namespace voran::engine
