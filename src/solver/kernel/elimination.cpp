#include "solver/kernel/elimination.h"

#include "solver/kernel/parallel_work.h"
#include "solver/kernel/pivot_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace voran::engine {

namespace {

using ColumnRows = SegmentStore<int>;

// Free places given to every row and every column's list as it enters its
// store, for its first fill-in.
constexpr std::size_t kSlack = 2;

double largestMagnitude(std::span<const SparseEntry> row)
{
    double m = -1.0;
    for (const SparseEntry& e : row)
        m = std::max(m, std::fabs(e.value));
    return m;
}

// The rule of an update old - f * pivot: true when the entry is removed.
bool cancels(double oldValue, double newValue, double epsA, double epsR)
{
    double a = std::fabs(newValue);
    return std::fabs(oldValue) * epsR - a >= epsA || a - epsA <= -epsA;
}

// One side of the system (the X or the Y entries) with its column lists.
struct Side {
    RowStore& rows;
    ColumnRows& columnRows;
    std::int64_t& entries;
    std::int64_t& peak;
    // The entries that the row operations read and write, both sides.
    std::int64_t& merged;
    // The sparse pivot order while it pivots on this side.
    SparsePivotSearch* sparse;
};

// target -= f * pivot over the entries of one side; returns the largest
// magnitude left in the target row (-1 when it is empty). The side is taken
// by reference: copied into the call, its four references went through the
// stack and back on every row of a long column.
double reduceRow(const Side& side, int target, int pivot, double f, double epsA, double epsR, SparseRow& merged)
{
    const std::span<const SparseEntry> p = side.rows[static_cast<std::size_t>(pivot)];
    const std::span<const SparseEntry> t = side.rows[static_cast<std::size_t>(target)];
    // The merged row is written into the scratch row, which only grows, and
    // copied back into the target's slot (a row that grows moves within the
    // store, which keeps its block between eliminations).
    const std::size_t need = t.size() + p.size();
    side.merged += static_cast<std::int64_t>(need);
    if (merged.size() < need)
        merged.resize(std::max(need, 2 * merged.size()));
    SparseEntry* const begin = merged.data();
    SparseEntry* out = begin;
    double largest = -1.0;
    const SparseEntry* ti = t.data();
    const SparseEntry* const tEnd = ti + t.size();
    const SparseEntry* pi = p.data();
    const SparseEntry* const pEnd = pi + p.size();
    std::int64_t entries = side.entries;
    std::int64_t peak = side.peak;
    auto keep = [&](int column, double value) {
        out->column = column;
        out->value = value;
        ++out;
        largest = std::max(largest, std::fabs(value));
    };
    auto fill = [&](int column, double value) {
        if (std::fabs(value) - epsA > -epsA) {
            keep(column, value);
            side.columnRows.push_back(static_cast<std::size_t>(column), target);
            peak = std::max(peak, ++entries);
            if (side.sparse)
                side.sparse->filled(column, target);
        }
    };
    while (ti != tEnd && pi != pEnd) {
        if (ti->column < pi->column) {
            keep(ti->column, ti->value);
            ++ti;
        } else if (pi->column < ti->column) {
            fill(pi->column, -f * pi->value);
            ++pi;
        } else {
            const double updated = ti->value - f * pi->value;
            if (cancels(ti->value, updated, epsA, epsR)) {
                --entries;
                if (side.sparse)
                    side.sparse->cancelled(ti->column);
            } else {
                keep(ti->column, updated);
                if (side.sparse)
                    side.sparse->changed(ti->column);
            }
            ++ti;
            ++pi;
        }
    }
    for (; ti != tEnd; ++ti)
        keep(ti->column, ti->value);
    for (; pi != pEnd; ++pi)
        fill(pi->column, -f * pi->value);
    side.entries = entries;
    side.peak = peak;
    side.rows.assign(static_cast<std::size_t>(target), begin, static_cast<std::size_t>(out - begin));
    return largest;
}

// What an elimination in the default order and the sparse order's beside
// it (eliminateInOrderThatFillsLess with two workers) tell each other: the
// sparse order's work once it is known, and that the default order stood
// and the sparse one is not needed.
struct BesideBudget {
    std::atomic<std::int64_t> sparseWork {std::numeric_limits<std::int64_t>::max()};
    std::atomic<bool> sparseNotNeeded {false};
};

class Eliminator {
public:
    Eliminator(EliminatedSystem& s, EliminationWorkspace& w, double epsA, double epsR, PivotOrder order,
               std::int64_t entryBudget = std::numeric_limits<std::int64_t>::max(),
               EliminatedForm form = EliminatedForm::Whole)
        : s_(s), w_(w), epsA_(epsA), epsR_(epsR), sparse_(order == PivotOrder::Sparse), entryBudget_(entryBudget),
          classificationOnly_(form == EliminatedForm::Classification)
    {
    }

