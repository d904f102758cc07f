/*
 * Checks the names and values of an editor grid, locks its error column and asks before a row is
 * deleted. The rules themselves sit in functions such as CheckGridNames and NextVariableRowStop,
 * which work on the table alone; the code here shows their messages and moves the cursor to the
 * failing cell. The checks stop at the first fault and also run without a grid, in which case only
 * the messages appear.
 */
#include "core/core.h"
#include "ui/editors/grid_routines.h"

#include "editing/editing.h"
#include "equations/equations.h"

#include <QHash>

namespace voran {

namespace {

// An explicit count wins, then the columns of the grid, then the width of the table. Callers count
// back from the end of this number, so a wrong count would shift the value and tolerance columns.
int ColumnsOf(const EditorGrid* grid, const StringTable& table, int columnCount)
{
    if (columnCount > 0)
        return columnCount;
    if (grid && grid->gridModel()->columnCount() > 0)
        return grid->gridModel()->columnCount();
    return table.Upper2() + 1;
}

QString Caption(const EditorGrid* grid, int column)
{
    if (!grid || column < 0 || column >= grid->gridModel()->columnCount())
        return QString();
    return grid->gridModel()->column(column).caption;
}

// Makes the failing cell current and focuses the grid, when it is shown.
void FocusFailingCell(EditorGrid* grid, const StringTable& table, int row, int column)
{
    if (!grid || !grid->isVisible())
        return;
    ShowGridRow(grid, row, table.Upper1());
    grid->setCurrentCell(row, column);
    // Fixed columns belong to a separate pane, so the focus must go to the pane that holds the
    // failing column.
    grid->paneOf(column)->setFocus();
}

}  // namespace

QStringList GridColumnCaptions(const EditorGrid* grid)
{
    QStringList captions;
    for (int c = 0; grid && c < grid->gridModel()->columnCount(); ++c)
        captions << grid->gridModel()->column(c).caption;
    return captions;
}

bool IsGridNamesOK(EditorGrid* grid, const StringTable& table, int column)
{
    const std::optional<GridNameFault> fault = CheckGridNames(table, column, Caption(grid, column));
    if (!fault)
        return true;
    ShowError(fault->message);
    FocusFailingCell(grid, table, fault->row, column);
    return false;
}

// Walks from one row that needs attention to the next. A row may need a question about a zero,
// have a failed column, or both, and the question comes first.
bool IsGridDataOK(EditorGrid* grid, StringTable& table, int columnCount, int rowKindColumn)
{
    if (IsEmptyTable(table))
        return true;
    const int n = ColumnsOf(grid, table, columnCount);
    // The last three columns are type, value and tolerance. With n = 5 the value is in column 3,
    // between type in 2 and tolerance in 4.
    const int valueColumn = n - 2;
    const QStringList captions = GridColumnCaptions(grid);
    const VariableRowItems items(grid ? grid->kind() : GridKind::Other, rowKindColumn);
    for (int from = 0;;) {
        const std::optional<VariableRowStop> stop = NextVariableRowStop(table, from, n, items, captions);
        if (!stop)
            return true;
        const int r = stop->row;
        const VariableRowCheck& check = stop->check;
        if (check.askZero) {
            Beep();
            // Any answer but Yes puts the measured value back and fails the check, so the user
            // sees the restored row. After Yes the same row still goes through the failure test
            // below.
            if (MsgBox(check.question, MsgButtons::YesNo, MsgIcon::None, QString()) != MsgAnswer::Yes) {
                const VariableRowItem item = items.of(table, r);
                table(r, valueColumn) = CStrNumber(GetMeasuredValue(ParseKind(item.kind), item.index));
                if (grid)
                    grid->refreshRows();
                return false;
            }
        }
        if (check.failedColumn) {
            ShowError(check.message);
            FocusFailingCell(grid, table, r, *check.failedColumn);
            return false;
        }
        // The search resumes after this row; starting at r again would bring up the same question
        // without end.
        from = r + 1;
    }
}

void LockErrorCellByStatus(EditorGrid* grid, const StringTable& table, int columnCount)
{
    if (!grid || gGridRow < 0 || gGridRow > table.Upper1() || grid->kind() == GridKind::Pump)
        return;
    const int n = ColumnsOf(grid, table, columnCount);
    if (gGridCol != n - 1)
        return;
    // The error cell is open only when the type column, two places to its left, holds gTypeM. The
    // lock covers the whole column, so it has to be set anew for the row being entered.
    grid->setColumnLocked(n - 1, table.At(gGridRow, n - 3) != gTypeM);
}

void ReadGridVariableRow(const EditorGrid* grid, const StringTable& table, int row, QString& name,
                         QString& description, QString& type, double& value, double& tolerance, int columnCount)
{
    const VariableRow v = ReadVariableRow(table, row, ColumnsOf(grid, table, columnCount));
    name = v.name;
    description = v.description;
    type = v.type;
    value = v.value;
    tolerance = v.tolerance;
}

// Reports through its arguments: itemToDelete gets the item number, counted from 1, or cancel is
// raised by one. Nothing is deleted here.
void ConfirmGridItemDelete(const QString& title, EditorGrid* grid, const StringTable& table, GridKind gridKind,
                           bool askWithName, int& itemToDelete, int& cancel)
{
    const QString& k = GridKindCode(gridKind);
    int row = -1, column = -1;
    if (!GetGridCell(grid, row, column) || row > table.Upper1()) {
        ++cancel;
        Beep();
        return;
    }
    if (RefusesRowDelete(gridKind)) {
        Beep();
        ++cancel;
        return;
    }
    const int item = row + 1;
    const QString name = table.At(row, 0).trimmed();
    QString message, firstRow;
    if (!ConfirmNotUsed(k, item, message, firstRow, true)) {
        // The usage check may return a message of its own; the general one is shown only when it
        // does not.
        if (message.isEmpty())
            ShowUsedInMessage(k, name, QString());
        ++cancel;
        return;
    }
    QString question;
    if (askWithName) {
        question = GetText(GridDeleteQuestionText(gridKind, true)) + name + QStringLiteral("' ?");
    } else {
        // Without a named question a row is released at once while others remain. Only the last
        // remaining row is asked about, and an empty table is refused.
        if (table.Upper1() > 0) {
            itemToDelete = item;
            return;
        }
        if (IsEmptyTable(table)) {
            Beep();
            ++cancel;
            return;
        }
        question = GetText(GridDeleteQuestionText(gridKind, false));
    }
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, title) == MsgAnswer::Yes)
        itemToDelete = item;
    else
        ++cancel;
}

}  // namespace voran
