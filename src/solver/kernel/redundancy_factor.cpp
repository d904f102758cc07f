#include "solver/kernel/redundancy_factor.h"

#include "solver/kernel/elimination.h"
#include "solver/kernel/parallel_work.h"
#include "solver/kernel/symmetric_layout.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace voran::engine {

namespace {

std::size_t packedIndex(int i, int j)
{
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(i + 1) / 2 + static_cast<std::size_t>(j);
}

// Marks column j of the factor and those of its ancestors in the
// elimination tree that are not marked yet, listing them in `reach`: the
// columns a forward solve from j reaches.
void markUpTheTree(int j, const int* parent, unsigned* mark, unsigned stamp, std::vector<int>& reach)
{
    for (; j >= 0 && mark[j] != stamp; j = parent[j]) {
        mark[j] = stamp;
        reach.push_back(j);
    }
}

// Calls visit(j) for the columns of `reach` (those marked `stamp`) in
// increasing order. A reach that covers much of the factor's n columns is
// met in that order by walking the marks from its lowest column, which
// costs less than sorting it.
template <typename Visit>
void inIncreasingOrder(std::vector<int>& reach, const unsigned* mark, unsigned stamp, int n, Visit&& visit)
{
    if (reach.empty())
        return;
    if (reach.size() * 16 >= static_cast<std::size_t>(n)) {
        const int lowest = *std::min_element(reach.begin(), reach.end());
        for (int j = lowest; j < n; ++j)
            if (mark[j] == stamp)
                visit(j);
    } else {
        std::sort(reach.begin(), reach.end());
        for (int j : reach)
            visit(j);
    }
}

// From this order of P on its rows are assembled on the factor's workers:
// below it the assembly takes less than a thread's start (P of the plants
// of flows alone of 1,000 streams: order about 500; of the component plants
// and chains of 1,000 streams: 3,000 to 4,000).
constexpr int kAssemblyOnWorkersFrom = 2000;

}  // namespace