    void run();
    // True when the elimination stopped since its row operations merged
    // more entries than its budget; its rows are then left in the workspace.
    bool overBudget() const { return overBudget_; }
    // In the default order, beside the sparse order's elimination: the
    // budget passed, it goes on until it passes the sparse order's work too.
    void runBesideSparse(const BesideBudget& beside) { sparseWork_ = &beside.sparseWork; }
    // In the default order, with the sparse order's elimination made when
    // needed: the budget passed, `sparseWork` gives that order's work (it is
    // asked once) and the elimination goes on until it passes that too.
    void continueUpTo(std::function<std::int64_t()> sparseWork) { askSparseWork_ = std::move(sparseWork); }
    // It stops, unfinished, once `stop` turns true (on another thread).
    void stopWhen(const std::atomic<bool>& stop) { notNeeded_ = &stop; }
    // The merged entries when the budget was last looked at: the
    // elimination stays within a budget of this many or more.
    std::int64_t checkedWork() const { return checkedWork_; }

private:
    enum class Pivoting { None, Unmeasured, Measured };

    Side xSide() { return {w_.xRows, w_.xColumnRows, xEntries_, s_.peakMeasuredEntries, s_.mergedEntries,
                sparseOn(Pivoting::Measured)}; }
    Side ySide()
    {
        return {w_.yRows, w_.yColumnRows, yEntries_, s_.peakUnmeasuredEntries, s_.mergedEntries,
                sparseOn(Pivoting::Unmeasured)};
    }
    SparsePivotSearch* sparseOn(Pivoting side) { return sparse_ && pivoting_ == side ? &w_.sparse : nullptr; }

    // Copies the system's rows into the workspace's stores and back.
    void loadRows();
    void storeRows();
    void buildColumnLists();
    // Finds the pivot in rows from..E-1 of one side; false when none qualifies.
    bool findPivot(PivotSearch& search, int from, const RowStore& rows,
                   const std::vector<int>& columnPosition, int& rowPos, int& colPos) const;
    // The pivot of the order in use, as positions.
    bool choosePivot(PivotSearch& search, int from, const RowStore& rows,
                     const std::vector<int>& columnPosition, int& rowPos, int& colPos);
    // Starts the sparse order's phase on one side (nothing with the default order).
    void startSparse(Pivoting side, int from);
    void swapRows(int a, int b);
    void swapYColumns(int a, int b);
    void swapXColumns(int a, int b);
    void divideRow(int equation, double pivot, bool withUnmeasured);
    // Removes `column` of `side` from the rows at positions from..to-1 but
    // `pivotRow`, keeping the column's other rows listed; with a search, the
    // rows reduced get their magnitude updated there.
    void clearColumn(bool unmeasuredColumn, int column, int pivotRow, PivotSearch* search, int from, int to);
    void eliminateUnmeasured();
    void reduceMeasured();
    void orderObservableRows();
    void moveNonRedundantColumnsLast();

    EliminatedSystem& s_;
    EliminationWorkspace& w_;
    double epsA_;
    double epsR_;
    std::int64_t xEntries_ = 0;
    std::int64_t yEntries_ = 0;
    const bool sparse_;
    const std::int64_t entryBudget_;
    const bool classificationOnly_;
    bool overBudget_ = false;
    const std::atomic<std::int64_t>* sparseWork_ = nullptr;
    std::function<std::int64_t()> askSparseWork_;
    std::optional<std::int64_t> askedSparseWork_;
    const std::atomic<bool>* notNeeded_ = nullptr;
    std::int64_t checkedWork_ = 0;
    Pivoting pivoting_ = Pivoting::None;

