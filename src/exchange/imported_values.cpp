#include "exchange/imported_values.h"

#include "core/task/kind_codes.h"
#include "core/task/kind_units.h"
#include "core/messages/message_service.h"
#include "core/platform/number_formats.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/number_parse.h"
#include "history/history_db.h"
#include "history/history_rows.h"
#include "history/history_store.h"
#include "history/history_variables.h"
#include "taskfile/task_family.h"

namespace voran {

namespace {

// The list kind a row's kind code writes to; empty for a kind that is not written.
QString WrittenKind(const QString& code)
{
    static const QStringList streams {"S", "MF", "HF", "M"};
    static const QStringList lists {"C", "T", "P", "X", "EPS", "V"};
    const QString k = code.trimmed().toUpper();
    if (streams.contains(k))
        return QStringLiteral("S");
    return lists.contains(k) ? k : QString();
}

}  // namespace

void ApplyImportedValues(bool withType)
{
    const Table2D<QString>& table = gGridData;
    if (!table.IsCreated() || table.Upper2() < 8 || table.At(0, 0).trimmed().isEmpty())
        return;
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString kind = WrittenKind(table.At(r, 6));
        if (kind.isEmpty())
            continue;
        int first = table.At(r, 7).trimmed().toInt();
        const int second = table.At(r, 8).trimmed().toInt();
        if (kind == QLatin1String("C")) {
            // A stream that takes its composition from another one has no
            // concentrations of its own.
            const int master = ValueAt(gTask.Master, first);
            if (master > 0)
                first = master;
        }
        const QString type = table.At(r, 3).trimmed().toUpper();
        if (withType)
            SetMeasurementText(kind, first, second, type);
        double value = 0;
        if (TryParseNumber(table.At(r, 4).trimmed(), value))
            SetMeasuredValue(kind, first, second, value);
        SetMeasurementError(kind, first, second, ParseTolerance(type, table.At(r, 5).trimmed()));
    }
}

HistoryStoreResult SaveImportedValuesToHistory()
{
    ApplyImportedValues(false);
    if (!HistoryDbExists()) {
        Beep();
        return HistoryStoreResult::NoHistory;
    }
    // The measured values of the rows' variables, each with its tag, for the
    // task's balancing period.
    // An opening-stock companion's value is stored under its base variable
    // (fixed, with the companion's value); the task is the same again after
    // every row. Other rows are stored as they stand.
    const Table2D<QString>& table = gGridData;
    HistRows rows;
    if (table.IsCreated() && table.Upper2() >= 8) {
        HistRowFiller filler(rows);
        const QString energyFlowUnit = GetKindUnit(KindCode(Kind::HF));
        const TaskModel kept = gTask;
        for (int r = 0; r <= table.Upper1(); ++r) {
            const QString kind = WrittenKind(table.At(r, 6));
            if (kind.isEmpty())
                continue;
            int item = table.At(r, 7).trimmed().toInt();
            int component = table.At(r, 8).trimmed().toInt();
            const QString name = GetVariableName(kind == QLatin1String("C") ? QStringLiteral("S") : kind, item);
            const bool companion = name.contains(QLatin1String(kStockCompanionMarker), Qt::CaseInsensitive);
            if (companion && kind == QLatin1String("C"))
                FindConcentrationWithStockMarker(GetVariableName(kind, item, component), item, component, item,
                                                 component);
            else if (companion)
                FindVariableWithStockMarker(kind, name, item, 0, item);
            if (item > 0 && kind == QLatin1String("S"))
                SaveHistStreamFlow(filler, true, item, energyFlowUnit);
            else if (item > 0 && kind == QLatin1String("C"))
                SaveHistConcentration(filler, true, item, component);
            else if (item > 0)
                SaveHistListVariable(filler, true, kind, item);
            if (companion)
                gTask = kept;
        }
    }
    const bool stored = CreateOrOpenHistoryDb() && SaveHistRows(rows);
    CloseHistoryDb(false);
    return stored ? HistoryStoreResult::Stored : HistoryStoreResult::Failed;
}

}  // namespace voran
