// The columns of one supernode of the selected inverse shared among several
// workers by blocks of rows (see selectInverse): every entry is the same sum
// in the same order as the column by column pass gives it.
#include "solver/kernel/redundancy_factor.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace voran::engine {

namespace {

// Rows of R a block holds: a block's share of a column is one task.
constexpr int kRowsABlock = 16;

}  // namespace

// A supernode s with rows R (R[0] its first column) and columns f + c,
// c = 0 .. width-1, column f + c holding the rows R[c+1 ..]. Entry (R[k],
// f + c) of Z is the sum, in this order, of the terms w(c, k') Z(R[k'], R[k])
// over the rows c < k' < k, then of w(c, k) Z(R[k], R[k]) and the terms
// w(c, k') Z(R[k], R[k']) over k' > k, with w(c, k) = L(R[k], f + c) /
// L(f + c, f + c). Its first terms are entries of row R[k] in the later
// columns of s, its others column R[k], complete before it is read: so
// block b of the rows takes its columns one after the other, its column c
// once column max(c + 1, first row of b) is complete, and a column is
// complete with its diagonal, which the block that finishes it adds.
struct RedundancyFactor::RowTeam {
    int s = 0, first = 0, width = 0, height = 0, blocks = 0;
    int lBase = 0;                  // colStart_[first]
    std::vector<double> weight;     // w(c, k) at the place of L(R[k], f + c) less lBase
    std::vector<int> rowBase;       // Z(R[k], R[k']) at rowBase[k] + rowPlace[k][k'], k < k'
    std::vector<const int*> rowPlace;
    std::vector<int> identity;      // rowPlace of the rows of s's own columns
    std::unique_ptr<std::atomic<int>[]> next;      // of every block: its next column, -1 when done
    std::unique_ptr<std::atomic<bool>[]> taken;    // of every block: a worker is on it
    std::unique_ptr<std::atomic<int>[]> left;      // of every column: blocks still to take it
    std::atomic<int> complete {0};  // the columns from this one on are complete

    int firstRow(int b) const { return 1 + b * kRowsABlock; }
    int lastRow(int b) const { return std::min(height - 1, (b + 1) * kRowsABlock); }
};

bool RedundancyFactor::teamPays(int height)
{
    return height >= 2 * kRowsABlock;
}

std::shared_ptr<RedundancyFactor::RowTeam> RedundancyFactor::startTeam(int s, int height) const
{
    auto team = std::make_shared<RowTeam>();
    RowTeam& t = *team;
    t.s = s;
    t.first = superFirst_[static_cast<std::size_t>(s)];
    t.width = superFirst_[static_cast<std::size_t>(s + 1)] - t.first;
    t.height = height;
    t.lBase = colStart_[static_cast<std::size_t>(t.first)];
    const int end = colStart_[static_cast<std::size_t>(t.first + t.width)];
    t.weight.resize(static_cast<std::size_t>(end - t.lBase));
    for (int c = 0; c < t.width; ++c) {
        const int j = t.first + c;
        const double d = diagonal_[static_cast<std::size_t>(j)];
        for (int p = colStart_[static_cast<std::size_t>(j)]; p < colStart_[static_cast<std::size_t>(j + 1)]; ++p)
            t.weight[static_cast<std::size_t>(p - t.lBase)] = lower_[static_cast<std::size_t>(p)] / d;
    }
    const int* below = rowIndex_.data() + t.lBase;
    const int* runBase = selectRunBase_.data() + selectRunStart_[static_cast<std::size_t>(s)];
    t.identity.resize(static_cast<std::size_t>(height));
    for (int k = 0; k < height; ++k)
        t.identity[static_cast<std::size_t>(k)] = k;
    t.rowBase.assign(static_cast<std::size_t>(height), 0);
    t.rowPlace.assign(static_cast<std::size_t>(height), t.identity.data());
    for (int k = 1; k < height; ++k) {
        const int i = below[k - 1];
        if (k < t.width) {
            t.rowBase[static_cast<std::size_t>(k)] = colStart_[static_cast<std::size_t>(i)] - k - 1;
        } else {
            t.rowBase[static_cast<std::size_t>(k)] =
                colStart_[static_cast<std::size_t>(i)] -
                (i - superFirst_[static_cast<std::size_t>(superOf_[static_cast<std::size_t>(i)])]) - 1;
            t.rowPlace[static_cast<std::size_t>(k)] = selectPlace_.data() + runBase[k - t.width];
        }
    }
    t.blocks = (height - 1 + kRowsABlock - 1) / kRowsABlock;
    t.next = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(t.blocks));
    t.taken = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(t.blocks));
    t.left = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(t.width));
    for (int c = 0; c < t.width; ++c)
        t.left[static_cast<std::size_t>(c)].store(0, std::memory_order_relaxed);
    for (int b = 0; b < t.blocks; ++b) {
        const int from = std::min(t.width - 1, t.lastRow(b) - 1);
        t.next[static_cast<std::size_t>(b)].store(from, std::memory_order_relaxed);
        t.taken[static_cast<std::size_t>(b)].store(false, std::memory_order_relaxed);
        for (int c = 0; c <= from; ++c)
            t.left[static_cast<std::size_t>(c)].fetch_add(1, std::memory_order_relaxed);
    }
    // A last column without rows below it (a supernode with no rows past
    // its own columns) is complete with its diagonal alone.
    int complete = t.width;
    for (; complete > 1 && t.left[static_cast<std::size_t>(complete - 1)].load(std::memory_order_relaxed) == 0; --complete)
        teamDiagonal(t, complete - 1);
    t.complete.store(complete, std::memory_order_release);
    return team;
}