    bool pastBudget()
    {
        if (overBudget_)
            return true;
        const std::int64_t merged = s_.mergedEntries;
        checkedWork_ = merged;
        bool over = merged > entryBudget_;
        if (over && askSparseWork_) {
            if (!askedSparseWork_)
                askedSparseWork_ = askSparseWork_();
            over = merged > *askedSparseWork_;
        }
        if (over && sparseWork_)
            over = merged > sparseWork_->load(std::memory_order_acquire);
        if (!over && notNeeded_)
            over = notNeeded_->load(std::memory_order_relaxed);
        overBudget_ = over;
        return overBudget_;
    }
};

void Eliminator::loadRows()
{
    auto load = [](const std::vector<SparseRow>& rows, RowStore& store) {
        // Room for the fill-in of the rows before the store must be repacked.
        std::size_t total = 0;
        for (const SparseRow& row : rows)
            total += row.size() + kSlack;
        store.reset(rows.size(), 2 * total);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            store.reserve(r, rows[r].size() + kSlack);
            store.assign(r, rows[r].data(), rows[r].size());
        }
    };
    load(s_.xRows, w_.xRows);
    load(s_.yRows, w_.yRows);
}

void Eliminator::storeRows()
{
    auto store = [](const RowStore& from, std::vector<SparseRow>& rows) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r].assign(from[r].begin(), from[r].end());
    };
    store(w_.xRows, s_.xRows);
    store(w_.yRows, s_.yRows);
}

void Eliminator::buildColumnLists()
{
    auto build = [&](const RowStore& rows, ColumnRows& lists, int columns, std::int64_t& count) {
        // Every list gets its slot in column order, with room for a fill-in
        // or two.
        std::vector<int>& counts = w_.columnCounts;
        counts.assign(static_cast<std::size_t>(columns), 0);
        count = 0;
        for (std::size_t r = 0; r < rows.count(); ++r) {
            for (const SparseEntry& e : rows[r])
                ++counts[static_cast<std::size_t>(e.column)];
            count += static_cast<std::int64_t>(rows.size(r));
        }
        lists.reset(counts, kSlack);
        for (std::size_t r = 0; r < rows.count(); ++r)
            for (const SparseEntry& e : rows[r])
                lists.push_back(static_cast<std::size_t>(e.column), static_cast<int>(r));
    };
    build(w_.xRows, w_.xColumnRows, s_.measuredCount, xEntries_);
    build(w_.yRows, w_.yColumnRows, s_.unmeasuredCount, yEntries_);
    s_.peakMeasuredEntries = xEntries_;
    s_.peakUnmeasuredEntries = yEntries_;
    w_.stamp.assign(static_cast<std::size_t>(s_.equationCount), 0u);
    w_.currentStamp = 0;
}

bool Eliminator::findPivot(PivotSearch& search, int from, const RowStore& rows,
                           const std::vector<int>& columnPosition, int& rowPos, int& colPos) const
{
    const double largest = search.largest();
    if (!(largest - epsA_ >= epsA_))
        return false;
    // Candidates: magnitudes within epsA of the largest that reach 2 epsA.
    auto candidate = [&](double a) { return largest - a < epsA_ && a - epsA_ >= epsA_; };
    for (int p = search.firstNear(from, largest, epsA_); p >= 0; p = search.firstNear(p + 1, largest, epsA_)) {
        int best = -1;
        for (const SparseEntry& e : rows[static_cast<std::size_t>(s_.rowEquation[p])]) {
            int pos = columnPosition[static_cast<std::size_t>(e.column)];
            if (candidate(std::fabs(e.value)) && (best < 0 || pos < best))
                best = pos;
        }
        if (best >= 0) {
            rowPos = p;
            colPos = best;
            return true;
        }
    }
    return false;
}

