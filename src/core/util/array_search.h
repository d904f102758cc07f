#pragma once
// Searches in the program's lists and tables. Each returns the index of the
// first match met in its direction, and start - 1 when nothing matches (0 for a
// search of a 1-based name list from 1, -1 for a search from 0). A start beyond
// the last index finds nothing; searches downward run from the last index down
// to start. A row is an entry of a table's first dimension, a column one of its
// second: ...Column(k) visits table(i, k), ...Row(k) visits table(k, i).
//
// "Equal" means equal ignoring case (nothing trimmed); "Like" means the element,
// upper-cased, matches the upper-cased wildcard pattern.

#include "core/task/kind_codes.h"
#include "core/task/table.h"
#include "core/util/number_text.h"
#include "core/util/text_basics.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace voran {

int FindInArray(int start, const QString& text, const QStringList& array);
int FindInArrayLike(int start, const QString& pattern, const QStringList& array);
int FindLastInArray(int start, const QString& text, const QStringList& array);
int FindLastInArrayLike(int start, const QString& pattern, const QStringList& array);

int FindInArrayColumn(int start, const QString& text, const Table2D<QString>& table, int k);
int FindLastInArrayColumn(int start, const QString& text, const Table2D<QString>& table, int k);
int MatchInArrayColumn(int start, const QString& pattern, const Table2D<QString>& table, int k);
// Element and pattern both trimmed and upper-cased before matching.
int FindInArrayColumnLike(int start, const QString& pattern, const Table2D<QString>& table, int k);
int FindInArrayColumnLike(int start, const QString& pattern, const Table2D<QVariant>& table, int k);
int FindInArrayRow(int start, const QString& text, const Table2D<QString>& table, int k);
int FindInArrayRowLike(int start, const QString& pattern, const Table2D<QString>& table, int k);
int FindLastInArrayRowLike(int start, const QString& pattern, const Table2D<QString>& table, int k);

// Second entry points under the names other parts of the program use.
inline int FindInArrayColumnLong(int start, const QString& text, const Table2D<QString>& table, int k)
{
    return FindInArrayColumn(start, text, table, k);
}
inline int FindInArrayColumn2(int start, const QString& text, const Table2D<QString>& table, int k)
{
    return FindInArrayColumn(start, text, table, k);
}
inline int FindLastInArrayColumnAlias(int start, const QString& text, const Table2D<QString>& table, int k)
{
    return FindLastInArrayColumn(start, text, table, k);
}
inline int FindInArrayRowAlias(int start, const QString& text, const Table2D<QString>& table, int k)
{
    return FindInArrayRow(start, text, table, k);
}

// Both converted to text, then equal ignoring case.
int FindInVariantArray(int start, const QVariant& value, const QVariantList& array);

// Index of the task variable named name in the name list of the current task
// that the kind selects: S, MF, HF and M the streams, C the components, T, P,
// X, EPS, V the variables of those kinds. 0 when absent; QMIN gives 0
// silently, any other kind 0 with the signal sound.
int FindListVariableIndex(Kind kind, const QString& name);

}  // namespace voran
