#pragma once
// Growing, shrinking, inserting into and deleting from the program's lists and
// tables while keeping their contents, and appending texts to name lists. Tables
// are 0-based in both dimensions (Table2D); an empty list or a table that was
// never created is "unallocated". New elements hold the empty value of their type.
// Whole copies of lists and tables are plain assignments (they take the bounds of
// the source), two values are exchanged with std::swap, and ResizeArray2D serves
// tables of every element type, 16-bit integers included.

#include "core/task/table.h"
#include "core/util/text_basics.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace voran {

// Brings the table to (0..upper1, 0..upper2) keeping the overlap; an unallocated
// table is created; negative upper bounds leave it unchanged.
template <typename T>
void ResizeArray2D(Table2D<T>& table, int upper1, int upper2)
{
    table.Resize(upper1, upper2);
}
template <typename T>
void ResizeArray3D(Table3D<T>& table, int upper1, int upper2, int upper3)
{
    table.Resize(upper1, upper2, upper3);
}

// Inserts count empty rows at position (first dimension); a position beyond the
// last row inserts before the last row. Nothing for an unallocated table.
template <typename T>
void InsertArrayRows2D(Table2D<T>& table, int position, int count)
{
    if (!table.IsCreated() || count <= 0)
        return;
    const int oldUpper = table.Upper1();
    position = std::clamp(position, 0, oldUpper);
    table.Resize(oldUpper + count, table.Upper2());
    for (int i = oldUpper; i >= position; --i)
        for (int j = 0; j <= table.Upper2(); ++j)
            table(i + count, j) = table(i, j);
    for (int i = position; i < position + count; ++i)
        for (int j = 0; j <= table.Upper2(); ++j)
            table(i, j) = T {};
}

// Inserts count empty columns at position (second dimension), as InsertArrayRows2D.
template <typename T>
void InsertArrayColumns2D(Table2D<T>& table, int position, int count)
{
    if (!table.IsCreated() || count <= 0)
        return;
    const int oldUpper = table.Upper2();
    position = std::clamp(position, 0, oldUpper);
    table.Resize(table.Upper1(), oldUpper + count);
    for (int i = 0; i <= table.Upper1(); ++i) {
        for (int j = oldUpper; j >= position; --j)
            table(i, j + count) = table(i, j);
        for (int j = position; j < position + count; ++j)
            table(i, j) = T {};
    }
}

// Removes count rows from first on (count is cut to the rows there are); when
// no row is left, one empty row remains. Nothing for an unallocated table.
template <typename T>
void DeleteArrayRows2D(Table2D<T>& table, int first, int count)
{
    if (!table.IsCreated() || first < 0 || first > table.Upper1())
        return;
    const int upper1 = table.Upper1(), upper2 = table.Upper2();
    count = std::clamp(count, 0, upper1 - first + 1);
    for (int i = first; i <= upper1 - count; ++i)
        for (int j = 0; j <= upper2; ++j)
            table(i, j) = table(i + count, j);
    if (upper1 - count < 0)
        table.Recreate(0, upper2);
    else
        table.Resize(upper1 - count, upper2);
}

// Removes count columns from first on; when none is left, one empty column remains.
template <typename T>
void DeleteArrayColumns2D(Table2D<T>& table, int first, int count)
{
    if (!table.IsCreated() || first < 0 || first > table.Upper2())
        return;
    const int upper1 = table.Upper1(), upper2 = table.Upper2();
    count = std::clamp(count, 0, upper2 - first + 1);
    for (int i = 0; i <= upper1; ++i)
        for (int j = first; j <= upper2 - count; ++j)
            table(i, j) = table(i, j + count);
    if (upper2 - count < 0)
        table.Recreate(upper1, 0);
    else
        table.Resize(upper1, upper2 - count);
}

// Removes count items from first on; when none is left, one empty item remains.
template <typename T>
void DeleteArrayItems(QList<T>& list, int first, int count)
{
    const int upper = int(list.size()) - 1;
    if (upper < 0 || first < 0 || first > upper)
        return;
    count = std::clamp(count, 0, upper - first + 1);
    list.remove(first, count);
    if (list.isEmpty())
        list.append(T {});
}

// Removes one item; the last item of a list becomes one empty item.
template <typename T>
void RemoveArrayItem(QList<T>& list, int position)
{
    DeleteArrayItems(list, position, 1);
}

// Row k (cells k, 0..) and column k (cells 0.., k) of a table.
template <typename T>
QList<T> GetArrayRow(const Table2D<T>& table, int k)
{
    QList<T> row;
    for (int j = 0; j <= table.Upper2(); ++j)
        row.append(table.At(k, j));
    return row;
}
template <typename T>
QList<T> GetArrayColumn(const Table2D<T>& table, int k)
{
    QList<T> column;
    for (int i = 0; i <= table.Upper1(); ++i)
        column.append(table.At(i, k));
    return column;
}

// The transposed table of the trimmed texts: element (j, i) is table(i, j) trimmed.
Table2D<QString> TrimArray2D(const Table2D<QString>& table);
Table2D<QString> TrimArray2D(const Table2D<QVariant>& table);

// Appends the trimmed text; nothing for a blank text. An unallocated list first
// becomes one empty element; an empty last element is reused instead of growing.
void AppendToArray(QStringList& list, const QString& text);
// As AppendToArray unless an element equal to the text (both trimmed, ignoring
// case) is present. An unallocated list is allocated even for a blank text.
void AddUniqueToArray(QStringList& list, const QString& text);
void AddUniqueToAllocatedArray(QStringList& list, const QString& text);

template <typename T>
bool IsArrayAllocated(const QList<T>& list)
{
    return !list.isEmpty();
}
template <typename T>
bool IsArrayAllocated(const Table2D<T>& table)
{
    return table.IsCreated();
}

// Sort orders of a text table by the key column k (rows start .. last): as
// SortIndex, rows with keys equal ignoring case keep their order.
QList<int> SortIndexByColumn(int start, const Table2D<QString>& table, int k);
// table := its rows from start on, sorted by column k, re-based at row 0.
void SortArray2DByColumn(int start, Table2D<QString>& table, int k);

}  // namespace voran