bool Eliminator::choosePivot(PivotSearch& search, int from, const RowStore& rows,
                             const std::vector<int>& columnPosition, int& rowPos, int& colPos)
{
    if (!sparse_)
        return findPivot(search, from, rows, columnPosition, rowPos, colPos);
    int equation = 0, column = 0;
    if (!w_.sparse.find(from, equation, column))
        return false;
    rowPos = s_.rowPosition[static_cast<std::size_t>(equation)];
    colPos = columnPosition[static_cast<std::size_t>(column)];
    return true;
}

void Eliminator::startSparse(Pivoting side, int from)
{
    pivoting_ = side;
    if (!sparse_ || side == Pivoting::None)
        return;
    const bool unmeasured = side == Pivoting::Unmeasured;
    SparsePivotView view;
    view.rows = unmeasured ? &w_.yRows : &w_.xRows;
    // Eliminating a Y column carries the pivot row's X entries into the rows
    // it reduces, so they count in the row's length.
    view.otherRows = unmeasured ? &w_.xRows : nullptr;
    view.rowPosition = &s_.rowPosition;
    view.columnPosition = unmeasured ? &s_.yPosition : &s_.xPosition;
    w_.sparse.start(view, s_.rowEquation, from, s_.equationCount, unmeasured ? s_.unmeasuredCount : s_.measuredCount,
                    epsA_);
}

void Eliminator::swapRows(int a, int b)
{
    if (a == b)
        return;
    std::swap(s_.rowEquation[a], s_.rowEquation[b]);
    s_.rowPosition[static_cast<std::size_t>(s_.rowEquation[a])] = a;
    s_.rowPosition[static_cast<std::size_t>(s_.rowEquation[b])] = b;
}

void Eliminator::swapYColumns(int a, int b)
{
    if (a == b)
        return;
    std::swap(s_.columnY[a], s_.columnY[b]);
    s_.yPosition[static_cast<std::size_t>(s_.columnY[a])] = a;
    s_.yPosition[static_cast<std::size_t>(s_.columnY[b])] = b;
}

void Eliminator::swapXColumns(int a, int b)
{
    if (a == b)
        return;
    std::swap(s_.columnX[a], s_.columnX[b]);
    s_.xPosition[static_cast<std::size_t>(s_.columnX[a])] = a;
    s_.xPosition[static_cast<std::size_t>(s_.columnX[b])] = b;
}

void Eliminator::divideRow(int equation, double pivot, bool withUnmeasured)
{
    auto divide = [&](RowStore& rows) {
        SparseEntry* const e = rows.data(static_cast<std::size_t>(equation));
        for (std::size_t i = 0; i < rows.size(static_cast<std::size_t>(equation)); ++i)
            e[i].value /= pivot;
    };
    if (withUnmeasured)
        divide(w_.yRows);
    divide(w_.xRows);
    s_.rhs[static_cast<std::size_t>(equation)] /= pivot;
}

void Eliminator::clearColumn(bool unmeasuredColumn, int column, int pivotRow, PivotSearch* search, int from, int to)
{
    ColumnRows& lists = unmeasuredColumn ? w_.yColumnRows : w_.xColumnRows;
    const RowStore& rows = unmeasuredColumn ? w_.yRows : w_.xRows;
    if (++w_.currentStamp == 0) {
        std::fill(w_.stamp.begin(), w_.stamp.end(), 0u);
        w_.currentStamp = 1;
    }
    // The list is read by index and kept in place: reducing rows never adds
    // this column again, but may move the lists of other columns and with
    // them this one.
    const std::size_t list = static_cast<std::size_t>(column);
    const std::size_t listed = lists.size(list);
    const Side x = xSide();
    const Side y = ySide();
    const double pivotRhs = s_.rhs[static_cast<std::size_t>(pivotRow)];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < listed; ++i) {
        const int row = lists.data(list)[i];
        if (w_.stamp[static_cast<std::size_t>(row)] == w_.currentStamp)
            continue;
        w_.stamp[static_cast<std::size_t>(row)] = w_.currentStamp;
        // A row outside the range stays listed without a look into it (its
        // entry may have cancelled: the clearing of the rows above then skips
        // it); reading every such row cost a cache miss each.
        const int pos = s_.rowPosition[static_cast<std::size_t>(row)];
        if (row == pivotRow || pos < from || pos >= to) {
            lists.data(list)[kept++] = row;
            continue;
        }
        const SparseEntry* e = findEntry(rows[static_cast<std::size_t>(row)], column);
        if (!e)
            continue;
        const double f = e->value;
        double largest;
        if (unmeasuredColumn) {
            largest = reduceRow(y, row, pivotRow, f, epsA_, epsR_, w_.merged);
            // The rows above an unmeasured pivot (search == nullptr) are
            // unmeasured pivots' rows: their X entries do not classify.
            if (search || !classificationOnly_)
                reduceRow(x, row, pivotRow, f, epsA_, epsR_, w_.merged);
        } else {
            largest = reduceRow(x, row, pivotRow, f, epsA_, epsR_, w_.merged);
        }
        s_.rhs[static_cast<std::size_t>(row)] -= f * pivotRhs;
        if (search && sparse_)
            w_.sparse.reduced(row, largest);
        else if (search)
            search->set(pos, largest);
    }
    lists.truncate(list, kept);
}

