#pragma once
// The rows of the variable list editor (frmList) without its window: one row
// per variable of a kind (S streams, T, P, X, EPS, V), sorted by name, six
// columns: name, description, type, value, maximum error and the name of the
// pre-processing function. Beside the shown table it keeps, per row, the
// variable's index in its task list (rows and indexes differ, as the rows are
// sorted), and the full table of all rows while rows of hidden types are left
// out of the shown one.
//
// Values are shown as single-precision texts (7 significant digits) and are
// written back only when that text changed, so a value nobody touched keeps
// its full precision.

#include "core/task/task.h"

#include <QList>
#include <QString>

#include <array>

namespace voran {

enum VariableListColumn : int {
    kListName = 0,
    kListDescription = 1,
    kListType = 2,
    kListValue = 3,
    kListMaxError = 4,
    kListEquation = 5,
    kListColumns = 6,
};

// The type letters that the hide boxes of the editor stand for, in box order.
inline const std::array<QString, 3> kHideTypes = {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("N")};

enum class HideResult { Applied, Refused };

class VariableListRows {
public:
    // `shown` is the table the grid shows (gGridData in the editor).
    VariableListRows(Kind kind, StringTable& shown);

    Kind kind() const { return kind_; }
    StringTable& shown() const { return *shown_; }
    // The task index of each shown row.
    const QList<int>& positions() const { return positions_; }
    const StringTable& full() const { return full_; }
    const QList<int>& fullPositions() const { return fullPositions_; }
    // Rows shown (0 for the empty table).
    int count() const { return ItemRowCount(*shown_); }

    // Fills the shown and the full table from the task, sorted by name.
    void provideRows();
    // The cells of one variable, as the grid shows them.
    QStringList rowOfItem(int index) const;

    // The hide boxes (M, F, N): which are set.
    const std::array<bool, 3>& hidden() const { return hidden_; }
    bool anyHidden() const { return hidden_[0] || hidden_[1] || hidden_[2]; }
    // Sets box `box` to `on` and shows the rows again without the hidden
    // types. Refused, with nothing changed, when the table is empty, when all
    // three boxes would be set, or when no row would stay shown (every row has
    // a type to hide).
    HideResult setHidden(int box, bool on);
    // Merges the shown rows into the full table (by position).
    void takeChanges();
    // Merges and shows every row again, the boxes cleared.
    void showAll();

    // The shown row of the item, -1 when it is not shown.
    int rowOfPosition(int index) const;
    // The full-table row of a name (any case), -1 when none.
    int fullRowOfName(const QString& name) const;

    // Adds a new variable to the task (a free numbered name, type F, value 0)
    // as the last row; returns its row, -1 when the kind takes no new items
    // or the capacity is reached (its message shown).
    int addRow();
    // A row typed into the empty table became item `index` of the task.
    void adoptTypedRow(int row, int index);
    // Removes the variable of shown row `row` from the task (DelAccessory:
    // every reference renumbered) and the row from the table; the positions
    // above it are lowered. False, with nothing changed, for a row outside
    // the table or a refused removal.
    bool deleteRow(int row);

    // Puts the function into the row and, except for streams, into the
    // task's pre-processing entry of the row's variable at once.
    void setEquation(int row, const QString& name);

    // Writes every row into the task list (the full table; names,
    // descriptions, types and functions always, values and maximum errors only
    // where their single-precision text changed). The list's count becomes
    // the number of rows.
    void acceptRows();

    // The caption of the count label: the tag, the count and, while types are
    // hidden, the shown types in brackets ("  (M+N)").
    QString countCaption(const QString& tag) const;

private:
    Kind kind_ = Kind::None;
    StringTable* shown_;
    QList<int> positions_;
    StringTable full_;
    QList<int> fullPositions_;
    std::array<bool, 3> hidden_ {false, false, false};
};

}  // namespace voran
