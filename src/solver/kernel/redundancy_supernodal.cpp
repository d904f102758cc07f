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
    if (!analysed) {
        // The analysis is of P in the factor's order; the factors read the
        // scaled values where they stand, each entry laid out with its own
        // place (the values are whole numbers, exact in a double).
        std::vector<double> place(static_cast<std::size_t>(matrix_.nonZeros()));
        for (std::size_t q = 0; q < place.size(); ++q)
            place[q] = static_cast<double>(q);
        PermutedUpperInto(matrix_, place.data(), permutation_, permuted_);
        std::vector<int> source(static_cast<std::size_t>(permuted_.nonZeros()));
        for (std::size_t p = 0; p < source.size(); ++p)
            source[p] = static_cast<int>(permuted_.valuePtr()[p]);
        blocks_->analyse(permuted_, &source);
        analysedStart_.assign(matrix_.outerIndexPtr(), matrix_.outerIndexPtr() + v + 1);
        analysedRow_.assign(matrix_.innerIndexPtr(), matrix_.innerIndexPtr() + matrix_.nonZeros());
    }
    // The simplicial analysis no longer fits what analysedStart_ says.
    llt_.reset();
    if (!blocks_->factorizeInto(scaled_.data(), workers_, colStart_, rowIndex_, lower_, diagonal_, parent_)) {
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
