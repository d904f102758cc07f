/*
 * Keeps a report book in memory and finds the cells whose text holds a code. Each sheet is a map
 * sorted by row and then column. The search works on any CellGrid: CellTextMatchesPattern judges
 * one text, FindCodeCell walks a sheet in a circle to the next match, and FindCodeCells repeats
 * that walk until it is back at its first match.
 */
#include "reports/cells/cell_grid.h"

#include <algorithm>

namespace voran {

void MemoryCellGrid::SetValue(const CellAddress& cell, const QVariant& value)
{
    if (cell.sheet < 0 || cell.sheet >= SheetCount())
        return;
    Entry& e = sheets_[size_t(cell.sheet)][{cell.row, cell.column}];
    e.value = value;
    // Without this, CellFormulaText would go on returning the old formula instead of the new
    // value.
    e.formula.clear();
}

void MemoryCellGrid::SetFormula(const CellAddress& cell, const QString& formula, const QVariant& value)
{
    if (cell.sheet < 0 || cell.sheet >= SheetCount())
        return;
    Entry& e = sheets_[size_t(cell.sheet)][{cell.row, cell.column}];
    e.value = value;
    e.formula = formula;
}

int MemoryCellGrid::LastRow(int sheet) const
{
    if (sheet < 0 || sheet >= SheetCount() || sheets_[size_t(sheet)].empty())
        return 0;
    // Keys sort by row first, so the last entry has the highest row.
    return sheets_[size_t(sheet)].rbegin()->first.first;
}

int MemoryCellGrid::LastColumn(int sheet) const
{
    int last = 0;
    if (sheet < 0 || sheet >= SheetCount())
        return 0;
    // The column is only the second part of the key, so the widest row can be anywhere and every
    // entry is looked at.
    for (const auto& [key, entry] : sheets_[size_t(sheet)])
        last = std::max(last, key.second);
    return last;
}

const MemoryCellGrid::Entry* MemoryCellGrid::Find(const CellAddress& cell) const
{
    if (cell.sheet < 0 || cell.sheet >= SheetCount())
        return nullptr;
    const Sheet& s = sheets_[size_t(cell.sheet)];
    auto it = s.find({cell.row, cell.column});
    return it == s.end() ? nullptr : &it->second;
}

QString MemoryCellGrid::CellFormulaText(const CellAddress& cell) const
{
    const Entry* e = Find(cell);
    if (!e)
        return QString();
    return e->formula.isEmpty() ? e->value.toString() : e->formula;
}

QVariant MemoryCellGrid::CellValue(const CellAddress& cell) const
{
    const Entry* e = Find(cell);
    return e ? e->value : QVariant();
}

bool MemoryCellGrid::WriteCellValue(const CellAddress& cell, const QVariant& value)
{
    if (cell.sheet < 0 || cell.sheet >= SheetCount() || cell.row < 1 || cell.column < 1)
        return false;
    if (std::find(readOnly_.begin(), readOnly_.end(), cell) != readOnly_.end())
        return false;
    SetValue(cell, value);
    return true;
}

namespace {

// Whether the pattern matches the text from position t on, up to the end of
// the pattern (the rest of the text may follow).
bool MatchesAt(const QString& text, qsizetype t, const QString& pattern, qsizetype p)
{
    for (; p < pattern.size(); ++p) {
        const QChar c = pattern[p];
        if (c == u'*') {
            // A trailing "*" matches anything; otherwise try every split.
            for (qsizetype k = t; k <= text.size(); ++k)
                if (MatchesAt(text, k, pattern, p + 1))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        if (c != u'?' && text[t].toCaseFolded() != c.toCaseFolded())
            return false;
        ++t;
    }
    return true;
}

}  // namespace

// With "#?:*", the text "x #D:BTS" matches from position 2; "#DD:1" does not, as "?" takes one D
// and ":" then meets the other. The start may equal the text's length, so "*" alone matches even
// an empty text.
bool CellTextMatchesPattern(const QString& text, const QString& pattern)
{
    // A part of the cell: the pattern may begin anywhere in the text.
    for (qsizetype start = 0; start <= text.size(); ++start)
        if (MatchesAt(text, start, pattern, 0))
            return true;
    return false;
}

std::optional<CellAddress> FindCodeCell(const CellGrid& grid, int sheet, const QString& pattern,
                                        std::optional<CellAddress> after)
{
    if (sheet < 0 || sheet >= grid.SheetCount())
        return std::nullopt;
    // Empty cells never match: a grid that lists its filled cells is walked
    // over them alone, in the same order.
    if (const auto filled = grid.FilledCells(sheet)) {
        if (filled->empty())
            return std::nullopt;
        // Needs the list sorted by row and column, but `after` need not be a filled cell itself.
        // With three filled cells and `after` the second, begin is 2 and the order is third,
        // first, second: `after` is tested last.
        const auto after_it = after ? std::upper_bound(filled->begin(), filled->end(), *after,
                                                       [](const CellAddress& a, const CellAddress& b) {
                                                           return std::pair(a.row, a.column) < std::pair(b.row, b.column);
                                                       })
                                    : filled->begin();
        const size_t begin = size_t(after_it - filled->begin());
        for (size_t n = 0; n < filled->size(); ++n) {
            const CellAddress& cell = (*filled)[(begin + n) % filled->size()];
            if (CellTextMatchesPattern(grid.CellFormulaText(cell), pattern))
                return cell;
        }
        return std::nullopt;
    }
    const int rows = grid.LastRow(sheet);
    const int columns = grid.LastColumn(sheet);
    if (rows < 1 || columns < 1)
        return std::nullopt;
    // Counted in 64 bits: a full xlsx sheet of 1048576 rows and 16384 columns has more cells than
    // an int can hold.
    const long long cells = (long long)rows * columns;
    // Cells are numbered row by row from 0 (A1); the walk begins at the cell
    // after `after`, or at A1, and visits every cell once.
    long long begin = 0;
    if (after) {
        const int r = std::clamp(after->row, 1, rows);
        const int c = std::clamp(after->column, 1, columns);
        // The number of `after` plus one, wrapped: with 2 rows and 3 columns, B1 gives 0 + 1 + 1 =
        // 2 (C1), and C2 gives 6 % 6 = 0 (A1).
        begin = ((long long)(r - 1) * columns + (c - 1) + 1) % cells;
    }
    for (long long n = 0; n < cells; ++n) {
        const long long i = (begin + n) % cells;
        const CellAddress cell{sheet, int(i / columns) + 1, int(i % columns) + 1};
        if (CellTextMatchesPattern(grid.CellFormulaText(cell), pattern))
            return cell;
    }
    return std::nullopt;
}

std::vector<CellAddress> FindCodeCells(const CellGrid& grid, int sheet, const QString& pattern)
{
    std::vector<CellAddress> found;
    std::optional<CellAddress> cell = FindCodeCell(grid, sheet, pattern);
    while (cell) {
        // A single match comes back as its own successor and ends the loop here. The grid must not
        // change during the walk, or the first match might never return.
        if (!found.empty() && *cell == found.front())
            break;
        found.push_back(*cell);
        cell = FindCodeCell(grid, sheet, pattern, cell);
    }
    return found;
}

}  // namespace voran
