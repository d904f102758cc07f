#pragma once
// A table of the nodes 0..upper1 by positions 0..upper2 (the streams of a
// node, the nodes at their other ends) whose row 0, the environment, may be
// wider than the others. The environment takes the feeds and products of the
// whole plant: with a row as wide as it for every node, a plant of a few
// thousand feeds held nodes x feeds cells, cleared and copied on every
// rebuild. Reading is as for a Table2D: every row answers 0 beyond its own
// width, and Upper2() is the widest row's.

#include "core/task/table.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace voran {

class NodeTable {
public:
    NodeTable() = default;

    bool IsCreated() const { return rows_.IsCreated(); }
    int Upper1() const { return rows_.Upper1(); }
    // Last position of the widest row.
    int Upper2() const { return std::max(rows_.Upper2(), UpperBound(environment_)); }
    // Last position of the rows but a wider environment row.
    int CommonUpper2() const { return rows_.Upper2(); }
    bool Contains(int i, int j) const
    {
        if (i == 0 && !environment_.isEmpty())
            return j >= 0 && j < environment_.size();
        return rows_.Contains(i, j);
    }

    int& operator()(int i, int j) { return i == 0 && !environment_.isEmpty() ? environment_[j] : rows_(i, j); }
    const int& operator()(int i, int j) const
    {
        return i == 0 && !environment_.isEmpty() ? environment_[j] : rows_(i, j);
    }
    int At(int i, int j) const { return Contains(i, j) ? (*this)(i, j) : 0; }

    // As Table2D::Resize, but an environment row wider than upper2 keeps its
    // width and cells.
    void Resize(int upper1, int upper2)
    {
        if (upper1 < 0 || upper2 < 0)
            return;
        rows_.Resize(upper1, upper2);
        if (environment_.isEmpty() || UpperBound(environment_) > upper2)
            return;
        const QList<int> environment = std::exchange(environment_, QList<int>());
        for (int j = 0; j < environment.size(); ++j)
            rows_(0, j) = environment[j];
    }
    // A new table of empty cells, every row 0..upper2 wide.
    void Recreate(int upper1, int upper2)
    {
        environment_.clear();
        rows_.Recreate(upper1, upper2);
    }
    void Clear()
    {
        environment_.clear();
        rows_.Clear();
    }
    // Widens the environment's row alone to 0..upper2, keeping its cells; a
    // row already that wide is left as it is.
    void WidenEnvironmentRow(int upper2)
    {
        if (!rows_.IsCreated() || upper2 <= Upper2Of0())
            return;
        if (environment_.isEmpty()) {
            environment_ = QList<int>(qsizetype(upper2) + 1);
            for (int j = 0; j <= rows_.Upper2(); ++j)
                environment_[j] = rows_(0, j);
            for (int j = 0; j <= rows_.Upper2(); ++j)
                rows_(0, j) = 0;  // no longer read: the row lives apart
            return;
        }
        environment_.resize(qsizetype(upper2) + 1);
    }
    // Moves rows first+1..last one place down, as Table2D::RemoveRowShift.
    void RemoveRowShift(int first, int last)
    {
        if (first == 0 && !environment_.isEmpty())
            Resize(Upper1(), Upper2());  // row 0 takes row 1's cells: one width again
        rows_.RemoveRowShift(first, last);
    }

    bool operator==(const NodeTable& o) const = default;

private:
    int Upper2Of0() const { return environment_.isEmpty() ? rows_.Upper2() : UpperBound(environment_); }

    Table2D<int> rows_;
    QList<int> environment_;  // row 0 when it is wider than the others; else empty
};

}  // namespace voran
