#include "solver/kernel/kkt_step.h"

#include "solver/kernel/reconciliation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace voran::engine {

namespace {

// The regularisation of the scaled system (its entries are at most 1):
// +kKktRegularisation on the variables' diagonal, minus the equations' own on
// theirs. Refinement converges at the rate of the equations' share of the
// solution: on a long chain of balances 1e-8 there leaves five or six
// refinements for each solve, 1e-12 two or three. But an equation's pivot
// that follows an unmeasured variable's (near 1e-8) is near -1e8, whose
// rounding swallows 1e-12: where an unmeasured stream alone joins two
// balances the second's pivot can be left to rounding, or 0. So a run
// starts with 1e-8 on both sides, takes 1e-12 on the equations after a
// solve that needed more than kQuickRefinements, and on trial on the
// variables too after one that needed more than kSlowRefinements, and keeps
// 1e-8 for good once 1e-12 gave no factor that refines.
constexpr int kMostRefinements = 10;
constexpr int kQuickRefinements = 2;
constexpr int kSlowRefinements = 3;
// Plain refinement converges at the rate of the regularisation's share of
// the solution. While each of its steps takes the residual's measure down
// by this factor at least it goes on; once a step does less, the rest of
// the correction is taken by GMRES with the same factor as its
// preconditioner, which converges in a few steps whatever that rate.
constexpr double kPlainRefinementRate = 1e-2;
// The rate at which the refinement of the first solve with the small
// regularisation on the variables must converge for the run to keep it.
// Where it does, a solve needs one or two steps: on the water chains the
// unmeasured variables' 1e-8 leaves three for each. Where it does not (the
// longest component chains), 1e-8 stays, and the trial has cost one factor
// and two solves. The SQP passes of the component plants, whose solves
// need three refinements at most, do not try it (kSlowRefinements): it
// served them no better.
constexpr double kTrialRefinementRate = 1e-3;
constexpr int kMostKrylovSteps = 20;
constexpr int kScalingPasses = 4;
constexpr double kSmallRow = 1e-10;

double normInf(const Eigen::VectorXd& v) { return v.size() > 0 ? v.lpNorm<Eigen::Infinity>() : 0.0; }

// Bit for bit the same numbers (0 and -0 differ, a NaN equals itself).
bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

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

bool onlyRedundancyLost(const KktClassification& first, const KktClassification& last)
{
    if (first.observable != last.observable || first.unmeasuredFree != last.unmeasuredFree ||
        first.reducedEquations != last.reducedEquations || first.redundant.size() != last.redundant.size())
        return false;
    for (std::size_t k = 0; k < first.redundant.size(); ++k)
        if (last.redundant[k] != 0 && first.redundant[k] == 0)
            return false;
    return true;
}

void KktStep::reset()
{
    layout_ = Layout{};
    laidOut_ = false;
    pattern_ = Matrix{};
    analysed_ = false;
    luAnalysed_ = false;
    scratch_ = Scratch{};
    valuesKept_ = factorKept_ = luKept_ = false;
    startRun();
}

void KktStep::startRun()
{
    luTaken_ = false;
    equationRegularisation_ = kKktRegularisation;
    smallRegularisationRefused_ = false;
    variableRegularisation_ = kKktRegularisation;
    smallVariableRegularisationTried_ = false;
    analyses_ = 0;
    pivotingFactors_ = 0;
    keptFactors_ = 0;
}

bool KktStep::layoutFits(const SparseJacobian& jacobian, const KktClassification& classes) const
{
    const Layout& l = layout_;
    if (!laidOut_ || l.equationKept != classes.equationKept || l.redundant != classes.redundant ||
        l.unmeasuredFree != classes.unmeasuredFree ||
        l.rowSizes.size() != 2 * static_cast<std::size_t>(jacobian.rowCount()))
        return false;
    std::size_t xi = 0;
    std::size_t yi = 0;
    for (int e = 0; e < jacobian.rowCount(); ++e) {
        const SparseRow& x = jacobian.measuredRow(e);
        const SparseRow& y = jacobian.unmeasuredRow(e);
        if (static_cast<std::size_t>(l.rowSizes[2 * static_cast<std::size_t>(e)]) != x.size() ||
            static_cast<std::size_t>(l.rowSizes[2 * static_cast<std::size_t>(e) + 1]) != y.size())
            return false;
        for (const SparseEntry& v : x)
            if (l.measuredColumns[xi++] != v.column)
                return false;
        for (const SparseEntry& v : y)
            if (l.unmeasuredColumns[yi++] != v.column)
                return false;
    }
    return true;
}

void KktStep::buildLayout(const SparseJacobian& jacobian, const KktClassification& classes)
{
    layout_ = Layout{};
    laidOut_ = false;
    valuesKept_ = factorKept_ = luKept_ = false;
    Layout& l = layout_;
    const int m = jacobian.measuredCount();
    const int u = jacobian.unmeasuredCount();
    const int equations = jacobian.rowCount();
    l.equationKept = classes.equationKept;
    l.redundant = classes.redundant;
    l.unmeasuredFree = classes.unmeasuredFree;
    l.rowSizes.reserve(2 * static_cast<std::size_t>(equations));
    for (int e = 0; e < equations; ++e) {
        l.rowSizes.push_back(static_cast<int>(jacobian.measuredRow(e).size()));
        l.rowSizes.push_back(static_cast<int>(jacobian.unmeasuredRow(e).size()));
        for (const SparseEntry& v : jacobian.measuredRow(e))
            l.measuredColumns.push_back(v.column);
        for (const SparseEntry& v : jacobian.unmeasuredRow(e))
            l.unmeasuredColumns.push_back(v.column);
    }

    l.xPlace.assign(static_cast<std::size_t>(m), -1);
    int n = 0;
    for (int x = 0; x < m; ++x)
        if (classes.redundant[static_cast<std::size_t>(x)])
            l.xPlace[static_cast<std::size_t>(x)] = n++;
    l.measured = n;
    l.yPlace.assign(static_cast<std::size_t>(u), -1);
    for (int j = 0; j < u; ++j)
        if (classes.unmeasuredFree[static_cast<std::size_t>(j)])
            l.yPlace[static_cast<std::size_t>(j)] = n++;
    l.variables = n;
    l.rowPlace.assign(static_cast<std::size_t>(equations), -1);
    for (int e = 0; e < equations; ++e)
        if (classes.equationKept[static_cast<std::size_t>(e)])
            l.rowPlace[static_cast<std::size_t>(e)] = n++;
    l.size = n;

    // The lower triangle column by column: a variable's column holds its
    // diagonal and its entries in the rows (which come after every
    // variable, in the order of the equations); a row's column its
    // diagonal.
    std::vector<std::pair<int, int>> entries;
    for (int e = 0; e < equations; ++e) {
        const int r = l.rowPlace[static_cast<std::size_t>(e)];
        if (r < 0)
            continue;
        for (const SparseEntry& x : jacobian.measuredRow(e))
            if (const int c = l.xPlace[static_cast<std::size_t>(x.column)]; c >= 0)
                entries.emplace_back(r, c);
        for (const SparseEntry& y : jacobian.unmeasuredRow(e))
            if (const int c = l.yPlace[static_cast<std::size_t>(y.column)]; c >= 0)
                entries.emplace_back(r, c);
    }
    Matrix& k = l.lower;
    k.resize(n, n);
    k.resizeNonZeros(n + static_cast<Eigen::Index>(entries.size()));
    int* const outer = k.outerIndexPtr();
    int* const inner = k.innerIndexPtr();
    std::vector<int> next(static_cast<std::size_t>(n) + 1, 1);
    for (const auto& [r, c] : entries)
        ++next[static_cast<std::size_t>(c) + 1];
    outer[0] = 0;
    for (int c = 0; c < n; ++c)
        outer[c + 1] = outer[c] + next[static_cast<std::size_t>(c) + 1];
    l.diagonal.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        l.diagonal[static_cast<std::size_t>(c)] = outer[c];
        inner[outer[c]] = c;
        next[static_cast<std::size_t>(c)] = outer[c] + 1;
    }
    l.entry.reserve(entries.size());
    l.entryRow.reserve(entries.size());
    l.entryColumn.reserve(entries.size());
    for (const auto& [r, c] : entries) {
        const int q = next[static_cast<std::size_t>(c)]++;
        inner[q] = r;
        l.entry.push_back(q);
        l.entryRow.push_back(r);
        l.entryColumn.push_back(c);
    }
    std::fill(k.valuePtr(), k.valuePtr() + k.nonZeros(), 0.0);
    // The place of (row, column) in the values of a compressed matrix.
    auto place = [](const Matrix& a, int row, int column) {
        const int* begin = a.innerIndexPtr() + a.outerIndexPtr()[column];
        const int* end = a.innerIndexPtr() + a.outerIndexPtr()[column + 1];
        return static_cast<int>(std::lower_bound(begin, end, row) - a.innerIndexPtr());
    };
    l.full = k.selfadjointView<Eigen::Lower>();
    l.fullDiagonal.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        l.fullDiagonal[static_cast<std::size_t>(c)] = place(l.full, c, c);
    l.entryFullLower.resize(l.entry.size());
    l.entryFullUpper.resize(l.entry.size());
    for (std::size_t t = 0; t < l.entry.size(); ++t) {
        l.entryFullLower[t] = place(l.full, l.entryRow[t], l.entryColumn[t]);
        l.entryFullUpper[t] = place(l.full, l.entryColumn[t], l.entryRow[t]);
    }
    laidOut_ = true;
}

