/*
 * Carries edited or imported values from a table into a task and from there into the history. The
 * table's text cells become typed rows first; these are then set in the task one by one, with or
 * without their measurement type. Saving to the history works on the global gTask: the values are
 * applied there first, and the history rows are then collected from the task, so this order must
 * be kept.
 */
#include "exchange/imported_values.h"

#include "core/task/task.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "history/history.h"
#include "taskfile/taskfile.h"

namespace voran {

namespace {

// The list a row's kind writes to; empty for a kind that is not written.
QString WrittenKind(Kind kind)
{
    // Every stream quantity shares the one stream list, so a row of kind MF or HF is written as a
    // stream.
    if (IsStreamKind(kind))
        return gKinds.KindS;
    const std::pair<Kind, const QString*> lists[] = {{Kind::C, &gKinds.KindC}, {Kind::T, &gKinds.KindT},
                                                     {Kind::P, &gKinds.KindP}, {Kind::X, &gKinds.KindX},
                                                     {Kind::EPS, &gKinds.KindEPS}, {Kind::V, &gKinds.KindV}};
    for (const auto& [listKind, code] : lists)
        if (listKind == kind)
            return *code;
    // Callers skip a row for which this text is empty.
    return QString();
}

}  // namespace

QList<ImportedValueRow> ImportedValueRows(const Table2D<QString>& table)
{
    QList<ImportedValueRow> rows;
    // Column 8 is the last one read below, so a narrower table gives no rows.
    if (!table.IsCreated() || table.Upper2() < 8)
        return rows;
    for (int r = 0; r <= table.Upper1(); ++r) {
        ImportedValueRow row;
        row.name = table.At(r, 0);
        row.kind = ParseKind(table.At(r, 6).trimmed().toUpper());
        // A cell that is no number gives 0.
        row.item = table.At(r, 7).trimmed().toInt();
        row.component = table.At(r, 8).trimmed().toInt();
        row.type = table.At(r, 3).trimmed().toUpper();
        row.value = table.At(r, 4).trimmed();
        row.tolerance = table.At(r, 5).trimmed();
        rows.append(row);
    }
    return rows;
}

void ApplyImportedValues(const QList<ImportedValueRow>& rows, bool withType)
{
    ApplyImportedValues(gTask, rows, withType);
}

void ApplyImportedValues(TaskModel& task, const QList<ImportedValueRow>& rows, bool withType)
{
    // An empty table still has one row with a blank name, which must not be written as a variable.
    if (rows.isEmpty() || rows.first().name.trimmed().isEmpty())
        return;
    for (const ImportedValueRow& row : rows) {
        const QString kind = WrittenKind(row.kind);
        if (kind.isEmpty())
            continue;
        int first = row.item;
        const int second = row.component;
        if (row.kind == Kind::C) {
            // A stream that takes its composition from another one has no
            // concentrations of its own.
            const int master = ValueAt(task.Master, first);
            // With a master of 2, a value listed for stream 6 goes to stream 2.
            if (master > 0)
                first = master;
        }
        if (withType)
            SetMeasurementText(task, VariableListKind(row.kind), first, second, row.type);
        double value = 0;
        // A blank or unreadable value leaves the task's value alone, but the error is written all
        // the same. The missing-value marker is a number and is therefore stored.
        if (TryParseNumber(row.value, value))
            SetMeasuredValue(task, VariableListKind(row.kind), first, second, value);
        // The tolerance is read by the row's type even when `withType` is false and that type is
        // not written.
        SetMeasurementError(task, VariableListKind(row.kind), first, second, ParseTolerance(row.type, row.tolerance));
    }
}

HistoryStoreResult SaveImportedValuesToHistory(const QList<ImportedValueRow>& values)
{
    // The values go into gTask before the history is looked for, so they stay there even when
    // NoHistory is returned.
    ApplyImportedValues(values, false);
    if (!HistoryDbExists()) {
        Beep();
        return HistoryStoreResult::NoHistory;
    }
    // The measured values of the rows' variables, each with its tag, for the
    // task's balancing period.
    // An opening-stock companion's value is stored under its base variable
    // (fixed, with the companion's value); the task is the same again after
    // every row. Other rows are stored as they stand.
    HistRows rows;
    if (!values.isEmpty()) {
        HistRowFiller filler(rows);
        const QString energyFlowUnit = GetKindUnit(QuantityCode::HF);
        // Copied after the values were applied, so restoring it brings back the task with the
        // imported values and not the one before them.
        const TaskModel kept = gTask;
        for (const ImportedValueRow& row : values) {
            const QString kind = WrittenKind(row.kind);
            if (kind.isEmpty())
                continue;
            int item = row.item;
            int component = row.component;
            const bool concentration = row.kind == Kind::C;
            // A concentration is judged by its stream's name, since the stream is what carries the
            // companion marker.
            const QString name = GetVariableName(concentration ? Kind::S : VariableListKind(row.kind), item);
            const bool companion = name.contains(QLatin1String(kStockCompanionMarker), Qt::CaseInsensitive);
            // The lookup replaces `item` and `component` by those of the base variable. A result
            // below 1 means that nothing is stored for this row.
            if (companion && concentration)
                FindConcentrationWithStockMarker(GetVariableName(VariableListKind(row.kind), item, component), item,
                                                 component, item, component);
            else if (companion)
                FindVariableWithStockMarker(VariableListKind(row.kind), name, item, 0, item);
            if (item > 0 && IsStreamKind(row.kind))
                SaveHistStreamFlow(filler, true, item, energyFlowUnit);
            else if (item > 0 && concentration)
                SaveHistConcentration(filler, true, item, component);
            else if (item > 0)
                SaveHistListVariable(filler, true, row.kind, item);
            // Only a companion's lookup changes the task, so the costly copy back is made for
            // those rows alone.
            if (companion)
                gTask = kept;
        }
    }
    // The rows are saved only if the database could be opened; it is closed in either case.
    const bool stored = CreateOrOpenHistoryDb() && SaveHistRows(rows);
    CloseHistoryDb(false);
    return stored ? HistoryStoreResult::Stored : HistoryStoreResult::Failed;
}

}  // namespace voran