void Eliminator::eliminateUnmeasured()
{
    const int rows = s_.equationCount;
    if (s_.unmeasuredCount < 1 || rows < 1)
        return;
    PivotSearch search(w_.tree, rows);
    // The sparse order keeps its own row magnitudes; the tree serves the
    // default order alone.
    if (!sparse_)
        for (int p = 0; p < rows; ++p)
            search.set(p, largestMagnitude(w_.yRows[static_cast<std::size_t>(s_.rowEquation[p])]));
    startSparse(Pivoting::Unmeasured, 0);
    for (int k = 0;; ++k) {
        int p = 0, q = 0;
        if (!choosePivot(search, k, w_.yRows, s_.yPosition, p, q))
            break;
        if (!sparse_) {
            const double movedMagnitude = search.at(k);
            search.set(p, movedMagnitude);
            search.set(k, -1.0);
        }
        swapRows(k, p);
        swapYColumns(k, q);
        const int pivotRow = s_.rowEquation[k];
        const int column = s_.columnY[k];
        if (sparse_)
            w_.sparse.pivoted(pivotRow, column);
        divideRow(pivotRow, entryValue(w_.yRows[static_cast<std::size_t>(pivotRow)], column), true);
        clearColumn(true, column, pivotRow, &search, k + 1, rows);
        if (sparse_)
            w_.sparse.cleared(pivotRow);
        s_.reducedEquationCount = k + 1;
        if (pastBudget())
            return;
        if (k + 1 == rows || k + 1 == s_.unmeasuredCount)
            break;
    }
    startSparse(Pivoting::None, 0);
    // Back substitution: each pivot column leaves the rows above its pivot,
    // the last first, so that every row is reduced by finished rows only.
    for (int k = s_.reducedEquationCount - 1; k > 0 && !pastBudget(); --k)
        clearColumn(true, s_.columnY[k], s_.rowEquation[k], nullptr, 0, k);
}

void Eliminator::reduceMeasured()
{
    const int rows = s_.equationCount;
    const int first = s_.reducedEquationCount;
    if (s_.measuredCount < 1 || first >= rows)
        return;
    PivotSearch search(w_.tree, rows);
    // The sparse order keeps its own row magnitudes; the tree serves the
    // default order alone.
    if (!sparse_)
        for (int p = first; p < rows; ++p)
            search.set(p, largestMagnitude(w_.xRows[static_cast<std::size_t>(s_.rowEquation[p])]));
    startSparse(Pivoting::Measured, first);
    for (int v = 0;; ++v) {
        const int r = first + v;
        int p = 0, q = 0;
        if (!choosePivot(search, r, w_.xRows, s_.xPosition, p, q))
            break;
        if (!sparse_) {
            const double movedMagnitude = search.at(r);
            search.set(p, movedMagnitude);
            search.set(r, -1.0);
        }
        swapRows(r, p);
        swapXColumns(v, q);
        const int pivotRow = s_.rowEquation[r];
        const int column = s_.columnX[v];
        if (sparse_)
            w_.sparse.pivoted(pivotRow, column);
        divideRow(pivotRow, entryValue(w_.xRows[static_cast<std::size_t>(pivotRow)], column), false);
        clearColumn(false, column, pivotRow, &search, r + 1, rows);
        if (sparse_)
            w_.sparse.cleared(pivotRow);
        s_.redundancy = v + 1;
        if (pastBudget())
            return;
        if (r + 1 == rows || v + 1 == s_.measuredCount)
            break;
    }
    startSparse(Pivoting::None, 0);
    // Back substitution, into the rows of the unmeasured pivots as well. The
    // classification alone needs none: the columns that occur in the
    // redundancy rows are the same before it, since the lowest row holding
    // a column is reduced only by rows below it, which do not hold it.
    if (classificationOnly_)
        return;
    for (int v = s_.redundancy - 1; v >= 0 && !pastBudget(); --v)
        clearColumn(false, s_.columnX[v], s_.rowEquation[first + v], nullptr, 0, first + v);
}

