#include "solver/kernel/sparse_pivot_search.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

// Free places given to every column's list of rows when a phase starts, for
// its first fill-in.
constexpr std::size_t kListSlack = 2;

}  // namespace

void CountLists::reset(int items)
{
    head_.clear();
    links_.assign(static_cast<std::size_t>(std::max(items, 0)), Link{});
}

void SparsePivotSearch::start(const SparsePivotView& view, const std::vector<int>& equations, int from, int to,
                              int columns, double epsA)
{
    view_ = view;
    epsA_ = epsA;
    const int rows = static_cast<int>(view.rows->count());
    count_.assign(static_cast<std::size_t>(columns), 0);
    stale_.assign(static_cast<std::size_t>(columns), 1);
    done_.assign(static_cast<std::size_t>(columns), 0);
    parked_.assign(static_cast<std::size_t>(columns), 0);
    rowMax_.assign(static_cast<std::size_t>(rows), -1.0);
    rowLists_.reset(rows);
    columnLists_.reset(columns);
    // The columns' lists of rows get their slots in column order, sized by
    // the counts, with room for some fill-in.
    for (int p = from; p < to; ++p)
        for (const SparseEntry& e : (*view.rows)[static_cast<std::size_t>(equations[static_cast<std::size_t>(p)])])
            ++count_[static_cast<std::size_t>(e.column)];
    rowsOf_.reset(count_, kListSlack);
    // A column's entries, read when the column is first searched, have the
    // same room in the same order.
    columnEntries_.reset(count_, kListSlack);
    for (int p = from; p < to; ++p) {
        const int equation = equations[static_cast<std::size_t>(p)];
        double largest = -1.0;
        for (const SparseEntry& e : (*view.rows)[static_cast<std::size_t>(equation)]) {
            rowsOf_.push_back(static_cast<std::size_t>(e.column), equation);
            largest = std::max(largest, std::fabs(e.value));
        }
        rowMax_[static_cast<std::size_t>(equation)] = largest;
        placeRow(equation);
    }
    for (int c = 0; c < columns; ++c)
        placeColumn(c);
}

int SparsePivotSearch::rowLength(int equation) const
{
    const std::size_t r = static_cast<std::size_t>(equation);
    std::size_t n = view_.rows->size(r);
    if (view_.otherRows)
        n += view_.otherRows->size(r);
    return static_cast<int>(n);
}

void SparsePivotSearch::placeRow(int equation)
{
    const double largest = rowMax_[static_cast<std::size_t>(equation)];
    // A row whose largest entry is no pivot holds no candidate at all.
    rowLists_.place(equation, largest - epsA_ >= epsA_ ? rowLength(equation) : -1);
}

void SparsePivotSearch::placeColumn(int column)
{
    const std::size_t c = static_cast<std::size_t>(column);
    if (!parked_[c])
        columnLists_.place(column, done_[c] || count_[c] <= 0 ? -1 : count_[c]);
}

std::span<const SparsePivotSearch::ColumnEntry> SparsePivotSearch::readColumn(int column, int from)
{
    const std::size_t c = static_cast<std::size_t>(column);
    if (!stale_[c])
        return columnEntries_[c];
    stale_[c] = 0;
    const RowStore& rows = *view_.rows;
    const std::vector<int>& rowPosition = *view_.rowPosition;
    // Pruned in place; the entries' store is another block, so the list
    // stays where it is while they are written.
    int* const listed = rowsOf_.data(c);
    const std::size_t count = rowsOf_.size(c);
    columnEntries_.clear(c);
    columnEntries_.reserve(c, count);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int row = listed[i];
        if (rowPosition[static_cast<std::size_t>(row)] < from)
            continue;
        const SparseEntry* e = findEntry(rows[static_cast<std::size_t>(row)], column);
        if (!e)
            continue;
        listed[kept++] = row;
        columnEntries_.push_back(c, {row, e->value});
    }
    rowsOf_.truncate(c, kept);
    return columnEntries_[c];
}

