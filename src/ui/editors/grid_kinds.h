#pragma once
// The grid kinds of the editor grids as data: the column layout (widths in
// twips, fixed columns, rows shown before the grid scrolls), the filter of
// typed keys per column and the check of the typed text per column. The grid
// routines (grid_routines.h) and the cell editor's key filter read these
// tables; nothing here knows a widget, so the rules test without windows.
//
// A grid's kind is read from its code once (ParseGridKind). Key codes are
// character codes: 8 Backspace, 13 Enter, 27 Esc; 39 Right, 40 Down and 46
// Delete are the key codes of those keys.

#include "editing/editing.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;

// Column layout of a kind.
struct GridLayout {
    QList<int> widths;   // twips, in column order; further columns start at 0
    QList<int> fixed;    // the columns of the frozen left pane
};
// The layout of a kind for a grid of `columns` columns (kind R uses the
// task's component count for its component columns).
GridLayout GridLayoutFor(GridKind kind, int columns);
// Rows shown before the grid scrolls: CONC 4; RATE, PIPE, PUMP 1; EXCH 2;
// MISS, STOCK, HTAB 15; SRC 10; IMP 12; IMPC 6; any other 8.
int GetGridVisibleRows(GridKind kind);

// What a column lets the user type.
struct GridKeyRule {
    // A field kind of FilterKeyForField (N, CN, T, TP, TPZ, I, V, E), or
    // "" free, "ENTER" only Enter, "REFUSE" nothing, "F123" the form digits
    // 1, 2, 3 and "." (Backspace, Enter, Esc pass), "?" an unknown grid kind:
    // every key passes with the signal.
    QString field;
    // The text typed so far must still be able to become a number (V) or a
    // maximum error (E).
    bool checkText = false;
    bool operator==(const GridKeyRule&) const = default;
};
GridKeyRule GridKeyRuleFor(GridKind kind, int column);

// What the text of a column must satisfy while it is typed.
enum class GridTextCheck { None, Length, Number, Tolerance, Unknown };
struct GridCheckRule {
    GridTextCheck check = GridTextCheck::None;
    NameField lengthField = NameField::None;  // for Length: the field whose GetNameMaxLength is the limit
    bool operator==(const GridCheckRule&) const = default;
};
GridCheckRule GridCheckRuleFor(GridKind kind, int column);
// The length limit of a column (0 when it has none).
int GridColumnMaxLength(GridKind kind, int column);

// Every kind the key and check tables name, and every kind with a layout of
// its own (for the tests and the tools that list them).
QList<GridKind> GridKeyKinds();
QList<GridKind> GridLayoutKinds();

// The cell text and caret as a key finds them.
struct CellEdit {
    QString text;
    int cursor = 0;          // insertion point
    int selectionStart = -1; // -1: nothing selected
    int selectionLength = 0;
};
// The text after typing the character (0 < keyCode, 8 deletes before the
// caret or the selection) and the caret after it.
CellEdit TypeIntoCell(const CellEdit& cell, int keyCode);

// The filter of a typed character for the column: the character to type (a
// capital, "." for ",", "'" for a double quote) or 0 when the key is refused.
// A refusal sounds the signal once. For the columns that check the text so
// far, the text the key would make is tested too.
int FilterGridKey(GridKind kind, int column, int keyCode, const CellEdit& cell);

// The check of the text a key made (cellText) by kind and column. Returns the
// text the cell keeps: cellText when it passes; savedText, with keyCode 0,
// when the check refused it; a text longer than the column's limit is cut to
// the limit, which becomes savedText too. A refusal sounds the signal once;
// an unknown kind sounds it and checks nothing.
QString ValidateGridCellText(GridKind kind, int column, int& keyCode, QString& savedText, const QString& cellText);

// Where Enter, Backspace and Delete move the current cell.
struct GridKeyMove {
    int keyCode = 0;   // the key as the grid receives it: 0 swallowed, 39 Right, 40 Down, else unchanged
    int row = 0;       // the current cell after the key
    int column = 0;
    bool beep = false;
};
// Enter in the last column goes down to `firstColumn` of the next row, and
// beeps on the table's last row; Enter elsewhere goes right. Delete in an
// empty cell is swallowed, Backspace in an empty cell acts as Enter; both
// beep. Other keys change nothing.
GridKeyMove GridKeyDownMove(int keyCode, int row, int column, int lastRow, int lastColumn, int firstColumn,
                            const QString& cellText);

}  // namespace voran