void Eliminator::orderObservableRows()
{
    const int reduced = s_.reducedEquationCount;
    if (s_.unmeasuredCount < 1)
        return;
    if (reduced >= s_.unmeasuredCount) {
        s_.observableCount = s_.unmeasuredCount;
        return;
    }
    std::vector<int> observable;
    for (int i = 0; i < reduced; ++i) {
        bool free = false;
        for (const SparseEntry& e : s_.yRowAt(i))
            if (s_.yPosition[static_cast<std::size_t>(e.column)] >= reduced) {
                free = true;
                break;
            }
        if (!free)
            observable.push_back(i);
    }
    for (int q = 0; q < static_cast<int>(observable.size()); ++q) {
        swapRows(q, observable[static_cast<std::size_t>(q)]);
        swapYColumns(q, observable[static_cast<std::size_t>(q)]);
    }
    s_.observableCount = static_cast<int>(observable.size());
}

void Eliminator::moveNonRedundantColumnsLast()
{
    const int m = s_.measuredCount;
    const int v = s_.redundancy;
    if (v == 0) {
        s_.nonRedundantCount = m;
        return;
    }
    if (v >= m) {
        s_.nonRedundantCount = 0;
        return;
    }
    w_.mark.assign(static_cast<std::size_t>(m), 0);
    for (int i = 0; i < v; ++i)
        for (const SparseEntry& e : s_.xRowAt(s_.reducedEquationCount + i))
            w_.mark[static_cast<std::size_t>(e.column)] = 1;
    int count = 0;
    for (int c = m - 1; c >= v; --c) {
        if (w_.mark[static_cast<std::size_t>(s_.columnX[c])])
            continue;
        ++count;
        swapXColumns(c, m - count);
    }
    s_.nonRedundantCount = count;
}

void Eliminator::run()
{
    loadRows();
    buildColumnLists();
    eliminateUnmeasured();
    if (overBudget_)
        return;
    reduceMeasured();
    if (overBudget_)
        return;
    storeRows();
    orderObservableRows();
    moveNonRedundantColumnsLast();
    s_.reserveRhs.resize(static_cast<std::size_t>(s_.equationCount));
    for (int p = 0; p < s_.equationCount; ++p)
        s_.reserveRhs[static_cast<std::size_t>(p)] = s_.rhsAt(p);
}

std::vector<SparseRow> emptyRowsWithRoomOf(const std::vector<SparseRow>& rows)
{
    std::vector<SparseRow> empty(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        empty[r].reserve(rows[r].size());
    return empty;
}

std::vector<int> identity(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i;
    return v;
}

// Takes the rows of `jacobian` into `out`, unreduced. With `recycle` the rows
// of the previous system become the row storage of the next assembly;
// without it (a copy that no assembly fills again) they are let go.
void loadSystem(SparseJacobian& jacobian, EliminatedSystem& out, bool recycle = true)
{
    std::vector<SparseRow> previousX = std::move(out.xRows);
    std::vector<SparseRow> previousY = std::move(out.yRows);
    out = EliminatedSystem{};
    out.equationCount = jacobian.rowCount();
    out.measuredCount = jacobian.measuredCount();
    out.unmeasuredCount = jacobian.unmeasuredCount();
    out.rhs = jacobian.residuals();
    out.xRows = jacobian.takeMeasuredRows();
    out.yRows = jacobian.takeUnmeasuredRows();
    if (recycle) {
        // The first system of a run leaves no rows behind: the next assembly
        // gets rows with room for as many entries as these, each allocated
        // once.
        if (previousX.empty())
            previousX = emptyRowsWithRoomOf(out.xRows);
        if (previousY.empty())
            previousY = emptyRowsWithRoomOf(out.yRows);
        jacobian.recycleRows(std::move(previousX), std::move(previousY));
    }
    out.columnX = identity(out.measuredCount);
    out.xPosition = out.columnX;
    out.columnY = identity(out.unmeasuredCount);
    out.yPosition = out.columnY;
    out.rowEquation = identity(out.equationCount);
    out.rowPosition = out.rowEquation;
}

}  // namespace

