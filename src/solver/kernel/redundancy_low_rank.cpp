// The low-rank form of P = A F A' for redundancy rows whose few non-pivot
// columns reach many rows (see redundancy_factor.h).
#include "solver/kernel/elimination.h"
#include "solver/kernel/gram_lower.h"
#include "solver/kernel/redundancy_factor.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

// Below this order a sparse factor is cheap whatever its fill, and the
// listings of small tasks keep the numbers of one method.
constexpr int kLowRankMinOrder = 256;
// The small matrix of the low-rank form is dense: its order stays small.
constexpr int kLowRankMaxColumns = 64;

}  // namespace

long long RedundancyFactor::matrixEntries() const
{
    if (lowRank_)
        return static_cast<long long>(lowDiagonal_.size() + lowU_.size());
    if (sparseLowRank_)
        return static_cast<long long>(lowDiagonal_.size()) + sparseU_.nonZeros();
    return matrix_.nonZeros();
}

long long RedundancyFactor::factorEntries() const
{
    if (lowRank_) {
        const long long k = lowM_.cols();
        return static_cast<long long>(lowM_.size()) + k * (k + 1) / 2;
    }
    if (sparseLowRank_)
        return inner_->factorEntries();
    return static_cast<long long>(lower_.size() + diagonal_.size());
}

namespace {

// Entries P = D + U U' would hold: every pair of rows of a column meets in
// it (a bound, as pairs of two columns may meet in one entry).
double pairsOfColumns(const std::vector<int>& start)
{
    double pairs = 0.0;
    for (std::size_t c = 0; c + 1 < start.size(); ++c) {
        const double rows = start[c + 1] - start[c];
        pairs += rows * (rows + 1.0) / 2.0;
    }
    return pairs;
}

// D of the low-rank forms: the variances of the v pivot columns, each
// positive and finite, else the form does not apply.
bool pivotVariances(const EliminatedSystem& system, const std::vector<double>& variance, int v,
                    Eigen::VectorXd& diagonal)
{
    diagonal.resize(v);
    for (int i = 0; i < v; ++i) {
        const double d = variance[static_cast<std::size_t>(system.columnX[i])];
        if (!(d > 0.0) || !std::isfinite(d))
            return false;
        diagonal[i] = d;
    }
    return true;
}

}  // namespace

void RedundancyFactor::columnsOfU(const EliminatedSystem& system, const std::vector<double>& variance, int v,
                                  const std::vector<int>& start, const std::vector<std::pair<int, double>>& byColumn,
                                  Matrix& u)
{
    const int k = static_cast<int>(start.size()) - 1;
    // Calls add(row, value) for the entries of column c of U, rows as listed.
    auto forEachEntry = [&](int c, auto add) {
        const double s = std::sqrt(variance[static_cast<std::size_t>(system.columnX[v + c])]);
        for (int p = start[static_cast<std::size_t>(c)]; p < start[static_cast<std::size_t>(c + 1)]; ++p) {
            const auto [i, a] = byColumn[static_cast<std::size_t>(p)];
            add(i, a * s);
        }
    };
    auto notAfter = [](const std::pair<int, double>& x, const std::pair<int, double>& y) { return x.first >= y.first; };
    bool increasing = true;
    for (int c = 0; c < k && increasing; ++c) {
        const auto first = byColumn.begin() + start[static_cast<std::size_t>(c)];
        const auto last = byColumn.begin() + start[static_cast<std::size_t>(c + 1)];
        increasing = std::adjacent_find(first, last, notAfter) == last;
    }
    u.resize(v, k);
    if (!increasing) {
        // A row named twice in a column: its entries are summed.
        std::vector<Eigen::Triplet<double, int>> entries;
        entries.reserve(byColumn.size());
        for (int c = 0; c < k; ++c)
            forEachEntry(c, [&](int i, double x) { entries.emplace_back(i, c, x); });
        u.setFromTriplets(entries.begin(), entries.end());
        return;
    }
    u.reserve(static_cast<Eigen::Index>(byColumn.size()));
    for (int c = 0; c < k; ++c) {
        u.startVec(c);
        forEachEntry(c, [&](int i, double x) { u.insertBack(i, c) = x; });
    }
    u.finalize();
}

