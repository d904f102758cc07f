// The selected inverse of P: the entries of P^-1 on the pattern of its
// factor, from which the variances take their quadratic forms.
#include "solver/kernel/redundancy_factor.h"

#include "solver/kernel/parallel_work.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <type_traits>
#include <vector>

namespace voran::engine {

namespace {

// A row of a column of the selected inverse with the places of the column's
// later rows in its own column (see selectInverse).
struct RowOfColumn {
    double weight = 0.0;    // L(row, j) / L(j, j)
    double diagonal = 0.0;  // Z(row, row)
    int at = 0;
    const int* placeOf = nullptr;  // null: row u lies at `at` + u
    int place(int u) const { return at + (placeOf ? placeOf[u] : u); }
};

// The terms of rows u = from .. m-1 for two rows of a column at once.
template <bool FirstPlaced, bool SecondPlaced>
void twoRows(double* inverse, const double* weight, double* sum, int from, int m, const RowOfColumn& first,
             const RowOfColumn& second, double& st, double& st2)
{
    const int at = first.at;
    const int at2 = second.at;
    const int* const placeOf = first.placeOf;
    const int* const placeOf2 = second.placeOf;
    const double wt = first.weight;
    const double wt2 = second.weight;
    for (int u = from; u < m; ++u) {
        const double z = inverse[at + (FirstPlaced ? placeOf[u] : u)];
        const double z2 = inverse[at2 + (SecondPlaced ? placeOf2[u] : u)];
        const double wu = weight[u];
        st += wu * z;
        st2 += wu * z2;
        double su = sum[u];
        su += wt * z;
        su += wt2 * z2;
        sum[u] = su;
    }
}

// Rows t .. t+3 of a column at once, either all four rows of R's own
// supernode or all four past it (`Placed`). Where u < t + 4 only the rows
// before u have a term; from t + 4 on all four do, each in its own sum in
// the order of u, and sum[u] takes them in the order of the rows.
template <bool Placed>
void fourRows(double* inverse, const double* weight, double* sum, int t, int m, const RowOfColumn* rows, double* st)
{
    for (int u = t + 1; u < t + 4; ++u)
        for (int r = 0; r < u - t; ++r) {
            const double z = inverse[rows[r].place(u)];
            st[r] += weight[u] * z;
            sum[u] += rows[r].weight * z;
        }
    const double* const z0 = inverse + rows[0].at;
    const double* const z1 = inverse + rows[1].at;
    const double* const z2 = inverse + rows[2].at;
    const double* const z3 = inverse + rows[3].at;
    const int* const p0 = rows[0].placeOf;
    const int* const p1 = rows[1].placeOf;
    const int* const p2 = rows[2].placeOf;
    const int* const p3 = rows[3].placeOf;
    const double w0 = rows[0].weight, w1 = rows[1].weight, w2 = rows[2].weight, w3 = rows[3].weight;
    double st0 = st[0], st1 = st[1], st2 = st[2], st3 = st[3];
    for (int u = t + 4; u < m; ++u) {
        const double a0 = z0[Placed ? p0[u] : u];
        const double a1 = z1[Placed ? p1[u] : u];
        const double a2 = z2[Placed ? p2[u] : u];
        const double a3 = z3[Placed ? p3[u] : u];
        const double wu = weight[u];
        st0 += wu * a0;
        st1 += wu * a1;
        st2 += wu * a2;
        st3 += wu * a3;
        double su = sum[u];
        su += w0 * a0;
        su += w1 * a1;
        su += w2 * a2;
        su += w3 * a3;
        sum[u] = su;
    }
    st[0] = st0;
    st[1] = st1;
    st[2] = st2;
    st[3] = st3;
}

// The factor's supernodes as a tree: the parent of a supernode is the
// supernode of its last column's first row below the diagonal (that
// column's parent in the elimination tree), and every row of a supernode's
// columns lies in the supernode itself or in one of its ancestors.
struct SupernodeTree {
    SupernodeTree(const std::vector<int>& superFirst, const std::vector<int>& superOf,
                  const std::vector<int>& colStart, const std::vector<int>& rowIndex)
    {
        const int supernodes = static_cast<int>(superFirst.size()) - 1;
        const auto size = static_cast<std::size_t>(supernodes);
        std::vector<int> parent(size, -1);
        height.resize(size);
        work.resize(size);
        childStart.assign(size + 1, 0);
        for (int s = 0; s < supernodes; ++s) {
            const int f = superFirst[static_cast<std::size_t>(s)];
            const int last = superFirst[static_cast<std::size_t>(s + 1)] - 1;
            const int h = 1 + colStart[static_cast<std::size_t>(f + 1)] - colStart[static_cast<std::size_t>(f)];
            height[static_cast<std::size_t>(s)] = h;
            tallest = std::max(tallest, h);
            // Column c of the supernode has m = h - c - 1 rows below its
            // diagonal: m (m - 1) multiply-adds for its pairs, 2 m for the rest.
            double own = 0.0;
            for (int m = h - (last - f) - 1; m < h; ++m)
                own += static_cast<double>(m) * (m + 1);
            work[static_cast<std::size_t>(s)] = own;
            total += own;
            if (colStart[static_cast<std::size_t>(last)] < colStart[static_cast<std::size_t>(last + 1)]) {
                const int p = superOf[static_cast<std::size_t>(rowIndex[static_cast<std::size_t>(colStart[static_cast<std::size_t>(last)])])];
                parent[static_cast<std::size_t>(s)] = p;
                ++childStart[static_cast<std::size_t>(p + 1)];
            } else {
                roots.push_back(s);
            }
        }
        for (std::size_t s = 0; s < size; ++s)
            childStart[s + 1] += childStart[s];
        children.resize(static_cast<std::size_t>(childStart[size]));
        std::vector<int> fill(childStart.begin(), childStart.end() - 1);
        for (int s = 0; s < supernodes; ++s)
            if (const int p = parent[static_cast<std::size_t>(s)]; p >= 0)
                children[static_cast<std::size_t>(fill[static_cast<std::size_t>(p)]++)] = s;
        // A parent comes after its children.
        below = work;
        longest = work;
        for (int s = 0; s < supernodes; ++s)
            if (const int p = parent[static_cast<std::size_t>(s)]; p >= 0) {
                below[static_cast<std::size_t>(p)] += below[static_cast<std::size_t>(s)];
                longest[static_cast<std::size_t>(p)] = std::max(longest[static_cast<std::size_t>(p)],
                                                                work[static_cast<std::size_t>(p)] + longest[static_cast<std::size_t>(s)]);
            }
    }

