#pragma once
// The linearised balance equations of one iteration: every row holds its
// derivatives by measured (X) and unmeasured (Y) columns as sorted
// (column, value) lists, and its residual. Entries are accumulated by
// (row, column), so a variable that appears twice in one equation (a stream
// that leaves and enters the same node) adds up instead of being overwritten.
// Rows can be added while equations are written; nothing is sized for the
// dense case. Columns are the serial numbers of the X and Y variables, from 0.

#include "solver/kernel/kernel_status.h"

#include <span>
#include <vector>

namespace voran::engine {

struct SparseEntry {
    int column = 0;
    double value = 0.0;
};

// Entries sorted by column, one per column.
using SparseRow = std::vector<SparseEntry>;

// Value of `column` in `row`, 0 when there is no entry.
double entryValue(std::span<const SparseEntry> row, int column);
// Pointer to the entry of `column`, nullptr when there is none. Inline: the
// elimination and its pivot search ask it for every row of a column.
inline const SparseEntry* findEntry(std::span<const SparseEntry> row, int column)
{
    const SparseEntry* first = row.data();
    std::size_t count = row.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        if (first[half].column < column) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first != row.data() + row.size() && first->column == column ? first : nullptr;
}

class SparseJacobian {
public:
    SparseJacobian() = default;
    SparseJacobian(int rowCount, int measuredCount, int unmeasuredCount);

    void reset(int rowCount, int measuredCount, int unmeasuredCount);
    // Appends an empty row and returns its number.
    int addRow();

    // Adds `value` to the derivative by X column `column` of `row`. Inline:
    // the assembly adds every entry of every iteration so.
    void addMeasured(int row, int column, double value)
    {
        finished_ = false;
        xRows_[static_cast<std::size_t>(row)].push_back({column, value});
    }
    // Adds `value` to the derivative by Y column `column` of `row`.
    void addUnmeasured(int row, int column, double value)
    {
        finished_ = false;
        yRows_[static_cast<std::size_t>(row)].push_back({column, value});
    }
    void setResidual(int row, double value)
    {
        finished_ = false;
        residuals_[static_cast<std::size_t>(row)] = value;
    }
    void addResidual(int row, double value)
    {
        finished_ = false;
        residuals_[static_cast<std::size_t>(row)] += value;
    }

    // Sorts every row, sums the entries of one column and removes sums whose
    // magnitude is below epsA (they create no entry). Checks the indices and
    // that every value is finite. Rows finished with the same epsA and not
    // changed since are not gone through again.
    KernelStatus finish(double epsA);

    int rowCount() const { return static_cast<int>(residuals_.size()); }
    int measuredCount() const { return measuredCount_; }
    int unmeasuredCount() const { return unmeasuredCount_; }

    const SparseRow& measuredRow(int row) const { return xRows_[static_cast<std::size_t>(row)]; }
    const SparseRow& unmeasuredRow(int row) const { return yRows_[static_cast<std::size_t>(row)]; }
    double residual(int row) const { return residuals_[static_cast<std::size_t>(row)]; }
    const std::vector<double>& residuals() const { return residuals_; }

    // Moves the rows out (the elimination works on them in place).
    std::vector<SparseRow> takeMeasuredRows();
    std::vector<SparseRow> takeUnmeasuredRows();
    // Takes rows that are no longer needed (those of the previous eliminated
    // system) as storage for the rows of the next assembly, so that an
    // iteration like the last one allocates no row. Only after the rows were
    // taken out.
    void recycleRows(std::vector<SparseRow>&& measured, std::vector<SparseRow>&& unmeasured);

private:
    // Makes row `row` an empty row, reusing stored row storage.
    void openRow(std::vector<SparseRow>& rows, std::size_t row);

    int measuredCount_ = 0;
    int unmeasuredCount_ = 0;
    // The last finish found every row sound, with epsA finishedEpsA_, and no
    // row or residual has changed since.
    bool finished_ = false;
    double finishedEpsA_ = 0.0;
    // Rows 0..rowCount()-1 are the equations; rows beyond are spare storage.
    std::vector<SparseRow> xRows_;
    std::vector<SparseRow> yRows_;
    std::vector<double> residuals_;
};

}  // namespace voran::engine
