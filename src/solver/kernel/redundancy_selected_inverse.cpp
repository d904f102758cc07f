// The selected inverse of P: the entries of P^-1 on the pattern of its
// factor, from which the variances take their quadratic forms.
#include "solver/kernel/redundancy_factor.h"

#include <algorithm>

namespace voran::engine {

void RedundancyFactor::findSupernodes() const
{
    // Column j joins the supernode of column j-1 when it is j-1's first row
    // and holds the other rows of j-1: every column of a supernode then holds
    // the rows of its first column from its own on.
    const int n = order_;
    superFirst_.clear();
    superOf_.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        bool joins = false;
        if (j > 0) {
            const int before = colStart_[static_cast<std::size_t>(j - 1)];
            const int from = colStart_[static_cast<std::size_t>(j)];
            const int end = colStart_[static_cast<std::size_t>(j + 1)];
            joins = from - before == end - from + 1 && rowIndex_[static_cast<std::size_t>(before)] == j &&
                    std::equal(rowIndex_.begin() + before + 1, rowIndex_.begin() + from, rowIndex_.begin() + from);
        }
        if (!joins)
            superFirst_.push_back(j);
        superOf_[static_cast<std::size_t>(j)] = static_cast<int>(superFirst_.size()) - 1;
    }
    superFirst_.push_back(n);
}

void RedundancyFactor::selectInverse() const
{
    // Z = P^-1 on the pattern of the factor, column by column from the last:
    // Z(r, j) = -sum over k of Z(r, k) L(k, j) / L(j, j) for the rows r, k of
    // column j. Every pair of those rows is in the pattern of the column of
    // the smaller one. The rows of a supernode's columns are R, the rows of
    // its first column with that column itself: column j of it holds R from
    // j's own place on. So the place of a row of R in a column of the same
    // supernode is its place in R less the column's, and its place in a
    // column of a supernode further down follows from its place among that
    // supernode's rows, found once for all columns of R's supernode.
    selected_ = true;
    selectedComplete_ = true;
    const int n = order_;
    inverseLower_.assign(lower_.size(), 0.0);
    inverseDiagonal_.assign(static_cast<std::size_t>(n), 0.0);
    findSupernodes();
    std::vector<double>& weight = selectWeight_;
    std::vector<double>& sum = selectSum_;
    // For the rows of R below the supernode's own columns, grouped by the
    // supernode T they are columns of: the places in T's rows of R's rows
    // from the group's first on (in `place`, at runBase[k] + that row's
    // place in R, for every place k of the group).
    std::vector<int>& place = selectPlace_;
    std::vector<int>& runBase = selectRunBase_;
    const int supernodes = static_cast<int>(superFirst_.size()) - 1;
    for (int s = supernodes - 1; s >= 0; --s) {
        const int f = superFirst_[static_cast<std::size_t>(s)];
        const int width = superFirst_[static_cast<std::size_t>(s + 1)] - f;
        // R[k] = below[k - 1] for k >= 1.
        const int* below = rowIndex_.data() + colStart_[static_cast<std::size_t>(f)];
        const int height = 1 + colStart_[static_cast<std::size_t>(f + 1)] - colStart_[static_cast<std::size_t>(f)];
        place.clear();
        runBase.assign(static_cast<std::size_t>(height), 0);
        for (int k = width; k < height;) {
            const int t = superOf_[static_cast<std::size_t>(below[k - 1])];
            const int first = superFirst_[static_cast<std::size_t>(t)];
            const int* rowsT = rowIndex_.data() + colStart_[static_cast<std::size_t>(first)];
            const int heightT = 1 + colStart_[static_cast<std::size_t>(first + 1)] - colStart_[static_cast<std::size_t>(first)];
            const int base = static_cast<int>(place.size()) - k;
            int q = below[k - 1] - first;
            for (int r = k; r < height; ++r) {
                const int wanted = below[r - 1];
                while (q < heightT && (q == 0 ? first : rowsT[q - 1]) < wanted)
                    ++q;
                if (q == heightT || (q == 0 ? first : rowsT[q - 1]) != wanted) {
                    selectedComplete_ = false;
                    return;
                }
                place.push_back(q);
            }
            const int endT = superFirst_[static_cast<std::size_t>(t + 1)];
            for (; k < height && below[k - 1] < endT; ++k)
                runBase[static_cast<std::size_t>(k)] = base;
        }

        for (int c = width - 1; c >= 0; --c) {
            const int j = f + c;
            const int b = colStart_[static_cast<std::size_t>(j)];
            const int m = height - c - 1;
            const double d = diagonal_[static_cast<std::size_t>(j)];
            weight.resize(static_cast<std::size_t>(m));
            sum.assign(static_cast<std::size_t>(m), 0.0);
            for (int t = 0; t < m; ++t)
                weight[static_cast<std::size_t>(t)] = lower_[static_cast<std::size_t>(b + t)] / d;
            for (int t = 0; t < m; ++t) {
                // Row t of column j is R[k], column i of the factor.
                const int k = c + 1 + t;
                const int i = k < width ? f + k : below[k - 1];
                const double wt = weight[static_cast<std::size_t>(t)];
                double st = wt * inverseDiagonal_[static_cast<std::size_t>(i)];
                // Row u of column j, R[c + 1 + u], lies in column i at
                // `at` plus its place among the rows of i's supernode.
                if (k < width) {
                    const int at = colStart_[static_cast<std::size_t>(i)] - k - 1 + c + 1;
                    for (int u = t + 1; u < m; ++u) {
                        const double z = inverseLower_[static_cast<std::size_t>(at + u)];
                        st += weight[static_cast<std::size_t>(u)] * z;
                        sum[static_cast<std::size_t>(u)] += wt * z;
                    }
                } else {
                    const int at = colStart_[static_cast<std::size_t>(i)] -
                                   (i - superFirst_[static_cast<std::size_t>(superOf_[static_cast<std::size_t>(i)])]) - 1;
                    const int* placeOf = place.data() + runBase[static_cast<std::size_t>(k)] + c + 1;
                    for (int u = t + 1; u < m; ++u) {
                        const double z = inverseLower_[static_cast<std::size_t>(at + placeOf[u])];
                        st += weight[static_cast<std::size_t>(u)] * z;
                        sum[static_cast<std::size_t>(u)] += wt * z;
                    }
                }
                sum[static_cast<std::size_t>(t)] += st;
                inverseLower_[static_cast<std::size_t>(b + t)] = -sum[static_cast<std::size_t>(t)];
            }
            double z = 1.0 / (d * d);
            for (int t = 0; t < m; ++t)
                z -= weight[static_cast<std::size_t>(t)] * inverseLower_[static_cast<std::size_t>(b + t)];
            inverseDiagonal_[static_cast<std::size_t>(j)] = z;
        }
    }
}

}  // namespace voran::engine
