/*
 * Computes the variances of measured and unmeasured values a second way, from the inverse of one
 * sparse symmetric KKT matrix, and reports how far they lie from those of the run held in gSolver.
 * The matrix is assembled from the Jacobian handed in, scaled, regularised and factored as L D L';
 * the diagonal of its inverse is then taken from the factor and scaled back. The run must be
 * finished first, and the Jacobian must belong to it, because the classification, the input
 * variances and the results compared all come from gSolver.
 */
#include "kkt_variances.h"

#include "solver/iteration_stages.h"
#include "solver/kernel/kkt_step.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace voran::bench {

namespace {

using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Factor = Eigen::SimplicialLDLT<Matrix, Eigen::Lower, Eigen::AMDOrdering<int>>;

// The diagonal of the inverse of the factored matrix (in the factor's own
// order): Z = L'^-1 D^-1 L^-1 on the pattern of L, from the last column
// back (the Takahashi recurrences), each entry Z(i, k) of two rows of a
// column found in the column of the smaller one.
std::vector<double> SelectedInverseDiagonal(const Factor& factor)
{
    // Eigen stores only the part of L strictly below the diagonal here; the unit diagonal is
    // implied and D is kept apart.
    const Matrix& l = factor.matrixL().nestedExpression();
    const Eigen::VectorXd d = factor.vectorD();
    const int n = int(l.cols());
    const int* start = l.outerIndexPtr();
    const int* row = l.innerIndexPtr();
    const double* value = l.valuePtr();
    // Z below the diagonal at L's places, and its diagonal.
    std::vector<double> z(std::size_t(l.nonZeros()), 0.0), diagonal(std::size_t(n), 0.0);
    // The binary search relies on ascending row numbers within each column. Two rows that occur in
    // one column of L also have their own place in L, so the recurrence finds each entry it asks
    // for.
    auto at = [&](int i, int k) -> double {
        if (i == k)
            return diagonal[std::size_t(i)];
        const int a = std::max(i, k), b = std::min(i, k);
        const int* first = row + start[b];
        const int* last = row + start[b + 1];
        const int* found = std::lower_bound(first, last, a);
        return found != last && *found == a ? z[std::size_t(found - row)] : 0.0;
    };
    // Column j needs only Z entries of later columns, hence the backward order. For the matrix (4
    // 2; 2 3), L21 is 0.5 and D is (4, 2): the last diagonal is 0.5, the entry below the first is
    // -0.25, and the first diagonal is 0.25 + 0.125 = 0.375.
    for (int j = n - 1; j >= 0; --j) {
        for (int p = start[j]; p < start[j + 1]; ++p) {
            const int i = row[p];
            double sum = 0.0;
            for (int q = start[j]; q < start[j + 1]; ++q)
                sum += at(i, row[q]) * value[q];
            z[std::size_t(p)] = -sum;
        }
        double sum = 1.0 / d[j];
        for (int p = start[j]; p < start[j + 1]; ++p)
            sum -= value[p] * z[std::size_t(p)];
        diagonal[std::size_t(j)] = sum;
    }
    return diagonal;
}

// The larger magnitude is the scale, so 2 against 1.5 gives 0.25, and two zeros give 0 without a
// division.
double relative(double a, double b)
{
    const double scale = std::max(std::abs(a), std::abs(b));
    return scale > 0 ? std::abs(a - b) / scale : 0.0;
}

}  // namespace

