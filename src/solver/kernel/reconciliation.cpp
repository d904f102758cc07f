#include "solver/kernel/reconciliation.h"

#include "solver/kernel/parallel_work.h"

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

using Terms = RedundancyFactor::Terms;

// Quadratic forms of P^-1, each with the place its value goes to: its
// redundant column c, or columns + p for observable row p. The vectors
// stay where they are (the redundancy rows of the columns, the rows' store).
class Forms {
public:
    void add(Terms g, int place)
    {
        gs_.push_back(g);
        places_.push_back(place);
    }
    std::size_t size() const { return gs_.size(); }
    Terms at(std::size_t k) const { return gs_[k]; }
    int place(std::size_t k) const { return places_[k]; }
    // Every form by a forward solve, on at most `workers` threads.
    void solve(const RedundancyFactor& factor, int workers)
    {
        factor.solvedQuadraticForms(gs_, values_, workers);
        taken_.assign(gs_.size(), 1);
    }
    // The forms that come without a solve, on at most `workers` threads;
    // the others join `unsolved`.
    void takeWithoutSolve(const RedundancyFactor& factor, int workers, Forms& unsolved)
    {
        factor.formsWithoutSolve(gs_, values_, taken_, workers);
        for (std::size_t k = 0; k < gs_.size(); ++k)
            if (!taken_[k])
                unsolved.add(gs_[k], places_[k]);
    }
    // Gives every form's value to `take`(place, value), in the order they
    // were added, where it has one.
    template <class Take>
    void take(Take take) const
    {
        for (std::size_t k = 0; k < values_.size(); ++k)
            if (taken_[k])
                take(places_[k], values_[k]);
    }

private:
    std::vector<Terms> gs_;
    std::vector<int> places_;
    std::vector<double> values_;
    std::vector<char> taken_;
};

// The observable rows' sparse vectors in one store, each with its place.
class RowVectors {
public:
    void add(const std::vector<std::pair<int, double>>& g, int place)
    {
        terms_.insert(terms_.end(), g.begin(), g.end());
        ends_.push_back(terms_.size());
        places_.push_back(place);
    }
    std::size_t size() const { return places_.size(); }
    // Vector k; it stays where it is while no vector is added.
    Terms at(std::size_t k) const
    {
        const std::size_t from = k == 0 ? 0 : ends_[k - 1];
        return Terms(terms_.data() + from, ends_[k] - from);
    }
    int place(std::size_t k) const { return places_[k]; }

private:
    std::vector<std::pair<int, double>> terms_;
    std::vector<std::size_t> ends_;
    std::vector<int> places_;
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
    // The selected inverse depends on the factor alone: a large one is made
    // beside the gathering of the forms below, which reads the factor's
    // pattern and solves with it but takes no form.
    BesideTask inverse;
    if (factored)
        step.factor.startSelectedInverse(inverse);

