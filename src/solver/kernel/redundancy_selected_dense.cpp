// A wide supernode of the selected inverse by dense blocks (see
// selectInverse): its rows R hold Z(R, R) as one dense matrix, and its
// columns are taken in panels from the last, each by the products of dense
// matrices that the factor's own blocks use.
#include "solver/kernel/redundancy_factor.h"

#include "solver/kernel/parallel_work.h"

#include <Eigen/Dense>

#include <algorithm>

namespace voran::engine {

namespace {

// Columns of a panel, and rows of a block of a panel's product: a block is
// one task, and the blocks are the same on any number of workers, so that
// every entry is the same sum whichever worker makes it.
constexpr int kPanelColumns = 128;
constexpr int kProductRows = 256;

}  // namespace

bool RedundancyFactor::denseSupernodePays(int width, int height, double work, double denseFrom)
{
    return width >= kDenseWidth && height <= kDenseHeightLimit && work >= denseFrom;
}

void RedundancyFactor::selectSupernodeDense(int s, int height) const
{
    // With the panel's columns J and the rows K after them (the later
    // columns of the supernode and the rows past it), P = L L' gives
    // Z(K, J) = -Z(K, K) G with G = L(K, J) L(J, J)^-1, and
    // Z(J, J) = L(J, J)^-T L(J, J)^-1 - Z(K, J)' G.
    const int f = superFirst_[static_cast<std::size_t>(s)];
    const int width = superFirst_[static_cast<std::size_t>(s + 1)] - f;
    const int h = height;
    const int* const below = rowIndex_.data() + colStart_[static_cast<std::size_t>(f)];  // R[k] = below[k - 1]
    const int* const runBase = selectRunBase_.data() + selectRunStart_[static_cast<std::size_t>(s)];
    const double* const inverse = inverseLower_.data();
    // Z(R, R), both triangles; the rows past the supernode from the columns
    // below it, where placeSupernodeRows found their places.
    Eigen::MatrixXd z(h, h);
    for (int k = width; k < h; ++k) {
        const int i = below[k - 1];
        const int base = colStart_[static_cast<std::size_t>(i)] -
                         (i - superFirst_[static_cast<std::size_t>(superOf_[static_cast<std::size_t>(i)])]) - 1;
        const int* const place = selectPlace_.data() + runBase[k - width];
        z(k, k) = inverseDiagonal_[static_cast<std::size_t>(i)];
        for (int k2 = k + 1; k2 < h; ++k2)
            z(k2, k) = inverse[base + place[k2]];
    }
    for (int k = width; k < h; ++k)
        for (int k2 = k + 1; k2 < h; ++k2)
            z(k, k2) = z(k2, k);
    // L(R, c) of column f + c: its diagonal, then its rows R[c + 1 ..].
    auto factorEntry = [&](int k, int c) {
        const int j = f + c;
        return k == c ? diagonal_[static_cast<std::size_t>(j)]
                      : lower_[static_cast<std::size_t>(colStart_[static_cast<std::size_t>(j)] + k - c - 1)];
    };
    Eigen::MatrixXd g, zkj, panel, inverseJ;
    for (int end = width; end > 0;) {
        const int first = std::max(0, end - kPanelColumns);
        const int p = end - first;
        const int n = h - end;
        Eigen::MatrixXd ljj = Eigen::MatrixXd::Zero(p, p);
        for (int c = 0; c < p; ++c)
            for (int k = c; k < p; ++k)
                ljj(k, c) = factorEntry(first + k, first + c);
        g.resize(n, p);
        for (int c = 0; c < p; ++c)
            for (int k = 0; k < n; ++k)
                g(k, c) = factorEntry(end + k, first + c);
        // G's rows, and then Z(K, J)'s, by blocks of rows: G whole before Z.
        zkj.resize(n, p);
        const int blocks = (n + kProductRows - 1) / kProductRows;
        const auto byBlocks = [&](const auto& block) {
            runOnWorkers(blocks > 1 ? workers_ : 1, blocks, [&](int, int b) {
                const int from = b * kProductRows;
                block(from, std::min(kProductRows, n - from));
            });
        };
        byBlocks([&](int from, int rows) {
            auto part = g.middleRows(from, rows);
            ljj.triangularView<Eigen::Lower>().solveInPlace<Eigen::OnTheRight>(part);
        });
        byBlocks([&](int from, int rows) {
            zkj.middleRows(from, rows).noalias() = -(z.block(end + from, end, rows, n) * g);
        });
        inverseJ = Eigen::MatrixXd::Identity(p, p);
        ljj.triangularView<Eigen::Lower>().solveInPlace(inverseJ);
        panel.noalias() = inverseJ.transpose() * inverseJ;
        panel.noalias() -= zkj.transpose() * g;
        // Z stays symmetric to the bit: the lower triangle goes to both.
        for (int c = 0; c < p; ++c)
            for (int k = c; k < p; ++k)
                z(first + k, first + c) = z(first + c, first + k) = panel(k, c);
        z.block(end, first, n, p) = zkj;
        z.block(first, end, p, n) = zkj.transpose();
        end = first;
    }
    double* const out = inverseLower_.data();
    for (int c = 0; c < width; ++c) {
        const int j = f + c;
        const int b = colStart_[static_cast<std::size_t>(j)];
        inverseDiagonal_[static_cast<std::size_t>(j)] = z(c, c);
        for (int k = c + 1; k < h; ++k)
            out[b + k - c - 1] = z(k, c);
    }
}

}  // namespace voran::engine
