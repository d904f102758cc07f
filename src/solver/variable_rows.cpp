/*
 * Turns one task variable into nine texts and collects such rows in a table for grids and
 * listings. The measured and unmeasured variants filter on the variable's measurement text in
 * gTask, then hand over to the append function, which makes room for a row and fills it from the
 * description function.
 */
#include "solver/variable_rows.h"

#include "core/platform/platform.h"
#include "core/task/task.h"

namespace voran {

namespace {

QString measuredText(double value)
{
    // Both numbers are compared as 14-digit texts, so a value that differs from the missing marker
    // only beyond the 14th digit also shows as empty.
    const QString text = FormatSignificant(value, 14);
    return text == FormatSignificant(kMissingValue, 14) ? QString() : text;
}

}  // namespace

QStringList GetVariableDescriptionRow(Kind kind, int first, int second)
{
    return GetVariableDescriptionRow(gTask, kind, first, second);
}

QStringList GetVariableDescriptionRow(const TaskModel& t, Kind kind, int first, int second)
{
    QStringList row(9);
    const QString& code = KindCode(kind);
    row[6] = code;
    row[7] = QString::number(first);
    row[8] = QString::number(second);
    if (kind == Kind::C) {
        // Without a positive master the stream stands for itself. With master 3 for stream 7, the
        // texts come from stream 3 while row[7] still says 7.
        const int master = ValueAt(t.Master, first) > 0 ? ValueAt(t.Master, first) : first;
        row[0] = ValueAt(t.Components.Name, second) + u'<' + ValueAt(t.Streams.Name, master) + u'>';
        row[1] = QStringLiteral("C<S>");
        row[2] = t.Components.ConcSource.At(master, second);
        row[3] = GetRecordMeasType(t, kind, master, second);
        row[4] = measuredText(GetMeasuredValue(t, kind, master, second));
        row[5] = FormatTolerance(row[3], GetMeasurementError(t, kind, master, second));
        return row;
    }
    const VariableList* list = VariableListOfKind(t, kind);
    if (!list)
        return row;
    row[0] = ValueAt(list->Name, first);
    // The list's address decides, not the kind, so every kind that is kept in the stream list gets
    // its stream's own quantity code.
    row[1] = list == &t.Streams ? GetStreamQuantityCode(t, first) : code;
    row[2] = ValueAt(list->Source, first);
    row[3] = GetRecordMeasType(t, kind, first, second);
    row[4] = measuredText(GetMeasuredValue(t, kind, first, second));
    row[5] = FormatTolerance(row[3], GetMeasurementError(t, kind, first, second));
    return row;
}

void AppendMeasuredRow(Kind kind, int first, int second, Table2D<QString>& table)
{
    // Done before the type test, so the caller has a created table even when the variable is
    // filtered out.
    if (!table.IsCreated())
        table.Recreate(0, 8);
    if (GetMeasurementText(kind, first, second).trimmed().toUpper() == QLatin1String("M"))
        AppendListRow(kind, first, second, table);
}

void AppendUnmeasuredRow(Kind kind, int first, int second, Table2D<QString>& table, bool always)
{
    if (!table.IsCreated())
        table.Recreate(0, 8);
    if (always || GetMeasurementText(kind, first, second).trimmed().toUpper() == QLatin1String("N"))
        AppendListRow(kind, first, second, table);
}

void AppendListRow(Kind kind, int first, int second, Table2D<QString>& table)
{
    AppendListRow(gTask, kind, first, second, table);
}

void AppendListRow(const TaskModel& task, Kind kind, int first, int second, Table2D<QString>& table)
{
    // Upper1 is the last row's index: a table with three rows has 2 and is resized to 3, the new
    // row.
    if (!table.IsCreated() || table.At(0, 0).isEmpty()) {
        table.Recreate(0, 8);
    } else {
        table.Resize(table.Upper1() + 1, 8);
    }
    const int row = table.Upper1();
    const QStringList texts = GetVariableDescriptionRow(task, kind, first, second);
    for (int column = 0; column <= 8; ++column)
        table(row, column) = texts.value(column);
}

}  // namespace voran
