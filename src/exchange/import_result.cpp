// What an import leaves behind: the measured values written into the task,
// and the tables of the items that stayed without a value (missing) or came
// back as zero, which the manual inputs dialog shows and writes back.
#include "exchange/import_result.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/export_variable_lists.h"
#include "exchange/import_lists.h"
#include "exchange/imported_values.h"
#include "solver/solver.h"

namespace voran {

// BuildImportResult only adds rows to these two tables, so ResetImportLists has to run before a
// new import, or the rows of the last one stay listed.
Table2D<QString> gImportMissing;
Table2D<QString> gImportZero;

namespace {

// The standard value text of an item; for C the row of the stream's master.
QString StandardValueText(TaskModel& task, const QString& kind, int item, int component)
{
    // For C, `item` is a stream. With a master of 3 at stream 5 the text comes from row 3; with a
    // master of 0 it comes from row 5 itself.
    if (kind == QLatin1String("C")) {
        const int master = ValueAt(task.Master, item);
        return task.Components.ConcValueText.At(master > 0 ? master : item, component);
    }
    const VariableList* list = GetUserVariableList(task, ParseKind(kind));
    return list ? ValueAt(list->ValueText, item) : QString();
}

// The same variable (kind, item, component in columns 6 to 8) in two rows.
bool SameVariable(const Table2D<QString>& a, int ra, const Table2D<QString>& b, int rb)
{
    // The cells are compared as text, trimmed and without regard to case, so "7" and " 7" are the
    // same item but "07" is another.
    for (int c = 6; c <= 8; ++c) {
        if (a.At(ra, c).trimmed().compare(b.At(rb, c).trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool ListedIn(const Table2D<QString>& table, const Table2D<QString>& list, int row)
{
    // Column 8 has to exist in `list` before SameVariable reads it. The width of `table` is for
    // the caller to check.
    if (ItemRowCount(list) == 0 || list.Upper2() < 8)
        return false;
    for (int r = 0; r <= list.Upper1(); ++r) {
        if (SameVariable(table, row, list, r))
            return true;
    }
    return false;
}

}  // namespace

void ResetImportLists()
{
    gImportMissing = EmptyStringTable(9);
    gImportZero = EmptyStringTable(9);
}

int CountMissingImportRows()
{
    return ItemRowCount(gImportMissing);
}

int CountZeroImportRows()
{
    return ItemRowCount(gImportZero);
}

// Rows and variables are matched by position alone, so `rows` must come from a task with the same
// definitions in the same order. Nothing is rolled back on kImportRowsOutOfStep: values set and
// rows listed before the mismatch remain.
int BuildImportResult(TaskModel& task, const QList<ImportRow>& rows, Table2D<QString>& itemRows)
{
    QList<MeasuredVariable> variables;
    // Without a variable list nothing is written or listed, and the result is still 0.
    if (GetTaskVariableArrays(task, variables, ListedError::Calculated) != 0)
        return 0;
    int next = 0;
    for (const MeasuredVariable& v : variables) {
        const QString kind = VariableListKind(v.Kind);
        if (next >= rows.size())
            return kImportRowsOutOfStep;
        const ImportRow& row = rows[next++];
        // A row is used up even when it has nothing to read, which keeps the two lists in step. A
        // tag without a source is listed as missing; a row without a tag is passed over silently.
        if (row.SourceId.isEmpty() || row.Tag.isEmpty()) {
            if (!row.Tag.isEmpty()) {
                AppendListRow(task, ParseKind(kind), v.Index, v.Component, itemRows);
                AppendListRow(task, ParseKind(kind), v.Index, v.Component, gImportMissing);
            }
            continue;
        }
        // Source IDs are compared without regard to case because the rows hold them in upper case.
        // Tags have to match exactly.
        if (row.SourceId.compare(v.SourceId.trimmed(), Qt::CaseInsensitive) != 0 || row.Tag != v.Tag)
            return kImportRowsOutOfStep;
        if (IsMissingValue(row.Value)) {
            AppendListRow(task, ParseKind(kind), v.Index, v.Component, itemRows);
            AppendListRow(task, ParseKind(kind), v.Index, v.Component, gImportMissing);
            continue;
        }
        SetMeasuredValue(task, ParseKind(kind), v.Index, v.Component, row.Value);
        // A zero is a real reading: it is already in the task here and is listed only so that the
        // user can look at it.
        if (IsNearZero(row.Value)) {
            AppendListRow(task, ParseKind(kind), v.Index, v.Component, itemRows);
            AppendListRow(task, ParseKind(kind), v.Index, v.Component, gImportZero);
        }
    }
    return 0;
}

void RestoreStandardValues(TaskModel& task, const Table2D<QString>& grid)
{
    if (!grid.IsCreated() || grid.At(0, 0).trimmed().isEmpty())
        return;
    for (int r = 0; r <= grid.Upper1(); ++r) {
        const QString kind = VariableListKind(grid.At(r, 6).trimmed().toUpper());
        int item = grid.At(r, 7).trimmed().toInt();
        const int component = grid.At(r, 8).trimmed().toInt();
        if (kind == QLatin1String("C")) {
            // Only a stream with its own composition keeps concentrations.
            if (ValueAt(task.Master, item) != item) {
                Beep();
                continue;
            }
        } else if (!GetUserVariableList(task, ParseKind(kind))) {
            continue;
        }
        QString type, unit;
        // Value and error start from the task's present numbers, so whatever the parser does not
        // set is written back unchanged.
        double value = GetMeasuredValue(task, ParseKind(kind), item, component);
        double error = GetMeasurementError(task, ParseKind(kind), item, component);
        // A standard text that does not parse leaves type, value and error of the item as they
        // are.
        if (!ParseMeasurementText(task, ParseKind(kind), item, StandardValueText(task, kind, item, component), type,
                                  value, error, unit))
            continue;
        SetMeasurementText(task, ParseKind(kind), item, component, type);
        SetMeasuredValue(task, ParseKind(kind), item, component, value);
        SetMeasurementError(task, ParseKind(kind), item, component, error);
    }
}

void MarkMissingUnmeasured(TaskModel& task)
{
    MarkMissingUnmeasured(task, gImportMissing);
}

void MarkMissingUnmeasured(TaskModel& task, Table2D<QString>& table)
{
    if (!table.IsCreated() || table.At(0, 0).trimmed().isEmpty())
        return;
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString kind = VariableListKind(table.At(r, 6).trimmed().toUpper());
        const int first = table.At(r, 7).trimmed().toInt();
        const int second = table.At(r, 8).trimmed().toInt();
        // The marking comes first because the type and the error shown in the row below are read
        // back from the task.
        MarkAsUnmeasured(task, ParseKind(kind), first, second);
        const QString type = GetRecordMeasType(task, ParseKind(kind), first, second);
        if (table.Upper2() >= 5) {
            table(r, 3) = type;
            table(r, 5) = FormatTolerance(type, GetMeasurementError(task, ParseKind(kind), first, second));
        }
    }
}

// Both the row's own columns and gImportMissing decide here, so this must run after
// BuildImportResult and before the lists are reset.
void MarkMissingForHistory(TaskModel& task, Table2D<QString>& table)
{
    if (ItemRowCount(table) == 0 || table.Upper2() < 8)
        return;
    // The marker as the value tables write it.
    const QString missing = QStringLiteral("8E+29");
    for (int r = 0; r <= table.Upper1(); ++r) {
        // The marker goes in as text because ImportedValueRows reads column 4 as text and
        // ApplyImportedValues parses it.
        if (!table.At(r, 2).trimmed().isEmpty() && ListedIn(table, gImportMissing, r))
            table(r, 4) = missing;
    }
    // The whole table is written, not just the marked rows, so values and tolerances in the other
    // rows reach the task too.
    ApplyImportedValues(task, ImportedValueRows(table), false);
}

}  // namespace voran
