#pragma once
// The Cholesky factor L L' of a sparse symmetric positive definite matrix,
// computed by supernodes: the columns of L that hold the same rows below
// their diagonal block are held as one dense block, and a block is updated
// by the blocks before it that reach its rows with products of dense
// matrices (left-looking), then factored by a dense Cholesky factor of its
// diagonal block and a triangular solve below it. The pattern of L is the
// one a simplicial factor in the same order has (the fundamental supernodes
// add no entries), but every entry adds its terms in another order, so the
// two factors agree to rounding, not to the last bit.
//
// The matrix is given already ordered, by its upper triangle by columns (as
// Eigen's simplicial factors read it); the order is the caller's.

#include <Eigen/SparseCore>

#include <vector>

namespace voran::engine {

class SupernodalCholesky {
public:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

    // Finds the elimination tree, the pattern of L and its supernodes for
    // the pattern of `upper`. Once per pattern.
    void analyse(const Matrix& upper);
    // Factors `upper` (the pattern analysed); false when a pivot is not
    // positive.
    bool factorize(const Matrix& upper);

    int order() const { return n_; }
    int supernodeCount() const { return static_cast<int>(superFirst_.size()) - 1; }
    // The factor by columns: the strict lower part (`start`, `row` and
    // `value`, rows increasing in each column), the diagonal and the
    // elimination tree (-1 at a root). The vectors are resized.
    void columnsInto(std::vector<int>& start, std::vector<int>& row, std::vector<double>& value,
                     std::vector<double>& diagonal, std::vector<int>& parent) const;

private:
    int n_ = 0;
    std::vector<int> parent_;
    // Where each column of L starts in its strict lower part by columns.
    std::vector<int> colStart_;
    // Supernode s: columns superFirst_[s] .. superFirst_[s+1]-1; its block
    // holds the rows superRows_[superRowStart_[s] ..] (its own columns, then
    // the rows below them) by columns at superValue_[superValueStart_[s]].
    std::vector<int> superFirst_, superOf_, superRowStart_, superRows_;
    std::vector<std::size_t> superValueStart_;
    std::vector<double> superValue_;
    // The lower triangle of the matrix by columns (its entries' places in
    // `upper`), for scattering a block's own columns.
    std::vector<int> lowerStart_, lowerRow_, lowerPlace_;
    // Scratch of the factor: a row's place in the block being formed, the
    // blocks waiting to update a later block, and their products.
    std::vector<int> relative_, head_, next_, position_;
    std::vector<double> product_;
};

}  // namespace voran::engine
