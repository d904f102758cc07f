#pragma once
// Gauss-Jordan elimination of the linearised balance equations into the form
// the least-squares step needs. Positions (rows and columns after the
// reorderings) count from 0:
//   rows 0..R-1        one unit pivot each in Y columns 0..R-1, the observable
//                      ones (0..observableCount-1) first;
//   rows R..R+v-1      X columns only, unit pivots in X columns 0..v-1
//                      (v = redundancy, the redundancy equations);
//   X columns M-nonRedundantCount..M-1 have no entry in the redundancy rows.
// R = reducedEquationCount, M = measuredCount.
//
// The pivot of every step is the entry of largest magnitude in the remaining
// rows and columns; magnitudes within epsA of the largest count as equal, and
// of those the first in row order, then column order, is taken. An entry
// needs a magnitude of at least 2 epsA to be a pivot. The sparse order
// (PivotOrder::Sparse, sparse_pivot_search.h) takes instead the candidate
// that promises the least fill-in; it gives the same form, the same ranks and
// the same observable and redundant sets, but other pivot columns and rows. An update that cancels
// to |new| <= |old| * epsR - epsA, or to exactly 0, removes the entry; a
// fill-in of exactly 0 creates none.
//
// A pivot column is removed from the rows below its pivot at once and from
// the rows above it afterwards, the last pivot first (back substitution).
// The pivots are those of clearing every row at each step, since the rows
// above a pivot are never candidates again, and so is the reduced form; but
// a row above is reduced once by finished rows instead of once per later
// pivot, so a long chain costs its final fill, not the square of its length.
//
// Storage is sparse throughout: rows keep their entries keyed by the serial
// numbers of the variables, column occurrence lists find the rows to reduce,
// and row and column exchanges only permute position tables.

#include "solver/kernel/kernel_status.h"
#include "solver/kernel/sparse_jacobian.h"
#include "solver/kernel/sparse_pivot_search.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace voran::engine {

// How the elimination chooses its pivots: the entry of largest magnitude (the
// default), or threshold pivoting for sparsity, for large plants.
enum class PivotOrder { LargestMagnitude = 0, Sparse = 1 };
// What the elimination leaves: the whole form above, which the step reads,
// or the classification alone (positions, counts, the unmeasured pivots'
// Y entries): the back substitution of the unmeasured pivots leaves their
// rows' X entries as the forward pass left them, and the redundancy rows
// keep the X entries of the forward pass (no back substitution). Both take
// the same pivots and drop the same entries wherever the classification
// reads, so they give the same positions and counts; on a long chain in the
// default order the back substitution of the redundancy rows is most of the
// work.
enum class EliminatedForm { Whole, Classification };

struct EliminatedSystem {
    int equationCount = 0;
    int measuredCount = 0;
    int unmeasuredCount = 0;

    int reducedEquationCount = 0;  // R: Y pivots
    int redundancy = 0;            // v: redundancy equations, never below 0
    int observableCount = 0;
    int nonRedundantCount = 0;

    // Position -> serial number (columns) or equation number (rows).
    std::vector<int> columnX, columnY, rowEquation;
    // Serial number / equation number -> position.
    std::vector<int> xPosition, yPosition, rowPosition;

    // Entries by equation number; columns are serial numbers.
    std::vector<SparseRow> xRows, yRows;
    // Transformed right-hand sides by equation number.
    std::vector<double> rhs;
    // Copy of the transformed right-hand sides by row position.
    std::vector<double> reserveRhs;

    // Largest number of X and Y entries held at one time (the slots a
    // slot-based store would have used, fill-in included).
    std::int64_t peakMeasuredEntries = 0;
    std::int64_t peakUnmeasuredEntries = 0;
    // Entries that the row operations read and wrote: the elimination's work.
    std::int64_t mergedEntries = 0;

    // Number of X columns that occur in redundancy equations (M').
    int redundantColumnCount() const { return measuredCount - nonRedundantCount; }

    const SparseRow& xRowAt(int rowPos) const { return xRows[static_cast<std::size_t>(rowEquation[rowPos])]; }
    const SparseRow& yRowAt(int rowPos) const { return yRows[static_cast<std::size_t>(rowEquation[rowPos])]; }
    double xAt(int rowPos, int colPos) const { return entryValue(xRowAt(rowPos), columnX[colPos]); }
    double yAt(int rowPos, int colPos) const { return entryValue(yRowAt(rowPos), columnY[colPos]); }
    double rhsAt(int rowPos) const { return rhs[static_cast<std::size_t>(rowEquation[rowPos])]; }
};

