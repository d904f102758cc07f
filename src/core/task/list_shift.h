#pragma once
// Moving the items of a list up by one after item s was removed: item i takes
// every field of item i + 1 for i from s to count - 1. The last slot keeps its
// old contents until the list is resized to its new count.

#include "core/task/table.h"
#include "core/task/task_model.h"

#include <algorithm>

namespace voran {

template <typename T>
void ShiftDown(QList<T>& a, int s, int count)
{
    for (int l = s; l < count && l + 1 < a.size(); ++l)
        a[l] = a[l + 1];
}

// Rows s..count of a table indexed by the item first.
template <typename T>
void ShiftRows(Table2D<T>& t, int s, int count)
{
    t.RemoveRowShift(s, std::min(count, t.Upper1()));
}

inline void ShiftRows(NodeTable& t, int s, int count) { t.RemoveRowShift(s, std::min(count, t.Upper1())); }

// Columns s..count of a table indexed by the item second, in every row.
template <typename T>
void ShiftColumns(Table2D<T>& t, int s, int count)
{
    const int last = std::min(count, t.Upper2());
    for (int i = 0; i <= t.Upper1(); ++i)
        for (int j = s; j < last; ++j)
            t(i, j) = t(i, j + 1);
}

inline void ShiftVariableList(VariableList& v, int s, int count)
{
    ShiftDown(v.Name, s, count);
    ShiftDown(v.Description, s, count);
    ShiftDown(v.Type, s, count);
    ShiftDown(v.MeasuredValue, s, count);
    ShiftDown(v.CalculatedValue, s, count);
    ShiftDown(v.MaxError, s, count);
    ShiftDown(v.CalculatedError, s, count);
    ShiftDown(v.Source, s, count);
    ShiftDown(v.ExportTag, s, count);
    ShiftDown(v.ValueText, s, count);
    ShiftDown(v.Comment, s, count);
}

}  // namespace voran
