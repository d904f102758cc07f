/*
 * Collects equation rows as unsorted entry lists and brings them into sorted, duplicate-free form
 * in one go when finish is called. The residuals define how many rows exist; the X and Y row
 * vectors may be longer and keep spare storage. Rows are taken out for the elimination, handed
 * back through recycleRows, and opened again by reset or addRow. Each of these steps clears the
 * finished flag, so the next finish goes through the rows again.
 */
#include "solver/kernel/sparse_jacobian.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

bool lessColumn(const SparseEntry& a, const SparseEntry& b) { return a.column < b.column; }

// Sorts, sums duplicates, drops sums below epsA; false when an index or a
// value is out of bounds.
KernelStatus consolidate(SparseRow& row, int columnCount, double epsA)
{
    // Checked before sorting, so a row with a bad entry is returned unchanged.
    for (const SparseEntry& e : row) {
        if (e.column < 0 || e.column >= columnCount)
            return KernelStatus::IndexOutOfRange;
        if (!std::isfinite(e.value))
            return KernelStatus::NonFiniteInput;
    }
    // Rows are short: an insertion sort keeps equal columns in the order they
    // were added, like a stable sort, without a temporary buffer per row.
    if (row.size() <= 32) {
        for (std::size_t i = 1; i < row.size(); ++i) {
            const SparseEntry e = row[i];
            std::size_t j = i;
            for (; j > 0 && e.column < row[j - 1].column; --j)
                row[j] = row[j - 1];
            row[j] = e;
        }
    } else {
        std::stable_sort(row.begin(), row.end(), lessColumn);
    }
    // Compacts in place: `out` never passes `i`, so no unread entry is overwritten. Entries (3,
    // 2.0), (1, 1.0), (3, -2.0) sort to columns 1, 3, 3; column 3 sums to 0 and is dropped,
    // leaving (1, 1.0).
    std::size_t out = 0;
    for (std::size_t i = 0; i < row.size();) {
        SparseEntry sum = row[i];
        std::size_t j = i + 1;
        for (; j < row.size() && row[j].column == sum.column; ++j)
            sum.value += row[j].value;
        // The second test matters when epsA is 0, where an exact zero would pass the first.
        if (std::fabs(sum.value) >= epsA && sum.value != 0.0)
            row[out++] = sum;
        i = j;
    }
    row.resize(out);
    return KernelStatus::Ok;
}

}  // namespace

double entryValue(std::span<const SparseEntry> row, int column)
{
    // A binary search, so the row must be sorted, as it is after finish.
    const SparseEntry* e = findEntry(row, column);
    return e ? e->value : 0.0;
}

SparseJacobian::SparseJacobian(int rowCount, int measuredCount, int unmeasuredCount)
{
    reset(rowCount, measuredCount, unmeasuredCount);
}

void SparseJacobian::reset(int rowCount, int measuredCount, int unmeasuredCount)
{
    finished_ = false;
    measuredCount_ = measuredCount;
    unmeasuredCount_ = unmeasuredCount;
    residuals_.assign(static_cast<std::size_t>(rowCount), 0.0);
    for (std::size_t r = 0; r < residuals_.size(); ++r) {
        openRow(xRows_, r);
        openRow(yRows_, r);
    }
}

void SparseJacobian::openRow(std::vector<SparseRow>& rows, std::size_t row)
{
    // Clearing keeps the row's capacity, which is what makes reuse free of allocation.
    if (row < rows.size())
        rows[row].clear();
    else
        rows.resize(row + 1);
}

int SparseJacobian::addRow()
{
    finished_ = false;
    const std::size_t row = residuals_.size();
    openRow(xRows_, row);
    openRow(yRows_, row);
    residuals_.push_back(0.0);
    return rowCount() - 1;
}

std::vector<SparseRow> SparseJacobian::takeMeasuredRows()
{
    finished_ = false;
    // Cuts off the spare rows, so that the caller gets one row per equation. The residuals stay
    // and can still be read.
    xRows_.resize(residuals_.size());
    return std::move(xRows_);
}

std::vector<SparseRow> SparseJacobian::takeUnmeasuredRows()
{
    finished_ = false;
    yRows_.resize(residuals_.size());
    return std::move(yRows_);
}

void SparseJacobian::recycleRows(std::vector<SparseRow>&& measured, std::vector<SparseRow>&& unmeasured)
{
    finished_ = false;
    // Rows are adopted only into an empty store; otherwise the argument is left alone.
    if (xRows_.empty())
        xRows_ = std::move(measured);
    if (yRows_.empty())
        yRows_ = std::move(unmeasured);
    // With no residuals the row count is 0, so the adopted rows are mere storage until openRow
    // clears them.
    residuals_.clear();
}

KernelStatus SparseJacobian::finish(double epsA)
{
    // The assembly finishes its rows and the elimination asks again: rows
    // that are sorted, summed and trimmed with this epsA stay so.
    if (finished_ && finishedEpsA_ == epsA)
        return KernelStatus::Ok;
    for (double r : residuals_)
        if (!std::isfinite(r))
            return KernelStatus::NonFiniteInput;
    for (std::size_t r = 0; r < residuals_.size(); ++r)
        if (KernelStatus s = consolidate(xRows_[r], measuredCount_, epsA); s != KernelStatus::Ok)
            return s;
    for (std::size_t r = 0; r < residuals_.size(); ++r)
        if (KernelStatus s = consolidate(yRows_[r], unmeasuredCount_, epsA); s != KernelStatus::Ok)
            return s;
    finished_ = true;
    finishedEpsA_ = epsA;
    return KernelStatus::Ok;
}

}  // namespace voran::engine