bool RedundancyFactor::factor(const EliminatedSystem& system, const std::vector<double>& variance, double epsA)
{
    valid_ = false;
    lowRank_ = false;
    sparseLowRank_ = false;
    selected_ = false;
    placed_ = false;
    selectedComplete_ = true;
    order_ = std::max(0, system.redundancy);
    const int v = order_;
    if (v == 0)
        return false;

    // Redundancy rows holding each non-pivot redundant column. The tables
    // are the record's own and keep their storage over the iterations.
    const int first = system.reducedEquationCount;
    const int columns = system.redundantColumnCount();
    std::vector<int>& start = assembly_.columnStart;
    start.assign(static_cast<std::size_t>(columns - v + 1), 0);
    for (int i = 0; i < v; ++i)
        for (const SparseEntry& e : system.xRowAt(first + i)) {
            int c = system.xPosition[static_cast<std::size_t>(e.column)];
            if (c >= v && c < columns)
                ++start[static_cast<std::size_t>(c - v + 1)];
        }
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    std::vector<std::pair<int, double>>& byColumn = assembly_.byColumn;
    byColumn.resize(static_cast<std::size_t>(start.back()));
    std::vector<int>& fill = assembly_.columnFill;
    fill.assign(start.begin(), start.end() - 1);
    for (int i = 0; i < v; ++i)
        for (const SparseEntry& e : system.xRowAt(first + i)) {
            int c = system.xPosition[static_cast<std::size_t>(e.column)];
            if (c >= v && c < columns)
                byColumn[static_cast<std::size_t>(fill[static_cast<std::size_t>(c - v)]++)] = {i, e.value};
        }
    if (factorLowRank(system, variance, epsA, start, byColumn) ||
        factorSparseLowRank(system, variance, epsA, start, byColumn)) {
        valid_ = true;
        return true;
    }

    // P row by row with a sparse accumulator: row i holds the variance of its
    // pivot column and, for every other column of the row, the products with
    // the rows below it that share the column. Only P's own entries are
    // stored, never one term per pair of rows.
    const std::pair<int, double>* const rows = byColumn.data();
    // Row i into `out` (its columns in the order met, the sums in the order
    // of the row's entries), with the accumulator `sums`/`marks` of v
    // zeros, which it leaves zeros.
    auto assembleRow = [&](int i, double* sums, int* marks, std::vector<int>& touched, std::vector<int>& outRow,
                           std::vector<double>& outValue) {
        touched.clear();
        auto add = [&](int j, double x) {
            if (!marks[j]) {
                marks[j] = 1;
                touched.push_back(j);
            }
            sums[j] += x;
        };
        add(i, variance[static_cast<std::size_t>(system.columnX[i])]);
        for (const SparseEntry& e : system.xRowAt(first + i)) {
            const int c = system.xPosition[static_cast<std::size_t>(e.column)];
            if (c < v || c >= columns)
                continue;
            const double f = variance[static_cast<std::size_t>(e.column)];
            const int b = start[static_cast<std::size_t>(c - v)];
            const int end = start[static_cast<std::size_t>(c - v + 1)];
            // The rows of a column are stored in increasing order.
            for (int p = b; p < end; ++p) {
                const auto [j, aj] = rows[p];
                if (j > i)
                    break;
                add(j, e.value * aj * f);
            }
        }
        // The rows of a column stay in the order they were met: the
        // transpose below puts them in order.
        for (int j : touched) {
            outRow.push_back(j);
            outValue.push_back(sums[j]);
            sums[j] = 0.0;
            marks[j] = 0;
        }
    };
    const int workers = v >= kAssemblyOnWorkersFrom || shareAnyWork_ ? workers_ : 1;
    if (workers <= 1) {
        // The storage is the record's own and keeps its size over the
        // iterations of a solve.
        std::vector<int>& upperStart = assembly_.start;
        std::vector<int>& upperRow = assembly_.row;
        std::vector<double>& upperValue = assembly_.value;
        upperStart.assign(static_cast<std::size_t>(v + 1), 0);
        upperRow.clear();
        upperValue.clear();
        std::vector<double>& sum = assembly_.sum;
        std::vector<int>& used = assembly_.used;
        sum.assign(static_cast<std::size_t>(v), 0.0);
        used.assign(static_cast<std::size_t>(v), 0);
        for (int i = 0; i < v; ++i) {
            assembleRow(i, sum.data(), used.data(), assembly_.touched, upperRow, upperValue);
            upperStart[static_cast<std::size_t>(i + 1)] = static_cast<int>(upperRow.size());
        }
        // Column i of the upper triangle is row i of the lower one.
        TransposeInto(v, upperStart, upperRow, upperValue, matrix_);
    } else {
        // Runs of rows on the workers, each with an accumulator of its own,
        // and read one after the other: the same rows, entries and sums.
        const int pieces = std::min(v, 4 * workers);
        struct Piece {
            std::vector<int> row, ends;
            std::vector<double> value;
        };
        std::vector<Piece> piece(static_cast<std::size_t>(pieces));
        std::vector<std::vector<double>> sums(static_cast<std::size_t>(workers));
        std::vector<std::vector<int>> marks(static_cast<std::size_t>(workers)), touched(static_cast<std::size_t>(workers));
        runOnWorkers(workers, pieces, [&](int worker, int k) {
            auto& sum = sums[static_cast<std::size_t>(worker)];
            auto& mark = marks[static_cast<std::size_t>(worker)];
            if (sum.empty()) {
                sum.assign(static_cast<std::size_t>(v), 0.0);
                mark.assign(static_cast<std::size_t>(v), 0);
            }
            Piece& own = piece[static_cast<std::size_t>(k)];
            const int from = static_cast<int>(static_cast<long long>(v) * k / pieces);
            const int to = static_cast<int>(static_cast<long long>(v) * (k + 1) / pieces);
            for (int i = from; i < to; ++i) {
                assembleRow(i, sum.data(), mark.data(), touched[static_cast<std::size_t>(worker)], own.row,
                            own.value);
                own.ends.push_back(static_cast<int>(own.row.size()));
            }
        });
        // Column i of the upper triangle is row i of the lower one; the
        // transpose reads the runs where the workers left them.
        std::vector<ColumnRun> runs;
        runs.reserve(piece.size());
        for (const Piece& own : piece)
            runs.push_back({own.ends, own.row, own.value});
        TransposeInto(v, runs, matrix_);
    }
    if (!factorMatrix(epsA))
        return false;
    valid_ = true;
    return true;
}