void KktStep::layOutPermuted()
{
    // The factor lays out the upper triangle of P K P' from the lower one by
    // the pattern alone: laid out once with each entry's own place as its
    // value, it says where each entry goes.
    const Matrix& k = layout_.lower;
    Matrix places = k;
    for (Eigen::Index q = 0; q < places.nonZeros(); ++q)
        places.valuePtr()[q] = static_cast<double>(q);
    permuted_.resize(k.rows(), k.cols());
    permuted_.selfadjointView<Eigen::Upper>() = places.selfadjointView<Eigen::Lower>().twistedBy(factor_.permutationP());
    std::vector<int> place(static_cast<std::size_t>(k.nonZeros()), 0);
    for (Eigen::Index p = 0; p < permuted_.nonZeros(); ++p)
        place[static_cast<std::size_t>(permuted_.valuePtr()[p])] = static_cast<int>(p);
    const Layout& l = layout_;
    permutedDiagonal_.resize(l.diagonal.size());
    for (std::size_t c = 0; c < l.diagonal.size(); ++c)
        permutedDiagonal_[c] = place[static_cast<std::size_t>(l.diagonal[c])];
    permutedEntry_.resize(l.entry.size());
    for (std::size_t t = 0; t < l.entry.size(); ++t)
        permutedEntry_[t] = place[static_cast<std::size_t>(l.entry[t])];
}