KernelStatus eliminate(SparseJacobian&& jacobian, double epsA, double epsR, EliminatedSystem& out,
                       EliminationWorkspace& work, PivotOrder order, EliminatedForm form)
{
    if (KernelStatus s = jacobian.finish(epsA); s != KernelStatus::Ok)
        return s;
    loadSystem(jacobian, out);
    Eliminator(out, work, epsA, epsR, order, std::numeric_limits<std::int64_t>::max(), form).run();
    return KernelStatus::Ok;
}

KernelStatus eliminate(const SparseJacobian& jacobian, double epsA, double epsR, EliminatedSystem& out,
                       EliminationWorkspace& work, PivotOrder order, EliminatedForm form)
{
    SparseJacobian rows = jacobian;
    if (KernelStatus s = rows.finish(epsA); s != KernelStatus::Ok)
        return s;
    loadSystem(rows, out, false);
    Eliminator(out, work, epsA, epsR, order, std::numeric_limits<std::int64_t>::max(), form).run();
    return KernelStatus::Ok;
}

KernelStatus eliminateUnlessStopped(SparseJacobian&& jacobian, double epsA, double epsR, EliminatedSystem& out,
                                   EliminationWorkspace& work, PivotOrder order, EliminatedForm form,
                                   const std::atomic<bool>& stop, bool& finished)
{
    finished = false;
    if (KernelStatus s = jacobian.finish(epsA); s != KernelStatus::Ok)
        return s;
    loadSystem(jacobian, out);
    Eliminator eliminator(out, work, epsA, epsR, order, std::numeric_limits<std::int64_t>::max(), form);
    eliminator.stopWhen(stop);
    eliminator.run();
    finished = !eliminator.overBudget();
    return KernelStatus::Ok;
}

std::int64_t eliminationWork(SparseJacobian jacobian, double epsA, double epsR, EliminationWorkspace& work,
                             PivotOrder order, std::int64_t budget)
{
    if (jacobian.finish(epsA) != KernelStatus::Ok)
        return budget + 1;
    EliminatedSystem system;
    loadSystem(jacobian, system);
    Eliminator eliminator(system, work, epsA, epsR, order, budget);
    eliminator.run();
    if (eliminator.overBudget())
        return budget + 1;
    return system.mergedEntries;
}

