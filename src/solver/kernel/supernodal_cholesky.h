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
//
// Blocks in disjoint subtrees of the supernodal tree are independent: the
// factor may share them among a few threads, a block being formed once the
// blocks below it are factored. A block still takes its updates in the one
// order that the analysis fixes, and every product and every dense factor
// is the same call on the same data, so the factor is the same to the last
// bit for every number of threads.

#include <Eigen/SparseCore>

#include <vector>

namespace voran::engine {

class SupernodalCholesky {
public:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

    // Finds the elimination tree, the pattern of L and its supernodes for
    // the pattern of `upper`. Once per pattern. With `source`, the factors
    // of the pattern read their values from an array of the caller's, in
    // which the entry at place p of `upper` stands at source[p].
    void analyse(const Matrix& upper, const std::vector<int>* source = nullptr);
    // Factors `upper` (the pattern analysed) on at most `workers` threads,
    // the caller's among them; false when a pivot is not positive.
    bool factorize(const Matrix& upper, int workers = 1);
    // The same from the values of the matrix analysed where `source` put them.
    bool factorize(const double* values, int workers);
    // The same, every block written into the columns of columnsInto as soon
    // as it is factored (by the thread that factored it); the columns are
    // of no use when it returns false.
    bool factorizeInto(const Matrix& upper, int workers, std::vector<int>& start, std::vector<int>& row,
                       std::vector<double>& value, std::vector<double>& diagonal, std::vector<int>& parent);
    bool factorizeInto(const double* values, int workers, std::vector<int>& start, std::vector<int>& row,
                       std::vector<double>& value, std::vector<double>& diagonal, std::vector<int>& parent);
    // True when a factor with `workers` threads shares its work (a small
    // factor stays on the calling thread: threads cost more than they gain).
    bool sharesWork(int workers) const;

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
    const double* matrixValues_ = nullptr;  // of the matrix being factored, where lowerPlace_ reads them
    // The lower triangle of the matrix by columns (its entries' places in
    // `upper`), for scattering a block's own columns.
    std::vector<int> lowerStart_, lowerRow_, lowerPlace_;
    // The updates of every block, in the order it takes them: block s takes
    // updateSource_[updateStart_[s] ..] from its rows updateFrom_ up to
    // (not including) updateTo_. The order is that of a left-looking loop
    // in which a block joins the list of the next block it reaches when it
    // is factored or has updated a block, at the list's head.
    std::vector<int> updateStart_, updateSource_, updateFrom_, updateTo_;
    // Per block: an estimate of its own work, of the chain of work from it
    // to its root and of its subtree's work; its parent in the supernodal
    // tree (-1 at a root) and its children (children_[childStart_[s] ..]);
    // the whole work and its longest chain from a leaf to a root.
    std::vector<double> work_, chain_, subtreeWork_;
    std::vector<int> superParent_, childStart_, children_;
    double totalWork_ = 0.0, criticalWork_ = 0.0;
    // Scratch of the analysis.
    std::vector<int> relative_, head_, next_, position_;

    // A worker's scratch: a row's place in the block being formed and an
    // update's product.
    struct Scratch {
        std::vector<int> relative;
        std::vector<double> product;
    };
    // Forms and factors block s with `worker`'s scratch.
    bool factorBlock(int s, int worker);
    // Chunk c0 of update `update`'s product, added to the zeros at `into`.
    void product(int update, int c0, double* into) const;
    // The factor by columns: where columnsInto writes (the vectors sized),
    // and block s's columns written there.
    struct Columns {
        int* row = nullptr;
        double* value = nullptr;
        double* diagonal = nullptr;
    };
    void prepareColumns(std::vector<int>& start, std::vector<int>& row, std::vector<double>& value,
                        std::vector<double>& diagonal, std::vector<int>& parent, Columns& out) const;
    void copyColumns(int s, const Columns& out) const;
    Columns out_;  // where a factor writes its blocks, if anywhere
    std::vector<Scratch> scratch_;
};

}  // namespace voran::engine