bool RedundancyFactor::factorMatrix(double epsA)
{
    const int v = order_;
    matrix_.makeCompressed();
    scale_.resize(v);
    for (int k = 0; k < matrix_.outerSize(); ++k)
        for (Matrix::InnerIterator it(matrix_, k); it; ++it)
            if (it.row() == it.col())
                scale_[it.row()] = it.value() > 0.0 ? 1.0 / std::sqrt(it.value()) : 0.0;
    for (int i = 0; i < v; ++i)
        if (!(scale_[i] > 0.0) || !std::isfinite(scale_[i]))
            return false;
    // P scaled to a unit diagonal, on P's own pattern.
    const int* start = matrix_.outerIndexPtr();
    const int* row = matrix_.innerIndexPtr();
    const double* value = matrix_.valuePtr();
    scaled_.resize(static_cast<std::size_t>(matrix_.nonZeros()));
    for (int k = 0; k < v; ++k)
        for (int p = start[k]; p < start[k + 1]; ++p)
            scaled_[static_cast<std::size_t>(p)] = value[p] * (scale_[row[p]] * scale_[k]);
    byBlocks_ = v >= blocksWhere_.order && matrix_.nonZeros() / v >= blocksWhere_.entriesPerRow;
    if (byBlocks_)
        return factorBySupernodes(epsA);

    // A factor that no copy of the record shares is factored again in
    // place: its storage serves every iteration of a solve. The ordering and
    // the symbolic analysis depend on P's pattern alone, so a pattern that
    // has not changed since the last analysis (every iteration of a linear
    // balance) keeps them; the factor is the same as from a new analysis. A
    // new factor of a pattern ordered before (a copy of the record, or an
    // order that the caller kept) takes that order.
    const bool reusable = llt_ && llt_.use_count() == 1;
    if (!reusable)
        llt_ = std::make_shared<Llt>();
    Llt* llt = llt_.get();
    const bool ordered = samePatternAsAnalysed();
    const bool analyse = !reusable || !ordered;
    if (!ordered)
        order();
    PermutedUpperInto(matrix_, scaled_.data(), permutation_, permuted_);
    if (analyse) {
        llt->analyzeOrdered(permuted_);
        analysedStart_.assign(start, start + v + 1);
        analysedRow_.assign(row, row + matrix_.nonZeros());
    }
    llt->factorize(permuted_);
    if (llt->info() != Eigen::Success) {
        analysedStart_.clear();
        return false;
    }
    // The factor's columns hold their diagonal first and the rows below it
    // in increasing order (they are filled row by row); they are copied
    // apart for the selected inverse and the forward solves.
    const Matrix& l = llt->matrixL().nestedExpression();
    const int* lStart = l.outerIndexPtr();
    const int* lRow = l.innerIndexPtr();
    const double* lValue = l.valuePtr();
    colStart_.resize(static_cast<std::size_t>(v + 1));
    colStart_[0] = 0;
    rowIndex_.resize(static_cast<std::size_t>(l.nonZeros()));
    lower_.resize(static_cast<std::size_t>(l.nonZeros()));
    diagonal_.assign(static_cast<std::size_t>(v), 0.0);
    int stored = 0;
    for (int j = 0; j < v; ++j) {
        const int end = l.isCompressed() ? lStart[j + 1] : lStart[j] + l.innerNonZeroPtr()[j];
        const int from = stored;
        bool sorted = true;
        for (int p = lStart[j]; p < end; ++p) {
            if (lRow[p] == j) {
                diagonal_[static_cast<std::size_t>(j)] = lValue[p];
            } else if (lRow[p] > j) {
                sorted = sorted && (stored == from || rowIndex_[static_cast<std::size_t>(stored - 1)] < lRow[p]);
                rowIndex_[static_cast<std::size_t>(stored)] = lRow[p];
                lower_[static_cast<std::size_t>(stored)] = lValue[p];
                ++stored;
            }
        }
        if (!sorted)
            sortColumn(from, stored);
        colStart_[static_cast<std::size_t>(j + 1)] = stored;
        const double d = diagonal_[static_cast<std::size_t>(j)];
        if (!(d * d >= epsA))
            return false;
    }
    rowIndex_.resize(static_cast<std::size_t>(stored));
    lower_.resize(static_cast<std::size_t>(stored));
    parent_.assign(static_cast<std::size_t>(v), -1);
    for (int j = 0; j < v; ++j)
        if (colStart_[static_cast<std::size_t>(j)] < colStart_[static_cast<std::size_t>(j + 1)])
            parent_[static_cast<std::size_t>(j)] = rowIndex_[static_cast<std::size_t>(colStart_[static_cast<std::size_t>(j)])];
    return true;
}

