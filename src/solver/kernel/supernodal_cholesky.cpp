#include "solver/kernel/supernodal_cholesky.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>

#include "solver/kernel/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace voran::engine {

namespace {

using Block = Eigen::Map<Eigen::MatrixXd, 0, Eigen::OuterStride<>>;
using ConstBlock = Eigen::Map<const Eigen::MatrixXd, 0, Eigen::OuterStride<>>;

// Below this many multiply-adds an update is summed in place: a product of
// dense matrices of such sizes costs more in its set-up than in its work.
constexpr int kSmallUpdate = 64;
// Columns of an update's product taken at a time.
constexpr int kProductColumns = 256;
// Below this much work (the estimate of the analysis, about instructions)
// the factor stays on the calling thread, and where its longest chain of
// blocks takes more than this share of the work (a tree that is mostly one
// chain gains less from the threads than their waits cost).
constexpr double kSharedWork = 1.0e7;
constexpr double kSharedGain = 1.25;
// A subtree of more than this share of a thread's work is split: its root
// is formed on its own, its children's subtrees are pieces of their own.
constexpr double kSubtreeShare = 0.5;
// At most so many blocks formed on their own.
constexpr int kMostSplits = 256;

}  // namespace

void SupernodalCholesky::analyse(const Matrix& upper, const std::vector<int>* source)
{
    const int n = static_cast<int>(upper.cols());
    n_ = n;
    const int* start = upper.outerIndexPtr();
    const int* row = upper.innerIndexPtr();

    // Elimination tree (Liu's algorithm with path compression).
    parent_.assign(static_cast<std::size_t>(n), -1);
    std::vector<int>& ancestor = relative_;
    ancestor.assign(static_cast<std::size_t>(n), -1);
    for (int k = 0; k < n; ++k)
        for (int p = start[k]; p < start[k + 1]; ++p)
            for (int i = row[p]; i != -1 && i < k;) {
                const int up = ancestor[static_cast<std::size_t>(i)];
                ancestor[static_cast<std::size_t>(i)] = k;
                if (up == -1)
                    parent_[static_cast<std::size_t>(i)] = k;
                i = up;
            }

    // The lower triangle: column i holds row k at the place of (i, k) in `upper`.
    lowerStart_.assign(static_cast<std::size_t>(n + 1), 0);
    for (int k = 0; k < n; ++k)
        for (int p = start[k]; p < start[k + 1]; ++p)
            ++lowerStart_[static_cast<std::size_t>(row[p] + 1)];
    for (int i = 0; i < n; ++i)
        lowerStart_[static_cast<std::size_t>(i + 1)] += lowerStart_[static_cast<std::size_t>(i)];
    lowerRow_.resize(static_cast<std::size_t>(lowerStart_[static_cast<std::size_t>(n)]));
    lowerPlace_.resize(lowerRow_.size());
    std::vector<int>& fill = next_;
    fill.assign(lowerStart_.begin(), lowerStart_.end() - 1);
    for (int k = 0; k < n; ++k)
        for (int p = start[k]; p < start[k + 1]; ++p) {
            const int q = fill[static_cast<std::size_t>(row[p])]++;
            lowerRow_[static_cast<std::size_t>(q)] = k;
            lowerPlace_[static_cast<std::size_t>(q)] = source ? (*source)[static_cast<std::size_t>(p)] : p;
        }

    // The rows of L by supernodes. Column j holds the rows below it of
    // column j of the matrix and of its children in the tree. Column j
    // joins the supernode of column j-1 when it is j-1's parent and adds no
    // row to what j-1 holds below j: then it holds exactly those rows. A
    // child outside that supernode is the last column of its own, whose rows
    // below it are the rows of the supernode past its columns, so every
    // supernode's rows are visited once by its parent, not once by every
    // column they reach.
    // superFirst_ holds the first column of every supernode begun so far.
    superFirst_.clear();
    superOf_.resize(static_cast<std::size_t>(n));
    superRows_.clear();
    superRowStart_.assign(1, 0);
    std::vector<int>& mark = relative_;
    mark.assign(static_cast<std::size_t>(n), -1);
    std::vector<int>& childHead = head_;
    childHead.assign(static_cast<std::size_t>(n), -1);
    std::vector<int>& childNext = position_;
    childNext.clear();
    std::vector<int>& current = next_;  // rows below the current column, increasing from `from`
    current.clear();
    std::size_t from = 0;
    auto finish = [&](int l) {
        // The supernode from superFirst_.back() to l-1: its columns, then its
        // rows below them; a child of its first row below.
        const int s = static_cast<int>(superFirst_.size()) - 1;
        for (int j = superFirst_.back(); j < l; ++j)
            superRows_.push_back(j);
        superRows_.insert(superRows_.end(), current.begin() + static_cast<std::ptrdiff_t>(from), current.end());
        superRowStart_.push_back(static_cast<int>(superRows_.size()));
        childNext.push_back(-1);
        if (from < current.size()) {
            const int up = current[from];
            childNext[static_cast<std::size_t>(s)] = childHead[static_cast<std::size_t>(up)];
            childHead[static_cast<std::size_t>(up)] = s;
        }
    };
    auto rowsBelow = [&](int t) {
        const int first = superFirst_[static_cast<std::size_t>(t)];
        const int width = superFirst_[static_cast<std::size_t>(t + 1)] - first;
        return std::pair{superRowStart_[static_cast<std::size_t>(t)] + width, superRowStart_[static_cast<std::size_t>(t + 1)]};
    };
    for (int j = 0; j < n; ++j) {
        const int stamp = static_cast<int>(superFirst_.size()) - 1;
        bool joins = j > 0 && parent_[static_cast<std::size_t>(j - 1)] == j;
        for (int p = lowerStart_[static_cast<std::size_t>(j)]; joins && p < lowerStart_[static_cast<std::size_t>(j + 1)]; ++p) {
            const int i = lowerRow_[static_cast<std::size_t>(p)];
            joins = i <= j || mark[static_cast<std::size_t>(i)] == stamp;
        }
        for (int t = childHead[static_cast<std::size_t>(j)]; joins && t != -1; t = childNext[static_cast<std::size_t>(t)]) {
            const auto [b, e] = rowsBelow(t);
            for (int p = b; joins && p < e; ++p) {
                const int i = superRows_[static_cast<std::size_t>(p)];
                joins = i <= j || mark[static_cast<std::size_t>(i)] == stamp;
            }
        }
        if (joins) {
            ++from;  // j itself, the first row below j-1
            superOf_[static_cast<std::size_t>(j)] = stamp;
            continue;
        }
        if (j > 0)
            finish(j);
        superFirst_.push_back(j);
        const int own = static_cast<int>(superFirst_.size()) - 1;
        superOf_[static_cast<std::size_t>(j)] = own;
        current.clear();
        from = 0;
        auto take = [&](int i) {
            if (i > j && mark[static_cast<std::size_t>(i)] != own) {
                mark[static_cast<std::size_t>(i)] = own;
                current.push_back(i);
            }
        };
        for (int p = lowerStart_[static_cast<std::size_t>(j)]; p < lowerStart_[static_cast<std::size_t>(j + 1)]; ++p)
            take(lowerRow_[static_cast<std::size_t>(p)]);
        for (int t = childHead[static_cast<std::size_t>(j)]; t != -1; t = childNext[static_cast<std::size_t>(t)]) {
            const auto [b, e] = rowsBelow(t);
            for (int p = b; p < e; ++p)
                take(superRows_[static_cast<std::size_t>(p)]);
        }
        std::sort(current.begin(), current.end());
    }
    if (n > 0)
        finish(n);
    superFirst_.push_back(n);

    // The columns' counts and the blocks' places.
    const int supernodes = supernodeCount();
    colStart_.assign(static_cast<std::size_t>(n + 1), 0);
    superValueStart_.assign(static_cast<std::size_t>(supernodes + 1), 0);
    for (int s = 0; s < supernodes; ++s) {
        const int f = superFirst_[static_cast<std::size_t>(s)];
        const int l = superFirst_[static_cast<std::size_t>(s + 1)];
        const int height = superRowStart_[static_cast<std::size_t>(s + 1)] - superRowStart_[static_cast<std::size_t>(s)];
        for (int j = f; j < l; ++j)
            colStart_[static_cast<std::size_t>(j + 1)] = colStart_[static_cast<std::size_t>(j)] + height - (j - f) - 1;
        superValueStart_[static_cast<std::size_t>(s + 1)] =
            superValueStart_[static_cast<std::size_t>(s)] + static_cast<std::size_t>(height) * static_cast<std::size_t>(l - f);
    }

    // The updates every block takes, in the order of a left-looking loop
    // that keeps, for every block, the list of the earlier blocks whose next
    // rows lie in its columns: a block joins the list of the block of its
    // first row below when it is factored, and of the block of its next row
    // when it has updated one. The work of a block: its updates' products
    // and subtractions, its dense factor and its solve below (about
    // instructions, as the products of such sizes take them).
    std::vector<int>& listHead = head_;
    std::vector<int>& listNext = next_;
    std::vector<int>& reached = position_;
    listHead.assign(static_cast<std::size_t>(supernodes), -1);
    listNext.assign(static_cast<std::size_t>(supernodes), -1);
    reached.assign(static_cast<std::size_t>(supernodes), 0);
    updateStart_.assign(1, 0);
    updateSource_.clear();
    updateFrom_.clear();
    updateTo_.clear();
    work_.assign(static_cast<std::size_t>(supernodes), 0.0);
    superParent_.assign(static_cast<std::size_t>(supernodes), -1);
    auto join = [&](int d, int row) {
        const int t = superOf_[static_cast<std::size_t>(row)];
        listNext[static_cast<std::size_t>(d)] = listHead[static_cast<std::size_t>(t)];
        listHead[static_cast<std::size_t>(t)] = d;
    };
    for (int s = 0; s < supernodes; ++s) {
        const int l = superFirst_[static_cast<std::size_t>(s + 1)];
        double work = 0.0;
        for (int d = listHead[static_cast<std::size_t>(s)]; d != -1;) {
            const int following = listNext[static_cast<std::size_t>(d)];
            const int* dRows = superRows_.data() + superRowStart_[static_cast<std::size_t>(d)];
            const int dHeight = superRowStart_[static_cast<std::size_t>(d + 1)] - superRowStart_[static_cast<std::size_t>(d)];
            const double dWidth = superFirst_[static_cast<std::size_t>(d + 1)] - superFirst_[static_cast<std::size_t>(d)];
            const int p = reached[static_cast<std::size_t>(d)];
            int q = p;
            while (q < dHeight && dRows[q] < l)
                ++q;
            updateSource_.push_back(d);
            updateFrom_.push_back(p);
            updateTo_.push_back(q);
            const double m = dHeight - p;
            const double k = q - p;
            const double entries = m * k - k * k / 2.0;
            work += 4.0 * entries * (dWidth + 1.0) + 200.0;
            reached[static_cast<std::size_t>(d)] = q;
            if (q < dHeight)
                join(d, dRows[q]);
            d = following;
        }
        updateStart_.push_back(static_cast<int>(updateSource_.size()));
        const double width = l - superFirst_[static_cast<std::size_t>(s)];
        const int height = superRowStart_[static_cast<std::size_t>(s + 1)] - superRowStart_[static_cast<std::size_t>(s)];
        work_[static_cast<std::size_t>(s)] = work + 1.4 * width * width * (width / 3.0 + (height - width)) + 100.0;
        if (height > width) {
            const int row = superRows_[static_cast<std::size_t>(superRowStart_[static_cast<std::size_t>(s)]) +
                                       static_cast<std::size_t>(width)];
            reached[static_cast<std::size_t>(s)] = static_cast<int>(width);
            superParent_[static_cast<std::size_t>(s)] = superOf_[static_cast<std::size_t>(row)];
            join(s, row);
        }
    }
    // The chain of work from every block to its root, the work of its
    // subtree and the longest chain below it (a parent comes after its
    // children); the children of every block.
    chain_.assign(static_cast<std::size_t>(supernodes), 0.0);
    subtreeWork_ = work_;
    std::vector<double>& below = chain_;  // the longest chain up to a block, first
    below = work_;
    totalWork_ = 0.0;
    criticalWork_ = 0.0;
    childStart_.assign(static_cast<std::size_t>(supernodes + 1), 0);
    for (int s = 0; s < supernodes; ++s) {
        const int up = superParent_[static_cast<std::size_t>(s)];
        totalWork_ += work_[static_cast<std::size_t>(s)];
        if (up < 0) {
            criticalWork_ = std::max(criticalWork_, below[static_cast<std::size_t>(s)]);
            continue;
        }
        subtreeWork_[static_cast<std::size_t>(up)] += subtreeWork_[static_cast<std::size_t>(s)];
        below[static_cast<std::size_t>(up)] = std::max(below[static_cast<std::size_t>(up)],
                                                       work_[static_cast<std::size_t>(up)] + below[static_cast<std::size_t>(s)]);
        ++childStart_[static_cast<std::size_t>(up + 1)];
    }
    for (int s = 0; s < supernodes; ++s)
        childStart_[static_cast<std::size_t>(s + 1)] += childStart_[static_cast<std::size_t>(s)];
    children_.resize(static_cast<std::size_t>(childStart_[static_cast<std::size_t>(supernodes)]));
    std::vector<int>& fillChild = head_;
    fillChild.assign(childStart_.begin(), childStart_.end() - 1);
    for (int s = 0; s < supernodes; ++s)
        if (const int up = superParent_[static_cast<std::size_t>(s)]; up >= 0)
            children_[static_cast<std::size_t>(fillChild[static_cast<std::size_t>(up)]++)] = s;
    for (int s = supernodes - 1; s >= 0; --s) {
        const int up = superParent_[static_cast<std::size_t>(s)];
        chain_[static_cast<std::size_t>(s)] =
            work_[static_cast<std::size_t>(s)] + (up >= 0 ? chain_[static_cast<std::size_t>(up)] : 0.0);
    }
}

