/*
 * Keeps the layout, key rules and text checks of each grid kind in tables, with the functions that
 * look them up and apply them. A typed key goes to FilterGridKey, which finds the rule of its
 * column and, for number columns, tests the text the key would produce. ValidateGridCellText tests
 * the text of a whole cell, and GridKeyDownMove works out where Enter leads. A key code of 0 means
 * refused throughout. Kinds without a table row get a default layout, while their keys and texts
 * are answered with the signal.
 */
#include "ui/editors/grid_kinds.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace voran {

namespace {

using GridKinds = QList<GridKind>;

// ---- Layouts ---------------------------------------------------------------

struct LayoutRow {
    GridKinds kinds;
    QList<int> widths;
    // Holds column indexes, not a count: {0, 1} fixes the first two columns.
    QList<int> fixed;
    int visibleRows;
};

// The first row that lists a kind is used, so a kind should stand in one row only.
const LayoutRow kLayouts[] = {
    {{GridKind::Components}, {1500, 2850}, {}, 8},
    {{GridKind::SecondGrid}, {1000, 3000, 1000}, {}, 8},
    {{GridKind::Reactions}, {1000, 2000, 1000}, {0}, 8},
    {{GridKind::Functions}, {1000, 2000, 700, 630, 700, 700, 700}, {}, 8},
    {{GridKind::Streams, GridKind::Temperatures, GridKind::Pressures, GridKind::Wetnesses, GridKind::Roughnesses,
      GridKind::Auxiliaries},
     {2000, 800, 1500, 1500},
     {},
     8},
    {{GridKind::ReactionNodes, GridKind::NodeReactions}, {1800}, {}, 8},
    {{GridKind::HeatNodes}, {1570}, {}, 8},
    {{GridKind::NodeStreams}, {1500, 1515, 1515}, {0}, 8},
    {{GridKind::Rates}, {1500, 2170, 900, 1300, 1300}, {0}, 1},
    {{GridKind::Concentrations}, {1500, 2170, 900, 1300, 1300}, {0, 1}, 4},
    {{GridKind::Pipe, GridKind::Pump}, {1420, 1450, 1450, 1450, 1450}, {}, 1},
    {{GridKind::Terminals}, {1200, 1200, 1200, 1200, 1200}, {0}, 2},
    {{GridKind::Sources}, {}, {}, 10},
    {{GridKind::ImportRates}, {1340, 600, 1135, 750, 2200, 950}, {0}, 12},
    {{GridKind::ImportConcentrations}, {1340, 600, 1135, 750, 2200, 950}, {0}, 6},
    {{GridKind::Missing, GridKind::Stocks}, {2200, 2200, 750, 700, 1200, 950}, {0, 1, 2}, 15},
    {{GridKind::Zeros}, {2200, 2200, 750, 700, 1200, 950}, {0, 1, 2}, 8},
    {{GridKind::Improper}, {2200, 2200, 750, 700, 1200, 950}, {0, 1, 2, 3}, 8},
    {{GridKind::HistoryTable}, {800, 2200, 800, 700, 1200, 750, 500, 750}, {0, 1, 2, 3, 4}, 15},
};
// Used for kinds that no row above lists, so LayoutOf can return a reference in every case.
const LayoutRow kOtherLayout = {{}, {1000, 6950}, {0}, 8};

const LayoutRow& LayoutOf(GridKind k)
{
    for (const LayoutRow& r : kLayouts)
        if (r.kinds.contains(k))
            return r;
    return kOtherLayout;
}

// ---- Keys and checks -------------------------------------------------------

// Column rules 0..7 and the rule of every further column.
constexpr int kListed = 8;

// An empty code lets each key through and "ENTER" lets only Enter through. In "V+" the V picks the
// key filter, and the plus has the resulting text tested as well.
struct KeyRow {
    GridKinds kinds;
    std::array<const char*, kListed> columns;  // field code, "+" appended for the text check
    const char* further;
};

const KeyRow kKeyRows[] = {
    {{GridKind::Nodes, GridKind::Streams, GridKind::Exchangers}, {"N", "T", "", "", "", "", "", ""}, ""},
    {{GridKind::ZeroRates}, {"N", "T", "TPZ", "V+", "E+", "", "", ""}, ""},
    {{GridKind::Concentrations, GridKind::Rates}, {"N", "T", "TP", "V+", "E+", "", "", ""}, ""},
    {{GridKind::Pipe}, {"V+", "V+", "ENTER", "ENTER", "ENTER", "ENTER", "ENTER", "ENTER"}, "ENTER"},
    {{GridKind::Pump}, {"I", "V+", "V+", "V+", "V+", "V+", "V+", "V+"}, "V+"},
    {{GridKind::Terminals},
     {"ENTER", "ENTER", "ENTER", "ENTER", "ENTER", "ENTER", "ENTER", "ENTER"},
     "ENTER"},
    {{GridKind::Components}, {"CN", "T", "", "", "", "", "", ""}, ""},
    {{GridKind::Reactions}, {"N", "T", "V+", "V+", "V+", "V+", "V+", "V+"}, "V+"},
    {{GridKind::SecondValues},
     {"REFUSE", "V+", "REFUSE", "REFUSE", "REFUSE", "REFUSE", "REFUSE", "REFUSE"},
     "REFUSE"},
    {{GridKind::Functions}, {"N", "T", "F123", "V", "V", "V", "V", "V"}, "V"},
    {{GridKind::Temperatures, GridKind::Pressures, GridKind::Wetnesses, GridKind::Roughnesses, GridKind::Auxiliaries},
     {"N", "T", "TP", "V+", "E+", "", "", ""}, ""},
    {{GridKind::Sources}, {"N", "", "", "", "", "", "", ""}, ""},
    {{GridKind::Missing, GridKind::Stocks}, {"", "", "", "TP", "V+", "E+", "", ""}, ""},
    {{GridKind::HistoryTable}, {"", "", "", "", "", "TP", "", ""}, ""},
    {{GridKind::ImportRates, GridKind::ImportConcentrations}, {"", "TP", "V+", "E+", "", "", "", "V+"}, ""},
};

// Checks: "" none, "#" number, "%" tolerance, else the name field of the length limit.
struct CheckRow {
    // These rules apply to the text of a cell, not to single keys, so a column needs its entry
    // here as well as in kKeyRows.
    GridKinds kinds;
    std::array<const char*, kListed> columns;
    const char* further;
};

// Length limits as the codes of their name fields: N 16, LN 40, TP 1, 3 3,
// C 10, T 18, 90 90.
const CheckRow kCheckRows[] = {
    {{GridKind::Nodes, GridKind::Streams, GridKind::Exchangers}, {"N", "LN", "", "", "", "", "", ""}, ""},
    {{GridKind::ZeroRates}, {"", "LN", "", "#", "%", "", "", ""}, ""},
    {{GridKind::Concentrations, GridKind::Rates}, {"", "LN", "TP", "#", "%", "", "", ""}, ""},
    {{GridKind::Pipe}, {"#", "#", "", "", "", "", "", ""}, ""},
    {{GridKind::Pump}, {"3", "#", "#", "#", "#", "#", "#", "#"}, "#"},
    {{GridKind::Terminals}, {"", "", "", "", "", "", "", ""}, ""},
    {{GridKind::Components}, {"C", "LN", "LN", "LN", "LN", "LN", "LN", "LN"}, "LN"},
    {{GridKind::Reactions}, {"C", "LN", "#", "#", "#", "#", "#", "#"}, "#"},
    {{GridKind::SecondValues}, {"", "#", "", "", "", "", "", ""}, ""},
    {{GridKind::Functions}, {"C", "LN", "TP", "#", "#", "#", "#", ""}, ""},
    {{GridKind::Temperatures, GridKind::Pressures, GridKind::Wetnesses, GridKind::Roughnesses, GridKind::Auxiliaries},
     {"T", "LN", "TP", "#", "%", "", "", ""}, ""},
    {{GridKind::Sources}, {"C", "90", "90", "90", "90", "90", "90", "90"}, "90"},
    {{GridKind::Missing, GridKind::Stocks}, {"", "", "", "TP", "#", "%", "", ""}, ""},
    {{GridKind::HistoryTable}, {"", "", "", "", "", "TP", "", ""}, ""},
    {{GridKind::ImportRates, GridKind::ImportConcentrations}, {"", "TP", "#", "%", "", "", "", "#"}, ""},
};

// Returns null for a kind that is not listed. Callers need that to tell an unknown kind from a
// listed one whose column has no rule.
template <class Row>
const Row* RowOf(const Row* rows, size_t n, GridKind k)
{
    for (size_t i = 0; i < n; ++i)
        if (rows[i].kinds.contains(k))
            return &rows[i];
    return nullptr;
}

// Columns 0 to 7 have their own entry, and column 8 onwards shares the further one. A negative
// column gives an empty code, which means no rule.
template <class Row>
QString CellOf(const Row& row, int column)
{
    if (column < 0)
        return QString();
    return QString::fromLatin1(column < kListed ? row.columns[size_t(column)] : row.further);
}

bool IsFormKey(int c)
{
    return c == '1' || c == '2' || c == '3' || c == '.' || c == kKeyBackspace || c == kKeyEnter || c == kKeyEsc;
}

// The text check of a value or error column: true when the text passes (a
// refusal sounds the signal once).
bool NumberTextPasses(const QString& field, const QString& text)
{
    // Starts at any value but 0, because the checks report a refusal by setting it to 0.
    int key = 1;
    int count = 0;
    if (field == QLatin1String("E"))
        CheckToleranceText(text, key, count);
    else
        CheckNumberText(text, key, count);
    return key != 0;
}

}  // namespace

