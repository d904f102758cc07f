// The factor of P by supernodes, into the record's own columns of the
// factor that the selected inverse and the forward solves read.
#include "solver/kernel/redundancy_factor.h"
#include "solver/kernel/supernodal_cholesky.h"
#include "solver/kernel/symmetric_layout.h"

namespace voran::engine {

bool RedundancyFactor::factorBySupernodes(double epsA)
{
    const int v = order_;
    // The order of a pattern analysed before (by either factor) is kept.
    // The supernodal analysis is kept where it was the last one made: a
    // simplicial factor since then has made llt_ anew.
    const bool reusable = blocks_ && blocks_.use_count() == 1;
    const bool known = samePatternAsAnalysed();
    const bool analysed = reusable && known && !llt_;
    if (!reusable)
        blocks_ = std::make_shared<SupernodalCholesky>();
    if (!known)
        order();
    PermutedUpperInto(matrix_, scaled_.data(), permutation_, permuted_);
    if (!analysed) {
        blocks_->analyse(permuted_);
        analysedStart_.assign(matrix_.outerIndexPtr(), matrix_.outerIndexPtr() + v + 1);
        analysedRow_.assign(matrix_.innerIndexPtr(), matrix_.innerIndexPtr() + matrix_.nonZeros());
    }
    // The simplicial analysis no longer fits what analysedStart_ says.
    llt_.reset();
    if (!blocks_->factorizeInto(permuted_, workers_, colStart_, rowIndex_, lower_, diagonal_, parent_)) {
        analysedStart_.clear();
        return false;
    }
    for (int j = 0; j < v; ++j) {
        const double d = diagonal_[static_cast<std::size_t>(j)];
        if (!(d * d >= epsA))
            return false;
    }
    return true;
}

Eigen::VectorXd RedundancyFactor::solveByColumns(const Eigen::VectorXd& ordered) const
{
    Eigen::VectorXd x = ordered;
    const int n = order_;
    for (int j = 0; j < n; ++j) {
        const double z = x[j] / diagonal_[static_cast<std::size_t>(j)];
        x[j] = z;
        for (int t = colStart_[static_cast<std::size_t>(j)]; t < colStart_[static_cast<std::size_t>(j + 1)]; ++t)
            x[rowIndex_[static_cast<std::size_t>(t)]] -= lower_[static_cast<std::size_t>(t)] * z;
    }
    for (int j = n - 1; j >= 0; --j) {
        double sum = x[j];
        for (int t = colStart_[static_cast<std::size_t>(j)]; t < colStart_[static_cast<std::size_t>(j + 1)]; ++t)
            sum -= lower_[static_cast<std::size_t>(t)] * x[rowIndex_[static_cast<std::size_t>(t)]];
        x[j] = sum / diagonal_[static_cast<std::size_t>(j)];
    }
    return x;
}

}  // namespace voran::engine