bool SparsePivotSearch::find(int from, int& equation, int& column)
{
    const RowStore& rows = *view_.rows;
    const std::vector<int>& rowPosition = *view_.rowPosition;
    const std::vector<int>& columnPosition = *view_.columnPosition;
    struct Candidate {
        int row = -1, column = -1, rowPos = 0, colPos = 0;
        std::int64_t count = 0;
        double magnitude = 0.0;
    } best;
    auto consider = [&](int row, int col, double magnitude, int rowCount, int colCount) {
        if (!(magnitude - epsA_ >= epsA_) || magnitude < kThreshold * rowMax_[static_cast<std::size_t>(row)])
            return false;
        const Candidate c{row,
                          col,
                          rowPosition[static_cast<std::size_t>(row)],
                          columnPosition[static_cast<std::size_t>(col)],
                          static_cast<std::int64_t>(rowCount - 1) * (colCount - 1),
                          magnitude};
        const bool better = best.row < 0 || c.count < best.count ||
                            (c.count == best.count &&
                             (c.magnitude > best.magnitude ||
                              (c.magnitude == best.magnitude &&
                               (c.rowPos < best.rowPos || (c.rowPos == best.rowPos && c.colPos < best.colPos)))));
        if (better)
            best = c;
        return true;
    };
    int linesSinceFirst = 0;
    const int top = std::max(rowLists_.largestKey(), columnLists_.largestKey());
    for (int k = 1; k <= top; ++k) {
        // Every entry not looked at yet has r >= k and c >= k.
        const std::int64_t bound = static_cast<std::int64_t>(k - 1) * (k - 1);
        // Entries of a count equal to the best may still come, and win a tie.
        auto enough = [&] { return best.row >= 0 && ++linesSinceFirst >= kSearchLines; };
        if (best.row >= 0 && best.count < bound)
            break;
        bool stop = false;
        for (int col = columnLists_.first(k); col >= 0 && !stop;) {
            const int next = columnLists_.next(col);
            bool offers = false;
            for (const ColumnEntry& e : readColumn(col, from))
                offers = consider(e.row, col, std::fabs(e.value), rowLength(e.row), k) || offers;
            // A column without a candidate stays out of the search until one
            // of its rows changes.
            if (!offers) {
                parked_[static_cast<std::size_t>(col)] = 1;
                columnLists_.remove(col);
            }
            stop = enough();
            col = next;
        }
        for (int row = rowLists_.first(k); row >= 0 && !stop; row = rowLists_.next(row)) {
            for (const SparseEntry& e : rows[static_cast<std::size_t>(row)])
                consider(row, e.column, std::fabs(e.value), k, count_[static_cast<std::size_t>(e.column)]);
            stop = enough();
        }
        if (stop)
            break;
    }
    if (best.row < 0)
        return false;
    equation = best.row;
    column = best.column;
    return true;
}

void SparsePivotSearch::pivoted(int equation, int column)
{
    rowLists_.remove(equation);
    // Its columns lose a row to be pivoted.
    for (const SparseEntry& e : (*view_.rows)[static_cast<std::size_t>(equation)]) {
        --count_[static_cast<std::size_t>(e.column)];
        changed(e.column);
    }
    done_[static_cast<std::size_t>(column)] = 1;
    columnLists_.remove(column);
}

void SparsePivotSearch::reduced(int equation, double largest)
{
    rowMax_[static_cast<std::size_t>(equation)] = largest;
    placeRow(equation);
    // Its entries are new, and so may be their candidacy.
    for (const SparseEntry& e : (*view_.rows)[static_cast<std::size_t>(equation)]) {
        char& parked = parked_[static_cast<std::size_t>(e.column)];
        if (parked) {
            parked = 0;
            placeColumn(e.column);
        }
    }
}

void SparsePivotSearch::cleared(int pivotEquation)
{
    for (const SparseEntry& e : (*view_.rows)[static_cast<std::size_t>(pivotEquation)])
        placeColumn(e.column);
}

}  // namespace voran::engine