// Reactions get one more column of 800 for each component: with three components the widths are
// 1000, 2000, 1000, 800, 800, 800. A positive column count then cuts the list or fills it up with
// zeros.
GridLayout GridLayoutFor(GridKind kind, int columns)
{
    const LayoutRow& row = LayoutOf(kind);
    GridLayout layout;
    layout.widths = row.widths;
    if (kind == GridKind::Reactions)
        for (int c = 0; c < gTask.Components.Count; ++c)
            layout.widths.append(800);
    layout.fixed = row.fixed;
    if (columns > 0)
        layout.widths.resize(columns, 0);
    // Fixed columns beyond the requested count are dropped, so a grid with one column does not
    // keep index 1 as fixed.
    layout.fixed.removeIf([columns](int c) { return c < 0 || (columns > 0 && c >= columns); });
    return layout;
}

int GetGridVisibleRows(GridKind kind)
{
    return LayoutOf(kind).visibleRows;
}

// Splits the table code into field and text check: "V+" becomes V with the check on. The field "?"
// marks an unlisted kind, for which FilterGridKey sounds the signal but still passes the key.
GridKeyRule GridKeyRuleFor(GridKind kind, int column)
{
    const KeyRow* row = RowOf(kKeyRows, std::size(kKeyRows), kind);
    if (!row)
        return {QStringLiteral("?"), false};
    QString code = CellOf(*row, column);
    const bool check = code.endsWith(u'+');
    if (check)
        code.chop(1);
    return {code, check};
}

