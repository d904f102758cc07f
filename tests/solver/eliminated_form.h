/*
 * Builds small systems without measured variables and checks the result of an elimination for its
 * general form rather than for particular numbers. expectEliminatedForm first checks the position
 * tables, then walks the rows in their order: r rows with Y pivots, followed by v redundancy rows.
 * A failed ASSERT ends only the helper it stands in, so the caller goes on.
 */
#pragma once
// Checks the form an elimination promises (unit pivots, observable rows
// first, redundancy rows over X only, non-redundant X columns last and
// absent from the redundancy rows, position tables that are permutations).

#include "solver/kernel/elimination.h"

#include <gtest/gtest.h>

#include <vector>

namespace voran::test {

// A system of unmeasured variables only, its rows given as dense Y entries.
inline engine::SparseJacobian unmeasuredOnly(const std::vector<std::vector<double>>& y)
{
    // The width comes from the first row, so at least one row is needed. Zeros are skipped and
    // leave no stored entry.
    engine::SparseJacobian j(static_cast<int>(y.size()), 0, static_cast<int>(y[0].size()));
    for (std::size_t r = 0; r < y.size(); ++r)
        for (std::size_t k = 0; k < y[r].size(); ++k)
            if (y[r][k] != 0.0)
                j.addUnmeasured(static_cast<int>(r), static_cast<int>(k), y[r][k]);
    return j;
}

inline void expectPermutation(const std::vector<int>& forward, const std::vector<int>& inverse)
{
    // Forward {2, 0, 1} needs inverse {1, 2, 0}: inverse[2] = 0, inverse[0] = 1, inverse[1] = 2.
    ASSERT_EQ(forward.size(), inverse.size());
    for (std::size_t i = 0; i < forward.size(); ++i)
        EXPECT_EQ(inverse[static_cast<std::size_t>(forward[i])], static_cast<int>(i));
}

inline void expectEliminatedForm(const engine::EliminatedSystem& s)
{
    expectPermutation(s.columnX, s.xPosition);
    expectPermutation(s.columnY, s.yPosition);
    expectPermutation(s.rowEquation, s.rowPosition);
    const int r = s.reducedEquationCount;
    const int v = s.redundancy;
    ASSERT_LE(r + v, s.equationCount);
    ASSERT_LE(s.observableCount, s.unmeasuredCount);
    for (int i = 0; i < r; ++i) {
        // The comparison is exact: pivots must be 1 and the rest of their columns 0, without
        // rounding residue.
        EXPECT_EQ(s.yAt(i, i), 1.0) << "Y pivot row " << i;
        for (int k = 0; k < r; ++k) {
            if (k != i) {
                EXPECT_EQ(s.yAt(i, k), 0.0) << "pivot column " << k << " in row " << i;
            }
        }
        bool free = false;
        for (int k = r; k < s.unmeasuredCount; ++k)
            free = free || s.yAt(i, k) != 0.0;
        if (i < s.observableCount) {
            // Without free columns (r equal to unmeasuredCount) there is nothing to find, hence
            // the condition on the other branch.
            EXPECT_FALSE(free) << "observable row " << i << " with a free column";
        } else if (r < s.unmeasuredCount) {
            EXPECT_TRUE(free) << "unobservable row " << i << " without a free column";
        }
        for (int c = 0; c < v; ++c)
            EXPECT_EQ(s.xAt(i, c), 0.0) << "X pivot column " << c << " in Y pivot row " << i;
    }
    // X columns are ordered as pivots, other redundant ones, non-redundant ones. With v = 1,
    // redundant = 2 and three measured columns, column 0 holds the pivot, column 1 must appear in
    // the redundancy row and column 2 must be 0 there.
    const int redundant = s.redundantColumnCount();
    for (int i = 0; i < v; ++i) {
        for (int c = 0; c < v; ++c)
            EXPECT_EQ(s.xAt(r + i, c), c == i ? 1.0 : 0.0) << "redundancy row " << i << " column " << c;
        for (int c = redundant; c < s.measuredCount; ++c)
            EXPECT_EQ(s.xAt(r + i, c), 0.0) << "non-redundant column " << c << " in redundancy row " << i;
    }
    for (int c = v; c < redundant; ++c) {
        bool present = false;
        for (int i = 0; i < v; ++i)
            present = present || s.xAt(r + i, c) != 0.0;
        EXPECT_TRUE(present) << "redundant column " << c << " in no redundancy row";
    }
}

}  // namespace voran::test
