#include "solver/kernel/supernodal_cholesky.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>

#include <algorithm>

namespace voran::engine {

namespace {

using Block = Eigen::Map<Eigen::MatrixXd, 0, Eigen::OuterStride<>>;
using ConstBlock = Eigen::Map<const Eigen::MatrixXd, 0, Eigen::OuterStride<>>;

// Below this many multiply-adds an update is summed in place: a product of
// dense matrices of such sizes costs more in its set-up than in its work.
constexpr int kSmallUpdate = 64;
// Columns of an update's product taken at a time.
constexpr int kProductColumns = 256;

}  // namespace

void SupernodalCholesky::analyse(const Matrix& upper)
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
            lowerPlace_[static_cast<std::size_t>(q)] = p;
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
}

bool SupernodalCholesky::factorize(const Matrix& upper)
{
    const int n = n_;
    const double* a = upper.valuePtr();
    const int supernodes = supernodeCount();
    superValue_.assign(superValueStart_[static_cast<std::size_t>(supernodes)], 0.0);
    relative_.assign(static_cast<std::size_t>(n), 0);
    head_.assign(static_cast<std::size_t>(supernodes), -1);
    next_.assign(static_cast<std::size_t>(supernodes), -1);
    position_.assign(static_cast<std::size_t>(supernodes), 0);
    for (int s = 0; s < supernodes; ++s) {
        const int f = superFirst_[static_cast<std::size_t>(s)];
        const int l = superFirst_[static_cast<std::size_t>(s + 1)];
        const int width = l - f;
        const int* rows = superRows_.data() + superRowStart_[static_cast<std::size_t>(s)];
        const int height = superRowStart_[static_cast<std::size_t>(s + 1)] - superRowStart_[static_cast<std::size_t>(s)];
        double* block = superValue_.data() + superValueStart_[static_cast<std::size_t>(s)];
        for (int r = 0; r < height; ++r)
            relative_[static_cast<std::size_t>(rows[r])] = r;
        for (int j = f; j < l; ++j) {
            double* column = block + static_cast<std::size_t>(j - f) * static_cast<std::size_t>(height);
            for (int p = lowerStart_[static_cast<std::size_t>(j)]; p < lowerStart_[static_cast<std::size_t>(j + 1)]; ++p)
                column[relative_[static_cast<std::size_t>(lowerRow_[static_cast<std::size_t>(p)])]] =
                    a[lowerPlace_[static_cast<std::size_t>(p)]];
        }

        // Every earlier block whose next rows lie in this one's columns:
        // its rows from there on times its rows within these columns.
        for (int d = head_[static_cast<std::size_t>(s)]; d != -1;) {
            const int following = next_[static_cast<std::size_t>(d)];
            const int* dRows = superRows_.data() + superRowStart_[static_cast<std::size_t>(d)];
            const int dHeight =
                superRowStart_[static_cast<std::size_t>(d + 1)] - superRowStart_[static_cast<std::size_t>(d)];
            const int dWidth = superFirst_[static_cast<std::size_t>(d + 1)] - superFirst_[static_cast<std::size_t>(d)];
            const double* dBlock = superValue_.data() + superValueStart_[static_cast<std::size_t>(d)];
            const int p = position_[static_cast<std::size_t>(d)];
            int q = p;
            while (q < dHeight && dRows[q] < l)
                ++q;
            const int m = dHeight - p;
            const int k = q - p;
            if (static_cast<long long>(m) * k * dWidth <= kSmallUpdate) {
                for (int c = 0; c < k; ++c) {
                    double* column = block + static_cast<std::size_t>(dRows[p + c] - f) * static_cast<std::size_t>(height);
                    for (int r = c; r < m; ++r) {
                        double sum = 0.0;
                        for (int t = 0; t < dWidth; ++t) {
                            const double* dColumn = dBlock + static_cast<std::size_t>(t) * static_cast<std::size_t>(dHeight);
                            sum += dColumn[p + r] * dColumn[p + c];
                        }
                        column[relative_[static_cast<std::size_t>(dRows[p + r])]] -= sum;
                    }
                }
            } else {
                // By chunks of columns, each from its own first row down
                // (the rows above it are not needed): the product's storage
                // stays bounded. A product is added to zeros that the
                // scatter leaves behind it: the same sums as into a matrix
                // set to zero first, without a pass that sets it.
                const ConstBlock l21(dBlock, dHeight, dWidth, Eigen::OuterStride<>(dHeight));
                for (int c0 = 0; c0 < k; c0 += kProductColumns) {
                    const int kk = std::min(kProductColumns, k - c0);
                    const int mm = m - c0;
                    const std::size_t size = static_cast<std::size_t>(mm) * static_cast<std::size_t>(kk);
                    if (product_.size() < size)
                        product_.resize(size, 0.0);
                    Eigen::Map<Eigen::MatrixXd> c(product_.data(), mm, kk);
                    c.noalias() += l21.middleRows(p + c0, mm) * l21.middleRows(p + c0, kk).transpose();
                    const int* cRows = dRows + p + c0;
                    for (int cc = 0; cc < kk; ++cc) {
                        double* column = block + static_cast<std::size_t>(cRows[cc] - f) * static_cast<std::size_t>(height);
                        double* from = product_.data() + static_cast<std::size_t>(cc) * static_cast<std::size_t>(mm);
                        std::fill(from, from + cc, 0.0);
                        for (int r = cc; r < mm; ++r) {
                            column[relative_[static_cast<std::size_t>(cRows[r])]] -= from[r];
                            from[r] = 0.0;
                        }
                    }
                }
            }
            position_[static_cast<std::size_t>(d)] = q;
            if (q < dHeight) {
                const int t = superOf_[static_cast<std::size_t>(dRows[q])];
                next_[static_cast<std::size_t>(d)] = head_[static_cast<std::size_t>(t)];
                head_[static_cast<std::size_t>(t)] = d;
            }
            d = following;
        }
        head_[static_cast<std::size_t>(s)] = -1;

        Block whole(block, height, width, Eigen::OuterStride<>(height));
        auto diagonalBlock = whole.topRows(width);
        Eigen::Ref<Eigen::MatrixXd> ref(diagonalBlock);
        const Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>> llt(ref);
        if (llt.info() != Eigen::Success)
            return false;
        if (height > width) {
            auto below = whole.bottomRows(height - width);
            diagonalBlock.triangularView<Eigen::Lower>().transpose().solveInPlace<Eigen::OnTheRight>(below);
            position_[static_cast<std::size_t>(s)] = width;
            const int t = superOf_[static_cast<std::size_t>(rows[width])];
            next_[static_cast<std::size_t>(s)] = head_[static_cast<std::size_t>(t)];
            head_[static_cast<std::size_t>(t)] = s;
        }
    }
    return true;
}

void SupernodalCholesky::columnsInto(std::vector<int>& start, std::vector<int>& row, std::vector<double>& value,
                                     std::vector<double>& diagonal, std::vector<int>& parent) const
{
    start = colStart_;
    parent = parent_;
    row.resize(static_cast<std::size_t>(colStart_[static_cast<std::size_t>(n_)]));
    value.resize(row.size());
    diagonal.resize(static_cast<std::size_t>(n_));
    for (int s = 0; s < supernodeCount(); ++s) {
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
            diagonal[static_cast<std::size_t>(j)] = column[c];
            std::copy(column + c + 1, column + height, value.begin() + to);
            std::copy(rows + c + 1, rows + height, row.begin() + to);
        }
    }
}

}  // namespace voran::engine