    std::vector<int> height;      // rows of the supernode's first column, with itself
    std::vector<int> childStart;  // the children of s: children[childStart[s] .. childStart[s + 1])
    std::vector<int> children;
    std::vector<int> roots;
    std::vector<double> work;     // multiply-adds of the supernode's own columns
    std::vector<double> below;    // of its subtree
    std::vector<double> longest;  // of the longest path from it down to a leaf
    double total = 0.0;
    int tallest = 0;
};

// A subtree goes to one thread whole below 1/kSelectPiecesPerWorker of a
// worker's share of the work.
constexpr double kSelectPiecesPerWorker = 32.0;
// The places of the supernodes' rows are found in so many pieces a worker,
// each taking every so many supernodes in turn.
constexpr int kPlacePiecesAWorker = 4;

// Runs alone(worker, s) for every supernode s on `threads` threads, each
// after its parent's has returned: of the supernodes ready, the one with the
// longest path below it first; a subtree of less than `grain` multiply-adds
// whole on one thread, every supernode before its children. A supernode that
// `shared` takes is started by start(s) and done by every worker that finds
// it, through takePart(team) (see RedundancyFactor::takePartInTeam), before
// they take another.
template <class Team, class Alone, class Shared, class Start, class TakePart>
void runDownTheTree(const SupernodeTree& tree, int threads, double grain, const Alone& alone, const Shared& shared,
                    const Start& start, const TakePart& takePart)
{
    std::mutex lock;
    std::condition_variable readyOrDone;
    std::vector<int> ready(tree.roots);
    ready.reserve(tree.work.size());
    const auto shorter = [&](int a, int b) {
        return tree.longest[static_cast<std::size_t>(a)] < tree.longest[static_cast<std::size_t>(b)];
    };
    std::make_heap(ready.begin(), ready.end(), shorter);
    std::vector<std::pair<int, std::shared_ptr<Team>>> teams;  // started and not finished
    int open = static_cast<int>(ready.size());  // ready, running or in teams
    bool stopped = false;                      // a worker failed
    auto childrenReady = [&](int s) {
        for (int k = tree.childStart[static_cast<std::size_t>(s)]; k < tree.childStart[static_cast<std::size_t>(s + 1)]; ++k) {
            ready.push_back(tree.children[static_cast<std::size_t>(k)]);
            std::push_heap(ready.begin(), ready.end(), shorter);
            ++open;
        }
    };
    runOnWorkers(threads, threads, [&](int worker, int) {
        std::vector<int> subtree;
        subtree.reserve(tree.work.size());
        bool teamsIdle = false;  // the last look at the teams found nothing ready
        std::unique_lock<std::mutex> held(lock);
        try {
            for (;;) {
                readyOrDone.wait(held, [&] { return !ready.empty() || !teams.empty() || open == 0 || stopped; });
                if (open == 0 || stopped)
                    return;
                if (!teams.empty() && (ready.empty() || !teamsIdle)) {
                    bool any = false;
                    for (std::size_t k = 0; k < teams.size();) {
                        const auto [s, team] = teams[k];
                        held.unlock();
                        const int part = takePart(*team);
                        held.lock();
                        any = any || part >= 0;
                        if (part == 1) {
                            teams.erase(std::find_if(teams.begin(), teams.end(), [&](const auto& t) { return t.first == s; }));
                            --open;
                            childrenReady(s);
                            readyOrDone.notify_all();
                        } else {
                            ++k;
                        }
                    }
                    teamsIdle = !any;
                    if (teamsIdle && ready.empty()) {
                        held.unlock();
                        std::this_thread::yield();
                        held.lock();
                    }
                    continue;
                }
                teamsIdle = false;
                if (ready.empty())
                    continue;
                std::pop_heap(ready.begin(), ready.end(), shorter);
                const int s = ready.back();
                ready.pop_back();
                if (shared(s)) {
                    held.unlock();
                    std::shared_ptr<Team> team = start(s);
                    held.lock();
                    teams.emplace_back(s, std::move(team));
                    readyOrDone.notify_all();
                    continue;
                }
                const bool whole = tree.below[static_cast<std::size_t>(s)] < grain;
                held.unlock();
                if (whole) {
                    subtree.assign(1, s);
                    while (!subtree.empty()) {
                        const int x = subtree.back();
                        subtree.pop_back();
                        alone(worker, x);
                        for (int k = tree.childStart[static_cast<std::size_t>(x)]; k < tree.childStart[static_cast<std::size_t>(x + 1)]; ++k)
                            subtree.push_back(tree.children[static_cast<std::size_t>(k)]);
                    }
                } else {
                    alone(worker, s);
                }
                held.lock();
                --open;
                if (!whole)
                    childrenReady(s);
                readyOrDone.notify_all();
            }
        } catch (...) {
            if (!held.owns_lock())
                held.lock();
            stopped = true;
            readyOrDone.notify_all();
            throw;
        }
    });
}

}  // namespace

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

bool RedundancyFactor::selectedInverseComplete() const
{
    if (!valid_ || lowRank_ || sparseLowRank_)
        return false;
    if (!placed_)
        placeSupernodeRows();
    return selectedComplete_;
}

void RedundancyFactor::placeSupernodeRows(std::size_t sharedFrom) const
{
    // The rows of a supernode's columns are R, the rows of its first column
    // with that column itself: column j of it holds R from j's own place on.
    // So the place of a row of R in a column of the same supernode is its
    // place in R less the column's, and its place in a column of a supernode
    // further down follows from its place among that supernode's rows, found
    // here once for all columns of R's supernode. For the rows of R below the
    // supernode's own columns, grouped by the supernode T they are columns
    // of: the places in T's rows of R's rows from the group's first on (in
    // selectPlace_, at the group's base + that row's place in R; the base of
    // R[k] at selectRunBase_[selectRunStart_[s] + k - width]). A row that T
    // lacks leaves the selected inverse incomplete.
    placed_ = true;
    selectedComplete_ = true;
    findSupernodes();
    std::vector<int>& place = selectPlace_;
    std::vector<int>& runBase = selectRunBase_;
    std::vector<int>& runStart = selectRunStart_;
    const int supernodes = static_cast<int>(superFirst_.size()) - 1;
    // Where each supernode's places and bases go: their counts follow from
    // the groups alone, so the supernodes may then be placed in any order.
    std::vector<int> placeStart(static_cast<std::size_t>(supernodes + 1), 0);
    runStart.assign(static_cast<std::size_t>(supernodes + 1), 0);
    for (int s = 0; s < supernodes; ++s) {
        const int f = superFirst_[static_cast<std::size_t>(s)];
        const int width = superFirst_[static_cast<std::size_t>(s + 1)] - f;
        // R[k] = below[k - 1] for k >= 1.
        const int* below = rowIndex_.data() + colStart_[static_cast<std::size_t>(f)];
        const int height = 1 + colStart_[static_cast<std::size_t>(f + 1)] - colStart_[static_cast<std::size_t>(f)];
        int count = 0;
        for (int k = width; k < height;) {
            count += height - k;
            const int endT = superFirst_[static_cast<std::size_t>(superOf_[static_cast<std::size_t>(below[k - 1])] + 1)];
            while (k < height && below[k - 1] < endT)
                ++k;
        }
        runStart[static_cast<std::size_t>(s + 1)] = runStart[static_cast<std::size_t>(s)] + height - width;
        placeStart[static_cast<std::size_t>(s + 1)] = placeStart[static_cast<std::size_t>(s)] + count;
    }
    place.resize(static_cast<std::size_t>(placeStart.back()));
    runBase.resize(static_cast<std::size_t>(runStart.back()));
    // False where a row of the supernode lacks in the supernode below it.
    auto placeRows = [&](int s) {
        const int f = superFirst_[static_cast<std::size_t>(s)];
        const int width = superFirst_[static_cast<std::size_t>(s + 1)] - f;
        const int* below = rowIndex_.data() + colStart_[static_cast<std::size_t>(f)];
        const int height = 1 + colStart_[static_cast<std::size_t>(f + 1)] - colStart_[static_cast<std::size_t>(f)];
        const int runs = runStart[static_cast<std::size_t>(s)];
        int placed = placeStart[static_cast<std::size_t>(s)];
        for (int k = width; k < height;) {
            const int t = superOf_[static_cast<std::size_t>(below[k - 1])];
            const int first = superFirst_[static_cast<std::size_t>(t)];
            const int* rowsT = rowIndex_.data() + colStart_[static_cast<std::size_t>(first)];
            const int heightT = 1 + colStart_[static_cast<std::size_t>(first + 1)] - colStart_[static_cast<std::size_t>(first)];
            const int base = placed - k;
            int q = below[k - 1] - first;
            for (int r = k; r < height; ++r) {
                const int wanted = below[r - 1];
                while (q < heightT && (q == 0 ? first : rowsT[q - 1]) < wanted)
                    ++q;
                if (q == heightT || (q == 0 ? first : rowsT[q - 1]) != wanted)
                    return false;
                place[static_cast<std::size_t>(placed++)] = q;
            }
            const int endT = superFirst_[static_cast<std::size_t>(t + 1)];
            for (; k < height && below[k - 1] < endT; ++k)
                runBase[static_cast<std::size_t>(runs + k - width)] = base;
        }
        return true;
    };
    const int pieces = std::min(supernodes, kPlacePiecesAWorker * workers_);
    if (workers_ == 1 || rowIndex_.size() < sharedFrom || pieces < 2) {
        for (int s = 0; s < supernodes; ++s)
            if (!placeRows(s)) {
                selectedComplete_ = false;
                return;
            }
        return;
    }
    std::vector<char> complete(static_cast<std::size_t>(pieces), 1);
    runOnWorkers(workers_, pieces, [&](int, int piece) {
        for (int s = piece; s < supernodes && complete[static_cast<std::size_t>(piece)]; s += pieces)
            complete[static_cast<std::size_t>(piece)] = placeRows(s) ? 1 : 0;
    });
    selectedComplete_ = std::find(complete.begin(), complete.end(), 0) == complete.end();
}

void RedundancyFactor::startSelectedInverse(BesideTask& task) const
{
    if (valid_ && !lowRank_ && !sparseLowRank_ && !selected_ && workers_ > 1 && lower_.size() >= kPlaceSharedFrom)
        task.start([this] { selectInverse(); });
}

void RedundancyFactor::selectInverse(double sharedFrom, double teamShare, double denseFrom) const
{
    // Z = P^-1 on the pattern of the factor, column by column from the last:
    // Z(r, j) = -sum over k of Z(r, k) L(k, j) / L(j, j) for the rows r, k of
    // column j. Every pair of those rows is in the pattern of the column of
    // the smaller one (placeSupernodeRows finds where). A column reads only
    // the columns of its rows, its ancestors in the elimination tree, so a
    // supernode's columns may follow as soon as its parent's are done, and
    // supernodes of disjoint subtrees may run on threads of their own: every
    // column's sums are the same, in the same order, whenever it runs.
    selected_ = true;
    const int n = order_;
    // The zeros go to new storage most of the time: its pages, touched for
    // the first time, take longer than the rest of the setting up, and for a
    // large factor they are touched beside it.
    BesideTask zeros;
    zeros.start([this] { inverseLower_.assign(lower_.size(), 0.0); },
                workers_ > 1 && lower_.size() >= kPlaceSharedFrom);
    inverseDiagonal_.assign(static_cast<std::size_t>(n), 0.0);
    if (!placed_)
        placeSupernodeRows();
    if (!selectedComplete_) {
        zeros.wait();
        return;
    }
    const int supernodes = static_cast<int>(superFirst_.size()) - 1;
    const SupernodeTree tree(superFirst_, superOf_, colStart_, rowIndex_);
    zeros.wait();
    auto dense = [&](int s) {
        return denseSupernodePays(superFirst_[static_cast<std::size_t>(s + 1)] - superFirst_[static_cast<std::size_t>(s)],
                                  tree.height[static_cast<std::size_t>(s)], tree.work[static_cast<std::size_t>(s)],
                                  denseFrom);
    };
    auto columnsOf = [&](int s, SelectScratch& scratch) {
        if (dense(s)) {
            selectSupernodeDense(s, tree.height[static_cast<std::size_t>(s)]);
            return;
        }
        const int width = superFirst_[static_cast<std::size_t>(s + 1)] - superFirst_[static_cast<std::size_t>(s)];
        for (int c = width - 1; c >= 0; --c)
            selectColumn(s, tree.height[static_cast<std::size_t>(s)], c, scratch);
    };
    const int threads = tree.total >= sharedFrom ? workers_ : 1;
    std::vector<SelectScratch> scratch(static_cast<std::size_t>(threads));
    for (SelectScratch& own : scratch) {
        own.weight.reserve(static_cast<std::size_t>(tree.tallest));
        own.sum.reserve(static_cast<std::size_t>(tree.tallest));
    }
    if (threads == 1) {
        for (int s = supernodes - 1; s >= 0; --s)
            columnsOf(s, scratch[0]);
        return;
    }
    runDownTheTree<RowTeam>(
        tree, threads, tree.total / (kSelectPiecesPerWorker * threads),
        [&](int worker, int s) { columnsOf(s, scratch[static_cast<std::size_t>(worker)]); },
        [&](int s) {
            return !dense(s) && tree.work[static_cast<std::size_t>(s)] >= teamShare * tree.total &&
                   teamPays(tree.height[static_cast<std::size_t>(s)]);
        },
        [&](int s) { return startTeam(s, tree.height[static_cast<std::size_t>(s)]); },
        [&](RowTeam& team) { return takePartInTeam(team); });
}

void RedundancyFactor::selectColumn(int s, int height, int c, SelectScratch& scratch) const
{
    // Column j = f + c of supernode s, whose rows R (`below`, with the
    // supernode's first column) are `height`; selectPlace_ and
    // selectRunBase_ hold the places of R's rows past the supernode.
    const int f = superFirst_[static_cast<std::size_t>(s)];
    const int width = superFirst_[static_cast<std::size_t>(s + 1)] - f;
    const int* below = rowIndex_.data() + colStart_[static_cast<std::size_t>(f)];
    const std::vector<int>& place = selectPlace_;
    const int* const runBase = selectRunBase_.data() + selectRunStart_[static_cast<std::size_t>(s)];
    std::vector<double>& weight = scratch.weight;
    std::vector<double>& sum = scratch.sum;
    const int j = f + c;
    const int b = colStart_[static_cast<std::size_t>(j)];
    const int m = height - c - 1;
    const double d = diagonal_[static_cast<std::size_t>(j)];
    weight.resize(static_cast<std::size_t>(m));
    sum.assign(static_cast<std::size_t>(m), 0.0);
    for (int t = 0; t < m; ++t)
        weight[static_cast<std::size_t>(t)] = lower_[static_cast<std::size_t>(b + t)] / d;
    // Row t of column j is R[k], k = c + 1 + t, column i of the
    // factor; row u of column j, R[c + 1 + u], lies in column i at
    // `at` plus u (rows of R's own supernode) or plus its place among
    // the rows of i's supernode (`placeOf`).
    auto rowAt = [&](int of, RowOfColumn& row) {
        const int k = c + 1 + of;
        row.weight = weight[static_cast<std::size_t>(of)];
        if (k < width) {
            const int i = f + k;
            row.diagonal = inverseDiagonal_[static_cast<std::size_t>(i)];
            row.at = colStart_[static_cast<std::size_t>(i)] - k - 1 + c + 1;
            row.placeOf = nullptr;
        } else {
            const int i = below[k - 1];
            row.diagonal = inverseDiagonal_[static_cast<std::size_t>(i)];
            row.at = colStart_[static_cast<std::size_t>(i)] -
                     (i - superFirst_[static_cast<std::size_t>(superOf_[static_cast<std::size_t>(i)])]) - 1;
            row.placeOf = place.data() + runBase[k - width] + c + 1;
        }
    };
    // Rows taken together each keep their own sum st in the order of
    // u, and every sum[u] takes row t's term before row t + 1's, as
    // one row after the other would.
    double* const inverse = inverseLower_.data();
    const double* const w = weight.data();
    double* const sums = sum.data();
    int t = 0;
    // Four rows at a time while they are columns of R's own
    // supernode, then two (the rows around its end), then four past it.
    auto takeFour = [&](auto placed) {
        RowOfColumn rows[4];
        double st[4];
        for (int r = 0; r < 4; ++r) {
            rowAt(t + r, rows[r]);
            st[r] = rows[r].weight * rows[r].diagonal;
        }
        fourRows<decltype(placed)::value>(inverse, w, sums, t, m, rows, st);
        for (int r = 0; r < 4; ++r) {
            sums[t + r] += st[r];
            inverse[b + t + r] = -sums[t + r];
        }
        t += 4;
    };
    auto takeTwo = [&] {
        RowOfColumn first, second;
        rowAt(t, first);
        rowAt(t + 1, second);
        double st = first.weight * first.diagonal;
        const double z = inverse[first.place(t + 1)];
        st += w[t + 1] * z;
        sums[t + 1] += first.weight * z;
        double st2 = second.weight * second.diagonal;
        if (first.placeOf && second.placeOf)
            twoRows<true, true>(inverse, w, sums, t + 2, m, first, second, st, st2);
        else if (first.placeOf)
            twoRows<true, false>(inverse, w, sums, t + 2, m, first, second, st, st2);
        else if (second.placeOf)
            twoRows<false, true>(inverse, w, sums, t + 2, m, first, second, st, st2);
        else
            twoRows<false, false>(inverse, w, sums, t + 2, m, first, second, st, st2);
        sums[t] += st;
        inverse[b + t] = -sums[t];
        sums[t + 1] += st2;
        inverse[b + t + 1] = -sums[t + 1];
        t += 2;
    };
    while (t + 3 < m && c + 4 + t < width)
        takeFour(std::false_type{});
    while (t + 1 < m && c + 1 + t < width)
        takeTwo();
    while (t + 3 < m)
        takeFour(std::true_type{});
    while (t + 1 < m)
        takeTwo();
    if (t < m) {
        RowOfColumn row;
        rowAt(t, row);
        sums[t] += row.weight * row.diagonal;
        inverse[b + t] = -sums[t];
    }
    double z = 1.0 / (d * d);
    for (int t = 0; t < m; ++t)
        z -= weight[static_cast<std::size_t>(t)] * inverseLower_[static_cast<std::size_t>(b + t)];
    inverseDiagonal_[static_cast<std::size_t>(j)] = z;
}

}  // namespace voran::engine