void RedundancyFactor::teamDiagonal(const RowTeam& t, int c) const
{
    // The diagonal of column f + c once its rows are done, as the column by
    // column pass adds it.
    const int j = t.first + c;
    const int p = colStart_[static_cast<std::size_t>(j)];
    const int m = t.height - c - 1;
    const double d = diagonal_[static_cast<std::size_t>(j)];
    const double* const w = t.weight.data() + (p - t.lBase);
    double z = 1.0 / (d * d);
    for (int q = 0; q < m; ++q)
        z -= w[q] * inverseLower_[static_cast<std::size_t>(p + q)];
    inverseDiagonal_[static_cast<std::size_t>(j)] = z;
}

void RedundancyFactor::teamRows(const RowTeam& t, int c, int from, int to) const
{
    // Rows R[from .. to] of column j = f + c.
    const int j = t.first + c;
    const int b = colStart_[static_cast<std::size_t>(j)];
    const double* const w = t.weight.data() + (b - t.lBase) - (c + 1);  // w(c, k) at w[k]
    double* const inverse = inverseLower_.data();
    const int* const base = t.rowBase.data();
    const int* const* const place = t.rowPlace.data();
    const int* const below = rowIndex_.data() + t.lBase;
    const int height = t.height;
    const int width = t.width;
    auto z = [&](int k, int k2) { return inverse[base[k] + place[k][k2]]; };
    auto diagonal = [&](int k) { return inverseDiagonal_[static_cast<std::size_t>(below[k - 1])]; };
    auto out = [&](int k, double value) { inverse[b + k - c - 1] = -value; };
    int k = from;
    // Four rows at a time where all four are rows of s's own columns or all
    // four lie past them, each with its own sums; the others one by one.
    while (k <= to) {
        if (k + 3 > to || (k + 3 >= width && k < width)) {
            double sum = 0.0;
            for (int kp = c + 1; kp < k; ++kp)
                sum += w[kp] * z(kp, k);
            double st = w[k] * diagonal(k);
            for (int k2 = k + 1; k2 < height; ++k2)
                st += w[k2] * z(k, k2);
            sum += st;
            out(k, sum);
            ++k;
            continue;
        }
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        const int own = std::min(k, width);
        for (int kp = c + 1; kp < own; ++kp) {
            const double wk = w[kp];
            const double* const zc = inverse + base[kp] + k;
            s0 += wk * zc[0];
            s1 += wk * zc[1];
            s2 += wk * zc[2];
            s3 += wk * zc[3];
        }
        for (int kp = std::max(own, c + 1); kp < k; ++kp) {
            const double wk = w[kp];
            const double* const zc = inverse + base[kp];
            const int* const pc = place[kp] + k;
            s0 += wk * zc[pc[0]];
            s1 += wk * zc[pc[1]];
            s2 += wk * zc[pc[2]];
            s3 += wk * zc[pc[3]];
        }
        s1 += w[k] * z(k, k + 1);
        s2 += w[k] * z(k, k + 2);
        s2 += w[k + 1] * z(k + 1, k + 2);
        s3 += w[k] * z(k, k + 3);
        s3 += w[k + 1] * z(k + 1, k + 3);
        s3 += w[k + 2] * z(k + 2, k + 3);
        double t0 = w[k] * diagonal(k);
        t0 += w[k + 1] * z(k, k + 1);
        t0 += w[k + 2] * z(k, k + 2);
        t0 += w[k + 3] * z(k, k + 3);
        double t1 = w[k + 1] * diagonal(k + 1);
        t1 += w[k + 2] * z(k + 1, k + 2);
        t1 += w[k + 3] * z(k + 1, k + 3);
        double t2 = w[k + 2] * diagonal(k + 2);
        t2 += w[k + 3] * z(k + 2, k + 3);
        double t3 = w[k + 3] * diagonal(k + 3);
        const double* const z0 = inverse + base[k];
        const double* const z1 = inverse + base[k + 1];
        const double* const z2 = inverse + base[k + 2];
        const double* const z3 = inverse + base[k + 3];
        if (k + 3 < width) {
            for (int k2 = k + 4; k2 < height; ++k2) {
                const double wu = w[k2];
                t0 += wu * z0[k2];
                t1 += wu * z1[k2];
                t2 += wu * z2[k2];
                t3 += wu * z3[k2];
            }
        } else {
            const int* const p0 = place[k];
            const int* const p1 = place[k + 1];
            const int* const p2 = place[k + 2];
            const int* const p3 = place[k + 3];
            for (int k2 = k + 4; k2 < height; ++k2) {
                const double wu = w[k2];
                t0 += wu * z0[p0[k2]];
                t1 += wu * z1[p1[k2]];
                t2 += wu * z2[p2[k2]];
                t3 += wu * z3[p3[k2]];
            }
        }
        s0 += t0;
        s1 += t1;
        s2 += t2;
        s3 += t3;
        out(k, s0);
        out(k + 1, s1);
        out(k + 2, s2);
        out(k + 3, s3);
        k += 4;
    }
}

