/*
 * Builds compressed column matrices in two passes over the input: the first counts the entries of
 * every output column, the second drops each entry at its column's next free position. One vector
 * serves both passes, first as counts, then, once startsFromCounts has run, as cursors. The output
 * is shaped between the passes, since the column starts can only be written after the resize.
 * Nothing is sorted, so the order of rows within an output column is the order in which the second
 * pass meets them.
 */
#include "solver/kernel/symmetric_layout.h"

#include <algorithm>

namespace voran::engine {

namespace {

// Sets `m` to n x n with `entries` stored entries and room for `spare` more,
// keeping the storage it has (Eigen's resize keeps the entries' storage and
// grows it only when it is too small): the column starts are the caller's
// to write.
void shapeKeepingStorage(SymmetricMatrix& m, int n, Eigen::Index entries, Eigen::Index spare = 0)
{
    m.resize(n, n);
    // Growing to the larger size first and then shrinking leaves the spare room allocated behind
    // the entries, as shrinking does not release storage.
    if (spare > 0)
        m.resizeNonZeros(entries + spare);
    m.resizeNonZeros(entries);
}

// Column starts from counts (count[c] entries in column c), and the counts
// turned into the next free position of every column.
void startsFromCounts(SymmetricMatrix& m, std::vector<int>& count)
{
    int* start = m.outerIndexPtr();
    start[0] = 0;
    for (std::size_t c = 0; c < count.size(); ++c) {
        // The count is read before the next line overwrites it: counts 2, 0, 3 give the starts 0,
        // 2, 2, 5 and the cursors 0, 2, 2.
        start[c + 1] = start[c] + count[c];
        count[c] = start[c];
    }
}

}  // namespace

void TransposeInto(int n, std::span<const ColumnRun> runs, SymmetricMatrix& out)
{
    std::vector<int> next(static_cast<std::size_t>(n), 0);
    Eigen::Index entries = 0;
    for (const ColumnRun& run : runs) {
        // The last end is the number of entries in use; a run without columns has none.
        const int used = run.ends.empty() ? 0 : run.ends.back();
        for (int p = 0; p < used; ++p)
            ++next[static_cast<std::size_t>(run.row[static_cast<std::size_t>(p)])];
        entries += used;
    }
    shapeKeepingStorage(out, n, entries);
    startsFromCounts(out, next);
    int* outRow = out.innerIndexPtr();
    double* outValue = out.valuePtr();
    // Counts on across the runs, so it is the column's number in the whole matrix; as it only
    // grows, the rows of each output column come out increasing.
    int c = 0;
    for (const ColumnRun& run : runs) {
        int p = 0;
        for (const int end : run.ends) {
            // p carries over from column to column, so an empty column places nothing and only
            // advances c.
            for (; p < end; ++p) {
                const int k = next[static_cast<std::size_t>(run.row[static_cast<std::size_t>(p)])]++;
                outRow[k] = c;
                outValue[k] = run.value[static_cast<std::size_t>(p)];
            }
            ++c;
        }
    }
}

void TransposeInto(int n, const std::vector<int>& start, const std::vector<int>& row, const std::vector<double>& value,
                   SymmetricMatrix& out)
{
    const int entries = start[static_cast<std::size_t>(n)];
    // The leading 0 of `start` is left out, because a run lists only where its columns end.
    const ColumnRun whole {std::span<const int>(start).subspan(1, static_cast<std::size_t>(n)),
                           std::span<const int>(row.data(), static_cast<std::size_t>(entries)),
                           std::span<const double>(value.data(), static_cast<std::size_t>(entries))};
    TransposeInto(n, std::span<const ColumnRun>(&whole, 1), out);
}

void FullPatternInto(const SymmetricMatrix& lower, Eigen::Index spare, SymmetricMatrix& full)
{
    const int n = static_cast<int>(lower.cols());
    const int* start = lower.outerIndexPtr();
    const int* row = lower.innerIndexPtr();
    std::vector<int> next(static_cast<std::size_t>(n), 0);
    Eigen::Index entries = 0;
    for (int j = 0; j < n; ++j)
        for (int p = start[j]; p < start[j + 1]; ++p) {
            const int i = row[p];
            ++next[static_cast<std::size_t>(i)];
            // An entry off the diagonal also stands mirrored in column j; a diagonal one counts
            // once. A full 2 x 2 lower triangle of 3 entries thus gives 4.
            if (i != j)
                ++next[static_cast<std::size_t>(j)];
            entries += i != j ? 2 : 1;
        }
    shapeKeepingStorage(full, n, entries, spare);
    startsFromCounts(full, next);
    int* fullRow = full.innerIndexPtr();
    double* fullValue = full.valuePtr();
    for (int j = 0; j < n; ++j)
        for (int p = start[j]; p < start[j + 1]; ++p) {
            const int i = row[p];
            int k = next[static_cast<std::size_t>(j)]++;
            fullRow[k] = i;
            // Only the pattern is wanted, but reused storage may still hold old numbers.
            fullValue[k] = 0.0;
            if (i != j) {
                // With increasing rows in `lower`, column i receives its rows above the diagonal
                // from the earlier columns before its own, so it stays sorted.
                k = next[static_cast<std::size_t>(i)]++;
                fullRow[k] = j;
                fullValue[k] = 0.0;
            }
        }
}

void PermutedUpperInto(const SymmetricMatrix& lower, const double* value, const std::vector<int>& permutation,
                       SymmetricMatrix& upper)
{
    const int n = static_cast<int>(lower.cols());
    const int* start = lower.outerIndexPtr();
    const int* row = lower.innerIndexPtr();
    std::vector<int> next(static_cast<std::size_t>(n), 0);
    for (int j = 0; j < n; ++j) {
        const int jp = permutation[static_cast<std::size_t>(j)];
        for (int p = start[j]; p < start[j + 1]; ++p)
            if (row[p] >= j)
                ++next[static_cast<std::size_t>(std::max(permutation[static_cast<std::size_t>(row[p])], jp))];
    }
    Eigen::Index entries = 0;
    for (int c : next)
        entries += c;
    shapeKeepingStorage(upper, n, entries);
    startsFromCounts(upper, next);
    int* upperRow = upper.innerIndexPtr();
    double* upperValue = upper.valuePtr();
    for (int j = 0; j < n; ++j) {
        const int jp = permutation[static_cast<std::size_t>(j)];
        for (int p = start[j]; p < start[j + 1]; ++p) {
            // The same entries must be skipped as in the counting pass, or the cursors would run
            // into the next column.
            if (row[p] < j)
                continue;
            const int ip = permutation[static_cast<std::size_t>(row[p])];
            const int k = next[static_cast<std::size_t>(std::max(ip, jp))]++;
            // Renumbering can move an entry below the diagonal, so the smaller index becomes the
            // row: with permutation 2, 0, 1 the entry (2, 0) maps to (1, 2), already upper, while
            // (1, 0) maps to (0, 2).
            upperRow[k] = std::min(ip, jp);
            upperValue[k] = value[p];
        }
    }
}

}  // namespace voran::engine
