#pragma once
// Arrays of the task record. Every list keeps its items in arrays indexed
// 0..upper bound; tables of two and three dimensions have lower bounds 0 and
// an upper bound per dimension. Cells live in implicitly shared QLists, so
// copying a table costs a reference count and the two copies share nothing
// once either is written (copy on write).

#include <QList>

#include <algorithm>
#include <cassert>

namespace voran {

// Upper bound of a one-dimensional array: its last index, -1 when it holds no
// slot at all (not created).
template <typename T>
int UpperBound(const QList<T>& a)
{
    return static_cast<int>(a.size()) - 1;
}

// Sizes a one-dimensional array to 0..upper, keeping the slots that exist
// before and after; new slots hold the type's empty value. A negative upper
// bound removes every slot.
template <typename T>
void ResizeKeep(QList<T>& a, int upper)
{
    const qsizetype n = upper < 0 ? 0 : qsizetype(upper) + 1;
    if (a.size() != n)
        a.resize(n);
}

// Re-creates a one-dimensional array 0..upper filled with the empty value.
template <typename T>
void Recreate(QList<T>& a, int upper)
{
    a = QList<T>(upper < 0 ? 0 : qsizetype(upper) + 1);
}

// Slot i of an array, or the empty value when i lies outside its bounds.
template <typename T>
T ValueAt(const QList<T>& a, int i)
{
    return i >= 0 && i < a.size() ? a.at(i) : T{};
}

// The same as a reference, which holds while the array is not changed: no
// copy is made of the slot.
template <typename T>
const T& RefAt(const QList<T>& a, int i)
{
    static const T empty {};
    return i >= 0 && i < a.size() ? a.at(i) : empty;
}

// A table (0..upper1, 0..upper2). A table that was never created has upper
// bounds -1 and no cells.
template <typename T>
class Table2D {
public:
    Table2D() = default;
    Table2D(int upper1, int upper2) { Recreate(upper1, upper2); }

    bool IsCreated() const { return n1_ > 0 && n2_ > 0; }
    int Upper1() const { return n1_ - 1; }
    int Upper2() const { return n2_ - 1; }
    bool Contains(int i, int j) const { return i >= 0 && i < n1_ && j >= 0 && j < n2_; }

    T& operator()(int i, int j)
    {
        assert(Contains(i, j));
        return cells_[qsizetype(i) * n2_ + j];
    }
    const T& operator()(int i, int j) const
    {
        assert(Contains(i, j));
        return cells_[qsizetype(i) * n2_ + j];
    }
    // The cell, or the empty value outside the bounds.
    T At(int i, int j) const { return Contains(i, j) ? (*this)(i, j) : T{}; }
    // The same as a reference, which holds while the table is not changed.
    const T& RefAt(int i, int j) const
    {
        static const T empty {};
        return Contains(i, j) ? (*this)(i, j) : empty;
    }

    // Brings the table to (0..upper1, 0..upper2) keeping the overlapping cells;
    // a table that does not exist yet is created. A negative upper bound leaves
    // the table unchanged.
    void Resize(int upper1, int upper2)
    {
        if (upper1 < 0 || upper2 < 0)
            return;
        const int m1 = upper1 + 1, m2 = upper2 + 1;
        if (m1 == n1_ && m2 == n2_)
            return;
        if (m2 == n2_) {  // rows only: the cells keep their places
            cells_.resize(qsizetype(m1) * m2);
            n1_ = m1;
            return;
        }
        QList<T> cells(qsizetype(m1) * m2);
        const int r = std::min(n1_, m1), c = std::min(n2_, m2);
        for (int i = 0; i < r; ++i)
            for (int j = 0; j < c; ++j)
                cells[qsizetype(i) * m2 + j] = cells_.at(qsizetype(i) * n2_ + j);
        cells_ = std::move(cells);
        n1_ = m1;
        n2_ = m2;
    }
    // A new table (0..upper1, 0..upper2) of empty cells.
    void Recreate(int upper1, int upper2)
    {
        n1_ = upper1 < 0 ? 0 : upper1 + 1;
        n2_ = upper2 < 0 ? 0 : upper2 + 1;
        if (n1_ == 0 || n2_ == 0)
            n1_ = n2_ = 0;
        cells_ = QList<T>(qsizetype(n1_) * n2_);
    }
    // Back to "never created".
    void Clear()
    {
        n1_ = n2_ = 0;
        cells_.clear();
    }
    // Every cell to the empty value, keeping the bounds.
    void Fill(const T& value) { cells_.fill(value); }

    // Moves rows first+1..last one place down, so that row `first` is
    // overwritten and row `last` is emptied.
    void RemoveRowShift(int first, int last)
    {
        if (first < 0 || last >= n1_ || first > last)
            return;
        for (int i = first; i < last; ++i)
            for (int j = 0; j < n2_; ++j)
                (*this)(i, j) = (*this)(i + 1, j);
        for (int j = 0; j < n2_; ++j)
            (*this)(last, j) = T{};
    }