bool SupernodalCholesky::sharesWork(int workers) const
{
    return workers > 1 && supernodeCount() > 1 && totalWork_ >= kSharedWork && totalWork_ >= kSharedGain * criticalWork_;
}

void SupernodalCholesky::product(int update, int c0, double* into) const
{
    const int d = updateSource_[static_cast<std::size_t>(update)];
    const int p = updateFrom_[static_cast<std::size_t>(update)];
    const int k = updateTo_[static_cast<std::size_t>(update)] - p;
    const int dHeight = superRowStart_[static_cast<std::size_t>(d + 1)] - superRowStart_[static_cast<std::size_t>(d)];
    const int dWidth = superFirst_[static_cast<std::size_t>(d + 1)] - superFirst_[static_cast<std::size_t>(d)];
    const ConstBlock l21(superValue_.data() + superValueStart_[static_cast<std::size_t>(d)], dHeight, dWidth,
                         Eigen::OuterStride<>(dHeight));
    const int kk = std::min(kProductColumns, k - c0);
    const int mm = dHeight - p - c0;
    Eigen::Map<Eigen::MatrixXd> c(into, mm, kk);
    c.noalias() += l21.middleRows(p + c0, mm) * l21.middleRows(p + c0, kk).transpose();
}

bool SupernodalCholesky::factorBlock(int s, int worker)
{
    Scratch& scratch = scratch_[static_cast<std::size_t>(worker)];
    std::vector<int>& relative = scratch.relative;
    const int f = superFirst_[static_cast<std::size_t>(s)];
    const int l = superFirst_[static_cast<std::size_t>(s + 1)];
    const int width = l - f;
    const int* rows = superRows_.data() + superRowStart_[static_cast<std::size_t>(s)];
    const int height = superRowStart_[static_cast<std::size_t>(s + 1)] - superRowStart_[static_cast<std::size_t>(s)];
    double* block = superValue_.data() + superValueStart_[static_cast<std::size_t>(s)];
    std::fill(block, block + static_cast<std::size_t>(height) * static_cast<std::size_t>(width), 0.0);
    for (int r = 0; r < height; ++r)
        relative[static_cast<std::size_t>(rows[r])] = r;
    for (int j = f; j < l; ++j) {
        double* column = block + static_cast<std::size_t>(j - f) * static_cast<std::size_t>(height);
        for (int p = lowerStart_[static_cast<std::size_t>(j)]; p < lowerStart_[static_cast<std::size_t>(j + 1)]; ++p)
            column[relative[static_cast<std::size_t>(lowerRow_[static_cast<std::size_t>(p)])]] =
                matrixValues_[lowerPlace_[static_cast<std::size_t>(p)]];
    }

    // Every earlier block whose next rows lie in this one's columns, in the
    // analysis' order: its rows from there on times its rows within these
    // columns. Small updates are summed in place; the others are products
    // of dense matrices by chunks of columns, each from its own first row
    // down (the rows above it are not needed), added to zeros.
    const int first = updateStart_[static_cast<std::size_t>(s)];
    const int end = updateStart_[static_cast<std::size_t>(s + 1)];
    auto small = [&](int u) {
        const int d = updateSource_[static_cast<std::size_t>(u)];
        const int dHeight = superRowStart_[static_cast<std::size_t>(d + 1)] - superRowStart_[static_cast<std::size_t>(d)];
        const int dWidth = superFirst_[static_cast<std::size_t>(d + 1)] - superFirst_[static_cast<std::size_t>(d)];
        const int p = updateFrom_[static_cast<std::size_t>(u)];
        const int m = dHeight - p;
        const int k = updateTo_[static_cast<std::size_t>(u)] - p;
        return static_cast<long long>(m) * k * dWidth <= kSmallUpdate;
    };
    auto subtract = [&](int u, int c0, double* from) {
        const int d = updateSource_[static_cast<std::size_t>(u)];
        const int* dRows = superRows_.data() + superRowStart_[static_cast<std::size_t>(d)];
        const int dHeight = superRowStart_[static_cast<std::size_t>(d + 1)] - superRowStart_[static_cast<std::size_t>(d)];
        const int p = updateFrom_[static_cast<std::size_t>(u)];
        const int k = updateTo_[static_cast<std::size_t>(u)] - p;
        const int kk = std::min(kProductColumns, k - c0);
        const int mm = dHeight - p - c0;
        const int* cRows = dRows + p + c0;
        for (int cc = 0; cc < kk; ++cc, from += mm) {
            double* column = block + static_cast<std::size_t>(cRows[cc] - f) * static_cast<std::size_t>(height);
            std::fill(from, from + cc, 0.0);
            for (int r = cc; r < mm; ++r) {
                column[relative[static_cast<std::size_t>(cRows[r])]] -= from[r];
                from[r] = 0.0;
            }
        }
    };
    auto inPlace = [&](int u) {
        const int d = updateSource_[static_cast<std::size_t>(u)];
        const int* dRows = superRows_.data() + superRowStart_[static_cast<std::size_t>(d)];
        const int dHeight = superRowStart_[static_cast<std::size_t>(d + 1)] - superRowStart_[static_cast<std::size_t>(d)];
        const int dWidth = superFirst_[static_cast<std::size_t>(d + 1)] - superFirst_[static_cast<std::size_t>(d)];
        const double* dBlock = superValue_.data() + superValueStart_[static_cast<std::size_t>(d)];
        const int p = updateFrom_[static_cast<std::size_t>(u)];
        const int m = dHeight - p;
        const int k = updateTo_[static_cast<std::size_t>(u)] - p;
        for (int c = 0; c < k; ++c) {
            double* column = block + static_cast<std::size_t>(dRows[p + c] - f) * static_cast<std::size_t>(height);
            for (int r = c; r < m; ++r) {
                double sum = 0.0;
                for (int t = 0; t < dWidth; ++t) {
                    const double* dColumn = dBlock + static_cast<std::size_t>(t) * static_cast<std::size_t>(dHeight);
                    sum += dColumn[p + r] * dColumn[p + c];
                }
                column[relative[static_cast<std::size_t>(dRows[p + r])]] -= sum;
            }
        }
    };
    auto chunkSize = [&](int u, int c0) {
        const int d = updateSource_[static_cast<std::size_t>(u)];
        const int dHeight = superRowStart_[static_cast<std::size_t>(d + 1)] - superRowStart_[static_cast<std::size_t>(d)];
        const int p = updateFrom_[static_cast<std::size_t>(u)];
        const int k = updateTo_[static_cast<std::size_t>(u)] - p;
        return static_cast<std::size_t>(dHeight - p - c0) * static_cast<std::size_t>(std::min(kProductColumns, k - c0));
    };
    auto columns = [&](int u) { return updateTo_[static_cast<std::size_t>(u)] - updateFrom_[static_cast<std::size_t>(u)]; };

    for (int u = first; u < end; ++u) {
        if (small(u)) {
            inPlace(u);
            continue;
        }
        for (int c0 = 0; c0 < columns(u); c0 += kProductColumns) {
            const std::size_t size = chunkSize(u, c0);
            if (scratch.product.size() < size)
                scratch.product.resize(size, 0.0);
            product(u, c0, scratch.product.data());
            subtract(u, c0, scratch.product.data());
        }
    }

    Block whole(block, height, width, Eigen::OuterStride<>(height));
    auto diagonalBlock = whole.topRows(width);
    Eigen::Ref<Eigen::MatrixXd> ref(diagonalBlock);
    const Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>> llt(ref);
    if (llt.info() != Eigen::Success)
        return false;
    if (height > width) {
        auto below = whole.bottomRows(height - width);
        diagonalBlock.triangularView<Eigen::Lower>().transpose().solveInPlace<Eigen::OnTheRight>(below);
    }
    if (out_.value)
        copyColumns(s, out_);
    return true;
}