void RedundancyFactor::sortColumn(int from, int end)
{
    std::vector<std::pair<int, double>> column;
    for (int p = from; p < end; ++p)
        column.emplace_back(rowIndex_[static_cast<std::size_t>(p)], lower_[static_cast<std::size_t>(p)]);
    std::sort(column.begin(), column.end());
    for (int p = from; p < end; ++p)
        std::tie(rowIndex_[static_cast<std::size_t>(p)], lower_[static_cast<std::size_t>(p)]) =
            column[static_cast<std::size_t>(p - from)];
}

void RedundancyFactor::order()
{
    // Approximate minimum degree over both triangles of the pattern; it
    // gives the factor position of every row. The ordering takes the full
    // pattern as its workspace and grows it to nnz + nnz/5 + 2n entries: the
    // storage is kept between iterations, so that neither it nor the pages
    // behind it are made anew for every ordering.
    const int v = order_;
    const Eigen::Index entries = 2 * matrix_.nonZeros() - v;
    FullPatternInto(matrix_, entries / 5 + 2 * v + 1, fullPattern_);
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> inverse;
    Eigen::internal::minimum_degree_ordering(fullPattern_, inverse);
    permutation_.resize(static_cast<std::size_t>(v));
    if (inverse.size() == 0) {
        for (int i = 0; i < v; ++i)
            permutation_[static_cast<std::size_t>(i)] = i;
    } else {
        for (int p = 0; p < v; ++p)
            permutation_[static_cast<std::size_t>(inverse.indices()[p])] = p;
    }
}

void RedundancyFactor::takeOrdering(RedundancyOrdering& kept)
{
    // The analysis of a factor stands for the pattern it was made for: the
    // simplicial factor is analysed anew, and the supernodal one takes the
    // analysis made with the order (or none).
    llt_.reset();
    blocks_ = std::move(kept.blocks);
    analysedStart_ = kept.start;
    analysedRow_ = kept.row;
    permutation_ = kept.permutation;
}

void RedundancyFactor::keepOrdering(RedundancyOrdering& kept) const
{
    if (!valid_ || lowRank_ || sparseLowRank_ || analysedStart_.empty())
        return;
    kept.start = analysedStart_;
    kept.row = analysedRow_;
    kept.permutation = permutation_;
    kept.blocks = byBlocks_ ? blocks_ : nullptr;
}

bool RedundancyFactor::samePatternAsAnalysed() const
{
    const std::size_t columns = static_cast<std::size_t>(matrix_.outerSize()) + 1;
    const std::size_t entries = static_cast<std::size_t>(matrix_.nonZeros());
    return analysedStart_.size() == columns && analysedRow_.size() == entries &&
           std::equal(analysedStart_.begin(), analysedStart_.end(), matrix_.outerIndexPtr()) &&
           std::equal(analysedRow_.begin(), analysedRow_.end(), matrix_.innerIndexPtr());
}

Eigen::VectorXd RedundancyFactor::solve(const Eigen::VectorXd& b) const
{
    if (!valid_)
        return Eigen::VectorXd::Zero(b.size());
    if (lowRank_)
        return b.cwiseQuotient(lowDiagonal_) - lowM_ * (lowM_.transpose() * b);
    if (sparseLowRank_) {
        const Eigen::VectorXd y = b.cwiseQuotient(lowDiagonal_);
        const Eigen::VectorXd t = inner_->solve(sparseU_.transpose() * y);
        return y - (sparseU_ * t).cwiseQuotient(lowDiagonal_);
    }
    Eigen::VectorXd ordered(b.size());
    for (int i = 0; i < order_; ++i)
        ordered[permutation_[static_cast<std::size_t>(i)]] = b[i] * scale_[i];
    const Eigen::VectorXd x = byBlocks_ ? solveByColumns(ordered) : llt_->solve(ordered);
    Eigen::VectorXd result(b.size());
    for (int i = 0; i < order_; ++i)
        result[i] = x[permutation_[static_cast<std::size_t>(i)]] * scale_[i];
    return result;
}

