#pragma once
// The matrix P = A F A' of the redundancy equations (A their X entries, F the
// variances of the measured variables) and its Cholesky factor. P is sparse
// for plant networks, so it is factored sparsely with a fill-reducing order
// instead of being inverted as a dense packed matrix; entries of P^-1 are
// taken from a selected inverse on the pattern of the factor, and the full
// packed inverse is made only when a caller asks for it. The positive
// definiteness test is made on P scaled to a unit diagonal, so it does not
// depend on the units of the variables.
//
// The redundancy rows have a unit pivot each, so P = D + U U' with D the
// variances of the pivot columns and U = B F^1/2 over the few other columns
// B of the rows. Where those columns are few but reach many rows (a long
// chain of component balances leaves a handful of free concentrations that
// every row names), P is dense and a sparse factor of it costs the cube of
// its order. Such a P is kept in that low-rank form instead and inverted by
// the Sherman-Morrison-Woodbury identity, at a cost linear in its order.
// Where those columns are many but each reaches rows of its own stretch of
// the plant only (component balances between reaction nodes), U stays
// sparse: P^-1 = D^-1 - D^-1 U S^-1 U' D^-1 with S = I + U' D^-1 U, whose
// order is the number of such columns and which is factored sparsely in
// turn, with its own selected inverse.

#include "solver/kernel/gram_lower.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace voran::engine {

struct EliminatedSystem;
class BesideTask;
class SupernodalCholesky;

// The fill-reducing order of a P factored sparsely and the pattern of P's
// lower triangle it was found for. A caller may keep it from one factor to
// the next (the same plant run again gives P the same pattern): a factor of
// a P with that pattern takes the order instead of finding it again, which
// gives the same order. Where that factor was made by supernodes, their
// analysis (and the storage of the blocks) comes along, so that the next
// factor of the pattern skips the analysis as well.
struct RedundancyOrdering {
    std::vector<int> start, row;   // P's lower triangle by columns
    std::vector<int> permutation;  // row of P -> row of the factor
    std::shared_ptr<SupernodalCholesky> blocks;
};

class RedundancyFactor {
public:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

