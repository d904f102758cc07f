/*
 * Picks the rows of a variable table that a what-if query can use and turns them into list text.
 * BuildWhatIfCandidates filters with isCandidate and copies the accepted rows into a five-column
 * table, which the sort, the emptiness test and the line formatter then take. An empty result is a
 * single blank row, and HasWhatIfCandidates depends on that form.
 */
#include "scenarios/whatif/whatif_candidates.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"

#include <algorithm>

namespace voran {

namespace {

constexpr int kCandidateColumns = 5;

// The upper bound of a fixed concentration in its unit (the whole, 1 as a
// fraction); 0 for a unit that gives none.
double concentrationLimit(const QString& unitText)
{
    const QString unit = FindConcentrationUnit(unitText);
    const double factor = unit.isEmpty() ? 0 : tableFactor(UnitQuantity::Concentration, unit);
    // The limit is the reciprocal of the unit's factor: 0.01 gives 100. The 0 for an unknown unit
    // makes isCandidate refuse the variable.
    return factor > 0 ? 1 / factor : 0;
}

// Compares kind exactly, so the caller has to pass it trimmed and in upper case.
bool isCandidate(bool isInput, const QString& kind, QChar letter, double value, const QString& unitText)
{
    if (isInput) {
        if (letter == u'M')
            return true;
        if (letter != u'F')
            return false;
        if (kind != QLatin1String("C"))
            return true;
        const double limit = concentrationLimit(unitText);
        // Both ends are excluded: with a limit of 100, 21 passes while 0 and 100 do not. A value
        // that could not be parsed arrives as 0 and is refused too.
        return limit > 0 && value > 0 && value < limit;
    }
    return letter == u'N' && kind != QLatin1String("GD") && ParseKind(kind) != Kind::QMIN;
}

QString textColumn(const QString& text, int width)
{
    // For width 10 a text of 12 characters becomes 7 characters and "... ", 11 in all, the same
    // length as a padded one.
    if (text.size() > width)
        return text.left(std::max(width - 3, 0)) + QStringLiteral("... ");
    return text.leftJustified(width + 1, u' ', true);
}

}  // namespace

StringTable BuildWhatIfCandidates(bool isInput, const StringTable& variables)
{
    QList<QStringList> rows;
    for (int r = 1; r <= variables.Upper1(); ++r) {
        const QString kind = variables.At(r, 0).trimmed().toUpper();
        const QString type = variables.At(r, 3).trimmed();
        const QChar letter = type.isEmpty() ? QChar() : type.at(0).toUpper();
        double value = 0;
        if (!TryParseNumber(variables.At(r, 4), value))
            value = 0;
        if (!isCandidate(isInput, kind, letter, value, variables.At(r, 8)))
            continue;
        rows.append({ variables.At(r, 0), variables.At(r, 1), variables.At(r, 2),
            CStrNumber(RoundToSignificant(value, 5)), variables.At(r, 8) });
    }
    // The bounds are last indices, so 3 rows give 2; the maximum keeps one blank row when nothing
    // was accepted.
    StringTable table(std::max(int(rows.size()), 1) - 1, kCandidateColumns - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kCandidateColumns; ++c)
            table(r, c) = rows[r][c];
    return table;
}

bool HasWhatIfCandidates(const StringTable& candidates)
{
    return !candidates.At(0, 0).isEmpty();
}

void SortWhatIfCandidates(StringTable& candidates)
{
    QList<QStringList> rows;
    for (int r = 0; r <= candidates.Upper1(); ++r)
        rows.append(TableRow(candidates, r));
    std::stable_sort(
        rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a.value(0) < b.value(0); });
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c <= candidates.Upper2(); ++c)
            candidates(r, c) = rows[r].value(c);
}

QString WhatIfListLine(const StringTable& candidates, int row, const QList<int>& widths)
{
    QString line;
    for (int c = 0; c < kCandidateColumns; ++c) {
        const QString text = candidates.At(row, c);
        const int width = widths.value(c);
        // The number column gets no separating blank, and a text too long for it keeps its last
        // characters.
        if (c == 3)
            line += text.size() > width ? text.right(width) : text.rightJustified(width);
        else
            line += textColumn(text, width);
    }
    return line;
}

QString WhatIfListHeader(const QStringList& titles, const QList<int>& widths)
{
    QString header = QStringLiteral("  ");
    for (int c = 0; c < titles.size(); ++c)
        header += titles[c].leftJustified(widths.value(c) + 1, u' ', true);
    return header;
}

}  // namespace voran
