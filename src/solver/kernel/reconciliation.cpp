#include "solver/kernel/reconciliation.h"

#include <cmath>
#include <limits>

namespace voran::engine {

namespace {

KernelStatus checkVariances(const EliminatedSystem& system, const std::vector<double>& variance)
{
    if (variance.size() != static_cast<std::size_t>(system.measuredCount))
        return KernelStatus::SizeMismatch;
    return checkVarianceValues(variance);
}

double varianceOfColumn(const EliminatedSystem& system, const std::vector<double>& variance, int column)
{
    return variance[static_cast<std::size_t>(system.columnX[column])];
}

// Shared body: `target` holds, by redundancy row, the vector whose P^-1
// product gives the multipliers (-RHS for the ordinary step, A * stepDifference
// for the restart step).
KernelStatus runStep(const EliminatedSystem& system, const std::vector<double>& variance, double epsA,
                     const std::vector<double>* stepDifference, ReconciliationStep& out)
{
    out.adjustments.assign(static_cast<std::size_t>(system.measuredCount), 0.0);
    out.lagrange.assign(static_cast<std::size_t>(std::max(0, system.redundancy)), 0.0);
    out.qualityMeasured = 0.0;
    out.refused = false;
    const int v = system.redundancy;
    if (v <= 0) {
        out.factor = RedundancyFactor{};
        return KernelStatus::Ok;
    }
    if (KernelStatus s = checkVariances(system, variance); s != KernelStatus::Ok)
        return s;
    if (stepDifference && stepDifference->size() != static_cast<std::size_t>(system.measuredCount))
        return KernelStatus::SizeMismatch;

    if (!out.factor.factor(system, variance, epsA)) {
        out.refused = true;
        return KernelStatus::Ok;
    }
    const int first = system.reducedEquationCount;
    const int columns = system.redundantColumnCount();
    Eigen::VectorXd target(v);
    for (int i = 0; i < v; ++i) {
        if (!stepDifference) {
            target[i] = -system.rhsAt(first + i);
            continue;
        }
        double sum = 0.0;
        for (const SparseEntry& e : system.xRowAt(first + i))
            if (system.xPosition[static_cast<std::size_t>(e.column)] < columns)
                sum += e.value * (*stepDifference)[static_cast<std::size_t>(e.column)];
        target[i] = sum;
    }
    Eigen::VectorXd lambda = out.factor.solve(target);
    for (int i = 0; i < v; ++i)
        out.lagrange[static_cast<std::size_t>(i)] = lambda[i];

    // Adjustments F A' lambda: pivot columns carry their unit entry only.
    for (int i = 0; i < v; ++i)
        for (const SparseEntry& e : system.xRowAt(first + i)) {
            const int c = system.xPosition[static_cast<std::size_t>(e.column)];
            if (c < columns)
                out.adjustments[static_cast<std::size_t>(c)] +=
                    e.value * variance[static_cast<std::size_t>(e.column)] * lambda[i];
        }
    double sum = 0.0;
    for (int c = 0; c < columns; ++c) {
        double& a = out.adjustments[static_cast<std::size_t>(c)];
        if (stepDifference)
            a -= (*stepDifference)[static_cast<std::size_t>(system.columnX[c])];
        sum = addSquare(sum, a);
    }
    out.qualityMeasured = std::sqrt(sum) / (columns + 0.001);
    return KernelStatus::Ok;
}

// Quadratic forms of P^-1 that take a forward solve over its factor, kept
// with the place their values go to, and solved several at once.
class FormsToSolve {
public:
    void add(const std::vector<std::pair<int, double>>& g, int place)
    {
        if (count_ == forms_.size())
            forms_.emplace_back();
        forms_[count_++] = g;
        places_.push_back(place);
    }
    // Gives every kept form's value to `take`(place, value), in the order
    // they were added, and forgets them.
    template <class Take>
    void solve(const RedundancyFactor& factor, Take take)
    {
        std::vector<const std::vector<std::pair<int, double>>*> gs;
        for (std::size_t k = 0; k < count_; ++k)
            gs.push_back(&forms_[k]);
        factor.solvedQuadraticForms(gs, values_);
        for (std::size_t k = 0; k < count_; ++k)
            take(places_[k], values_[k]);
        count_ = 0;
        places_.clear();
    }

private:
    std::vector<std::vector<std::pair<int, double>>> forms_;
    std::vector<int> places_;
    std::vector<double> values_;
    std::size_t count_ = 0;
};

// Up to this many free columns (non-pivot columns of the redundancy rows),
// the quadratic forms of the variances go through B' P^-1 B (see below).
constexpr int kFewFreeColumns = 32;

// B' P^-1 B for the free columns B of the redundancy rows (`columnStart` and
// `rowsOfColumns` by column position, the free ones from v on). An
// observable row reaches the redundancy rows only through free columns, so
// its vector g is B h with h its weighted entries there, and
// g' P^-1 g = h' (B' P^-1 B) h: k solves once in place of a form over the
// whole order of P per row, which made a long chain's variances cost the
// square of its length.
Eigen::MatrixXd freeColumnProducts(int v, int free, const std::vector<int>& columnStart,
                                   const std::vector<std::pair<int, double>>& rowsOfColumns,
                                   const RedundancyFactor& factor)
{
    Eigen::MatrixXd b = Eigen::MatrixXd::Zero(v, free);
    for (int c = v; c < v + free; ++c)
        for (int k = columnStart[static_cast<std::size_t>(c)]; k < columnStart[static_cast<std::size_t>(c + 1)]; ++k) {
            const auto [i, a] = rowsOfColumns[static_cast<std::size_t>(k)];
            b(i, c - v) = a;
        }
    Eigen::MatrixXd products(free, free);
    for (int j = 0; j < free; ++j)
        products.col(j) = b.transpose() * factor.solve(b.col(j));
    return products;
}

}  // namespace

KernelStatus checkVarianceValues(const std::vector<double>& variance)
{
    for (double f : variance) {
        if (!std::isfinite(f))
            return KernelStatus::NonFiniteInput;
        if (!(f > 0.0))
            return KernelStatus::NonPositiveVariance;
    }
    return KernelStatus::Ok;
}

KernelStatus reconcile(const EliminatedSystem& system, const std::vector<double>& variance, double epsA,
                       ReconciliationStep& out)
{
    return runStep(system, variance, epsA, nullptr, out);
}

KernelStatus reconcileRestart(const EliminatedSystem& system, const std::vector<double>& variance,
                              const std::vector<double>& stepDifference, double epsA, ReconciliationStep& out)
{
    return runStep(system, variance, epsA, &stepDifference, out);
}

void computeUnmeasuredChanges(const EliminatedSystem& system, const ReconciliationStep& step, UnmeasuredStep& out)
{
    out.change.assign(static_cast<std::size_t>(system.unmeasuredCount), 0.0);
    out.qualityUnmeasured = 0.0;
    if (system.observableCount <= 0)
        return;
    const int columns = system.redundantColumnCount();
    double sum = 0.0;
    for (int p = 0; p < system.observableCount; ++p) {
        double change = -system.rhsAt(p);
        for (const SparseEntry& e : system.xRowAt(p)) {
            const int c = system.xPosition[static_cast<std::size_t>(e.column)];
            if (c < columns)
                change -= e.value * step.adjustments[static_cast<std::size_t>(c)];
        }
        out.change[static_cast<std::size_t>(system.columnY[p])] = change;
        sum = addSquare(sum, change);
    }
    out.qualityUnmeasured = std::sqrt(sum) / system.observableCount;
}

void followNonRedundantChanges(const EliminatedSystem& system, const std::vector<double>& xChanges,
                               std::vector<double>& follow, UnmeasuredStep& changes)
{
    follow.assign(static_cast<std::size_t>(system.unmeasuredCount), 0.0);
    if (system.observableCount <= 0)
        return;
    const int columns = system.redundantColumnCount();
    double sum = 0.0;
    for (int p = 0; p < system.observableCount; ++p) {
        double change = 0.0;
        for (const SparseEntry& e : system.xRowAt(p))
            if (system.xPosition[static_cast<std::size_t>(e.column)] >= columns)
                change -= e.value * xChanges[static_cast<std::size_t>(e.column)];
        const auto k = static_cast<std::size_t>(system.columnY[p]);
        follow[k] = change;
        changes.change[k] += change;
        sum = addSquare(sum, changes.change[k]);
    }
    changes.qualityUnmeasured = std::sqrt(sum) / system.observableCount;
}

KernelStatus computeVariances(const EliminatedSystem& system, const std::vector<double>& variance,
                              const ReconciliationStep& step, ResultVariances& out)
{
    out.adjustmentVariance.assign(static_cast<std::size_t>(system.measuredCount), 0.0);
    out.reconciledVariance.assign(static_cast<std::size_t>(system.measuredCount), -1.0);
    out.yVariance.assign(static_cast<std::size_t>(std::max(0, system.observableCount)), 0.0);
    out.negativeVarianceCount = 0;
    if (variance.size() != static_cast<std::size_t>(system.measuredCount))
        return KernelStatus::SizeMismatch;
    const int v = system.redundancy;
    const int first = system.reducedEquationCount;
    const int columns = system.redundantColumnCount();
    const bool factored = v > 0 && step.factor.valid();

    // Redundancy rows of every redundant column (the entries of column c at
    // columnStart[c]..columnStart[c+1]-1 of `rowsOfColumns`), for the
    // adjustment variances F(c)^2 a_c' P^-1 a_c and for the vectors g below.
    std::vector<int> columnStart;
    std::vector<std::pair<int, double>> rowsOfColumns;
    std::vector<std::pair<int, double>> column;
    // The forms that take a forward solve over the factor are taken
    // together, several solves at once, after the others.
    FormsToSolve solved;
    std::vector<std::pair<int, double>> unit;
    const int free = columns - v;
    Eigen::MatrixXd freeProducts;
    // P held in the sparse low-rank form D + U U' with more free columns than
    // the products above take: the forms of P^-1 over the free columns come
    // from S = I + U' D^-1 U alone (U' P^-1 U = I - S^-1).
    bool small = false;
    if (factored) {
        columnStart.assign(static_cast<std::size_t>(columns + 1), 0);
        for (int i = 0; i < v; ++i)
            for (const SparseEntry& e : system.xRowAt(first + i)) {
                const int c = system.xPosition[static_cast<std::size_t>(e.column)];
                if (c < columns)
                    ++columnStart[static_cast<std::size_t>(c + 1)];
            }
        for (std::size_t c = 1; c < columnStart.size(); ++c)
            columnStart[c] += columnStart[c - 1];
        rowsOfColumns.resize(static_cast<std::size_t>(columnStart.back()));
        std::vector<int> fill(columnStart.begin(), columnStart.end() - 1);
        for (int i = 0; i < v; ++i)
            for (const SparseEntry& e : system.xRowAt(first + i)) {
                const int c = system.xPosition[static_cast<std::size_t>(e.column)];
                if (c < columns)
                    rowsOfColumns[static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++)] = {i, e.value};
            }
        if (free > 0 && free <= kFewFreeColumns)
            freeProducts = freeColumnProducts(v, free, columnStart, rowsOfColumns, step.factor);
        small = freeProducts.size() == 0 && step.factor.sparseLowRank();
        for (int c = 0; c < columns; ++c) {
            const double f = varianceOfColumn(system, variance, c);
            double form = 0.0;
            if (c >= v) {
                // u = sqrt(f) a is column c - v of U: what the adjustment
                // leaves of f is f S^-1(c, c).
                if (const double kept = step.factor.freeRemainder(c - v); kept >= 0.0)
                    out.reconciledVariance[static_cast<std::size_t>(system.columnX[c])] = f * kept;
            }
            if (c >= v && freeProducts.size() > 0) {
                form = freeProducts(c - v, c - v);
            } else if (c >= v && small) {
                // u = sqrt(f) a is column c - v of U: f^2 a' P^-1 a = f (1 - S^-1(c, c)).
                unit.assign(1, {c - v, 1.0});
                out.adjustmentVariance[static_cast<std::size_t>(system.columnX[c])] =
                    f * (1.0 - step.factor.smallInverseForm(unit));
                continue;
            } else {
                column.assign(rowsOfColumns.begin() + columnStart[static_cast<std::size_t>(c)],
                              rowsOfColumns.begin() + columnStart[static_cast<std::size_t>(c + 1)]);
                if (!step.factor.quadraticFormWithoutSolve(column, form))
                    solved.add(column, c);
                // A unit pivot alone in its column: D + U U' gives what the
                // adjustment leaves of f directly.
                if (c < v && column.size() == 1 && column[0].first == c && column[0].second == 1.0)
                    if (const double kept = step.factor.pivotRemainder(c); kept >= 0.0)
                        out.reconciledVariance[static_cast<std::size_t>(system.columnX[c])] = f * f * kept;
            }
            out.adjustmentVariance[static_cast<std::size_t>(system.columnX[c])] = f * f * form;
        }
        solved.solve(step.factor, [&](int c, double form) {
            const double f = varianceOfColumn(system, variance, c);
            out.adjustmentVariance[static_cast<std::size_t>(system.columnX[c])] = f * f * form;
        });
    }
    const bool fewFree = freeProducts.size() > 0;
    // In the sparse low-rank form an observable row's g is U t with
    // t = sqrt(f) e over its non-pivot redundant columns, and
    // own - g' P^-1 g = (own of its other columns) + t' S^-1 t: no solve
    // with P and no difference of two near terms.

