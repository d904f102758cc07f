#pragma once
// Reading the type texts of variables in the equation rows, where they are
// asked for every entry of every row: the letter that routes a variable ("M"
// measured, "N" unmeasured, "F" fixed; core/appinfo/fixed_words.h) and the
// type itself, read in place instead of copied.

#include "core/task/task.h"

#include <QString>

namespace voran {

// type.startsWith(letter), for a one-letter `letter` without the general
// string comparison.
inline bool StartsWithType(const QString& type, const QString& letter)
{
    if (letter.size() != 1)
        return type.startsWith(letter);
    return !type.isEmpty() && type.front() == letter.front();
}

// type == the two letters a b, without the general string comparison.
inline bool IsTwoLetterType(const QString& type, char16_t a, char16_t b)
{
    return type.size() == 2 && type.front() == QChar(a) && type.back() == QChar(b);
}

// The type at a slot, or an empty type outside the bounds, without a copy.
inline const QString& TypeAt(const QList<QString>& types, int i)
{
    static const QString kNone;
    return i >= 0 && i < types.size() ? types.at(i) : kNone;
}
inline const QString& TypeAt(const Table2D<QString>& types, int i, int j)
{
    static const QString kNone;
    return types.Contains(i, j) ? types(i, j) : kNone;
}

}  // namespace voran
