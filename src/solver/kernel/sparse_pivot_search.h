#pragma once
// Search structure of the sparse pivot order of the elimination: threshold
// (Markowitz) pivoting. A candidate is an entry of at least twice the
// absolute zero whose magnitude reaches `kThreshold` times the largest
// magnitude of its row (on the side being pivoted), which bounds the growth
// of the pivot row once divided by its pivot; of the candidates the one with
// the smallest count (r - 1)(c - 1) is taken, r and c the entries of its row
// and column in the rows still to be pivoted, then the larger magnitude,
// then the first in row and column position.
//
// Rows and columns are kept in lists by their counts, so that a search looks
// at the shortest ones first: columns of count 1, rows of count 1, columns of
// count 2, and so on. Every entry not yet looked at when the lists of count k
// begin has r >= k and c >= k, so the search ends when the best count found
// is below (k - 1)^2, or once `kSearchLines` rows and columns have been
// looked at since the first candidate turned up, its own included (as sparse
// LU codes limit their search); ties are broken among the entries looked at.
// A column found without a candidate leaves the lists until one of its rows
// is reduced, so that it is not read again at every pivot.
//
// The counts follow the elimination: the caller reports each pivot, each row
// it reduced, and every fill-in and cancellation of its row updates on the
// pivoted side. The search keeps its own lists of the rows of each column,
// pruned of the pivot rows and of cancelled entries as it reads them, since
// the elimination's lists keep every row above the pivots.

#include "solver/kernel/segment_store.h"
#include "solver/kernel/sparse_jacobian.h"

#include <cstdint>
#include <vector>

namespace voran::engine {

// Items (rows or columns) in doubly linked lists by an integer key; key -1
// means in no list. Moves are O(1).
class CountLists {
public:
    void reset(int items);
    void place(int item, int key)
    {
        Link& l = links_[static_cast<std::size_t>(item)];
        const int old = l.key;
        if (old == key)
            return;
        if (old >= 0) {
            if (l.prev >= 0)
                links_[static_cast<std::size_t>(l.prev)].next = l.next;
            else
                head_[static_cast<std::size_t>(old)] = l.next;
            if (l.next >= 0)
                links_[static_cast<std::size_t>(l.next)].prev = l.prev;
        }
        l.key = key;
        l.prev = -1;
        l.next = -1;
        if (key < 0)
            return;
        if (static_cast<std::size_t>(key) >= head_.size())
            head_.resize(static_cast<std::size_t>(key) + 1, -1);
        int& h = head_[static_cast<std::size_t>(key)];
        l.next = h;
        if (h >= 0)
            links_[static_cast<std::size_t>(h)].prev = item;
        h = item;
    }
    void remove(int item) { place(item, -1); }
    int first(int key) const
    {
        return key < static_cast<int>(head_.size()) ? head_[static_cast<std::size_t>(key)] : -1;
    }
    int next(int item) const { return links_[static_cast<std::size_t>(item)].next; }
    int key(int item) const { return links_[static_cast<std::size_t>(item)].key; }
    int largestKey() const { return static_cast<int>(head_.size()) - 1; }

private:
    // An item's neighbours and key side by side: a move touches one place.
    struct Link {
        int next = -1;
        int prev = -1;
        int key = -1;
    };
    std::vector<int> head_;
    std::vector<Link> links_;
};

// The rows of one side of the elimination, by equation number.
using RowStore = SegmentStore<SparseEntry>;

// What the search reads of the elimination. Rows are equation numbers,
// columns serial numbers of the pivoted side.
struct SparsePivotView {
    const RowStore* rows = nullptr;         // the pivoted side
    const RowStore* otherRows = nullptr;    // counted in r, no candidates; may be null
    const std::vector<int>* rowPosition = nullptr;
    const std::vector<int>* columnPosition = nullptr;
};

class SparsePivotSearch {
public:
    static constexpr double kThreshold = 0.1;
    static constexpr int kSearchLines = 4;

    // Starts a phase over the rows at positions from..to-1 (equation numbers
    // `equations`); every column of the pivoted side is still free.
    void start(const SparsePivotView& view, const std::vector<int>& equations, int from, int to, int columns,
               double epsA);

    // The pivot among the rows at positions >= from; false when no entry
    // qualifies.
    bool find(int from, int& equation, int& column);

    // The row `equation` becomes the pivot row of `column`: it leaves the
    // rows to be pivoted, the column leaves the free columns.
    void pivoted(int equation, int column);
    // Row `equation` was reduced; `largest` is its largest magnitude on the
    // pivoted side (-1 when it has no entry there).
    void reduced(int equation, double largest);
    // After the pivot column was cleared: the columns of the pivot row have
    // their new counts.
    void cleared(int pivotEquation);

    // A row update on the pivoted side: a new entry of `column` in row
    // `equation`, or an entry of `column` cancelled.
    void filled(int column, int equation)
    {
        ++count_[static_cast<std::size_t>(column)];
        rowsOf_.push_back(static_cast<std::size_t>(column), equation);
        changed(column);
    }
    void cancelled(int column)
    {
        --count_[static_cast<std::size_t>(column)];
        changed(column);
    }
    // A row update changed the value of an entry of `column`.
    void changed(int column) { stale_[static_cast<std::size_t>(column)] = 1; }

private:
    struct ColumnEntry {
        int row;
        double value;
    };

    int rowLength(int equation) const;
    // The entries of `column` in the rows at positions >= from (its list
    // pruned on the way). A column read before is read again only when one
    // of its entries changed or one of its rows became a pivot row since:
    // otherwise its entries and their order are those of the last reading.
    std::span<const ColumnEntry> readColumn(int column, int from);
    void placeRow(int equation);
    void placeColumn(int column);

    SparsePivotView view_;
    double epsA_ = 0.0;
    std::vector<int> count_;
    SegmentStore<int> rowsOf_;
    SegmentStore<ColumnEntry> columnEntries_;
    std::vector<char> stale_;
    std::vector<double> rowMax_;
    std::vector<char> done_, parked_;
    CountLists rowLists_, columnLists_;
};

}  // namespace voran::engine
