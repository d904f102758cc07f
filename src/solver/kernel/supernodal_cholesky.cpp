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

    // Row k of L holds the columns on the paths of the tree from the rows
    // of column k of `upper` up to k: counted first, then placed, row by
    // row, so that every column holds its rows in increasing order.
    std::vector<int>& mark = head_;
    mark.assign(static_cast<std::size_t>(n), -1);
    colStart_.assign(static_cast<std::size_t>(n + 1), 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int>& fill = next_;
        if (pass == 1) {
            for (int j = 0; j < n; ++j)
                colStart_[static_cast<std::size_t>(j + 1)] += colStart_[static_cast<std::size_t>(j)];
            rowIndex_.resize(static_cast<std::size_t>(colStart_[static_cast<std::size_t>(n)]));
            fill.assign(colStart_.begin(), colStart_.end() - 1);
            mark.assign(static_cast<std::size_t>(n), -1);
        }
        for (int k = 0; k < n; ++k) {
            mark[static_cast<std::size_t>(k)] = k;
            for (int p = start[k]; p < start[k + 1]; ++p)
                for (int j = row[p]; mark[static_cast<std::size_t>(j)] != k; j = parent_[static_cast<std::size_t>(j)]) {
                    mark[static_cast<std::size_t>(j)] = k;
                    if (pass == 0)
                        ++colStart_[static_cast<std::size_t>(j + 1)];
                    else
                        rowIndex_[static_cast<std::size_t>(fill[static_cast<std::size_t>(j)]++)] = k;
                }
        }
    }

    // Column j+1 joins the supernode of column j when it is j's parent and
    // holds one row fewer: then it holds exactly j's rows past itself.
    superFirst_.clear();
    superOf_.resize(static_cast<std::size_t>(n));
    auto count = [&](int j) {
        return colStart_[static_cast<std::size_t>(j + 1)] - colStart_[static_cast<std::size_t>(j)];
    };
    for (int j = 0; j < n; ++j) {
        const bool joins = j > 0 && parent_[static_cast<std::size_t>(j - 1)] == j && count(j) == count(j - 1) - 1;
        if (!joins)
            superFirst_.push_back(j);
        superOf_[static_cast<std::size_t>(j)] = static_cast<int>(superFirst_.size()) - 1;
    }
    superFirst_.push_back(n);
    const int supernodes = supernodeCount();
    superRowStart_.assign(static_cast<std::size_t>(supernodes + 1), 0);
    superValueStart_.assign(static_cast<std::size_t>(supernodes + 1), 0);
    superRows_.clear();
    for (int s = 0; s < supernodes; ++s) {
        const int f = superFirst_[static_cast<std::size_t>(s)];
        const int width = superFirst_[static_cast<std::size_t>(s + 1)] - f;
        superRows_.push_back(f);
        superRows_.insert(superRows_.end(), rowIndex_.begin() + colStart_[static_cast<std::size_t>(f)],
                          rowIndex_.begin() + colStart_[static_cast<std::size_t>(f + 1)]);
        superRowStart_[static_cast<std::size_t>(s + 1)] = static_cast<int>(superRows_.size());
        const std::size_t rows = static_cast<std::size_t>(count(f) + 1);
        superValueStart_[static_cast<std::size_t>(s + 1)] =
            superValueStart_[static_cast<std::size_t>(s)] + rows * static_cast<std::size_t>(width);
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
                product_.resize(static_cast<std::size_t>(m) * static_cast<std::size_t>(k));
                const ConstBlock l21(dBlock, dHeight, dWidth, Eigen::OuterStride<>(dHeight));
                Eigen::Map<Eigen::MatrixXd> c(product_.data(), m, k);
                c.noalias() = l21.middleRows(p, m) * l21.middleRows(p, k).transpose();
                for (int cc = 0; cc < k; ++cc) {
                    double* column = block + static_cast<std::size_t>(dRows[p + cc] - f) * static_cast<std::size_t>(height);
                    const double* from = product_.data() + static_cast<std::size_t>(cc) * static_cast<std::size_t>(m);
                    for (int r = cc; r < m; ++r)
                        column[relative_[static_cast<std::size_t>(dRows[p + r])]] -= from[r];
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
    row = rowIndex_;
    parent = parent_;
    value.resize(rowIndex_.size());
    diagonal.resize(static_cast<std::size_t>(n_));
    for (int s = 0; s < supernodeCount(); ++s) {
        const int f = superFirst_[static_cast<std::size_t>(s)];
        const int l = superFirst_[static_cast<std::size_t>(s + 1)];
        const std::size_t height =
            static_cast<std::size_t>(superRowStart_[static_cast<std::size_t>(s + 1)] - superRowStart_[static_cast<std::size_t>(s)]);
        const double* block = superValue_.data() + superValueStart_[static_cast<std::size_t>(s)];
        for (int j = f; j < l; ++j) {
            const std::size_t c = static_cast<std::size_t>(j - f);
            const double* column = block + c * height;
            diagonal[static_cast<std::size_t>(j)] = column[c];
            std::copy(column + c + 1, column + height, value.begin() + colStart_[static_cast<std::size_t>(j)]);
        }
    }
}

}  // namespace voran::engine