void KktStep::solveWithFactor(const Eigen::VectorXd& rhs, Eigen::VectorXd& x)
{
    const int n = static_cast<int>(rhs.size());
    if (factor_.permutationP().size() == 0) {
        x = factor_.solve(rhs);
        return;
    }
    Eigen::VectorXd& w = permutedWork_;
    w.resize(n);
    const int* const to = factor_.permutationP().indices().data();
    for (int i = 0; i < n; ++i)
        w[to[i]] = rhs[i];
    const Matrix& lower = factor_.matrixL().nestedExpression();
    const int* const outer = lower.outerIndexPtr();
    const int* const inner = lower.innerIndexPtr();
    const double* const value = lower.valuePtr();
    const bool hasL = lower.nonZeros() > 0;
    // L w' = w column by column, a column whose value is 0 left out.
    if (hasL)
        for (int i = 0; i < n; ++i) {
            const double t = w[i];
            if (t != 0.0)
                for (int q = outer[i]; q < outer[i + 1]; ++q)
                    w[inner[q]] -= t * value[q];
        }
    if (inverseD_.size() > 0)
        for (int i = 0; i < n; ++i)
            w[i] = inverseD_[i] * w[i];
    // L' w'' = w' row by row from the last.
    if (hasL)
        for (int i = n - 1; i >= 0; --i) {
            double t = w[i];
            for (int q = outer[i]; q < outer[i + 1]; ++q)
                t -= value[q] * w[inner[q]];
            w[i] = t;
        }
    x.resize(n);
    const int* const back = factor_.permutationPinv().indices().data();
    for (int i = 0; i < n; ++i)
        x[back[i]] = w[i];
}