bool SupernodalCholesky::factorize(const Matrix& upper, int workers) { return factorize(upper.valuePtr(), workers); }

bool SupernodalCholesky::factorize(const double* values, int workers)
{
    const int supernodes = supernodeCount();
    matrixValues_ = values;
    superValue_.resize(superValueStart_[static_cast<std::size_t>(supernodes)]);
    const int threads = sharesWork(workers) ? std::min(workers, supernodes) : 1;
    if (scratch_.size() < static_cast<std::size_t>(threads))
        scratch_.resize(static_cast<std::size_t>(threads));
    for (int w = 0; w < threads; ++w)
        scratch_[static_cast<std::size_t>(w)].relative.resize(static_cast<std::size_t>(n_));
    if (threads == 1) {
        for (int s = 0; s < supernodes; ++s)
            if (!factorBlock(s, 0))
                return false;
        return true;
    }

    // The tree is cut into pieces: the subtrees below a few blocks at its
    // top, each formed in order on one thread, and those top blocks, each on
    // its own once the pieces below it are done. The largest subtree is
    // split until every subtree holds at most about half a thread's share.
    const std::size_t count = static_cast<std::size_t>(supernodes);
    std::vector<char> top(count, 0);
    std::vector<double> priority(count, 0.0);  // the longest chain of work from a piece on
    auto larger = [this](int a, int b) {
        return subtreeWork_[static_cast<std::size_t>(a)] < subtreeWork_[static_cast<std::size_t>(b)];
    };
    std::vector<int> subtrees;
    for (int s = 0; s < supernodes; ++s)
        if (superParent_[static_cast<std::size_t>(s)] < 0)
            subtrees.push_back(s);
    std::make_heap(subtrees.begin(), subtrees.end(), larger);
    const double limit = kSubtreeShare * totalWork_ / threads;
    for (int splits = 0; !subtrees.empty() && splits < kMostSplits;) {
        std::pop_heap(subtrees.begin(), subtrees.end(), larger);
        const int r = subtrees.back();
        if (subtreeWork_[static_cast<std::size_t>(r)] <= limit)
            break;
        const int from = childStart_[static_cast<std::size_t>(r)];
        const int to = childStart_[static_cast<std::size_t>(r + 1)];
        if (from == to) {
            // A single block larger than the limit is a piece of its own.
            subtrees.pop_back();
            continue;
        }
        subtrees.pop_back();
        top[static_cast<std::size_t>(r)] = 1;
        ++splits;
        for (int c = from; c < to; ++c) {
            subtrees.push_back(children_[static_cast<std::size_t>(c)]);
            std::push_heap(subtrees.begin(), subtrees.end(), larger);
        }
    }
    // Every block not at the top belongs to the subtree of its highest
    // ancestor below the top; a subtree's blocks in increasing order.
    std::vector<int> piece(count, -1), pieceStart(count + 1, 0), pieceBlocks;
    int pieces = 0;
    for (int s = supernodes - 1; s >= 0; --s) {
        const int up = superParent_[static_cast<std::size_t>(s)];
        if (top[static_cast<std::size_t>(s)]) {
            priority[static_cast<std::size_t>(s)] = chain_[static_cast<std::size_t>(s)];
            ++pieces;
        } else if (up < 0 || top[static_cast<std::size_t>(up)]) {
            piece[static_cast<std::size_t>(s)] = s;
            priority[static_cast<std::size_t>(s)] =
                chain_[static_cast<std::size_t>(s)] - work_[static_cast<std::size_t>(s)] + subtreeWork_[static_cast<std::size_t>(s)];
            ++pieces;
        } else {
            piece[static_cast<std::size_t>(s)] = piece[static_cast<std::size_t>(up)];
        }
        if (piece[static_cast<std::size_t>(s)] >= 0)
            ++pieceStart[static_cast<std::size_t>(piece[static_cast<std::size_t>(s)]) + 1];
    }
    for (std::size_t s = 0; s < count; ++s)
        pieceStart[s + 1] += pieceStart[s];
    pieceBlocks.resize(static_cast<std::size_t>(pieceStart[count]));
    {
        std::vector<int> fill(pieceStart.begin(), pieceStart.end() - 1);
        for (int s = 0; s < supernodes; ++s)
            if (const int r = piece[static_cast<std::size_t>(s)]; r >= 0)
                pieceBlocks[static_cast<std::size_t>(fill[static_cast<std::size_t>(r)]++)] = s;
    }

    // What the workers share: the pieces ready to be formed (the pieces
    // below them all done) and how far the factor has come.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::vector<int> ready;    // a heap by priority
        std::vector<int> pending;  // pieces below a top block not yet done
        int done = 0;
        bool stop = false, refused = false;
        std::exception_ptr failure;
    };
    Shared shared;
    shared.pending.assign(count, 0);
    for (int s = 0; s < supernodes; ++s) {
        const int up = superParent_[static_cast<std::size_t>(s)];
        const bool isPiece = top[static_cast<std::size_t>(s)] || piece[static_cast<std::size_t>(s)] == s;
        if (isPiece && up >= 0)
            ++shared.pending[static_cast<std::size_t>(up)];
        if (piece[static_cast<std::size_t>(s)] == s)
            shared.ready.push_back(s);
    }
    auto later = [&priority](int a, int b) {
        return priority[static_cast<std::size_t>(a)] < priority[static_cast<std::size_t>(b)];
    };
    std::make_heap(shared.ready.begin(), shared.ready.end(), later);
    runOnWorkers(threads, threads, [&](int worker, int) {
        std::unique_lock lock(shared.mutex);
        while (!shared.stop) {
            if (shared.ready.empty()) {
                shared.wake.wait(lock);
                continue;
            }
            std::pop_heap(shared.ready.begin(), shared.ready.end(), later);
            const int s = shared.ready.back();
            shared.ready.pop_back();
            lock.unlock();
            bool factored = true;
            std::exception_ptr failure;
            try {
                if (top[static_cast<std::size_t>(s)]) {
                    factored = factorBlock(s, worker);
                } else {
                    for (int p = pieceStart[static_cast<std::size_t>(s)]; factored && p < pieceStart[static_cast<std::size_t>(s) + 1]; ++p)
                        factored = factorBlock(pieceBlocks[static_cast<std::size_t>(p)], worker);
                }
            } catch (...) {
                failure = std::current_exception();
                factored = false;
            }
            lock.lock();
            if (failure && !shared.failure)
                shared.failure = failure;
            if (!factored) {
                shared.refused = true;
                shared.stop = true;
                shared.wake.notify_all();
                break;
            }
            const int parent = superParent_[static_cast<std::size_t>(s)];
            if (++shared.done == pieces) {
                shared.stop = true;
                shared.wake.notify_all();
            } else if (parent >= 0 && --shared.pending[static_cast<std::size_t>(parent)] == 0) {
                shared.ready.push_back(parent);
                std::push_heap(shared.ready.begin(), shared.ready.end(), later);
                shared.wake.notify_one();
            }
        }
    });
    if (shared.failure)
        std::rethrow_exception(shared.failure);
    return !shared.refused;
}