namespace {

// eliminateInOrderThatFillsLess of `first`, finished, whose rows it takes;
// `source` holds the same rows for the eliminations of copies.
KernelStatus eliminateInOrderThatFillsLess(SparseJacobian&& first, const SparseJacobian& source, double epsA,
                                          double epsR, EliminatedSystem& out, EliminationWorkspace& work,
                                          PivotOrder& chosen, EliminatedForm form, bool recycle, int workers)
{
    chosen = PivotOrder::LargestMagnitude;
    constexpr std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
    std::int64_t entries = 0;
    for (int r = 0; r < first.rowCount(); ++r)
        entries += static_cast<std::int64_t>(first.measuredRow(r).size() + first.unmeasuredRow(r).size());
    // An elimination in the default order that merges no more than a few
    // times the system's entries has filled little: it stands without the
    // sparse order's.
    loadSystem(first, out, recycle);
    EliminatedSystem sparse;
    // The sparse order's elimination of a copy, in the workspace beside;
    // with `stop` it stops unfinished once that turns true. Its work.
    auto eliminateSparse = [&](const std::atomic<bool>* stop) {
        if (!work.beside)
            work.beside = std::make_unique<EliminationWorkspace>();
        SparseJacobian rows = source;
        rows.finish(epsA);  // nothing to do where the source is finished
        loadSystem(rows, sparse, false);
        Eliminator eliminator(sparse, *work.beside, epsA, epsR, PivotOrder::Sparse, unlimited, form);
        if (stop)
            eliminator.stopWhen(*stop);
        eliminator.run();
        return sparse.mergedEntries;
    };
    if (workers > 1 && entries >= kSparseBesideEntries) {
        // The same choice with both eliminations at once, the sparse order's
        // on a thread of its own. The default order's goes on past its
        // little fill until it passes the sparse order's work too, as below:
        // it stands where it finished within either. Each elimination does
        // what it does alone.
        BesideBudget budget;
        BesideTask besideTask;
        besideTask.start([&] {
            budget.sparseWork.store(eliminateSparse(&budget.sparseNotNeeded), std::memory_order_release);
        });
        Eliminator byDefault(out, work, epsA, epsR, PivotOrder::LargestMagnitude, kLittleFillWork * entries, form);
        byDefault.runBesideSparse(budget);
        try {
            byDefault.run();
        } catch (...) {
            budget.sparseNotNeeded.store(true);
            throw;
        }
        const bool littleFill = !byDefault.overBudget() && byDefault.checkedWork() <= kLittleFillWork * entries;
        if (littleFill)
            budget.sparseNotNeeded.store(true);
        besideTask.wait();
        if (littleFill || (!byDefault.overBudget() && byDefault.checkedWork() <= sparse.mergedEntries))
            return KernelStatus::Ok;
        out = std::move(sparse);
        chosen = PivotOrder::Sparse;
        return KernelStatus::Ok;
    }
    // One after the other: past its little fill the default order's
    // elimination stops while the sparse order's is made, and goes on from
    // where it stood until it passes that one's work. It stands where it
    // finished within either.
    Eliminator byDefault(out, work, epsA, epsR, PivotOrder::LargestMagnitude, kLittleFillWork * entries, form);
    byDefault.continueUpTo([&] { return eliminateSparse(nullptr); });
    byDefault.run();
    if (!byDefault.overBudget())
        return KernelStatus::Ok;
    out = std::move(sparse);
    chosen = PivotOrder::Sparse;
    return KernelStatus::Ok;
}

}  // namespace

KernelStatus eliminateInOrderThatFillsLess(SparseJacobian&& jacobian, double epsA, double epsR, EliminatedSystem& out,
                                          EliminationWorkspace& work, PivotOrder& chosen, EliminatedForm form,
                                          int workers)
{
    chosen = PivotOrder::LargestMagnitude;
    if (KernelStatus s = jacobian.finish(epsA); s != KernelStatus::Ok)
        return s;
    const SparseJacobian copy = jacobian;
    return eliminateInOrderThatFillsLess(std::move(jacobian), copy, epsA, epsR, out, work, chosen, form, true,
                                         workers);
}

KernelStatus eliminateInOrderThatFillsLess(const SparseJacobian& jacobian, double epsA, double epsR,
                                          EliminatedSystem& out, EliminationWorkspace& work, PivotOrder& chosen,
                                          EliminatedForm form, int workers)
{
    chosen = PivotOrder::LargestMagnitude;
    SparseJacobian rows = jacobian;
    if (KernelStatus s = rows.finish(epsA); s != KernelStatus::Ok)
        return s;
    return eliminateInOrderThatFillsLess(std::move(rows), jacobian, epsA, epsR, out, work, chosen, form, false,
                                         workers);
}

PivotOrder orderThatFillsLess(const SparseJacobian& jacobian, double epsA, double epsR, EliminationWorkspace& work)
{
    EliminatedSystem system;
    PivotOrder chosen = PivotOrder::LargestMagnitude;
    eliminateInOrderThatFillsLess(SparseJacobian(jacobian), epsA, epsR, system, work, chosen);
    return chosen;
}

}  // namespace voran::engine
