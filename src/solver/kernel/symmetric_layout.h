#pragma once
// Layouts of a sparse symmetric matrix held by one triangle, written into
// storage that the caller keeps: from one iteration of a solve to the next
// the matrices keep their size, so no layout allocates (or faults in fresh
// pages) once the storage has grown. Entries are placed in the same order as
// Eigen's own self-adjoint views place them, so that an ordering or a factor
// that reads them does the same operations in the same order.

#include <Eigen/SparseCore>

#include <span>
#include <vector>

namespace voran::engine {

using SymmetricMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

// The transpose of an n x n matrix given by columns (`start`, `row`,
// `value`; rows in any order) into `out`: its columns hold their rows in
// increasing order.
void TransposeInto(int n, const std::vector<int>& start, const std::vector<int>& row, const std::vector<double>& value,
                   SymmetricMatrix& out);

// Consecutive columns of a matrix, stored apart (as the workers that made
// them left them): `ends[k]` is where column k of the run ends in `row` and
// `value`, column 0 starting at 0.
struct ColumnRun {
    std::span<const int> ends;
    std::span<const int> row;
    std::span<const double> value;
};
// The same transpose for the matrix whose columns are those of `runs` one
// after the other; the same result as of the columns copied together.
void TransposeInto(int n, std::span<const ColumnRun> runs, SymmetricMatrix& out);

// Both triangles of the pattern of `lower` (its lower triangle by columns),
// with room for `spare` more entries (the workspace an ordering asks for).
void FullPatternInto(const SymmetricMatrix& lower, Eigen::Index spare, SymmetricMatrix& full);

// The upper triangle of P(permutation, permutation) by columns, P given by
// the pattern of `lower` and the values `value` (one per stored entry);
// `permutation` maps a row of P to its row in the result.
void PermutedUpperInto(const SymmetricMatrix& lower, const double* value, const std::vector<int>& permutation,
                       SymmetricMatrix& upper);

}  // namespace voran::engine
