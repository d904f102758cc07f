/*
 * Linear searches over string lists, variant lists and two-dimensional tables, built on two
 * templates that walk an index range up or down and ask a lambda about each index. The public
 * functions differ in the direction, the dimension and the comparison they hand over. Table
 * searches first check that the table is created and the fixed index in range, and the lambdas
 * rely on that. FindListVariableIndex runs the same search on a name list of the global task,
 * picked by kind.
 */
#include "core/util/array_search.h"

#include "core/messages/message_service.h"
#include "core/task/kind_codes.h"
#include "core/task/task_model.h"

namespace voran {

namespace {

// Visits index i from start up to upper (or from upper down to start) and
// returns the first i for which match(i) holds, else start - 1.
template <typename Match>
int searchUp(int start, int upper, Match match)
{
    // A negative start is raised to 0 for reading only; the result for a miss still comes from
    // start as given, so start -3 scans from 0 and a miss gives -4. A result below start therefore
    // means no match.
    for (int i = std::max(start, 0); i <= upper; ++i) {
        if (match(i))
            return i;
    }
    return start - 1;
}

template <typename Match>
int searchDown(int start, int upper, Match match)
{
    // Here start is the lowest index visited, not the place where the scan begins, so raising it
    // cannot lead on to an earlier match.
    for (int i = upper; i >= std::max(start, 0); --i) {
        if (match(i))
            return i;
    }
    return start - 1;
}

int upperOf(const QStringList& l)
{
    // The last valid index, inclusive as both search loops expect; an empty list gives -1 and the
    // loops do not run.
    return int(l.size()) - 1;
}

// The two overloads let columnLike serve text and variant tables with one body.
QString cellText(const QString& s)
{
    return s;
}

QString cellText(const QVariant& v)
{
    return ValueText(v);
}

template <typename T>
int columnLike(int start, const QString& pattern, const Table2D<T>& table, int k)
{
    // Checks the bounds itself because columnValid takes only text tables. Upper2 is itself a
    // valid index, hence the > in the test.
    if (!table.IsCreated() || k < 0 || k > table.Upper2())
        return start - 1;
    const QString p = TrimBlanks(pattern);
    return searchUp(start, table.Upper1(),
                    [&](int i) { return MatchesWildcardNoCase(TrimBlanks(cellText(table(i, k))), p); });
}

bool columnValid(const Table2D<QString>& table, int k)
{
    return table.IsCreated() && k >= 0 && k <= table.Upper2();
}

bool rowValid(const Table2D<QString>& table, int k)
{
    return table.IsCreated() && k >= 0 && k <= table.Upper1();
}

}  // namespace

int FindInArray(int start, const QString& text, const QStringList& array)
{
    return searchUp(start, upperOf(array), [&](int i) { return EqualsIgnoreCase(array.at(i), text); });
}

int FindInArrayLike(int start, const QString& pattern, const QStringList& array)
{
    return searchUp(start, upperOf(array), [&](int i) { return MatchesWildcardNoCase(array.at(i), pattern); });
}

int FindLastInArray(int start, const QString& text, const QStringList& array)
{
    return searchDown(start, upperOf(array), [&](int i) { return EqualsIgnoreCase(array.at(i), text); });
}

int FindLastInArrayLike(int start, const QString& pattern, const QStringList& array)
{
    return searchDown(start, upperOf(array), [&](int i) { return MatchesWildcardNoCase(array.at(i), pattern); });
}

int FindInArrayColumn(int start, const QString& text, const Table2D<QString>& table, int k)
{
    if (!columnValid(table, k))
        return start - 1;
    return searchUp(start, table.Upper1(), [&](int i) { return EqualsIgnoreCase(table(i, k), text); });
}

int FindLastInArrayColumn(int start, const QString& text, const Table2D<QString>& table, int k)
{
    if (!columnValid(table, k))
        return start - 1;
    return searchDown(start, table.Upper1(), [&](int i) { return EqualsIgnoreCase(table(i, k), text); });
}

int MatchInArrayColumn(int start, const QString& pattern, const Table2D<QString>& table, int k)
{
    // Cells and pattern are compared untrimmed, so a leading or trailing blank counts here, unlike
    // in FindInArrayColumnLike.
    if (!columnValid(table, k))
        return start - 1;
    return searchUp(start, table.Upper1(), [&](int i) { return MatchesWildcardNoCase(table(i, k), pattern); });
}

int FindInArrayColumnLike(int start, const QString& pattern, const Table2D<QString>& table, int k)
{
    return columnLike(start, pattern, table, k);
}

int FindInArrayColumnLike(int start, const QString& pattern, const Table2D<QVariant>& table, int k)
{
    return columnLike(start, pattern, table, k);
}

int FindInArrayRow(int start, const QString& text, const Table2D<QString>& table, int k)
{
    if (!rowValid(table, k))
        return start - 1;
    // k fixes the first dimension and i runs through the second, so the bounds are swapped against
    // the column searches.
    return searchUp(start, table.Upper2(), [&](int i) { return EqualsIgnoreCase(table(k, i), text); });
}

int FindInArrayRowLike(int start, const QString& pattern, const Table2D<QString>& table, int k)
{
    if (!rowValid(table, k))
        return start - 1;
    return searchUp(start, table.Upper2(), [&](int i) { return MatchesWildcardNoCase(table(k, i), pattern); });
}

int FindLastInArrayRowLike(int start, const QString& pattern, const Table2D<QString>& table, int k)
{
    if (!rowValid(table, k))
        return start - 1;
    return searchDown(start, table.Upper2(), [&](int i) { return MatchesWildcardNoCase(table(k, i), pattern); });
}

int FindInVariantArray(int start, const QVariant& value, const QVariantList& array)
{
    // Converted once, before the loop. The comparison is between texts, so values of different
    // types match when their texts do.
    const QString text = ValueText(value);
    return searchUp(start, int(array.size()) - 1,
                    [&](int i) { return EqualsIgnoreCase(ValueText(array.at(i)), text); });
}

int FindListVariableIndex(Kind kind, const QString& name)
{
    // Points at the chosen list in gTask without copying it; null marks a kind that has no list.
    const QStringList* names = nullptr;
    switch (kind) {
    case Kind::S: case Kind::MF: case Kind::HF: case Kind::M: names = &gTask.Streams.Name; break;
    case Kind::C: names = &gTask.Components.Name; break;
    case Kind::T: names = &gTask.Temperatures.Name; break;
    case Kind::P: names = &gTask.Pressures.Name; break;
    case Kind::X: names = &gTask.Wetnesses.Name; break;
    case Kind::EPS: names = &gTask.Roughnesses.Name; break;
    case Kind::V: names = &gTask.Auxiliaries.Name; break;
    default: break;
    }
    // Only a kind without a list can sound the signal; a name missing from an existing list gives
    // 0 silently.
    if (!names) {
        if (kind != Kind::QMIN)
            Beep();
        return 0;
    }
    // The search starts at 1, so an entry at index 0 is not considered and 0 is free to mean
    // absent.
    return std::max(FindInArray(1, name, *names), 0);
}

}  // namespace voran