KernelStatus KktStep::scaleAndWrite(std::size_t entries)
{
    Layout& l = layout_;
    Scratch& v = scratch_;
    const int measured = l.measured;
    const int n = l.size;
    const std::vector<double>& weight = v.weight;
    const std::vector<double>& values = v.values;
    const int* const entryRow = l.entryRow.data();
    const int* const entryColumn = l.entryColumn.data();
    // Symmetric scaling to unit row maxima (Ruiz's equilibration: a few
    // passes of the roots of the row maxima).
    Eigen::VectorXd& scale = v.scale;
    scale.setOnes(n);
    std::vector<double>& largest = v.largest;
    largest.resize(static_cast<std::size_t>(n));
    double* const most = largest.data();
    for (int pass = 0; pass < kScalingPasses; ++pass) {
        for (int p = 0; p < measured; ++p)
            most[p] = scale[p] * scale[p] * weight[static_cast<std::size_t>(p)];
        std::fill(most + measured, most + n, 0.0);
        // The entries come row by row (a row's place follows every
        // variable's), so a row's maximum is carried along its entries.
        int row = -1;
        double rowMost = 0.0;
        for (std::size_t t = 0; t < entries; ++t) {
            const int a = entryRow[t];
            const int b = entryColumn[t];
            const double w = std::abs(scale[a] * values[t] * scale[b]);
            if (a != row) {
                if (row >= 0)
                    most[row] = rowMost;
                row = a;
                rowMost = most[a];
            }
            rowMost = std::max(rowMost, w);
            most[b] = std::max(most[b], w);
        }
        if (row >= 0)
            most[row] = rowMost;
        for (int i = 0; i < n; ++i) {
            const double v = most[i];
            if (!std::isfinite(v))
                return KernelStatus::NonFiniteInput;
            if (!(v > 0.0))
                return KernelStatus::IllConditioned;  // a variable or row without entries
        }
        // Each root and quotient is rounded alike in the vector units.
        scale.array() /= Eigen::Map<const Eigen::ArrayXd>(most, n).sqrt();
    }

    // The scaled, unregularised values: the measured variables' diagonal
    // and the entries, kept for the regularised system that is written in
    // the factor's order where it is factored, and the full symmetric
    // system, whose other diagonal entries are 0.
    v.diagonal.resize(static_cast<std::size_t>(measured));
    v.scaled.resize(entries);
    double* const fv = l.full.valuePtr();
    for (int p = 0; p < measured; ++p) {
        const double d = scale[p] * scale[p] * weight[static_cast<std::size_t>(p)];
        v.diagonal[static_cast<std::size_t>(p)] = d;
        fv[l.fullDiagonal[static_cast<std::size_t>(p)]] = d;
    }
    for (int c = measured; c < n; ++c)
        fv[l.fullDiagonal[static_cast<std::size_t>(c)]] = 0.0;
    for (std::size_t t = 0; t < entries; ++t) {
        const double x = scale[entryRow[t]] * values[t] * scale[entryColumn[t]];
        v.scaled[t] = x;
        fv[l.entryFullLower[t]] = x;
        fv[l.entryFullUpper[t]] = x;
    }
    // The norm of the system, which the residual's measure reads.
    const Matrix& full = l.full;
    double& normK = v.normK;
    normK = 0.0;
    for (int c = 0; c < n; ++c) {
        double sum = 0.0;
        for (int q = full.outerIndexPtr()[c]; q < full.outerIndexPtr()[c + 1]; ++q)
            sum += std::abs(fv[q]);
        normK = std::max(normK, sum);
    }
    return KernelStatus::Ok;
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

    if (!layoutFits(jacobian, classes))
        buildLayout(jacobian, classes);
    Layout& l = layout_;
    const std::vector<int>& xPlace = l.xPlace;
    const std::vector<int>& yPlace = l.yPlace;
    const std::vector<int>& rowPlace = l.rowPlace;
    const int measured = l.measured;
    const int variables = l.variables;
    const int n = l.size;
    // The weight of the variable at each measured place.
    Scratch& v = scratch_;
    std::vector<double>& weight = v.weight;
    weight.assign(static_cast<std::size_t>(measured), 0.0);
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

    // The entries' values in the order of the layout's entries.
    std::vector<double>& values = v.values;
    values.clear();
    values.reserve(l.entry.size());
    forEachEntry([&](int, int, double value) { values.push_back(value); });
    const std::size_t entries = values.size();

    // A system bitwise that of the solve before has its scaling, its
    // matrices and its factor already.
    const bool sameValues = valuesKept_ && sameBits(values, v.keptValues) && sameBits(weight, v.keptWeight);
    if (!sameValues) {
        valuesKept_ = factorKept_ = luKept_ = false;
        if (const KernelStatus st = scaleAndWrite(entries); st != KernelStatus::Ok)
            return st;
        // The next solve writes its values into the storage of these.
        v.keptValues.swap(v.values);
        v.keptWeight.swap(v.weight);
        valuesKept_ = true;
    }
    const Eigen::VectorXd& scale = v.scale;
    const Matrix& k = l.lower;
    const Matrix& full = l.full;
    const double* const fv = full.valuePtr();
    const double normK = v.normK;
    // The right-hand side, scaled.
    Eigen::VectorXd& b = v.b;
    b.setZero(n);
    if (difference)
        for (int x = 0; x < m; ++x)
            if (const int p = xPlace[static_cast<std::size_t>(x)]; p >= 0)
                b[p] = -(*difference)[static_cast<std::size_t>(x)] / variance[static_cast<std::size_t>(x)] * scale[p];
    for (int e = 0; e < equations; ++e)
        if (const int r = rowPlace[static_cast<std::size_t>(e)]; r >= 0)
            b[r] = -jacobian.residual(e) * scale[r];

    // The residuals of the refinement are measured against the magnitudes:
    // the largest |r_i| / (|K| |z| + |b|)_i, the componentwise relative
    // residual (a normwise one would leave the small entries of an
    // ill-conditioned system to the large ones; the water cooler's energy
    // balance lost seven digits so).
    v.absB = b.cwiseAbs();
    const Eigen::VectorXd& absB = v.absB;
    // r = b - K z and the residual's measure of z, in one pass over the
    // symmetric system (a column is its row). |K_ij| |z_j| is |K_ij z_j|,
    // and adding -(K_ij z_j) subtracts it, to the bit.
    auto measure = [&](const Eigen::VectorXd& z, Eigen::VectorXd& r) {
        r.resize(n);
        const int* const outer = full.outerIndexPtr();
        const int* const inner = full.innerIndexPtr();
        // Rows whose terms are all far below the whole (the multiplier of
        // an equation that only an unmeasured variable enters is 0, and
        // its variable's row holds that multiplier alone) are measured
        // against kSmallRow of the whole, where rounding leaves them.
        const double floor = kSmallRow * (normK * normInf(z) + normInf(b));
        double residual = 0.0;
        for (int i = 0; i < n; ++i) {
            double ri = b[i];
            double size = 0.0;
            for (int q = outer[i]; q < outer[i + 1]; ++q) {
                const double term = fv[q] * z[inner[q]];
                ri -= term;
                size += std::abs(term);
            }
            r[i] = ri;
            size += absB[i];
            if (size + floor > 0.0)
                residual = std::max(residual, std::abs(ri) / (size + floor));
        }
        return residual;
    };
    // w = K p row by row, each row's terms added in the order of its
    // columns, as the product column by column adds them.
    auto multiply = [&](const Eigen::VectorXd& p, Eigen::VectorXd& w) {
        w.resize(n);
        const int* const outer = full.outerIndexPtr();
        const int* const inner = full.innerIndexPtr();
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int q = outer[i]; q < outer[i + 1]; ++q)
                sum += fv[q] * p[inner[q]];
            w[i] = sum;
        }
    };
    // A solve with the LDL' factor takes the factor's own operations in its
    // order, in plain loops (the same values).
    auto solveWith = [&](const auto& solver, const Eigen::VectorXd& rhs, Eigen::VectorXd& x) {
        if constexpr (std::is_same_v<std::decay_t<decltype(solver)>, decltype(factor_)>)
            solveWithFactor(rhs, x);
        else
            x = solver.solve(rhs);
    };
    Eigen::VectorXd& z = v.z;
    // Refines a solve with `solver` until the residual limit: false when the
    // refinement does not get there in `most` plain steps. Where a plain step
    // takes the residual down by less than `rate`, the rest is left to GMRES
    // (`krylov`), or the refinement fails at once.
    auto refined = [&](auto& solver, int most, bool krylov, double rate = kPlainRefinementRate) {
        solveWith(solver, b, z);
        out.refinements = 0;
        Eigen::VectorXd& r = v.r;
        double before = std::numeric_limits<double>::infinity();
        for (;;) {
            out.residual = measure(z, r);
            if (!std::isfinite(out.residual))
                return false;
            if (out.residual <= kKktResidualLimit)
                return true;
            if (out.refinements == most)
                return false;
            if (out.residual > rate * before) {
                if (!krylov)
                    return false;
                break;
            }
            before = out.residual;
            solveWith(solver, r, v.correction);
            z += v.correction;
            ++out.refinements;
        }
        // GMRES on K M^-1 w = r with the factor M, from z: after step j the
        // correction is Z y with Z = M^-1 V the preconditioned basis.
        const int steps = std::min(kMostKrylovSteps, n);
        std::vector<Eigen::VectorXd>& basis = v.basis;
        std::vector<Eigen::VectorXd>& preconditioned = v.preconditioned;
        if (basis.size() < static_cast<std::size_t>(steps) + 1)
            basis.resize(static_cast<std::size_t>(steps) + 1);
        if (preconditioned.size() < static_cast<std::size_t>(steps))
            preconditioned.resize(static_cast<std::size_t>(steps));
        Eigen::MatrixXd h = Eigen::MatrixXd::Zero(steps + 1, steps);
        Eigen::VectorXd cs = Eigen::VectorXd::Zero(steps);
        Eigen::VectorXd sn = Eigen::VectorXd::Zero(steps);
        Eigen::VectorXd g = Eigen::VectorXd::Zero(steps + 1);
        const double beta = r.norm();
        if (!(beta > 0.0) || !std::isfinite(beta))
            return false;
        basis[0] = r / beta;
        g[0] = beta;
        v.start = z;
        const Eigen::VectorXd& start = v.start;
        for (int j = 0; j < steps; ++j) {
            solveWith(solver, basis[static_cast<std::size_t>(j)], preconditioned[static_cast<std::size_t>(j)]);
            Eigen::VectorXd& w = v.w;
            multiply(preconditioned[static_cast<std::size_t>(j)], w);
            for (int i = 0; i <= j; ++i) {
                h(i, j) = w.dot(basis[static_cast<std::size_t>(i)]);
                w -= h(i, j) * basis[static_cast<std::size_t>(i)];
            }
            h(j + 1, j) = w.norm();
            const double next = h(j + 1, j);
            for (int i = 0; i < j; ++i) {
                const double a = cs[i] * h(i, j) + sn[i] * h(i + 1, j);
                h(i + 1, j) = -sn[i] * h(i, j) + cs[i] * h(i + 1, j);
                h(i, j) = a;
            }
            const double rho = std::hypot(h(j, j), h(j + 1, j));
            if (!(rho > 0.0) || !std::isfinite(rho))
                return false;
            cs[j] = h(j, j) / rho;
            sn[j] = h(j + 1, j) / rho;
            h(j, j) = rho;
            h(j + 1, j) = 0.0;
            g[j + 1] = -sn[j] * g[j];
            g[j] = cs[j] * g[j];
            const Eigen::VectorXd y =
                h.topLeftCorner(j + 1, j + 1).triangularView<Eigen::Upper>().solve(g.head(j + 1));
            z = start;
            for (int i = 0; i <= j; ++i)
                z += y[i] * preconditioned[static_cast<std::size_t>(i)];
            ++out.refinements;
            out.residual = measure(z, r);
            if (!std::isfinite(out.residual))
                return false;
            if (out.residual <= kKktResidualLimit)
                return true;
            if (!(next > 0.0))
                return false;
            basis[static_cast<std::size_t>(j) + 1] = w / next;
        }
        return false;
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
    auto factored = [&](auto& solver, bool& analysed, bool& kept, const Matrix& matrix) {
        if (!analysed) {
            solver.analyzePattern(matrix);
            analysed = true;
            ++analyses_;
            kept = false;
        }
        if (kept) {
            ++keptFactors_;
            return true;
        }
        solver.factorize(matrix);
        kept = solver.info() == Eigen::Success;
        return kept;
    };
    // The regularised system [[W + dI, J'], [J, -dI]], written in the
    // factor's order and factored there; its pattern is that of K's lower
    // triangle, which the analysis reads alone.
    auto factoredRegularised = [&] {
        if (!analysed_) {
            factor_.analyzePattern(k);
            analysed_ = true;
            ++analyses_;
            layOutPermuted();
            factor_.layOutRows(permuted_);
            factorKept_ = false;
        }
        if (factorKept_) {
            ++keptFactors_;
            return true;
        }
        double* const pv = permuted_.valuePtr();
        for (std::size_t t = 0; t < v.scaled.size(); ++t)
            pv[permutedEntry_[t]] = v.scaled[t];
        for (int c = 0; c < n; ++c)
            pv[permutedDiagonal_[static_cast<std::size_t>(c)]] =
                (c < measured ? v.diagonal[static_cast<std::size_t>(c)] : 0.0) +
                (c < variables ? variableRegularisation_ : -equationRegularisation_);
        factor_.factorLaidOut(permuted_);
        if (factor_.info() != Eigen::Success)
            return false;
        inverseD_ = factor_.vectorD().cwiseInverse();
        factorKept_ = true;
        return true;
    };
    bool solved = false;
    if (!luTaken_) {
        auto regularisedSolved = [&](bool krylov, double rate) {
            return factoredRegularised() && quasiDefinite(factor_.vectorD(), variables) &&
                   refined(factor_, kMostRefinements, krylov, rate);
        };
        // The first solve with the small regularisation on the variables
        // tries it: it stands where each plain step of that solve's
        // refinement takes the residual down by kTrialRefinementRate;
        // otherwise the solve is made again with 1e-8 there.
        const bool trial = variableRegularisation_ != kKktRegularisation && !smallVariableRegularisationTried_;
        solved = trial ? regularisedSolved(false, kTrialRefinementRate) : regularisedSolved(true, kPlainRefinementRate);
        if (trial) {
            smallVariableRegularisationTried_ = true;
            if (!solved) {
                variableRegularisation_ = kKktRegularisation;
                factorKept_ = false;
                solved = regularisedSolved(true, kPlainRefinementRate);
            }
        }
        if (!solved && equationRegularisation_ != kKktRegularisation) {
            // The small ones gave no factor that refines: this run keeps 1e-8.
            equationRegularisation_ = variableRegularisation_ = kKktRegularisation;
            smallRegularisationRefused_ = true;
            factorKept_ = false;
            solved = regularisedSolved(true, kPlainRefinementRate);
        } else if (solved && equationRegularisation_ == kKktRegularisation && !smallRegularisationRefused_ &&
                   out.refinements > kQuickRefinements) {
            // A slow refinement: the run's next solves take the small ones.
            equationRegularisation_ = kKktSmallEquationRegularisation;
            if (out.refinements > kSlowRefinements)
                variableRegularisation_ = kKktSmallVariableRegularisation;
            factorKept_ = false;
        }
        // A system that the regularised factor does not solve is ill-conditioned
        // for it: the run's later iterations go to the pivoting factor at once.
        luTaken_ = !solved;
    }
    if (!solved) {
        solved = factored(lu_, luAnalysed_, luKept_, full) && refined(lu_, kMostRefinements, true);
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