int RedundancyFactor::takePartInTeam(RowTeam& t) const
{
    int took = -1;
    for (;;) {
        bool any = false;
        for (int b = 0; b < t.blocks; ++b) {
            std::atomic<int>& next = t.next[static_cast<std::size_t>(b)];
            auto ready = [&](int c) {
                const int need = std::max(c + 1, t.firstRow(b));
                return c >= 0 && (need >= t.width || t.complete.load(std::memory_order_acquire) <= need);
            };
            if (!ready(next.load(std::memory_order_relaxed)))
                continue;
            bool free = false;
            if (!t.taken[static_cast<std::size_t>(b)].compare_exchange_strong(free, true, std::memory_order_acquire))
                continue;
            const int c = next.load(std::memory_order_relaxed);
            if (!ready(c)) {
                t.taken[static_cast<std::size_t>(b)].store(false, std::memory_order_release);
                continue;
            }
            teamRows(t, c, std::max(c + 1, t.firstRow(b)), t.lastRow(b));
            next.store(c - 1, std::memory_order_relaxed);
            t.taken[static_cast<std::size_t>(b)].store(false, std::memory_order_release);
            any = true;
            took = 0;
            if (t.left[static_cast<std::size_t>(c)].fetch_sub(1, std::memory_order_acq_rel) == 1) {
                teamDiagonal(t, c);
                t.complete.store(c, std::memory_order_release);
                if (c == 0)
                    return 1;
            }
        }
        if (!any)
            return took;
    }
}

}  // namespace voran::engine