    auto setYVariance = [&](int p, double own, double form) {
        double result = own - form;
        if (result < 0.0) {
            result = 0.0;
            ++out.negativeVarianceCount;
        }
        out.yVariance[static_cast<std::size_t>(p)] = result;
    };
    std::vector<double> owns;  // of the rows whose forms wait for their solves
    std::vector<double> g(static_cast<std::size_t>(std::max(0, v)), 0.0);
    std::vector<int> touched;
    std::vector<std::pair<int, double>> sparseG;
    std::vector<std::pair<int, double>> h;
    for (int p = 0; p < system.observableCount; ++p) {
        double own = 0.0;
        touched.clear();
        h.clear();
        for (const SparseEntry& e : system.xRowAt(p)) {
            const int c = system.xPosition[static_cast<std::size_t>(e.column)];
            if (c < v)
                continue;
            const double f = variance[static_cast<std::size_t>(e.column)];
            if (small && c < columns) {
                h.emplace_back(c - v, std::sqrt(f) * e.value);
                continue;
            }
            own += e.value * e.value * f;
            if (!factored || c >= columns)
                continue;
            if (fewFree) {
                h.emplace_back(c - v, f * e.value);
                continue;
            }
            for (int k = columnStart[static_cast<std::size_t>(c)]; k < columnStart[static_cast<std::size_t>(c + 1)];
                 ++k) {
                const auto [i, a] = rowsOfColumns[static_cast<std::size_t>(k)];
                if (g[static_cast<std::size_t>(i)] == 0.0)
                    touched.push_back(i);
                g[static_cast<std::size_t>(i)] += f * e.value * a;
            }
        }
        sparseG.clear();
        for (int i : touched) {
            if (g[static_cast<std::size_t>(i)] != 0.0)
                sparseG.emplace_back(i, g[static_cast<std::size_t>(i)]);
            g[static_cast<std::size_t>(i)] = 0.0;
        }
        double form = 0.0;
        if (small) {
            form = -step.factor.smallInverseForm(h);
        } else if (fewFree) {
            for (auto [s, hs] : h)
                for (auto [t, ht] : h)
                    form += hs * freeProducts(s, t) * ht;
        } else if (factored) {
            if (!step.factor.quadraticFormWithoutSolve(sparseG, form)) {
                solved.add(sparseG, p);
                owns.push_back(own);
                continue;
            }
        }
        setYVariance(p, own, form);
    }
    std::size_t next = 0;
    solved.solve(step.factor, [&](int p, double form) { setYVariance(p, owns[next++], form); });
    return KernelStatus::Ok;
}

}  // namespace voran::engine