int RedundancyFactor::findInColumn(int column, int from, int row) const
{
    const int end = colStart_[static_cast<std::size_t>(column + 1)];
    // The rows asked for come in increasing order and mostly lie next to
    // one another in the column: the next position is tried first, then
    // the search gallops ahead and bisects the last step.
    if (from >= end)
        return -1;
    if (rowIndex_[static_cast<std::size_t>(from)] >= row)
        return rowIndex_[static_cast<std::size_t>(from)] == row ? from : -1;
    int low = from;
    int step = 1;
    while (low + step < end && rowIndex_[static_cast<std::size_t>(low + step)] < row) {
        low += step;
        step *= 2;
    }
    const int high = std::min(end, low + step + 1);
    from = static_cast<int>(std::lower_bound(rowIndex_.begin() + low + 1, rowIndex_.begin() + high, row) -
                            rowIndex_.begin());
    return from < end && rowIndex_[static_cast<std::size_t>(from)] == row ? from : -1;
}

bool RedundancyFactor::selectedQuadraticForm(Terms g, double& value, FormScratch& scratch) const
{
    // g' P^-1 g = sum of w_p w_q Z(a_p, a_q) over the factor positions a_p of
    // g's rows, w = g scaled; each pair once, found in the column of the
    // smaller position.
    std::vector<std::pair<int, double>>& terms = scratch.terms;
    terms.clear();
    for (auto [i, x] : g)
        terms.emplace_back(permutation_[static_cast<std::size_t>(i)], x * scale_[i]);
    std::sort(terms.begin(), terms.end());
    const std::size_t n = terms.size();
    // A column a of a supernode holds the supernode's rows below a at the
    // places that follow from the rows themselves (selectInverse has found
    // the supernodes), and past them the rows that every column of the
    // supernode holds there, in the same order. So the places of the later
    // rows past the supernode are searched for once, in its first column,
    // for the run of g's rows that lie in the supernode, and every column of
    // the run finds them at the same distance from its own start.
    std::vector<int>& past = scratch.past;
    past.resize(n);
    double sum = 0.0;
    std::size_t runEnd = 0;   // end of the run of terms in the current supernode
    std::size_t pastFrom = 0; // first term of the run's later terms past the supernode
    int last = 0;             // first column past the current supernode
    for (std::size_t p = 0; p < n; ++p) {
        const auto [a, w] = terms[p];
        if (p >= runEnd) {
            const int s = superOf_[static_cast<std::size_t>(a)];
            const int f = superFirst_[static_cast<std::size_t>(s)];
            last = superFirst_[static_cast<std::size_t>(s) + 1];
            runEnd = p + 1;
            while (runEnd < n && terms[runEnd].first < last)
                ++runEnd;
            pastFrom = runEnd;
            // The rows of column f past the supernode start at `base`.
            const int base = colStart_[static_cast<std::size_t>(f)] + (last - f - 1);
            int pos = base;
            for (std::size_t q = pastFrom; q < n; ++q) {
                pos = findInColumn(f, pos, terms[q].first);
                if (pos < 0)
                    return false;
                past[q] = pos - base;
            }
        }
        const int begin = colStart_[static_cast<std::size_t>(a)];
        const int* const pastOf = past.data();
        const int beyond = begin + (last - a - 1);
        double cross = 0.0;
        for (std::size_t q = p + 1; q < pastFrom; ++q)
            cross += inverseLower_[static_cast<std::size_t>(begin + (terms[q].first - a - 1))] * terms[q].second;
        for (std::size_t q = pastFrom; q < n; ++q)
            cross += inverseLower_[static_cast<std::size_t>(beyond + pastOf[q])] * terms[q].second;
        sum += w * (w * inverseDiagonal_[static_cast<std::size_t>(a)] + 2.0 * cross);
    }
    value = sum;
    return true;
}