void SupernodalCholesky::prepareColumns(std::vector<int>& start, std::vector<int>& row, std::vector<double>& value,
                                        std::vector<double>& diagonal, std::vector<int>& parent, Columns& out) const
{
    start = colStart_;
    parent = parent_;
    row.resize(static_cast<std::size_t>(colStart_[static_cast<std::size_t>(n_)]));
    value.resize(row.size());
    diagonal.resize(static_cast<std::size_t>(n_));
    out = {row.data(), value.data(), diagonal.data()};
}

void SupernodalCholesky::copyColumns(int s, const Columns& out) const
{
    const int f = superFirst_[static_cast<std::size_t>(s)];
    const int l = superFirst_[static_cast<std::size_t>(s + 1)];
    const int* rows = superRows_.data() + superRowStart_[static_cast<std::size_t>(s)];
    const std::size_t height =
        static_cast<std::size_t>(superRowStart_[static_cast<std::size_t>(s + 1)] - superRowStart_[static_cast<std::size_t>(s)]);
    const double* block = superValue_.data() + superValueStart_[static_cast<std::size_t>(s)];
    for (int j = f; j < l; ++j) {
        const std::size_t c = static_cast<std::size_t>(j - f);
        const double* column = block + c * height;
        const std::ptrdiff_t to = colStart_[static_cast<std::size_t>(j)];
        out.diagonal[j] = column[c];
        std::copy(column + c + 1, column + height, out.value + to);
        std::copy(rows + c + 1, rows + height, out.row + to);
    }
}

void SupernodalCholesky::columnsInto(std::vector<int>& start, std::vector<int>& row, std::vector<double>& value,
                                     std::vector<double>& diagonal, std::vector<int>& parent) const
{
    Columns out;
    prepareColumns(start, row, value, diagonal, parent, out);
    for (int s = 0; s < supernodeCount(); ++s)
        copyColumns(s, out);
}

bool SupernodalCholesky::factorizeInto(const Matrix& upper, int workers, std::vector<int>& start, std::vector<int>& row,
                                       std::vector<double>& value, std::vector<double>& diagonal,
                                       std::vector<int>& parent)
{
    return factorizeInto(upper.valuePtr(), workers, start, row, value, diagonal, parent);
}

bool SupernodalCholesky::factorizeInto(const double* values, int workers, std::vector<int>& start,
                                       std::vector<int>& row, std::vector<double>& value,
                                       std::vector<double>& diagonal, std::vector<int>& parent)
{
    prepareColumns(start, row, value, diagonal, parent, out_);
    const bool factored = factorize(values, workers);
    out_ = {};
    return factored;
}

}  // namespace voran::engine