    // Redundancy rows of every redundant column (the entries of column c at
    // columnStart[c]..columnStart[c+1]-1 of `rowsOfColumns`), for the
    // adjustment variances F(c)^2 a_c' P^-1 a_c and for the vectors g below.
    std::vector<int> columnStart;
    std::vector<std::pair<int, double>> rowsOfColumns;
    // The forms of the columns and rows that take P's step.factor, gathered
    // first and taken after the loops below.
    std::vector<int> factorColumns;
    RowVectors rowVectors;
    std::vector<double> owns;  // by observable row, where its form waits
    std::vector<std::pair<int, double>> unit;
    const int free = columns - v;
    Eigen::MatrixXd freeProducts;
    // P held in the sparse low-rank form D + U U' with more free columns than
    // the products above take: the forms of P^-1 over the free columns come
    // from S = I + U' D^-1 U alone (U' P^-1 U = I - S^-1).
    bool small = false;
    const auto columnTerms = [&](int c) {
        const int from = columnStart[static_cast<std::size_t>(c)];
        return Terms(rowsOfColumns.data() + from, static_cast<std::size_t>(columnStart[static_cast<std::size_t>(c + 1)] - from));
    };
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
                factorColumns.push_back(c);
                const Terms column = columnTerms(c);
                // A unit pivot alone in its column: D + U U' gives what the
                // adjustment leaves of f directly.
                if (c < v && column.size() == 1 && column[0].first == c && column[0].second == 1.0)
                    if (const double kept = step.factor.pivotRemainder(c); kept >= 0.0)
                        out.reconciledVariance[static_cast<std::size_t>(system.columnX[c])] = f * f * kept;
                continue;
            }
            out.adjustmentVariance[static_cast<std::size_t>(system.columnX[c])] = f * f * form;
        }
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
    std::vector<double> g(static_cast<std::size_t>(std::max(0, v)), 0.0);
    std::vector<int> touched;
    std::vector<std::pair<int, double>> sparseG;
    std::vector<std::pair<int, double>> h;
    if (factored && !small && !fewFree)
        owns.assign(static_cast<std::size_t>(system.observableCount), 0.0);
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
            owns[static_cast<std::size_t>(p)] = own;
            rowVectors.add(sparseG, columns + p);
            continue;
        }
        setYVariance(p, own, form);
    }

    // The forms that take a forward solve over the step.factor are taken
    // together, several solves at once. Those known to take one before the
    // selected inverse is made run beside it and the forms taken from it,
    // on threads of their own where they are work enough: the forms with
    // more pairs than the step.factor's entries (formTakesSolve), and the rows
    // whose pairs leave the step.factor's pattern, which the selected inverse
    // would refuse (formLeavesPattern). The others take a solve after it
    // where it lacks their pairs. Which forms come from the selected
    // inverse and which from a solve is the same either way, and each
    // form's value is the same on any thread.
    Forms early, heldColumns, heldRows, late;
    for (int c : factorColumns) {
        const Terms column = columnTerms(c);
        (step.factor.formTakesSolve(column) ? early : heldColumns).add(column, c);
    }
    for (std::size_t k = 0; k < rowVectors.size(); ++k)
        (step.factor.formTakesSolve(rowVectors.at(k)) ? early : heldRows).add(rowVectors.at(k), rowVectors.place(k));
    const int workers = step.factor.workers();
    const bool besideOwn = workers > 1 && step.factor.solveThreads(early.size() + heldRows.size(), workers) > 1;
    std::vector<char> solvedBeside(heldRows.size(), 0);
    BesideTask beside;
    if (besideOwn) {
        beside.start([&] {
            std::vector<int> positions;
            for (std::size_t k = 0; k < heldRows.size(); ++k)
                if (step.factor.formLeavesPattern(heldRows.at(k), positions)) {
                    early.add(heldRows.at(k), heldRows.place(k));
                    solvedBeside[k] = 1;
                }
            early.solve(step.factor, workers - 1);
        });
    } else {
        early.solve(step.factor, 1);
    }
    inverse.wait();
    heldColumns.takeWithoutSolve(step.factor, workers, late);
    beside.wait();
    Forms rows;
    for (std::size_t k = 0; k < heldRows.size(); ++k)
        if (!solvedBeside[k])
            rows.add(heldRows.at(k), heldRows.place(k));
    rows.takeWithoutSolve(step.factor, workers, late);
    late.solve(step.factor, workers);
    const auto take = [&](int place, double form) {
        if (place < columns) {
            const double f = varianceOfColumn(system, variance, place);
            out.adjustmentVariance[static_cast<std::size_t>(system.columnX[place])] = f * f * form;
        } else {
            setYVariance(place - columns, owns[static_cast<std::size_t>(place - columns)], form);
        }
    };
    for (const Forms* forms : {&early, &heldColumns, &rows, &late})
        forms->take(take);
    return KernelStatus::Ok;
}

}  // namespace voran::engine