bool RedundancyFactor::formLeavesPattern(Terms g, std::vector<int>& positions) const
{
    if (!valid_ || lowRank_ || sparseLowRank_ || g.size() < 2)
        return false;
    positions.clear();
    for (const auto& term : g)
        positions.push_back(permutation_[static_cast<std::size_t>(term.first)]);
    std::sort(positions.begin(), positions.end());
    // selectedQuadraticForm looks for the later rows in this column first
    // (past its supernode, where every column of the supernode holds the
    // same rows; within it every column holds all later ones).
    const int a = positions.front();
    int pos = colStart_[static_cast<std::size_t>(a)];
    for (std::size_t q = 1; q < positions.size(); ++q) {
        pos = findInColumn(a, pos, positions[q]);
        if (pos < 0)
            return true;
    }
    return false;
}

double RedundancyFactor::quadraticForm(Terms g) const
{
    double value = 0.0;
    if (quadraticFormWithoutSolve(g, value))
        return value;
    if (forward_.empty())
        forward_.resize(1);
    return forwardNormSquared(g, forward_.front());
}

bool RedundancyFactor::formTakesSolve(Terms g) const
{
    if (!valid_ || g.empty() || lowRank_ || sparseLowRank_)
        return false;
    const double pairs = static_cast<double>(g.size()) * static_cast<double>(g.size());
    return pairs > 4.0 * static_cast<double>(lower_.size() + diagonal_.size()) + 64.0;
}

bool RedundancyFactor::quadraticFormWithoutSolve(Terms g, double& value) const
{
    if (formScratch_.empty())
        formScratch_.resize(1);
    return formWithoutSolve(g, value, formScratch_.front());
}

void RedundancyFactor::formsWithoutSolve(const std::vector<Terms>& gs, std::vector<double>& values,
                                         std::vector<char>& taken, int workers) const
{
    values.assign(gs.size(), 0.0);
    taken.assign(gs.size(), 0);
    // The selected inverse is made first, on the caller's thread (and the
    // threads it shares its own work among), where a form takes it. A
    // low-rank form's forms stay on the caller's thread: S's factor has one
    // scratch. The work of a form: its pairs of rows, a search for each
    // row's place, and what every form costs (its sort, its supernodes),
    // measured as about as much as 4,096 of those.
    double work = 0.0;
    bool selects = false;
    for (Terms g : gs) {
        work += static_cast<double>(g.size()) * static_cast<double>(g.size() + 16) + 4096.0;
        selects = selects || (!g.empty() && !formTakesSolve(g));
    }
    const bool plain = valid_ && !lowRank_ && !sparseLowRank_;
    if (plain && selects && !selected_)
        selectInverse();
    // A thread pays for its start from about this much work on (about a
    // millisecond): the forms of flow networks stay on the caller's thread.
    constexpr double kWorkPerThread = 1 << 22;
    const std::size_t perPiece = shareAnyWork_ ? 1 : 32;
    const int pieces = static_cast<int>((gs.size() + perPiece - 1) / perPiece);
    int threads = 1;
    if (plain)
        threads = std::clamp(std::min(workers, shareAnyWork_ ? pieces : static_cast<int>(work / kWorkPerThread)), 1,
                             std::max(1, pieces));
    if (formScratch_.size() < static_cast<std::size_t>(threads))
        formScratch_.resize(static_cast<std::size_t>(threads));
    runOnWorkers(threads, pieces, [&](int worker, int k) {
        const std::size_t first = static_cast<std::size_t>(k) * perPiece;
        const std::size_t end = std::min(gs.size(), first + perPiece);
        FormScratch& scratch = formScratch_[static_cast<std::size_t>(worker)];
        for (std::size_t q = first; q < end; ++q)
            taken[q] = formWithoutSolve(gs[q], values[q], scratch) ? 1 : 0;
    });
}