GridCheckRule GridCheckRuleFor(GridKind kind, int column)
{
    const CheckRow* row = RowOf(kCheckRows, std::size(kCheckRows), kind);
    if (!row)
        return {GridTextCheck::Unknown};
    const QString code = CellOf(*row, column);
    if (code.isEmpty())
        return {};
    if (code == QLatin1String("#"))
        return {GridTextCheck::Number};
    if (code == QLatin1String("%"))
        return {GridTextCheck::Tolerance};
    return {GridTextCheck::Length, ParseNameField(code)};
}

// Here 0 means that the column has no length limit, as for number and tolerance columns.
int GridColumnMaxLength(GridKind kind, int column)
{
    const GridCheckRule rule = GridCheckRuleFor(kind, column);
    return rule.check == GridTextCheck::Length ? GetNameMaxLength(rule.lengthField) : 0;
}

QList<GridKind> GridKeyKinds()
{
    QList<GridKind> kinds;
    for (const KeyRow& r : kKeyRows)
        kinds += r.kinds;
    return kinds;
}

QList<GridKind> GridLayoutKinds()
{
    QList<GridKind> kinds;
    for (const LayoutRow& r : kLayouts)
        kinds += r.kinds;
    return kinds;
}

// Works out the text and cursor a key would produce, without touching the grid. Typing "9" into
// "12345" with two characters selected from position 1 removes "23", gives "1945" and puts the
// cursor at 2.
CellEdit TypeIntoCell(const CellEdit& cell, int keyCode)
{
    CellEdit out = cell;
    QString& t = out.text;
    int at = std::clamp(cell.cursor, 0, int(t.size()));
    if (cell.selectionStart >= 0 && cell.selectionLength > 0) {
        const int start = std::clamp(cell.selectionStart, 0, int(t.size()));
        // The length is limited to what is left after start, so a selection reaching past the end
        // removes only existing characters.
        t.remove(start, std::min(cell.selectionLength, int(t.size()) - start));
        at = start;
        // Backspace on a selection removes just the selection and must stop here, or the character
        // before it would go too.
        if (keyCode == kKeyBackspace) {
            out.cursor = at;
            out.selectionStart = -1;
            out.selectionLength = 0;
            return out;
        }
    } else if (keyCode == kKeyBackspace) {
        // At the start of the text there is nothing before the cursor, so Backspace changes
        // nothing.
        if (at > 0)
            t.remove(--at, 1);
        out.cursor = at;
        return out;
    }
    if (keyCode > 0 && keyCode != kKeyBackspace) {
        t.insert(at, QChar(keyCode));
        ++at;
    }
    out.cursor = at;
    out.selectionStart = -1;
    out.selectionLength = 0;
    return out;
}

