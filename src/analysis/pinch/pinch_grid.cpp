/*
 * Turns the exchanger rows of a pinch analysis into a rectangular table of texts, rearranges it
 * for drawing and derives the shapes from it. BuildGridLayout fills the hot and cold halves
 * separately and joins them so that both have PINCH in the same column. ArrangeGridDiagram then
 * moves the marks and adds sums. The table is the shared state: marks are found again by their
 * cell text, matched against unit names, and shapes hold grid coordinates, so they are rebuilt
 * after columns change. Sums and final heat-stream labels come last, because they alter cells that
 * the earlier steps read as marks.
 */
#include "analysis/pinch/pinch_grid.h"

#include "core/util/util.h"
#include "core/xlsx/xlsx.h"

#include <algorithm>
#include <cmath>

namespace voran::pinch
{

namespace
{

const QString kExch = QStringLiteral("EXCH");
const QString kPinch = QStringLiteral("PINCH");
const QString kHot = QStringLiteral("HS");
const QString kCold = QStringLiteral("CS");
const QString kEnviron = QStringLiteral("ENVIRON");
const QString kEmptyHead = QStringLiteral("'      '");
const QString kAbove = QStringLiteral("A");
const QString kBelow = QStringLiteral("U");
const QString kInPinch = QStringLiteral("P");
// Columns 0 to 3 hold the kind, the label and the two end temperatures, and column 4 is a spacer
// where stream lines can begin, so marks start at 5.
constexpr int kFirstMarkColumn = 5;
constexpr int kMaxSweeps = 20;
// Row sums and crossing heats whose absolute value is not above this are left out of the table;
// the half's totals are written regardless.
constexpr double kShownSum = 1e-5;

bool same(const QString& a, const QString& b)
{
    // Labels and unit names are matched without regard to case throughout, while the PINCH head
    // itself is looked up by exact text.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unitName(const ExchangerRow& x)
{
    return QString::fromStdString(x.unit);
}

// The part of a unit's name before its first ">": the exchanger's Id, or the
// from-node of a heat-stream unit.
QString hotLabelOf(const QString& unit)
{
    return unit.section(QLatin1Char('>'), 0, 0);
}
// On the cold side a heat stream from the environment is labelled by its to-node.
QString coldLabelOf(const QString& unit)
{
    // The label "ENVIRON>N3" gives is "N3", while "N1>N2" gives "N1", the same text as on the hot
    // side, which is what lets the two marks find each other as partners. labelHeatStreamUnits
    // swaps in the to-node only at the end.
    const QString before = unit.section(QLatin1Char('>'), 0, 0);
    return same(before, kEnviron) && unit.contains(QLatin1Char('>')) ? unit.section(QLatin1Char('>'), 1) : before;
}

QString numberText(double x)
{
    return CStrNumber(x);
}

double numberOf(const QString& text)
{
    // Text that does not parse counts as 0, so a stream end with unreadable text is compared with
    // the pinch temperature as 0.
    double x = 0;
    return TryParseNumber(text.trimmed(), x) ? x : 0.0;
}

bool hasShare(const std::optional<double>& x, double eps)
{
    // A share that is absent and one within eps of zero both count as no share, so rounding
    // residue does not put a unit on both sides of the pinch.
    return x && !IsNearZero(*x, eps);
}

const ExchangerRow* findUnit(const std::vector<ExchangerRow>& x, const QString& name)
{
    // The first match wins if a name occurs twice. The pointer refers into the caller's vector and
    // is valid only while that vector is unchanged.
    for (const ExchangerRow& row : x)
        if (same(unitName(row), name))
            return &row;
    return nullptr;
}

bool inGroup(const std::vector<ExchangerRow>& group, const QString& name)
{
    return std::any_of(group.begin(), group.end(), [&](const ExchangerRow& r) { return same(unitName(r), name); });
}

void setCell(GridTable& t, int row, int column, const QString& text)
{
    // Grows the table just far enough for the cell, which leaves rows of different lengths. Code
    // that indexes cells directly needs padTo first.
    while (t.size() <= row)
        t.append(QStringList());
    QStringList& cells = t[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

int widthOf(const GridTable& t)
{
    int w = 0;
    for (const QStringList& r : t)
        w = std::max(w, int(r.size()));
    return w;
}

void padTo(GridTable& t, int width)
{
    for (QStringList& r : t)
        while (r.size() < width)
            r.append(QString());
}

void insertColumn(GridTable& t, int column)
{
    // Rows that end before the column are left alone: they have nothing to shift and are padded
    // with blanks later. This suits the ragged halves while placeColumns is still filling them.
    for (QStringList& r : t) {
        if (r.size() > column)
            r.insert(column, QString());
    }
}

void insertColumnEverywhere(GridTable& t, int column)
{
    // Padding first keeps the table rectangular, so the new column falls at the same place in
    // every row. A column beyond the width is appended at the end instead.
    padTo(t, widthOf(t));
    for (QStringList& r : t)
        r.insert(std::min(column, int(r.size())), QString());
}

// One stream of a half: its label and the unit rows on it, sorted by their
// inlet temperature, ascending.
struct GridStream {
    QString label;
    // Pointers into the exchanger vector handed to streamsOf, not owned here; that vector must
    // outlive the stream list.
    QList<const ExchangerRow*> rows;
};

QList<GridStream> streamsOf(const std::vector<ExchangerRow>& x, bool hot)
{
    QList<const ExchangerRow*> sorted;
    for (const ExchangerRow& row : x)
        if (hot ? row.hasHot : row.hasCold)
            sorted.append(&row);
    std::stable_sort(sorted.begin(), sorted.end(), [hot](const ExchangerRow* a, const ExchangerRow* b) {
        return hot ? a->hotIn < b->hotIn : a->coldIn < b->coldIn;
    });
    // Walking the sorted rows from the hottest inlet down puts the stream with the hottest inlet
    // first. With inlets 180 and 90 on H1 and 150 on H2, the order is H1, H2, while the rows
    // inside H1 stay ascending: 90, 180.
    QList<GridStream> streams;
    for (qsizetype i = sorted.size() - 1; i >= 0; --i) {
        const QString label = QString::fromStdString(hot ? sorted[i]->hotLabel : sorted[i]->coldLabel);
        if (std::none_of(streams.begin(), streams.end(), [&](const GridStream& s) { return same(s.label, label); }))
            streams.append(GridStream { label, {} });
    }
    for (GridStream& s : streams)
        for (const ExchangerRow* row : sorted)
            if (same(QString::fromStdString(hot ? row->hotLabel : row->coldLabel), s.label))
                s.rows.append(row);
    return streams;
}

// The shares of a unit as the grid reads them.
struct Shares {
    bool below, above;
};
Shares hotShares(const ExchangerRow& r, double eps)
{
    return { hasShare(r.hotBelow, eps), hasShare(r.hotAbove, eps) };
}
Shares coldShares(const ExchangerRow& r, double eps)
{
    return { hasShare(r.coldBelow, eps), hasShare(r.coldAbove, eps) };
}

// Places the unit columns of one half: above the pinch, the PINCH column,
// below it. `align` (the cold half) moves a column one to the right where the
// hot half has a heat-stream unit to the environment in the same column.
// Returns the index of the PINCH column.
int placeColumns(GridTable& half, const QList<GridStream>& streams, const ExchangerGroups& g, bool hot, double eps,
    const std::vector<ExchangerRow>& x, const GridTable* align)
{
    const auto label
        = [hot](const ExchangerRow& r) { return hot ? hotLabelOf(unitName(r)) : coldLabelOf(unitName(r)); };
    const auto sharesOf = [hot, eps](const ExchangerRow& r) { return hot ? hotShares(r, eps) : coldShares(r, eps); };
    // Placement starts at column 4, right after the four caption columns; BuildGridLayout later
    // inserts the spacer there and so moves the marks to 5 and beyond.
    int column = 4;
    // Visits the units stream by stream, each stream from its hottest inlet to its coldest, so
    // columns fill from hot on the left to cold on the right. Row 0 is the head, hence k + 1 for
    // the stream's row.
    const auto eachRow = [&](auto&& visit) {
        for (int k = 0; k < streams.size(); ++k)
            for (qsizetype i = streams[k].rows.size() - 1; i >= 0; --i)
                visit(k + 1, *streams[k].rows[i]);
    };
    if (!g.above.empty() || !g.across.empty()) {
        eachRow([&](int streamRow, const ExchangerRow& r) {
            const Shares s = sharesOf(r);
            const QString name = unitName(r);
            // An across unit is judged by its shares on this half alone. If its hot side lies
            // wholly above and its cold side wholly below, the hot mark goes left of PINCH and the
            // cold mark right of it, and the pair is joined across the pinch.
            if (!(inGroup(g.above, name) || (inGroup(g.across, name) && s.above && !s.below)))
                return;
            const int placed = column;
            setCell(half, 0, placed, label(r));
            setCell(half, streamRow, placed, label(r));
            ++column;
            if (!align || align->isEmpty() || placed >= align->front().size())
                return;
            // Example: the hot head at column 5 is "N1" and a unit "N1>ENVIRON" exists. The cold
            // label just written at 5 moves to 6, the next unit goes to 7, and column 5 stays free
            // on the cold half, since a stream to the environment has no cold partner to stand
            // there.
            const QString head = align->front()[placed];
            if (!head.isEmpty() && head != kPinch && findUnit(x, head + QStringLiteral(">") + kEnviron)) {
                insertColumn(half, placed);
                ++column;
            }
        });
    }
    // The PINCH column is created even when no unit is above or across, because later steps locate
    // both sides of the grid by it.
    const int pinch = column++;
    setCell(half, 0, pinch, kPinch);
    // Units with a share on both sides stand in the PINCH column itself. They write no head of
    // their own, so the PINCH text in row 0 is preserved.
    if (!g.across.empty()) {
        eachRow([&](int streamRow, const ExchangerRow& r) {
            const Shares s = sharesOf(r);
            if (inGroup(g.across, unitName(r)) && s.above && s.below)
                setCell(half, streamRow, pinch, label(r));
        });
    }
    if (!g.below.empty() || !g.across.empty()) {
        eachRow([&](int streamRow, const ExchangerRow& r) {
            const Shares s = sharesOf(r);
            const QString name = unitName(r);
            if (!(inGroup(g.below, name) || (inGroup(g.across, name) && s.below && !s.above)))
                return;
            setCell(half, 0, column, label(r));
            setCell(half, streamRow, column, label(r));
            ++column;
        });
    }
    return pinch;
}

QString positionOf(int column, int pinchColumn)
{
    return column < pinchColumn ? kAbove : column > pinchColumn ? kBelow : kInPinch;
}

PinchShares sharesOf(const ExchangerRow& r)
{
    return { r.hotBelow.value_or(0), r.hotAbove.value_or(0), r.coldBelow.value_or(0), r.coldAbove.value_or(0) };
}

const ExchangerRow* findMarkUnit(const std::vector<ExchangerRow>& x, const QString& label, bool hot)
{
    // A plain exchanger label equals the unit's name. Failing that, a hot mark is taken as the
    // from-node and a cold one as the to-node: hot "N1" finds "N1>N2", cold "N3" finds
    // "ENVIRON>N3". The first fitting row wins.
    if (const ExchangerRow* found = findUnit(x, label))
        return found;
    for (const ExchangerRow& row : x) {
        const QString name = unitName(row);
        if (hot ? name.startsWith(label + QLatin1Char('>'), Qt::CaseInsensitive)
                : name.endsWith(QLatin1Char('>') + label, Qt::CaseInsensitive))
            return &row;
    }
    return nullptr;
}

// The first cell of `rows` from column 5 on that holds `label`.
struct GridCell {
    // Both stay at -1 when nothing is found; callers test the row.
    int row = -1, column = -1;
};
GridCell findLabel(const GridLayout& l, const QList<int>& rows, const QString& label)
{
    for (int r : rows)
        for (int c = kFirstMarkColumn; c < l.columns(); ++c)
            if (same(l.grid[r][c], label))
                return { r, c };
    return {};
}

GridShape markShape(const GridLayout& l, const std::vector<ExchangerRow>& x, int row, int column, bool hot, double eps)
{
    const GridTable& t = l.grid;
    const int pinch = l.pinchColumn();
    GridShape s;
    // A mark counts as a cooler or heater until a cell with the same label turns up on the other
    // half, which makes it an exchanger.
    s.kind = hot ? QStringLiteral("C") : QStringLiteral("H");
    s.label = t[row][column];
    s.firstCell = GridCellAddress(row, column);
    s.row = row;
    s.column = column;
    s.position = positionOf(column, pinch);
    const GridCell partner = findLabel(l, hot ? l.coldRows() : l.hotRows(), s.label);
    if (partner.row >= 0) {
        s.kind = QStringLiteral("E");
        s.secondCell = GridCellAddress(partner.row, partner.column);
        s.partnerRow = partner.row;
        s.partnerColumn = partner.column;
        s.distance = column - partner.column;
        s.partnerPosition = positionOf(partner.column, pinch);
    }
    s.colour = kMarkBlack;
    s.dash = kDashSolid;
    const ExchangerRow* unit = findMarkUnit(x, s.label, hot);
    if (!unit)
        return s;
    s.q = unit->q;
    s.qAcross = QAcrossPinch(s.position, s.partnerPosition, hot, sharesOf(*unit), unit->q);
    // Violet and long dashes show heat crossing the pinch. Without a partner, QAcrossPinch gives 0
    // and the mark stays black and solid.
    if (!IsNearZero(*s.qAcross, eps)) {
        s.colour = kAcrossViolet;
        s.dash = kDashLong;
    }
    // A cooler has no partner, so the call above gave 0, yet above the pinch its whole load is
    // counted as crossing. This is set after the colour test, so it enters the sums while the mark
    // remains black.
    if (hot && s.kind == QStringLiteral("C") && s.position == kAbove)
        s.qAcross = unit->q;
    return s;
}

QList<int> columnOrder(int columns, int pinch)
{
    // Both sides run right to left, the side below the pinch first. Inserting or removing a column
    // then shifts only columns already visited, so the remaining indices stay valid. With 10
    // columns and PINCH at 7 the order is 9, 8, 6, 5. PINCH itself is left out.
    QList<int> order;
    for (int c = columns - 1; c > pinch; --c)
        order.append(c);
    for (int c = pinch - 1; c >= kFirstMarkColumn; --c)
        order.append(c);
    return order;
}

QString firstLabel(const GridLayout& l, const QList<int>& rows, int column)
{
    for (int r : rows)
        if (!l.grid[r][column].isEmpty())
            return l.grid[r][column];
    return {};
}

// The rows that go with the hot half's columns (head, Q rows and streams)
// and those that go with the cold half's (streams, Q rows and footer).
QList<int> hotHalfRows(const GridLayout& l)
{
    QList<int> rows { 0, 1, 2, 3, 4 };
    rows += l.hotRows();
    return rows;
}
QList<int> coldHalfRows(const GridLayout& l)
{
    QList<int> rows = l.coldRows();
    const int n = int(l.grid.size());
    rows << n - 3 << n - 2 << n - 1;
    return rows;
}

// A column whose hot and cold marks belong to different units is split in
// two; the half with more streams moves into the new column.
bool splitSharedColumns(GridLayout& l)
{
    bool changed = false;
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        bool split = false;
        // The column list is computed once per sweep and remains usable while columns are
        // inserted, thanks to its right-to-left order. A further sweep runs after any split, and
        // the loop ends at the first one that finds nothing to split.
        for (int c : columnOrder(l.columns(), l.pinchColumn())) {
            const QString hot = firstLabel(l, l.hotRows(), c);
            const QString cold = firstLabel(l, l.coldRows(), c);
            if (hot.isEmpty() || cold.isEmpty() || same(hot, cold))
                continue;
            // The insertion leaves column c blank and pushes both marks to c + 1; the swap then
            // brings one half back to c. With hot "E1" and cold "E2" in column 7 and three hot
            // streams against two cold, E1 ends in 7 and E2 in 8. A tie favours the hot half, and
            // the reserved cold row counts as a stream.
            insertColumnEverywhere(l.grid, c);
            for (int r : l.hotStreams >= l.coldStreams ? hotHalfRows(l) : coldHalfRows(l))
                std::swap(l.grid[r][c], l.grid[r][c + 1]);
            split = changed = true;
        }
        if (!split)
            break;
    }
    return changed;
}

void swapColumns(GridLayout& l, int row, int a, int b)
{
    // The head rows travel with the mark so that its column title stays above it. Other hot
    // streams keep their cells, so this suits a column that holds a single hot mark.
    for (int r : { 0, 1, 2, 3, 4, row })
        std::swap(l.grid[r][a], l.grid[r][b]);
}

// Hot marks move over their partners on the cold streams where the cell
// there is free, without crossing the PINCH column.
bool alignExchangerMarks(GridLayout& l, QList<GridShape>& shapes, const std::vector<ExchangerRow>& x, double hotPinchT,
    double coldPinchT, double eps)
{
    bool moved = false;
    const int pinch = l.pinchColumn();
    struct Sweep {
        QList<int> columns;
        bool right;
    };
    // Marks going right are handled from the right and marks going left from the left, so that a
    // mark ahead clears its cell before the one behind needs it. If marks at 6 and 7 want 7 and 8,
    // the one at 7 goes first and the other finds 7 free.
    QList<int> rightFromRight, leftFromRight, leftFromLeft, rightFromLeft;
    for (int c = l.columns() - 1; c > pinch; --c)
        rightFromRight.append(c);
    for (int c = pinch - 1; c >= kFirstMarkColumn; --c)
        leftFromRight.append(c);
    for (int c = kFirstMarkColumn; c < pinch; ++c)
        leftFromLeft.append(c);
    for (int c = pinch + 1; c < l.columns(); ++c)
        rightFromLeft.append(c);
    const QList<Sweep> sweeps { { rightFromRight, true }, { leftFromRight, true }, { leftFromLeft, false },
        { rightFromLeft, false } };
    for (const Sweep& sweep : sweeps) {
        for (int c : sweep.columns) {
            for (int r : l.hotRows()) {
                const auto shape = std::find_if(shapes.begin(), shapes.end(),
                    [&](const GridShape& s) { return s.row == r && s.column == c && s.kind == QStringLiteral("E"); });
                if (shape == shapes.end())
                    continue;
                const int target = shape->partnerColumn;
                // A partner on the other side of PINCH, or in it, is no target: changing side
                // would change where the unit's heat is shown to be exchanged.
                const bool sameSide = c < pinch ? target < pinch && target >= kFirstMarkColumn : target > pinch;
                if (target == c || (target > c) != sweep.right || !sameSide || !l.grid[r][target].isEmpty())
                    continue;
                swapColumns(l, r, c, target);
                // The swap makes the stored rows, columns and partners out of date, and assigning
                // the new list invalidates the iterator as well, so the next lookup has to start
                // from fresh shapes.
                shapes = BuildGridShapes(l, x, hotPinchT, coldPinchT, eps);
                moved = true;
            }
        }
    }
    return moved;
}

bool removeEmptyColumns(GridLayout& l)
{
    bool removed = false;
    for (int c : columnOrder(l.columns(), l.pinchColumn())) {
        // Only the stream rows decide; a head or footer text without a mark does not keep a column
        // alive.
        if (!firstLabel(l, l.hotRows(), c).isEmpty() || !firstLabel(l, l.coldRows(), c).isEmpty())
            continue;
        // Every row loses the same index, which needs a rectangular table and keeps it so.
        for (QStringList& r : l.grid)
            r.removeAt(c);
        removed = true;
    }
    return removed;
}

// Whether a mark at `from` in `row` can move to `to`: every cell on the way
// is free (the cell of `other`, which changes place with it, counts as free),
// without reaching column 5's left, the PINCH column or the grid's end.
bool roomToMove(const GridLayout& l, int row, int from, int to, const QString& other)
{
    const int pinch = l.pinchColumn();
    if (from == pinch)
        return false;
    // Expects `from` and `to` to differ. Going from 6 to 9 tests 7, 8 and 9, the target included;
    // the mark's own cell is not tested.
    const int step = to > from ? 1 : -1;
    for (int c = from + step;; c += step) {
        if (c < kFirstMarkColumn || c == pinch || c >= l.columns())
            return false;
        if (!l.grid[row][c].isEmpty() && !same(l.grid[row][c], other))
            return false;
        if (c == to)
            return true;
    }
}

// Moves a mark and the displaced one's partner along with it: the marks
// labelled `moved` and `displaced` on the partner streams go by the distance
// their own marks went, when both have the room.
void movePartners(GridLayout& l, const QList<int>& partnerRows, const QList<int>& partnerSums, const QString& moved,
    const QString& displaced, int from, int to)
{
    const GridCell pm = findLabel(l, partnerRows, moved);
    const GridCell pd = findLabel(l, partnerRows, displaced);
    const int shift = to - from;
    // A mark without a partner places no demand on room. It is all or nothing: if either existing
    // partner is blocked, both stay where they are, and the next arrangeGrid tries to line the
    // pairs up again.
    const bool roomM = pm.row < 0 || roomToMove(l, pm.row, pm.column, pm.column + shift, displaced);
    const bool roomD = pd.row < 0 || roomToMove(l, pd.row, pd.column, pd.column - shift, moved);
    if (!roomM || !roomD || (pm.row < 0 && pd.row < 0))
        return;
    // Both texts are read and both cells cleared before either is written, since the two may trade
    // places. With from 8 and to 6 the shift is -2: a moved partner at 9 goes to 7 while a
    // displaced one at 7 goes to 9, and writing directly would lose one of them.
    const QString textM = pm.row < 0 ? QString() : l.grid[pm.row][pm.column];
    const QString textD = pd.row < 0 ? QString() : l.grid[pd.row][pd.column];
    if (pm.row >= 0)
        l.grid[pm.row][pm.column].clear();
    if (pd.row >= 0)
        l.grid[pd.row][pd.column].clear();
    if (pm.row >= 0)
        l.grid[pm.row][pm.column + shift] = textM;
    if (pd.row >= 0)
        l.grid[pd.row][pd.column - shift] = textD;
    for (int r : partnerSums)
        std::swap(l.grid[r][from], l.grid[r][to]);
}

// The marks on every stream of one half run from the hottest inlet on the
// left to the coldest on the right, on each side of the PINCH column (a mark
// never crosses it: its side says where its heat is exchanged). A mark
// changes column with the one standing where it belongs, together with its
// half's head or sum rows; the partners on the other half follow where they
// have room.
bool orderMarks(GridLayout& l, const std::vector<ExchangerRow>& x, bool hot)
{
    constexpr int kMaxPasses = 11;
    const int n = int(l.grid.size());
    // The hot half's head and Q rows are at the top of the table, the cold half's Q rows and
    // footer are the last three. They must follow their marks, or titles would stand over the
    // wrong units.
    const QList<int> ownSums = hot ? QList<int> { 0, 2, 3 } : QList<int> { n - 3, n - 2, n - 1 };
    const QList<int> partnerSums = hot ? QList<int> { n - 3, n - 2, n - 1 } : QList<int> { 0, 2, 3 };
    const QList<int> streamRows = hot ? l.hotRows() : l.coldRows();
    const QList<int> partnerRows = hot ? l.coldRows() : l.hotRows();
    const int pinch = l.pinchColumn();
    const auto inlet = [&](const QString& label) -> std::optional<double> {
        const ExchangerRow* unit = findMarkUnit(x, label, hot);
        if (!unit)
            return std::nullopt;
        return hot ? unit->hotIn : unit->coldIn;
    };
    // The streams in the order of the units' labels.
    QList<int> rows;
    for (const ExchangerRow& unit : x) {
        const QString label = QString::fromStdString(hot ? unit.hotLabel : unit.coldLabel);
        // An empty label must be skipped, because it would match the reserved cold row, whose
        // label cell is blank.
        if ((hot ? !unit.hasHot : !unit.hasCold) || label.isEmpty())
            continue;
        for (int r : streamRows)
            if (same(l.grid[r][1], label) && !rows.contains(r))
                rows.append(r);
    }
    struct Mark {
        int column;
        double t;
    };
    // The marks of one stream between two columns, by column.
    const auto marksOf = [&](int r, int first, int last) {
        QList<Mark> marks;
        // Cells whose text leads to no unit have no inlet temperature; they are left out of the
        // ordering and keep their column.
        for (int c = first; c <= last; ++c)
            if (!l.grid[r][c].isEmpty())
                if (const std::optional<double> t = inlet(l.grid[r][c]))
                    marks.append({ c, *t });
        return marks;
    };
    bool changed = false;
    for (int r : rows) {
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool exchanged = false;
            for (const auto& [first, last] :
                { std::pair { kFirstMarkColumn, pinch - 1 }, std::pair { pinch + 1, l.columns() - 1 } }) {
                // Each round puts one mark into its final place. With inlets 120, 180, 150 in
                // columns 6, 7, 9, first 7 and 6 are exchanged, giving 180, 120, 150, then 9 and
                // 7, giving 180, 150, 120. The set of occupied columns in this row does not
                // change.
                for (;;) {
                    const QList<Mark> marks = marksOf(r, first, last);
                    QList<Mark> hottest = marks;
                    // The sort has to be stable: marks with equal inlets then keep their column
                    // order and are not exchanged for nothing.
                    std::stable_sort(
                        hottest.begin(), hottest.end(), [](const Mark& a, const Mark& b) { return a.t > b.t; });
                    qsizetype k = 0;
                    while (k < marks.size() && (hottest[k].column == marks[k].column || marks[k].t > hottest[k].t))
                        ++k;
                    if (k == marks.size())
                        break;
                    const int from = hottest[k].column;
                    const int to = marks[k].column;
                    const QString moved = l.grid[r][from];
                    const QString displaced = l.grid[r][to];
                    for (int h : ownSums + QList<int> { r })
                        std::swap(l.grid[h][from], l.grid[h][to]);
                    movePartners(l, partnerRows, partnerSums, moved, displaced, from, to);
                    exchanged = true;
                }
            }
            if (!exchanged)
                break;
            changed = true;
        }
    }
    return changed;
}

// Shared columns split, hot marks aligned above their partners, empty
// columns removed; the shapes of the result.
QList<GridShape> arrangeGrid(
    GridLayout& l, const std::vector<ExchangerRow>& x, double hotPinchT, double coldPinchT, double eps)
{
    // The order of the steps matters. Splitting first gives the two halves' marks columns of their
    // own, alignment then brings partners together and vacates columns, and removal clears away
    // what was vacated. Shapes are rebuilt after a step that changed the grid, as they carry its
    // coordinates.
    QList<GridShape> shapes = BuildGridShapes(l, x, hotPinchT, coldPinchT, eps);
    if (splitSharedColumns(l))
        shapes = BuildGridShapes(l, x, hotPinchT, coldPinchT, eps);
    if (alignExchangerMarks(l, shapes, x, hotPinchT, coldPinchT, eps))
        shapes = BuildGridShapes(l, x, hotPinchT, coldPinchT, eps);
    if (removeEmptyColumns(l))
        shapes = BuildGridShapes(l, x, hotPinchT, coldPinchT, eps);
    return shapes;
}

const GridShape* shapeByLabel(const QList<GridShape>& shapes, const QString& label)
{
    // The kind test skips stream lines, which carry labels too. BuildGridShapes lists hot marks
    // before cold ones, so an exchanger is found by its hot mark. The pointer is valid until the
    // list changes.
    for (const GridShape& s : shapes)
        if ((s.kind == QStringLiteral("E") || s.kind == QStringLiteral("C") || s.kind == QStringLiteral("H"))
            && same(s.label, label))
            return &s;
    return nullptr;
}

// The Q and Q-across rows of one half, the row sums and the Sum column.
void fillHalfSums(GridLayout& l, const QList<GridShape>& shapes, const QList<int>& streamRows, int qRow, bool hot,
    int lastMarkColumn, int sumColumn)
{
    const int pinch = l.pinchColumn();
    double totalQ = 0, totalAcross = 0, pinchQ = 0, pinchAcross = 0;
    bool pinchMarks = false;
    for (int r : streamRows) {
        double rowSum = 0;
        for (int c = kFirstMarkColumn; c <= lastMarkColumn; ++c) {
            if (l.grid[r][c].isEmpty())
                continue;
            // Both halves look up the same shape for an exchanger, so its Q and crossing heat
            // enter the hot and the cold totals with equal values.
            const GridShape* s = shapeByLabel(shapes, l.grid[r][c]);
            if (!s)
                continue;
            const double q = s->q.value_or(0);
            const double across = s->qAcross.value_or(0);
            // Outside PINCH the column's Q is written at once. PINCH can hold a mark on several
            // streams, so its heat is collected and written after the loop.
            if (c != pinch) {
                l.grid[qRow][c] = numberText(q);
                if (std::abs(across) > kShownSum && l.grid[qRow + 1][c].isEmpty())
                    l.grid[qRow + 1][c] = numberText(across);
            }
            rowSum += q;
            totalQ += q;
            totalAcross += across;
            // The shape found is the hot side's where the unit has one.
            const bool own = hot || s->kind == QStringLiteral("H");
            // For an exchanger seen from the cold half the shape is the hot mark's, so the cold
            // mark's position is the partner position. A heater has only its own position.
            if ((own ? s->position : s->partnerPosition) == kInPinch) {
                pinchMarks = true;
                pinchQ += q;
                pinchAcross += across;
            }
        }
        if (std::abs(rowSum) > kShownSum)
            l.grid[r][sumColumn] = numberText(rowSum);
    }
    if (pinchMarks && l.grid[qRow][pinch].isEmpty()) {
        l.grid[qRow][pinch] = numberText(pinchQ);
        if (std::abs(pinchAcross) > kShownSum)
            l.grid[qRow + 1][pinch] = numberText(pinchAcross);
    }
    l.grid[qRow][sumColumn] = numberText(totalQ);
    l.grid[qRow + 1][sumColumn] = numberText(totalAcross);
}

void fillGridSums(GridLayout& l, const QList<GridShape>& shapes)
{
    // Two columns are added, a blank gap and the Sum column. A grid 12 wide becomes 14 wide: Sum
    // stands in 13, the gap in 12 and the last possible mark in 11.
    padTo(l.grid, l.columns() + 2);
    const int sumColumn = l.columns() - 1;
    l.grid[0][sumColumn] = QStringLiteral("Sum");
    const int lastMarkColumn = sumColumn - 2;
    fillHalfSums(l, shapes, l.hotRows(), 2, true, lastMarkColumn, sumColumn);
    fillHalfSums(l, shapes, l.coldRows(), l.coldQRow(), false, lastMarkColumn, sumColumn);
}

// A heat-stream unit "from>to" shows its to-node on the cold side.
void labelHeatStreamUnits(GridLayout& l, const std::vector<ExchangerRow>& x)
{
    const int pinch = l.pinchColumn();
    const int footer = int(l.grid.size()) - 1;
    for (const ExchangerRow& row : x) {
        const QString name = unitName(row);
        if (!name.contains(QLatin1Char('>')))
            continue;
        const QString from = name.section(QLatin1Char('>'), 0, 0);
        const QString to = name.section(QLatin1Char('>'), 1);
        for (int r : l.coldRows())
            if (same(l.grid[r][pinch], from))
                l.grid[r][pinch] = to;
        for (int c = kFirstMarkColumn; c < l.columns(); ++c) {
            if (!same(l.grid[0][c], from))
                continue;
            // Each head cell showing the from-node accounts for one footer cell: the first one
            // still showing it is renamed and the search stops, so several columns of the same
            // stream are renamed one by one.
            for (int f = kFirstMarkColumn; f < l.columns(); ++f) {
                if (same(l.grid[footer][f], from)) {
                    l.grid[footer][f] = to;
                    break;
                }
            }
        }
    }
}

} // namespace

int GridLayout::pinchColumn() const
{
    // Found by searching the head row on each call, so it stays right as columns are inserted or
    // removed. The result is -1 for an empty grid or a head without PINCH.
    return grid.isEmpty() ? -1 : int(grid.front().indexOf(kPinch));
}

QList<int> GridLayout::hotRows() const
{
    QList<int> rows;
    // Rows 0 to 4 are the head, the two Q rows and blank rows, which BuildGridLayout puts above
    // the first stream.
    for (int k = 0; k < hotStreams; ++k)
        rows.append(5 + k);
    return rows;
}

QList<int> GridLayout::coldRows() const
{
    QList<int> rows;
    for (int k = 0; k < coldStreams; ++k)
        rows.append(coldFirst + k);
    return rows;
}

QString GridCellAddress(int row, int column)
{
    // Grid cell (5, 5), the first mark cell of the first hot stream, is "F13".
    return CellReference(column, 7 + row);
}

GridLayout BuildGridLayout(
    const std::vector<ExchangerRow>& x, const ExchangerGroups& groups, const QString& energyUnit, double eps)
{
    const QList<GridStream> hotStreams = streamsOf(x, true);
    const QList<GridStream> coldStreams = streamsOf(x, false);
    GridTable hot { QStringList { kExch } };
    // The rows are sorted by ascending inlet, so the back one holds the hottest inlet and the
    // front one the coldest. For a hot stream that gives its supply and its final outlet; the cold
    // half below uses outlet and inlet the other way round, so that column 2 is the hotter end in
    // both.
    for (const GridStream& s : hotStreams)
        hot.append(QStringList { kHot, s.label, numberText(s.rows.back()->hotIn), numberText(s.rows.front()->hotOut) });
    int hotPinch = placeColumns(hot, hotStreams, groups, true, eps, x, nullptr);

    GridTable cold { QStringList { kExch } };
    for (const GridStream& s : coldStreams)
        cold.append(
            QStringList { kCold, s.label, numberText(s.rows.back()->coldOut), numberText(s.rows.front()->coldIn) });
    const bool heatStreamUnits
        = std::any_of(x.begin(), x.end(), [](const ExchangerRow& r) { return r.unit.find('>') != std::string::npos; });
    // Reserves one blank row after the cold streams when any unit is a heat stream. It has no
    // label or temperatures, so no stream line is drawn for it.
    if (heatStreamUnits)
        cold.append(QStringList());
    // The hot half must be placed and padded before the cold one, because the cold placement reads
    // its head row for alignment.
    padTo(hot, widthOf(hot));
    int coldPinch = placeColumns(cold, coldStreams, groups, false, eps, x, &hot);

    for (int k = 0; k < 3; ++k)
        hot.append(QStringList());
    for (int k = 0; k < 4; ++k)
        cold.append(QStringList());
    // The half whose PINCH is further left gets blank columns in front of it until both agree; at
    // most one of the two loops runs. With PINCH at 6 and 8, two columns are inserted.
    for (; hotPinch < coldPinch; ++hotPinch)
        insertColumnEverywhere(hot, hotPinch);
    for (; coldPinch < hotPinch; ++coldPinch)
        insertColumnEverywhere(cold, coldPinch);

    // The four rows go in only now, since placeColumns counts stream rows from directly below the
    // head. With 2 hot and 3 cold streams and no heat-stream unit, the hot half takes rows 0 to 9,
    // cold streams 10 to 12, the cold Q rows 14 and 15 and the footer 16.
    for (int k = 0; k < 4; ++k)
        hot.insert(1, QStringList());
    hot[2] = QStringList { kHot, QStringLiteral("Q") + energyUnit };
    hot[3] = QStringList { kHot, QStringLiteral("Q Across") };
    const int n = int(cold.size());
    cold[n - 3] = QStringList { kCold, QStringLiteral("Q") + energyUnit };
    cold[n - 2] = QStringList { kCold, QStringLiteral("Q Across") };
    // The cold half's head becomes the footer of the whole table, so its unit titles stand beneath
    // the cold streams.
    cold[n - 1] = cold[0];
    cold.removeFirst();

    // Neither half is cut: the narrower one is widened to the other's width.
    const int width = std::max(widthOf(hot), widthOf(cold));
    GridLayout layout;
    layout.grid = hot + cold;
    padTo(layout.grid, width);
    // Opens the spacer column across both halves, which moves the marks to column 5 onward and
    // PINCH one to the right.
    insertColumnEverywhere(layout.grid, 4);
    for (int c = 4; c < layout.columns(); ++c)
        if (layout.grid[0][c].isEmpty())
            layout.grid[0][c] = kEmptyHead;
    layout.hotStreams = int(hotStreams.size());
    layout.coldFirst = int(hot.size());
    layout.coldStreams = int(coldStreams.size()) + (heatStreamUnits ? 1 : 0);
    return layout;
}

QList<GridShape> BuildGridShapes(
    const GridLayout& l, const std::vector<ExchangerRow>& x, double hotPinchT, double coldPinchT, double eps)
{
    QList<GridShape> shapes;
    const GridTable& t = l.grid;
    const int pinch = l.pinchColumn();
    const int right = l.columns();
    const auto notBelow = [eps](double a, double b) { return a > b || IsNearZero(a - b, eps); };
    // The last three rows are sums and footer and are left out; blank separators and the reserved
    // row are skipped by their empty captions.
    for (int r = 5; r <= int(t.size()) - 4; ++r) {
        const QStringList& row = t[r];
        if (row[1].isEmpty() || row[2].isEmpty() || row[3].isEmpty())
            continue;
        const bool hot = row[0] == kHot;
        if (!hot && row[0] != kCold)
            continue;
        // Column 2 holds the hotter end, drawn on the left (above the pinch);
        // an end moves to the PINCH column when the stream lies wholly on
        // the other side of the pinch.
        const double pinchT = hot ? hotPinchT : coldPinchT;
        // Hot stream 180 to 80 with the pinch at 100: the line runs from column 4 to just past the
        // last column. From 180 to 120 it ends at PINCH, from 90 to 60 it starts there. An end
        // within eps of the pinch temperature counts as touching it.
        const int left = notBelow(pinchT, numberOf(row[2])) ? pinch : 4;
        const int rightEnd = notBelow(numberOf(row[3]), pinchT) ? pinch : right;
        GridShape s;
        s.kind = row[0];
        s.row = r;
        s.label = row[1];
        s.dash = kDashSolid;
        // Hot streams run left to right, cold ones right to left.
        s.firstCell = GridCellAddress(r, hot ? left : rightEnd);
        s.secondCell = GridCellAddress(r, hot ? rightEnd : left);
        s.colour = hot ? kHotRed : kColdBlue;
        shapes.append(s);
    }
    GridShape line;
    line.kind = kPinch;
    line.firstCell = GridCellAddress(4, pinch);
    line.secondCell = GridCellAddress(l.coldFirst + l.coldStreams, pinch);
    line.colour = kPinchGreen;
    line.column = pinch;
    shapes.append(line);
    // Hot marks are added before cold ones, and shapeByLabel relies on this to return an
    // exchanger's hot mark.
    for (int r : l.hotRows())
        for (int c = kFirstMarkColumn; c < right; ++c)
            if (!t[r][c].isEmpty())
                shapes.append(markShape(l, x, r, c, true, eps));
    for (int r : l.coldRows())
        for (int c = kFirstMarkColumn; c < right; ++c)
            if (!t[r][c].isEmpty())
                shapes.append(markShape(l, x, r, c, false, eps));
    return shapes;
}

double QAcrossPinch(const QString& own, const QString& partner, bool hotMark, const PinchShares& s, double q)
{
    if (own.isEmpty() || partner.isEmpty())
        return 0;
    // Both marks in the pinch: the heat crossing is the mismatch between the sides. With 70 above
    // and 30 below on the hot side, and 40 above and 60 below on the cold side, 30 crosses.
    if (own == kInPinch && partner == kInPinch)
        return std::max(std::abs(s.hotAbove - s.coldAbove), std::abs(s.hotBelow - s.coldBelow));
    // For a hot mark in PINCH whose partner is below, the hot share above is what crosses: with 40
    // above and 60 below the result is 40.
    if (own == kInPinch)
        return (partner != kAbove) == hotMark ? s.hotAbove : s.hotBelow;
    if (partner == kInPinch)
        return (own != kAbove) == hotMark ? s.coldAbove : s.coldBelow;
    // Marks on the same side exchange nothing across the pinch; on opposite sides the whole load
    // crosses.
    if (own == partner)
        return 0;
    return q;
}

QList<GridShape> ArrangeGridDiagram(
    GridLayout& l, const std::vector<ExchangerRow>& x, double hotPinchT, double coldPinchT, double eps)
{
    // Expects the layout as BuildGridLayout returns it. A layout that has already been through
    // here has sums in its stream rows, and those would be read as marks.
    QList<GridShape> shapes = arrangeGrid(l, x, hotPinchT, coldPinchT, eps);
    // Ordering may pull hot marks away from their partners and leave columns shared again, so the
    // grid is arranged anew before the cold streams are ordered.
    if (orderMarks(l, x, true))
        shapes = arrangeGrid(l, x, hotPinchT, coldPinchT, eps);
    if (orderMarks(l, x, false))
        shapes = arrangeGrid(l, x, hotPinchT, coldPinchT, eps);
    // Sums come before relabelling, because they find each unit's shape by the cell text, which
    // relabelling changes in the PINCH column.
    fillGridSums(l, shapes);
    labelHeatStreamUnits(l, x);
    return shapes;
}

} // namespace voran::pinch