bool RedundancyFactor::formWithoutSolve(Terms g, double& value, FormScratch& scratch) const
{
    value = 0.0;
    if (!valid_ || g.empty())
        return true;
    if (lowRank_) {
        double own = 0.0;
        Eigen::VectorXd projected = Eigen::VectorXd::Zero(lowM_.cols());
        for (auto [i, x] : g) {
            own += x * x / lowDiagonal_[i];
            projected += x * lowM_.row(i).transpose();
        }
        value = own - projected.squaredNorm();
        return true;
    }
    if (sparseLowRank_) {
        double own = 0.0;
        for (auto [i, x] : g)
            own += x * x / lowDiagonal_[i];
        projectOntoColumns(g, projectTerms_);
        value = own - inner_->quadraticForm(projectTerms_);
        return true;
    }
    if (!formTakesSolve(g)) {
        if (!selected_)
            selectInverse();
        if (selectedComplete_ && selectedQuadraticForm(g, value, scratch))
            return true;
    }
    value = 0.0;
    return false;
}

void RedundancyFactor::solvedQuadraticForms(const std::vector<Terms>& gs, std::vector<double>& values) const
{
    solvedQuadraticForms(gs, values, workers_);
}

void RedundancyFactor::solvedQuadraticForms(const std::vector<Terms>& gs, std::vector<double>& values,
                                            int workers) const
{
    values.assign(gs.size(), 0.0);
    if (!valid_ || lowRank_ || sparseLowRank_)
        return;
    // kForwardLanes forms a piece; each piece's lanes add what a solve of
    // their own adds, so the values do not depend on which thread takes a
    // piece or on which forms share it.
    const int pieces = static_cast<int>((gs.size() + kForwardLanes - 1) / kForwardLanes);
    const int threads = solveThreads(gs.size(), workers);
    if (forward_.size() < static_cast<std::size_t>(threads))
        forward_.resize(static_cast<std::size_t>(threads));
    runOnWorkers(threads, pieces, [&](int worker, int k) {
        const std::size_t first = static_cast<std::size_t>(k) * kForwardLanes;
        forwardNormsSquared(gs, first, std::min(gs.size(), first + kForwardLanes), values,
                            forward_[static_cast<std::size_t>(worker)]);
    });
}

int RedundancyFactor::solveThreads(std::size_t forms, int workers) const
{
    // A thread pays for its start (tens of microseconds) from about this
    // much work on: a multiply-add for each lane.
    constexpr double kWorkPerThread = 1 << 19;
    // The low-rank forms take no solve.
    if (!valid_ || lowRank_ || sparseLowRank_)
        return 1;
    const double pieces = std::ceil(static_cast<double>(forms) / kForwardLanes);
    const double most = pieces * static_cast<double>(lower_.size() + diagonal_.size());
    const double paid = shareAnyWork_ ? pieces : std::floor(most / kWorkPerThread);
    return static_cast<int>(std::clamp(std::min({static_cast<double>(workers), pieces, paid}), 1.0, 64.0));
}

void RedundancyFactor::startSolve(ForwardScratch& scratch) const
{
    const std::size_t n = static_cast<std::size_t>(order_);
    if (scratch.mark.size() != n) {
        scratch.work.assign(n, 0.0);
        scratch.lanes.assign(n * kForwardLanes, 0.0);
        scratch.mark.assign(n, 0u);
        scratch.stamp = 0;
    }
    if (++scratch.stamp == 0) {
        std::fill(scratch.mark.begin(), scratch.mark.end(), 0u);
        scratch.stamp = 1;
    }
    scratch.reach.clear();
}

double RedundancyFactor::forwardNormSquared(Terms g, ForwardScratch& scratch) const
{
    startSolve(scratch);
    unsigned* const mark = scratch.mark.data();
    const unsigned stamp = scratch.stamp;
    std::vector<int>& reach = scratch.reach;
    double* const work = scratch.work.data();
    for (auto [i, x] : g) {
        const int j = permutation_[static_cast<std::size_t>(i)];
        work[j] += x * scale_[i];
        markUpTheTree(j, parent_.data(), mark, stamp, reach);
    }
    // The columns are taken in increasing order, so that every entry and the
    // sum take their terms in the same order whatever g is.
    const int* const start = colStart_.data();
    const int* const rows = rowIndex_.data();
    const double* const values = lower_.data();
    double sum = 0.0;
    auto eliminateColumn = [&](int j) {
        const double z = work[j] / diagonal_[static_cast<std::size_t>(j)];
        work[j] = 0.0;
        sum += z * z;
        for (int t = start[j]; t < start[j + 1]; ++t)
            work[rows[t]] -= values[t] * z;
    };
    inIncreasingOrder(reach, mark, stamp, order_, eliminateColumn);
    return sum;
}

