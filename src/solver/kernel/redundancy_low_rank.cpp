// The low-rank form of P = A F A' for redundancy rows whose few non-pivot
// columns reach many rows (see redundancy_factor.h).
#include "solver/kernel/elimination.h"
#include "solver/kernel/redundancy_factor.h"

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
    return matrix_.nonZeros();
}

long long RedundancyFactor::factorEntries() const
{
    if (lowRank_) {
        const long long k = lowM_.cols();
        return static_cast<long long>(lowM_.size()) + k * (k + 1) / 2;
    }
    return static_cast<long long>(lower_.size() + diagonal_.size());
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
    double pairs = 0.0;
    for (int c = 0; c < k; ++c) {
        const double rows = start[static_cast<std::size_t>(c + 1)] - start[static_cast<std::size_t>(c)];
        pairs += rows * (rows + 1.0) / 2.0;
    }
    if (static_cast<double>(v) * k * k > 4.0 * pairs)
        return false;

    lowDiagonal_.resize(v);
    for (int i = 0; i < v; ++i) {
        const double d = variance[static_cast<std::size_t>(system.columnX[i])];
        if (!(d > 0.0) || !std::isfinite(d))
            return false;
        lowDiagonal_[i] = d;
    }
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
    lowRank_ = true;
    return true;
}

}  // namespace voran::engine