KktVarianceComparison CompareKktVariances(const engine::SparseJacobian& last, double regularisation)
{
    KktVarianceComparison out;
    const EquationSystem& s = gSolver;
    const engine::EliminatedSystem& e = s.Eliminated;
    const engine::KktClassification classes = engine::classify(e);
    const int measured = e.measuredCount, unmeasured = e.unmeasuredCount;
    // An unobservable value has no variance that the equations determine, so a single one ends the
    // comparison before anything is timed.
    for (int j = 0; j < unmeasured; ++j)
        if (!classes.observable[std::size_t(j)])
            return out;
    const std::vector<double> f = MeasuredVariances();
    const auto began = std::chrono::steady_clock::now();
    // Variables: X serials, then Y serials; then the kept equations.
    std::vector<int> rowPlace(std::size_t(last.rowCount()), -1);
    // With 3 measured and 2 unmeasured values, the kept equations take places from 5 on. Equations
    // not kept stay at -1 and are left out, as they would make the matrix singular.
    int size = measured + unmeasured;
    for (int r = 0; r < last.rowCount(); ++r)
        if (r < int(classes.equationKept.size()) && classes.equationKept[std::size_t(r)])
            rowPlace[std::size_t(r)] = size++;
    std::vector<Eigen::Triplet<double>> entries;
    std::vector<double> largest(std::size_t(size), 0.0);
    for (int k = 0; k < measured; ++k) {
        entries.emplace_back(k, k, 1.0 / f[std::size_t(k)]);
        largest[std::size_t(k)] = 1.0 / f[std::size_t(k)];
    }
    for (int r = 0; r < last.rowCount(); ++r) {
        const int place = rowPlace[std::size_t(r)];
        if (place < 0)
            continue;
        // An equation's place is greater than any variable's column, so only the lower triangle is
        // filled, which is the one the factorisation reads.
        auto add = [&](int column, double v) {
            entries.emplace_back(place, column, v);
            largest[std::size_t(place)] = std::max(largest[std::size_t(place)], std::abs(v));
            largest[std::size_t(column)] = std::max(largest[std::size_t(column)], std::abs(v));
        };
        for (const engine::SparseEntry& x : last.measuredRow(r))
            add(x.column, x.value);
        for (const engine::SparseEntry& y : last.unmeasuredRow(r))
            add(measured + y.column, y.value);
    }
    // Symmetric scaling to rows of about unit maxima: K~ = S K S.
    std::vector<double> scale(std::size_t(size), 1.0);
    // A measured value whose largest entry is 1/f = 10000 gets the scale 0.01, which brings its
    // diagonal to 1. An empty row keeps the scale 1.
    for (int i = 0; i < size; ++i)
        if (largest[std::size_t(i)] > 0)
            scale[std::size_t(i)] = 1.0 / std::sqrt(largest[std::size_t(i)]);
    for (Eigen::Triplet<double>& t : entries)
        t = Eigen::Triplet<double>(t.row(), t.col(),
                                   t.value() * scale[std::size_t(t.row())] * scale[std::size_t(t.col())]);
    // Added after scaling, so that it weighs the same in every row; setFromTriplets sums it with
    // the 1/f terms. With a positive regularisation, plus for variables and minus for equations
    // makes the matrix quasi-definite, so that L D L' exists under whatever ordering AMD picks.
    for (int i = 0; i < size; ++i)
        entries.emplace_back(i, i, i < measured + unmeasured ? regularisation : -regularisation);
    Matrix k(size, size);
    k.setFromTriplets(entries.begin(), entries.end());
    Factor factor;
    factor.compute(k);
    if (factor.info() != Eigen::Success)
        return out;
    out.factored = true;
    const std::vector<double> permuted = SelectedInverseDiagonal(factor);
    const auto& order = factor.permutationP().indices();
    std::vector<double> variance(std::size_t(measured + unmeasured));
    // The factor holds variable i at order[i]. The inverse of K is S times the inverse of K~ times
    // S, hence the scale twice: 0.01 and an inverse entry of 1 give back the variance 0.0001.
    for (int i = 0; i < measured + unmeasured; ++i)
        variance[std::size_t(i)] = permuted[std::size_t(order[i])] * scale[std::size_t(i)] * scale[std::size_t(i)];
    out.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    out.taken = true;
    out.variables = size;
    out.factorEntries = int(factor.matrixL().nestedExpression().nonZeros());

    const engine::ResultVariances& run = s.Variances;
    // The count of differences above the limit runs over all three comparisons, while each keeps
    // its own largest.
    auto note = [&](double& largestSoFar, double difference) {
        largestSoFar = std::max(largestSoFar, difference);
        if (difference > 2e-6)
            ++out.beyond;
    };
    for (int x = 0; x < measured; ++x) {
        const double kkt = variance[std::size_t(x)];
        const double given = run.reconciledVariance[std::size_t(x)];
        // A negative stored variance means that none was given; it then follows from the
        // adjustment, for example 4 - 1 = 3.
        const double reconciled = given >= 0 ? given : f[std::size_t(x)] - run.adjustmentVariance[std::size_t(x)];
        note(out.reconciled, relative(kkt, reconciled));
        // Without redundancy a value is not adjusted, and f - kkt would be mere rounding,
        // meaningless as a relative difference.
        if (classes.redundant[std::size_t(x)])
            note(out.adjustment, relative(f[std::size_t(x)] - kkt, run.adjustmentVariance[std::size_t(x)]));
    }
    for (int y = 0; y < unmeasured; ++y) {
        // The run keeps these variances by position in the elimination, not by serial.
        const int p = e.yPosition[std::size_t(y)];
        note(out.unmeasured, relative(variance[std::size_t(measured + y)], run.yVariance[std::size_t(p)]));
    }
    return out;
}

}  // namespace voran::bench
