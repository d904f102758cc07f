#pragma once
// The checks of the variable rows of an editor grid before OK, one row at a
// time and without the grid: a type code, a number as value, a usable start
// value when not measured, a maximum error above zero when measured, and the
// question about a stream's zero value that a measurement definition would
// replace. The grid's routine (IsGridDataOK) shows the message, asks the
// question and makes the failing cell current.
//
// Columns as in the conventions of the editor grids (variable_row.h): with n
// columns, n - 3 is the type, n - 2 the value and n - 1 the maximum error.

#include "core/task/task.h"
#include "editing/grid/grid_item_kinds.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

// What a row stands for: its kind code (as the row's cell or the grid's kind
// writes it; a result code keeps its own text) and its item in the task list
// of the kind (0 for a kind that is no variable list).
struct VariableRowItem {
    QString kind;
    int index = 0;
    bool variable = false;  // S, T, P, X, EPS or V
};

// The items of the rows: with rowKindColumn (0 or more) each row's own kind
// code (that column) and item index (the next one); otherwise the grid's
// kind and the row's name looked up in the task list of the kind, once for
// all rows.
class VariableRowItems {
public:
    VariableRowItems(GridKind gridKind, int rowKindColumn);
    VariableRowItem of(const StringTable& table, int row) const;

private:
    QString gridKind_;
    int rowKindColumn_;
    QHash<QString, int> indexOfName_;
};

struct VariableRowCheck {
    // The column of the first rule the row breaks, with the message: the
    // variable's description (or "caption 'name':"), a line break and the rule.
    std::optional<int> failedColumn;
    QString message;
    // A stream with a measurement definition and a value near zero: ask this
    // first; No puts the measured value back and ends the checks, Yes goes on
    // (to the fault, when there is one).
    bool askZero = false;
    QString question;
};

// The checks of one row; captions are the grid's column captions.
VariableRowCheck CheckVariableRow(const StringTable& table, int row, int columnCount, const VariableRowItem& item,
                                  const QStringList& captions);

}  // namespace voran