    bool operator==(const Table2D& o) const = default;

private:
    int n1_ = 0;
    int n2_ = 0;
    QList<T> cells_;
};

// A table (0..upper1, 0..upper2, 0..upper3), same rules as Table2D. Its
// cells are kept in one plane per index of the second dimension, made on
// the first write into it; a plane never written reads as empty values. A
// heat node's table runs over every stream position of the task but its
// rows use the first few: only those planes take memory, and the cells of
// one position lie side by side for all heat nodes. Copying a table costs a
// reference count, as for the other tables.
template <typename T>
class Table3D {
public:
    Table3D() = default;
    Table3D(int upper1, int upper2, int upper3) { Recreate(upper1, upper2, upper3); }

    bool IsCreated() const { return n1_ > 0 && n2_ > 0 && n3_ > 0; }
    int Upper1() const { return n1_ - 1; }
    int Upper2() const { return n2_ - 1; }
    int Upper3() const { return n3_ - 1; }
    bool Contains(int i, int j, int k) const
    {
        return i >= 0 && i < n1_ && j >= 0 && j < n2_ && k >= 0 && k < n3_;
    }

    T& operator()(int i, int j, int k)
    {
        assert(Contains(i, j, k));
        QList<T>& plane = planes_[j];
        if (plane.isEmpty())
            plane = QList<T>(qsizetype(n1_) * n3_);
        return plane[qsizetype(i) * n3_ + k];
    }
    const T& operator()(int i, int j, int k) const
    {
        assert(Contains(i, j, k));
        const QList<T>& plane = planes_.at(j);
        return plane.isEmpty() ? emptyCell() : plane.at(qsizetype(i) * n3_ + k);
    }
    T At(int i, int j, int k) const { return Contains(i, j, k) ? (*this)(i, j, k) : T{}; }
    // The cells (i, j, 0..Upper3()) side by side, read in one go; nullptr
    // when (i, j) lies outside the bounds or was never written (all empty).
    const T* CellsAt(int i, int j) const
    {
        if (!Contains(i, j, 0))
            return nullptr;
        const QList<T>& plane = planes_.at(j);
        return plane.isEmpty() ? nullptr : plane.constData() + qsizetype(i) * n3_;
    }

    void Resize(int upper1, int upper2, int upper3)
    {
        if (upper1 < 0 || upper2 < 0 || upper3 < 0)
            return;
        const int m1 = upper1 + 1, m2 = upper2 + 1, m3 = upper3 + 1;
        if (m1 == n1_ && m2 == n2_ && m3 == n3_)
            return;
        planes_.resize(m2);
        const int a = std::min(n1_, m1), c = std::min(n3_, m3);
        for (QList<T>& plane : planes_) {
            if (plane.isEmpty())
                continue;
            if (m3 == n3_) {
                plane.resize(qsizetype(m1) * m3);
                continue;
            }
            QList<T> cells(qsizetype(m1) * m3);
            for (int i = 0; i < a; ++i)
                for (int k = 0; k < c; ++k)
                    cells[qsizetype(i) * m3 + k] = plane.at(qsizetype(i) * n3_ + k);
            plane = std::move(cells);
        }
        n1_ = m1;
        n2_ = m2;
        n3_ = m3;
    }
    void Recreate(int upper1, int upper2, int upper3)
    {
        n1_ = upper1 < 0 ? 0 : upper1 + 1;
        n2_ = upper2 < 0 ? 0 : upper2 + 1;
        n3_ = upper3 < 0 ? 0 : upper3 + 1;
        if (n1_ == 0 || n2_ == 0 || n3_ == 0)
            n1_ = n2_ = n3_ = 0;
        planes_ = QList<QList<T>>(n2_);
    }
    void Clear()
    {
        n1_ = n2_ = n3_ = 0;
        planes_.clear();
    }

    // Moves the blocks first+1..last of the first dimension one place down.
    void RemoveRowShift(int first, int last)
    {
        if (first < 0 || last >= n1_ || first > last)
            return;
        for (QList<T>& plane : planes_) {
            if (plane.isEmpty())
                continue;
            const qsizetype from = qsizetype(first) * n3_, to = qsizetype(last) * n3_;
            std::move(plane.begin() + from + n3_, plane.begin() + to + n3_, plane.begin() + from);
            std::fill(plane.begin() + to, plane.begin() + to + n3_, T{});
        }
    }

    // Equal bounds and cells; a plane never written equals one of empty values.
    bool operator==(const Table3D& o) const
    {
        if (n1_ != o.n1_ || n2_ != o.n2_ || n3_ != o.n3_)
            return false;
        for (int j = 0; j < n2_; ++j) {
            const QList<T>& a = planes_.at(j);
            const QList<T>& b = o.planes_.at(j);
            if (a.isEmpty() != b.isEmpty()) {
                const QList<T>& written = a.isEmpty() ? b : a;
                if (!std::all_of(written.begin(), written.end(), [](const T& v) { return v == T{}; }))
                    return false;
            } else if (a != b) {
                return false;
            }
        }
        return true;
    }

private:
    static const T& emptyCell()
    {
        static const T empty{};
        return empty;
    }

    int n1_ = 0;
    int n2_ = 0;
    int n3_ = 0;
    QList<QList<T>> planes_;
};

}  // namespace voran