bool RedundancyFactor::factorLowRank(const EliminatedSystem& system, const std::vector<double>& variance, double epsA,
                                     const std::vector<int>& start, const std::vector<std::pair<int, double>>& byColumn)
{
    const int v = order_;
    const int k = static_cast<int>(start.size()) - 1;
    if (v < kLowRankMinOrder || k < 1 || k > kLowRankMaxColumns)
        return false;
    // Entries P would hold (every pair of rows of a column meets in it), a
    // bound below the work of factoring it sparsely, against the work of the
    // low-rank form, about v k^2 products.
    const double pairs = pairsOfColumns(start);
    if (static_cast<double>(v) * k * k > 4.0 * pairs)
        return false;

    if (!pivotVariances(system, variance, v, lowDiagonal_))
        return false;
    lowU_.setZero(v, k);
    for (int c = 0; c < k; ++c) {
        const double s = std::sqrt(variance[static_cast<std::size_t>(system.columnX[v + c])]);
        for (int p = start[static_cast<std::size_t>(c)]; p < start[static_cast<std::size_t>(c + 1)]; ++p) {
            const auto [i, a] = byColumn[static_cast<std::size_t>(p)];
            lowU_(i, c) += a * s;
        }
    }
    // The Cholesky pivots of P scaled to a unit diagonal are never below the
    // smallest D(i)/P(i,i), so when that reaches epsA the sparse factor would
    // accept P too; below it, the sparse factor decides.
    for (int i = 0; i < v; ++i) {
        const double d = lowDiagonal_[i];
        if (!(d / (d + lowU_.row(i).squaredNorm()) >= epsA))
            return false;
    }
    const Eigen::MatrixXd scaledU = lowDiagonal_.cwiseInverse().asDiagonal() * lowU_;
    Eigen::MatrixXd small = Eigen::MatrixXd::Identity(k, k);
    small.noalias() += lowU_.transpose() * scaledU;
    const Eigen::LLT<Eigen::MatrixXd> llt(small);
    if (llt.info() != Eigen::Success)
        return false;
    // M' = L^-1 (D^-1 U)'.
    lowM_ = llt.matrixL().solve(scaledU.transpose()).transpose();
    lowSmallInverse_ = llt.matrixL().solve(Eigen::MatrixXd::Identity(k, k)).colwise().squaredNorm().transpose();
    lowRank_ = true;
    return true;
}

bool RedundancyFactor::factorSparseLowRank(const EliminatedSystem& system, const std::vector<double>& variance,
                                           double epsA, const std::vector<int>& start,
                                           const std::vector<std::pair<int, double>>& byColumn)
{
    const int v = order_;
    const int k = static_cast<int>(start.size()) - 1;
    if (v < kLowRankMinOrder || k < 1)
        return false;
    // S = I + U' D^-1 U meets every pair of columns of a row of U; chosen
    // when that bound stays well below the entries of P.
    std::vector<int> rowCount(static_cast<std::size_t>(v), 0);
    for (const auto& [i, a] : byColumn)
        ++rowCount[static_cast<std::size_t>(i)];
    double columnPairs = k;
    for (int r : rowCount)
        columnPairs += r * (r + 1.0) / 2.0;
    if (4.0 * columnPairs > pairsOfColumns(start))
        return false;

    if (!pivotVariances(system, variance, v, lowDiagonal_))
        return false;
    // U = B F^1/2 by columns; the rows of a column are in increasing order.
    columnsOfU(system, variance, v, start, byColumn, sparseU_);
    sparseURows_ = sparseU_;
    // The test of the dense low-rank form: D(i)/P(i,i) must reach epsA.
    for (int i = 0; i < v; ++i) {
        const double d = lowDiagonal_[i];
        if (!(d / (d + sparseURows_.row(i).squaredNorm()) >= epsA))
            return false;
    }
    if (!inner_ || inner_.use_count() != 1)
        inner_ = std::make_shared<RedundancyFactor>();
    inner_->order_ = k;
    IdentityPlusGramLower(sparseU_, sparseURows_, lowDiagonal_.cwiseSqrt().cwiseInverse(), gram_, inner_->matrix_);
    inner_->selected_ = false;
    inner_->placed_ = false;
    inner_->selectedComplete_ = true;
    if (!inner_->factorMatrix(epsA))
        return false;
    inner_->valid_ = true;
    projectSum_.assign(static_cast<std::size_t>(k), 0.0);
    sparseLowRank_ = true;
    return true;
}

double RedundancyFactor::pivotRemainder(int row) const
{
    if (!lowRank_ || row < 0 || row >= lowM_.rows())
        return -1.0;
    return lowM_.row(row).squaredNorm();
}

double RedundancyFactor::freeRemainder(int column) const
{
    if (lowRank_)
        return column >= 0 && column < lowSmallInverse_.size() ? lowSmallInverse_[column] : -1.0;
    if (!sparseLowRank_)
        return -1.0;
    return smallInverseForm({{column, 1.0}});
}

double RedundancyFactor::smallInverseForm(const std::vector<std::pair<int, double>>& t) const
{
    if (!valid_ || !sparseLowRank_)
        return 0.0;
    return inner_->quadraticForm(t);
}

void RedundancyFactor::projectOntoColumns(Terms g, std::vector<std::pair<int, double>>& h) const
{
    projectTouched_.clear();
    for (auto [i, x] : g) {
        const double w = x / lowDiagonal_[i];
        for (Eigen::SparseMatrix<double, Eigen::RowMajor, int>::InnerIterator it(sparseURows_, i); it; ++it) {
            double& sum = projectSum_[static_cast<std::size_t>(it.col())];
            if (sum == 0.0)
                projectTouched_.push_back(static_cast<int>(it.col()));
            sum += w * it.value();
        }
    }
    h.clear();
    for (int c : projectTouched_) {
        double& sum = projectSum_[static_cast<std::size_t>(c)];
        if (sum != 0.0)
            h.emplace_back(c, sum);
        sum = 0.0;
    }
}

}  // namespace voran::engine