    // Builds and factors P for the redundancy rows of `system` with
    // `variance` by X serial number. False when P is not positive definite
    // (a scaled pivot below epsA) or empty.
    bool factor(const EliminatedSystem& system, const std::vector<double>& variance, double epsA);
    bool valid() const { return valid_; }
    // The next factor takes `kept`'s order where P has `kept`'s pattern;
    // the simplicial factor is analysed anew, the supernodal one takes
    // `kept`'s analysis where it has one (which it hands over).
    void takeOrdering(RedundancyOrdering& kept);
    // The order of the last sparse factor into `kept`, and the analysis of
    // a factor by supernodes; `kept` stays as it is where there is none.
    void keepOrdering(RedundancyOrdering& kept) const;
    // Where P is factored by supernodes (see supernodal_cholesky.h): from an
    // order on, and where its lower triangle holds at least so many entries
    // a row (a P that fills: the factor holds at least P's entries). The
    // same factor to rounding, not to the last bit. By default, and
    // elsewhere, the simplicial factor serves; the small matrices of the
    // low-rank forms always keep it.
    struct BlockChoice {
        int order;
        int entriesPerRow;
    };
    void factorByBlocksWhere(BlockChoice where) { blocksWhere_ = where; }
    static constexpr BlockChoice kNoBlocks{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    // Where the supernodes are faster (bench_redundancy_blocks_bench): the P
    // of flow networks, about 8 entries a row, fill little and stay faster
    // with the simplicial factor; the P of plants with component balances
    // hold 90 to 280 entries a row.
    static constexpr BlockChoice kBlocksPay{200, 24};
    // True when the factor was made by supernodes.
    bool byBlocks() const { return byBlocks_; }
    // How many threads (the caller's among them) the factor and the forms
    // of its inverse may share their independent work among; 1 by default.
    // The results are the same for every count.
    void setWorkers(int workers) { workers_ = workers < 1 ? 1 : workers; }
    int workers() const { return workers_; }
    int order() const { return order_; }
    // True when P is held as D + U U' (see above), with a dense U.
    bool lowRank() const { return lowRank_; }
    // True when P is held as D + U U' with a sparse U and S factored.
    bool sparseLowRank() const { return sparseLowRank_; }
    // Stored entries of P (lower triangle, or D and U) and of its factor
    // (diagonal included, or the factor of the small matrix and M below): the
    // fill the chosen form leaves.
    long long matrixEntries() const;
    long long factorEntries() const;

    // P^-1 b (b indexed by redundancy row 0..order-1); 0 without a valid factor.
    Eigen::VectorXd solve(const Eigen::VectorXd& b) const;
    // True when the selected inverse of the sparse factor holds every pair
    // of rows of each of its columns (as the pattern of a factor always
    // does), so that quadraticFormWithoutSolve takes the forms over such rows
    // from it; false without a sparse factor. Finds the places of the pairs,
    // once per factor, without the inverse's arithmetic. Not for concurrent
    // use of one factor.
    bool selectedInverseComplete() const;
    // A sparse vector over the redundancy rows: (redundancy row, value) pairs.
    using Terms = std::span<const std::pair<int, double>>;
    // g' P^-1 g for a sparse g. Not for concurrent use of one factor.
    double quadraticForm(Terms g) const;
    // The same where it comes without a forward solve over the factor (from
    // the selected inverse or a low-rank form): false, and `value` 0, where
    // it takes one; solvedQuadraticForms gives those several at a time, each
    // to the last bit as quadraticForm gives it.
    bool quadraticFormWithoutSolve(Terms g, double& value) const;
    // The same for every gs[k] into values[k], taken[k] 1 where it came
    // without a solve. The forms from the selected inverse share at most
    // `workers` threads (the caller's among them) where they are work
    // enough to pay for them; every value is the same for every count.
    void formsWithoutSolve(const std::vector<Terms>& gs, std::vector<double>& values, std::vector<char>& taken,
                           int workers) const;
    // True where quadraticFormWithoutSolve takes no form from the selected
    // inverse, whatever it holds (g has more pairs than the factor entries):
    // such a form is known to take a solve before the selected inverse is
    // made, and may be solved beside it.
    bool formTakesSolve(Terms g) const;
    // True where a pair of g's rows lies outside the factor's pattern in the
    // column of the row that comes first in the factor's order: the
    // selected inverse then gives no form of g (quadraticFormWithoutSolve
    // is false). It reads the pattern alone, so it may run while the
    // selected inverse and its forms are being taken; `positions` is the
    // caller's scratch.
    bool formLeavesPattern(Terms g, std::vector<int>& positions) const;
    // The forms share at most `workers` threads (the caller's among them;
    // by default workers()) where they are work enough to pay for them;
    // every value is the same for every count. One call at a time per
    // factor; the selected inverse and its forms may be taken meanwhile.
    void solvedQuadraticForms(const std::vector<Terms>& gs, std::vector<double>& values) const;
    void solvedQuadraticForms(const std::vector<Terms>& gs, std::vector<double>& values, int workers) const;
    // How many of `workers` threads `forms` forward solves pay for, by the
    // most work they may take (every entry of the factor for every piece of
    // kForwardLanes forms); 1 for the small factors of flow networks.
    int solveThreads(std::size_t forms, int workers) const;
    // Starts the selected inverse on `task`'s thread where a large factor
    // shared among workers will take it, so that the caller's work that
    // needs no form overlaps it; the caller waits for `task` before it takes
    // a form from the selected inverse. Nothing starts otherwise (then the
    // first such form makes it).
    void startSelectedInverse(BesideTask& task) const;
    // The sparse low-rank form only (0 otherwise): t' S^-1 t for its small
    // matrix S = I + U' D^-1 U, t given as (column of U, value) pairs, the
    // columns of U being the redundancy rows' non-pivot columns in order.
    // As U' P^-1 U = I - S^-1, this gives the quadratic forms of P^-1 over
    // those columns from S alone: a column that reaches thousands of rows
    // costs one entry of the selected inverse of S instead of a solve.
    double smallInverseForm(const std::vector<std::pair<int, double>>& t) const;
    // The dense low-rank form only (-1 otherwise): (M M')(row, row). For the
    // pivot column of `row` with variance f, f^2 P^-1(row, row) is
    // f - f^2 (M M')(row, row): what the adjustment leaves of f, without
    // the difference of two near terms.
    double pivotRemainder(int row) const;
    // Either low-rank form (-1 otherwise): S^-1(column, column). For the
    // non-pivot column `column` of U with variance f, f^2 a' P^-1 a is
    // f (1 - S^-1(column, column)), and f S^-1(column, column) what the
    // adjustment leaves of f.
    double freeRemainder(int column) const;
    // P^-1 as its lower triangle by rows: (i, j), j <= i, at i(i+1)/2 + j.
    std::vector<double> packedInverse() const;
    // Entries of P itself in the same packed layout (for listings).
    std::vector<double> packedMatrix() const;

private:
    friend struct RedundancyFactorProbe;  // the kernel tests' view of the factor's arrays

    // The low-rank form from the non-pivot columns (`start`, `byColumn`: the
    // rows and values of each, by column); false when P is better factored
    // sparsely or its scaled diagonal part is below epsA, where the sparse
    // factor decides.
    bool factorLowRank(const EliminatedSystem& system, const std::vector<double>& variance, double epsA,
                       const std::vector<int>& start, const std::vector<std::pair<int, double>>& byColumn);
    // The same with a sparse U; false when P is better factored as it is.
    bool factorSparseLowRank(const EliminatedSystem& system, const std::vector<double>& variance, double epsA,
                             const std::vector<int>& start, const std::vector<std::pair<int, double>>& byColumn);
    // U = B F^1/2 by columns (`start`, `byColumn` as above).
    static void columnsOfU(const EliminatedSystem& system, const std::vector<double>& variance, int v,
                           const std::vector<int>& start, const std::vector<std::pair<int, double>>& byColumn,
                           Matrix& u);
    // Scales, orders and factors matrix_ (P's lower triangle) and takes the
    // factor apart for the selected inverse; false when it is not positive
    // definite.
    bool factorMatrix(double epsA);
    // The same by supernodes (redundancy_supernodal.cpp), from scaled_.
    bool factorBySupernodes(double epsA);
    // The solves with the record's own columns of the factor, for `ordered`
    // already permuted and scaled.
    Eigen::VectorXd solveByColumns(const Eigen::VectorXd& ordered) const;
    // permutation_ for a pattern not ordered before.
    void order();
    // h = U' D^-1 g as (column, value) pairs, for the sparse low-rank form.
    void projectOntoColumns(Terms g, std::vector<std::pair<int, double>>& h) const;
    // Sorts the factor's column stored at [from, end) by rows.
    void sortColumn(int from, int end);
    // True when matrix_ has the pattern that permutation_ was found for.
    bool samePatternAsAnalysed() const;
    // The selected inverse (redundancy_selected_inverse.cpp), one column
    // of supernode s after the other, the supernodes of disjoint subtrees on
    // up to workers() threads, each with its own scratch.
    struct SelectScratch {
        std::vector<double> weight, sum;
    };
    // From this many multiply-adds on (the sum over the columns of m(m+1),
    // m their rows below the diagonal) the work is shared: below it,
    // starting threads costs more than they save (the P of flow networks).
    static constexpr double kSelectSharedFrom = 2.0e6;
    // A supernode that holds at least this share of the work is shared
    // among the workers by blocks of rows when it is ready.
    static constexpr double kSelectTeamShare = 1.0 / 32.0;
    // A supernode of at least kDenseWidth columns and this many
    // multiply-adds is taken by dense blocks (redundancy_selected_dense.cpp):
    // the products of dense matrices take a multiply-add in a fraction of
    // the time of the sums of the columns, to rounding alike. Its rows'
    // dense matrix takes height^2 doubles: a taller one is taken by columns.
    static constexpr double kSelectDenseFrom = 2.0e7;
    static constexpr int kDenseWidth = 32;
    static constexpr int kDenseHeightLimit = 4096;
    static bool denseSupernodePays(int width, int height, double work, double denseFrom);
    void selectInverse(double sharedFrom = kSelectSharedFrom, double teamShare = kSelectTeamShare,
                       double denseFrom = kSelectDenseFrom) const;
    void selectColumn(int s, int height, int c, SelectScratch& scratch) const;
    void selectSupernodeDense(int s, int height) const;
    // One supernode's columns shared among workers by blocks of rows
    // (redundancy_selected_rows.cpp): whether that pays for a supernode of
    // `height` rows, its start, a block's share of a column, and a worker's
    // part: the blocks it finds ready, until none is; 1 when it finished the
    // supernode's last column, 0 when it took a block, -1 when none was ready.
    struct RowTeam;
    static bool teamPays(int height);
    std::shared_ptr<RowTeam> startTeam(int s, int height) const;
    void teamRows(const RowTeam& team, int c, int from, int to) const;
    void teamDiagonal(const RowTeam& team, int c) const;
    int takePartInTeam(RowTeam& team) const;
    // The supernodes and the places of their rows in the columns below them,
    // on the workers from so many entries of the factor on; sets
    // selectedComplete_.
    static constexpr std::size_t kPlaceSharedFrom = 50'000;
    void placeSupernodeRows(std::size_t sharedFrom = kPlaceSharedFrom) const;
    // superFirst_ and superOf_ from the factor's pattern.
    void findSupernodes() const;
    // Position of `row` in the factor's column `column`, searched from
    // position `from` on; -1 when the column has no such row.
    int findInColumn(int column, int from, int row) const;
    // Scratch of the forms from the selected inverse, one for every thread
    // that takes part in them: g's terms in the factor's order, and the
    // places of its rows past a supernode.
    struct alignas(64) FormScratch {
        std::vector<std::pair<int, double>> terms;
        std::vector<int> past;
    };
    // g' P^-1 g from the selected inverse; false when a pair of g's rows
    // lies outside the factor's pattern.
    bool selectedQuadraticForm(Terms g, double& value, FormScratch& scratch) const;
    // quadraticFormWithoutSolve with the scratch of one thread; the selected
    // inverse, where it is taken, must have been made.
    bool formWithoutSolve(Terms g, double& value, FormScratch& scratch) const;
    // Scratch of the forward solves, one for every thread that takes part in
    // them; the factor's columns are only read. Sized for the factor's order
    // on first use: its work entries are zeros between solves, and a mark
    // equals the stamp only within the solve that set it.
    struct alignas(64) ForwardScratch {
        std::vector<double> work;    // one entry per row
        std::vector<double> lanes;   // kForwardLanes entries per row
        std::vector<unsigned> mark;  // the stamp of the last solve that reached a column
        std::vector<int> reach;
        unsigned stamp = 0;
    };
    // |L^-1 g|^2 by a forward solve over the rows the sparse g reaches.
    double forwardNormSquared(Terms g, ForwardScratch& scratch) const;
    // The same for gs[first..end) at once, at most kForwardLanes, into values.
    static constexpr std::size_t kForwardLanes = 4;
    void forwardNormsSquared(const std::vector<Terms>& gs, std::size_t first, std::size_t end,
                             std::vector<double>& values, ForwardScratch& scratch) const;
    // A new stamp of `scratch` for one solve, its reach emptied.
    void startSolve(ForwardScratch& scratch) const;

    bool valid_ = false;
    int order_ = 0;

    // Low-rank form: P^-1 = D^-1 - M M' with M = D^-1 U L^-T, L L' = I + U' D^-1 U.
    bool lowRank_ = false;
    Eigen::VectorXd lowDiagonal_;  // D
    Eigen::MatrixXd lowU_;         // U, order x columns
    Eigen::MatrixXd lowM_;         // M, order x columns
    Eigen::VectorXd lowSmallInverse_;  // the diagonal of S^-1 = L^-T L^-1
    // Sparse low-rank form: D in lowDiagonal_, U by columns and by rows,
    // and the factor of S (the same kind of record, factored sparsely).
    Matrix sparseU_;
    Eigen::SparseMatrix<double, Eigen::RowMajor, int> sparseURows_;
    bool sparseLowRank_ = false;
    // Kept while no copy shares it, so that S keeps its analysis.
    std::shared_ptr<RedundancyFactor> inner_;
    mutable std::vector<double> projectSum_;
    mutable std::vector<int> projectTouched_;
    mutable std::vector<std::pair<int, double>> projectTerms_;
    Matrix matrix_;                 // P, lower triangle (its storage kept over the iterations)
    std::vector<double> scaled_;    // P scaled to a unit diagonal, on matrix_'s pattern
    Eigen::VectorXd scale_;         // 1/sqrt(P(i,i))
    // The factor is given P already ordered (upper triangle of the permuted
    // matrix, as the factorisation reads it), so that the order is ours to
    // choose and to keep. Its analysis goes straight to the ordered matrix:
    // Eigen's own would copy it twice more, as it recognises a natural
    // ordering only with indices of type Eigen::Index.
    class Llt : public Eigen::SimplicialLLT<Matrix, Eigen::Upper, Eigen::NaturalOrdering<int>> {
    public:
        void analyzeOrdered(const Matrix& upper)
        {
            m_P.resize(0);
            m_Pinv.resize(0);
            analyzePattern_preordered(upper, false);
        }
    };
    // Copies of the record share it; a shared factor is never changed.
    std::shared_ptr<Llt> llt_;
    // The supernodal factor and its analysis, shared as llt_ is.
    std::shared_ptr<SupernodalCholesky> blocks_;
    BlockChoice blocksWhere_ = kNoBlocks;
    int workers_ = 1;
    // The kernel tests share even the smallest forms among the workers.
    bool shareAnyWork_ = false;
    bool byBlocks_ = false;
    std::vector<int> permutation_;  // row of P -> row of the factor
    Matrix permuted_;               // scaled P in the factor's order, upper triangle (for the analysis by
                                    // supernodes: the places of P's entries there)
    // Scratch of the assembly of P: its upper triangle by columns and a
    // sparse accumulator; the redundancy rows by non-pivot column.
    struct Assembly {
        std::vector<int> start, row, touched;
        std::vector<double> value, sum;
        std::vector<int> used;
        std::vector<int> columnStart, columnFill;
        std::vector<std::pair<int, double>> byColumn;
    } assembly_;
    GramScratch gram_;              // scratch of S's assembly
    Matrix fullPattern_;            // both triangles of scaled P, for the ordering
    // Pattern (column starts and rows) of the matrix that permutation_ was
    // found for, and that llt_ was analysed for.
    std::vector<int> analysedStart_, analysedRow_;

    // Strict lower part of the factor by columns, rows sorted, and the
    // selected inverse of the scaled P on that pattern.
    std::vector<int> colStart_, rowIndex_;
    std::vector<double> lower_, diagonal_;
    mutable std::vector<double> inverseLower_, inverseDiagonal_;
    std::vector<int> parent_;  // elimination tree of the factor
    // The forward solves' scratch, the first for a solve on its own.
    mutable std::vector<ForwardScratch> forward_;
    // Columns of the factor that hold the same rows below their diagonal
    // block (a supernode: superFirst_[s] .. superFirst_[s+1]-1) and the
    // supernode of every column, for the selected inverse and the quadratic
    // forms taken from it; with the places of a supernode's rows among those
    // of the supernodes below it (see placeSupernodeRows).
    mutable std::vector<int> superFirst_, superOf_;
    mutable std::vector<int> selectPlace_, selectRunBase_, selectRunStart_;
    // The forms' scratch, the first for a form on its own.
    mutable std::vector<FormScratch> formScratch_;
    mutable bool selected_ = false;
    mutable bool placed_ = false;  // placeSupernodeRows has run for this factor
    mutable bool selectedComplete_ = true;
};

}  // namespace voran::engine