// Returns the key to use, or 0 when it is refused. The special codes are handled first, since they
// are not fields that FilterKeyForField should be asked about.
int FilterGridKey(GridKind kind, int column, int keyCode, const CellEdit& cell)
{
    const GridKeyRule rule = GridKeyRuleFor(kind, column);
    const QString& f = rule.field;
    if (f == QLatin1String("?")) {
        Beep();
        return keyCode;
    }
    if (f.isEmpty())
        return keyCode;
    if (f == QLatin1String("ENTER")) {
        if (keyCode == kKeyEnter)
            return keyCode;
        Beep();
        return 0;
    }
    if (f == QLatin1String("REFUSE")) {
        Beep();
        return 0;
    }
    if (f == QLatin1String("F123")) {
        if (IsFormKey(keyCode))
            return keyCode;
        Beep();
        return 0;
    }
    const int key = ApplyKeyFilter(FilterKeyForField(f, keyCode));
    // Enter and Esc are not characters of the text, so they skip the number test; otherwise it
    // would see them inserted into the cell.
    if (key == 0 || !rule.checkText || key == kKeyEnter || key == kKeyEsc)
        return key;
    // The number checks sound the signal themselves when they refuse.
    return NumberTextPasses(f, TypeIntoCell(cell, key).text) ? key : 0;
}

// Returns the text the cell should hold: savedText when a check sets keyCode to 0, otherwise the
// text as it came in. The checks work on a copy, so their edits to it do not reach the cell.
QString ValidateGridCellText(GridKind kind, int column, int& keyCode, QString& savedText, const QString& cellText)
{
    const GridCheckRule rule = GridCheckRuleFor(kind, column);
    if (rule.check == GridTextCheck::Unknown) {
        Beep();
        return cellText;
    }
    // Blank text passes whatever the rule is, so a cell can always be emptied.
    if (cellText.trimmed().isEmpty() || rule.check == GridTextCheck::None)
        return cellText;
    QString text = cellText;
    int count = 0;
    switch (rule.check) {
    case GridTextCheck::Length:
        TruncateToNameLength(rule.lengthField, text, savedText, keyCode);
        break;
    case GridTextCheck::Number:
        CheckNumberText(text, keyCode, count);
        break;
    case GridTextCheck::Tolerance:
        CheckToleranceText(text, keyCode, count);
        break;
    default:
        break;
    }
    return keyCode == 0 ? savedText : cellText;
}

// Works out the next cell from plain numbers, so the caller has to make the move and sound the
// signal. Keys other than Enter and the two empty-cell cases come back unchanged.
GridKeyMove GridKeyDownMove(int keyCode, int row, int column, int lastRow, int lastColumn, int firstColumn,
                            const QString& cellText)
{
    GridKeyMove move {keyCode, row, column, false};
    if (keyCode == kKeyDelete && cellText.isEmpty()) {
        move.keyCode = 0;
        move.beep = true;
        return move;
    }
    // Backspace in an empty cell sounds the signal and then acts like Enter, so it also moves on.
    if (keyCode == kKeyBackspace && cellText.isEmpty()) {
        move.beep = true;
        keyCode = kKeyEnter;
    }
    if (keyCode != kKeyEnter)
        return move;
    // With first column 1 and last column 4, Enter in (0, 2) goes right to (0, 3), and in (0, 4)
    // down to (1, 1). In the last row it stays in the last column and sounds the signal.
    if (column >= lastColumn) {
        move.keyCode = kKeyDown;
        if (row < lastRow) {
            move.row = row + 1;
            move.column = firstColumn;
        } else {
            move.column = lastColumn;
            move.beep = true;
        }
    } else {
        move.keyCode = kKeyRight;
        move.column = column + 1;
    }
    return move;
}

}  // namespace voran