void RedundancyFactor::forwardNormsSquared(const std::vector<Terms>& gs, std::size_t first, std::size_t end,
                                           std::vector<double>& values, ForwardScratch& scratch) const
{
    // The lanes of one forward solve each: a lane takes at a column outside
    // its own reach a zero, which changes none of its sums (its entries
    // there stay zeros, and a zero's square adds nothing), so every lane
    // adds the terms that forwardNormSquared adds for it, in the same order.
    constexpr int lanes = kForwardLanes;
    const int n = order_;
    startSolve(scratch);
    unsigned* const mark = scratch.mark.data();
    const unsigned stamp = scratch.stamp;
    std::vector<int>& reach = scratch.reach;
    double* const work = scratch.lanes.data();
    for (std::size_t k = first; k < end; ++k)
        for (auto [i, x] : gs[k]) {
            const int j = permutation_[static_cast<std::size_t>(i)];
            work[static_cast<std::size_t>(j) * lanes + (k - first)] += x * scale_[i];
            markUpTheTree(j, parent_.data(), mark, stamp, reach);
        }
    const int* const start = colStart_.data();
    const int* const rows = rowIndex_.data();
    const double* const lower = lower_.data();
    double sum[lanes] = {};
    auto eliminateColumn = [&](int j) {
        double* const own = work + static_cast<std::size_t>(j) * lanes;
        const double d = diagonal_[static_cast<std::size_t>(j)];
        double z[lanes];
        for (int r = 0; r < lanes; ++r) {
            z[r] = own[r] / d;
            own[r] = 0.0;
            sum[r] += z[r] * z[r];
        }
        for (int t = start[j]; t < start[j + 1]; ++t) {
            double* const to = work + static_cast<std::size_t>(rows[t]) * lanes;
            const double l = lower[t];
            for (int r = 0; r < lanes; ++r)
                to[r] -= l * z[r];
        }
    };
    inIncreasingOrder(reach, mark, stamp, n, eliminateColumn);
    for (std::size_t k = first; k < end; ++k)
        values[k] = sum[k - first];
}

std::vector<double> RedundancyFactor::packedInverse() const
{
    const int n = order_;
    std::vector<double> packed(packedIndex(n, 0), 0.0);
    if (!valid_)
        return packed;
    if (lowRank_) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                packed[packedIndex(i, j)] = (i == j ? 1.0 / lowDiagonal_[i] : 0.0) - lowM_.row(i).dot(lowM_.row(j));
        return packed;
    }
    Eigen::VectorXd e = Eigen::VectorXd::Zero(n);
    for (int j = 0; j < n; ++j) {
        e[j] = 1.0;
        Eigen::VectorXd column = solve(e);
        e[j] = 0.0;
        for (int i = j; i < n; ++i)
            packed[packedIndex(i, j)] = column[i];
    }
    return packed;
}

std::vector<double> RedundancyFactor::packedMatrix() const
{
    std::vector<double> packed(packedIndex(order_, 0), 0.0);
    if (lowRank_) {
        for (int i = 0; i < order_; ++i)
            for (int j = 0; j <= i; ++j)
                packed[packedIndex(i, j)] = (i == j ? lowDiagonal_[i] : 0.0) + lowU_.row(i).dot(lowU_.row(j));
        return packed;
    }
    if (sparseLowRank_) {
        for (int i = 0; i < order_; ++i)
            for (int j = 0; j <= i; ++j)
                packed[packedIndex(i, j)] = (i == j ? lowDiagonal_[i] : 0.0) +
                                            sparseURows_.row(i).dot(sparseURows_.row(j));
        return packed;
    }
    for (int k = 0; k < matrix_.outerSize(); ++k)
        for (Matrix::InnerIterator it(matrix_, k); it; ++it)
            packed[packedIndex(static_cast<int>(it.row()), static_cast<int>(it.col()))] = it.value();
    return packed;
}

}  // namespace voran::engine