// Reusable scratch memory of the elimination (kept between iterations to
// avoid allocations). Its content has no meaning outside a call.
struct EliminationWorkspace {
    // The rows being eliminated, in one block each side; the system's rows
    // are copied in at the start and back at the end.
    RowStore xRows, yRows;
    // The rows (equation numbers) listed under each column.
    SegmentStore<int> xColumnRows, yColumnRows;
    std::vector<std::uint32_t> stamp;
    std::uint32_t currentStamp = 0;
    std::vector<double> rowMax;
    std::vector<double> tree;
    std::vector<char> mark;
    SparseRow merged;
    std::vector<int> columnCounts;
    SparsePivotSearch sparse;
    // The workspace of an elimination that runs beside this one's
    // (eliminateInOrderThatFillsLess with two workers), made when first needed.
    std::unique_ptr<EliminationWorkspace> beside;
};

// Eliminates the system of `jacobian` (its rows are moved out; it keeps the
// rows of the previous content of `out` as storage for its next assembly).
// epsA is the absolute zero and pivot threshold, epsR the relative
// cancellation threshold.
KernelStatus eliminate(SparseJacobian&& jacobian, double epsA, double epsR, EliminatedSystem& out,
                       EliminationWorkspace& work, PivotOrder order = PivotOrder::LargestMagnitude,
                       EliminatedForm form = EliminatedForm::Whole);

// The same for a copy of `jacobian`, which keeps its rows (the rows of the
// previous content of `out` are let go).
KernelStatus eliminate(const SparseJacobian& jacobian, double epsA, double epsR, EliminatedSystem& out,
                       EliminationWorkspace& work, PivotOrder order = PivotOrder::LargestMagnitude,
                       EliminatedForm form = EliminatedForm::Whole);

// The elimination of `jacobian` (as eliminate) on a thread of its own, which
// another thread may stop: `finished` says whether it ran to its end (then
// `out` is what eliminate gives); once `stop` turns true it ends at its next
// pivot, `out` unfinished.
KernelStatus eliminateUnlessStopped(SparseJacobian&& jacobian, double epsA, double epsR, EliminatedSystem& out,
                                   EliminationWorkspace& work, PivotOrder order, EliminatedForm form,
                                   const std::atomic<bool>& stop, bool& finished);

// The work of eliminating a copy of `jacobian` in `order`: the entries its
// row operations merge (mergedEntries), which grows with the fill-in. Once
// that passes `budget` after a pivot it stops and gives budget + 1, so that
// an order that fills much costs no more than the budget.
std::int64_t eliminationWork(SparseJacobian jacobian, double epsA, double epsR, EliminationWorkspace& work,
                             PivotOrder order, std::int64_t budget);

// The work of an elimination in the default order, in merged entries per
// entry of the system, up to which it has filled little and stands without
// the sparse order's for comparison. Measured on the run benchmarks: the
// plants of flows alone, the mass chains and the exchangers merge 2.2 to 5
// entries per entry in the default order and run as fast there as in the
// sparse one or faster; the volume, water and component chains and the
// component plants 18 to 5,500, 5.5x to 2,000x the sparse order's work.
inline constexpr std::int64_t kLittleFillWork = 8;

// From this many entries of a system on, the order's choice with two
// workers or more runs both eliminations at once: below it a thread costs
// more than it saves (the plants of flows alone of 1,000 streams hold about
// 3,000 entries and stand in the default order; the component plants and
// chains of 1,000 streams and the water chain of 8,000, 23,000 to 100,000).
inline constexpr std::int64_t kSparseBesideEntries = 10000;

// Eliminates `jacobian` (as eliminate) in the order whose elimination fills
// less, and says which in `chosen`. The default order is eliminated first,
// up to kLittleFillWork merged entries per entry of the system, and stands
// when it finished there; otherwise the sparse order is eliminated in full,
// the default one goes on from where it stood up to the sparse order's work,
// and the default order stands when it finished within that, the sparse one
// otherwise.
// With two workers or more a large system's two eliminations run at once,
// the sparse order's on a thread of its own: the same choice and the same
// system, sooner.
KernelStatus eliminateInOrderThatFillsLess(SparseJacobian&& jacobian, double epsA, double epsR, EliminatedSystem& out,
                                          EliminationWorkspace& work, PivotOrder& chosen,
                                          EliminatedForm form = EliminatedForm::Whole, int workers = 1);

// The same for a copy of `jacobian`, which keeps its rows.
KernelStatus eliminateInOrderThatFillsLess(const SparseJacobian& jacobian, double epsA, double epsR,
                                          EliminatedSystem& out, EliminationWorkspace& work, PivotOrder& chosen,
                                          EliminatedForm form = EliminatedForm::Whole, int workers = 1);

// The order that eliminateInOrderThatFillsLess takes for `jacobian`.
PivotOrder orderThatFillsLess(const SparseJacobian& jacobian, double epsA, double epsR, EliminationWorkspace& work);

}  // namespace voran::engine
