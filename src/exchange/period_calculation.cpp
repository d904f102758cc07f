#include "exchange/period_calculation.h"

#include "core/core.h"
#include "equations/equations.h"
#include "exchange/history_period_load.h"
#include "exchange/import_result.h"
#include "exchange/measured_import.h"
#include "exchange/result_export.h"
#include "exchange/source_connections.h"
#include "exchange/text_source_reading.h"
#include "exchange/variant_calculation.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"

#include <QRegularExpression>

#include <exception>

namespace voran {

Table2D<QString> gBatchValues;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Now()
{
    return FormatDateTimeText(NowDateTime(), true);
}

void Log(const QString& line)
{
    AppendToLog(QString(), line);
}

bool HasMeasurementDefinitions(const TaskModel& task)
{
    bool any = false;
    ForEachMeasurementDefinition(task, [&any](const DefinedVariable&, const QString&) { any = true; });
    return any;
}

// The task's export target, put back however the export to another target ends.
class TargetSwap {
public:
    TargetSwap(TaskModel& task, const QString& other) : task_(task), own_(task.Target) { task_.Target = other; }
    ~TargetSwap() { task_.Target = own_; }
    TargetSwap(const TargetSwap&) = delete;
    TargetSwap& operator=(const TargetSwap&) = delete;

private:
    TaskModel& task_;
    QString own_;
};

// Step of the import: true when the period's values are in the task.
bool ImportPeriod(const TaskRecords& records, const PeriodRequest& request, bool& stop, QString& message,
                  Table2D<QString>& itemRows)
{
    if (request.method == 1) {
        // The history's values are read without a pause of their own: the
        // window gets its turn here, so that Interrupt stops the run before
        // the next period is read.
        YieldToEvents();
        if (stop)
            return false;
        const QString start =
            FormatPrevIntervalTime(gAppState.DataTime.trimmed().left(16), records.task.BalancingPeriod);
        return LoadMeasuredValuesFromHistory(start, false);
    }
    return ImportMeasuredValues(records, request.form, request.method, request.mode, stop, message, itemRows,
                                false) == -1;
}

// Import-only mode: the imported values (missing ones marked) go to the history.
PeriodOutcome StoreImportedOnly(TaskModel& task, const PeriodRequest& request, const PeriodSteps& steps,
                                Table2D<QString>& itemRows)
{
    PeriodOutcome outcome;
    outcome.result = PeriodResult::ImportedOnly;
    MarkMissingForHistory(task, itemRows);
    itemRows = EmptyStringTable(9);
    ResetImportLists();
    if (!steps.storeHistory) {
        ReportNotYetAvailable(QStringLiteral("Storing values in the history"));
        outcome.serviceMissing = true;
        return outcome;
    }
    if (!steps.storeHistory(request.form, true)) {
        Log(GetText(405));
        outcome.historyFailed = true;
    }
    return outcome;
}

// The message of a failed task check.
QString CheckFailedMessage(const TaskModel& task)
{
    if (gAppState.unattended())
        return FormatBalanceInterval(task.BalanceEnd, task.BalancingPeriod) + QStringLiteral(": ") + GetText(775) +
               kCrLf + QString(9, u' ') + GetText(387);
    return GetText(775) + kCrLf + GetText(387);
}

// The main window's mode after a calculation: none, unless it only shows.
void ResetWindowMode()
{
    if (gGuiMode != GuiModeViewOnly)
        gGuiMode = GuiModeNone;
}

}  // namespace

PeriodSteps DefaultPeriodSteps(Table2D<QString>* stockTable)
{
    PeriodSteps steps;
    steps.checkTask = [] { return IsTaskOK(QString(), QStringLiteral("... ")); };
    steps.solve = [stockTable](int variant, StatusPanels* form) {
        // Without a form the variant's run is silent.
        if (variant > 0) {
            const auto& calculate = variantCalculation().calculate;
            return calculate && calculate(variant, nullptr);
        }
        RunBase(form, stockTable);
        return RunSolved();
    };
    steps.storeHistory = [](StatusPanels* form, bool measuredOnly) {
        const bool stored = SaveTaskToHistory(form, measuredOnly);
        // A run of many periods keeps the history open for the next one; a
        // store that failed closes it, and the closing deals with damage.
        if (!stored || !HistoryKeptOpenForRun::active())
            CloseHistoryDb(false);
        return stored;
    };
    steps.exportResults = [](StatusPanels* form) {
        const ExportOutcome outcome = ExportResults(form);
        return outcome == ExportOutcome::NotAsked || outcome == ExportOutcome::Written;
    };
    return steps;
}

PeriodOutcome ImportAndCalculate(const TaskRecords& records, const PeriodRequest& request, bool& stop,
                                 QString& message, const PeriodSteps& steps)
{
    TaskModel& task = records.task;
    TaskModel& saved = records.saved;
    PeriodOutcome outcome;
    message.clear();
    Table2D<QString> ownRows;
    Table2D<QString>& itemRows = request.itemRows ? *request.itemRows : ownRows;
    // The target the task names now: a failed check must not take it away
    // from the periods that follow.
    const QString targetAtStart = task.Target;

    // 1. Nothing carries over from the period before.
    gBatchValues = EmptyStringTable(9);
    gAppState.TaskModified = false;
    ClearTextSourceCache();

    // 2. The import. A task without measurement definitions has nothing to
    // import: it is calculated with the values it holds.
    if (!request.noImport && HasMeasurementDefinitions(task)) {
        if (!ImportPeriod(records, request, stop, message, itemRows)) {
            ClearTextSourceCache();
            // Calculating with the values of the period before would pass
            // them off as this period's: the period is skipped.
            if (gBatch.Mode == QLatin1String("GEE") && !request.form)
                Log(FormatBalanceInterval(gAppState.DataTime.trimmed().left(16), task.BalancingPeriod) +
                    QStringLiteral(": ") + GetText(9891));
            return outcome;
        }
    }
    // 3.
    ClearTextSourceCache();

    // 4. Only storing what was imported.
    if (request.importOnly)
        return StoreImportedOnly(task, request, steps, itemRows);

    // 5. Mode 2: every listed item, missing or read as zero, becomes unmeasured.
    if (request.mode == 2)
        MarkMissingUnmeasured(task, itemRows);

    // 6., 7. The task check.
    Log(Now() + QStringLiteral(": ") + GetText(712) + QStringLiteral(" ..."));
    if (!steps.checkTask) {
        ReportNotYetAvailable(QStringLiteral("Checking the task"));
        outcome.serviceMissing = true;
    }
    if (!steps.checkTask || !steps.checkTask()) {
        if (steps.checkTask)
            ShowError(CheckFailedMessage(task));
        if (request.form)
            request.form->refresh();
        task = saved;
        task.Target = targetAtStart;
        return outcome;
    }

    // 8. The task with its imported values is the saved one.
    gAppState.TaskModified = false;
    saved = task;
    SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    DeleteReportFiles(gTaskFile.Folder);
    TaskModel copy = saved;
    records.variantResult = gTaskEmpty;

    // 9., 10., 11.
    PrepareSolverSettings(request.variant, request.componentBalances ? 1 : 0, request.heatBalances);
    if (gRunFiles.RunLog != gRunFiles.InteractiveLog)
        Log(Now() + QStringLiteral(": ") +
            (gAppState.LibraryMode ? QStringLiteral("Model calculations") : GetText(209)) + QStringLiteral(" ..."));

    // 12. The solve. A negative variant calculates nothing; the results of an
    // earlier run are not stored or exported in its place.
    if (request.variant < 0)
        return outcome;
    if (!steps.solve) {
        ReportNotYetAvailable(QStringLiteral("Solving the task"));
        outcome.serviceMissing = true;
        task = saved;
        return outcome;
    }
    const bool solved = steps.solve(request.variant, request.form);
    ResetWindowMode();
    if (!solved) {
        task = saved;
        return outcome;
    }
    if (request.variant > 0) {
        // The variant result holds the calculated variant; the task is the
        // one the period imported.
        copy.Solved = task.Solved;
        task = copy;
        saved = copy;
    }

    // 13. The task holds its imported, unsolved values; the results are in the results record.
    task = saved;

    // 14.
    if (gAppState.LibraryMode) {
        outcome.result = PeriodResult::Calculated;
        return outcome;
    }
    // 15. A run that left no results ends the caller's loop.
    if (IsTaskRecordEmpty(records.results)) {
        stop = true;
        outcome.result = PeriodResult::NoResults;
        return outcome;
    }
    // 16.
    task = records.results;
    outcome.result = PeriodResult::Calculated;

    // 17. The history.
    const bool toHistory = request.form ? request.historyChecked : !request.noHistory;
    if (toHistory) {
        if (!steps.storeHistory) {
            ReportNotYetAvailable(QStringLiteral("Storing results in the history"));
            outcome.serviceMissing = true;
        } else if (!steps.storeHistory(request.form, false)) {
            Log(GetText(405));
            outcome.historyFailed = true;
        }
    }

    // 18., 19. The export; a failure leaves the period calculated and is
    // told apart from a period that was not.
    if (request.noExport)
        return outcome;
    if (!steps.exportResults) {
        ReportNotYetAvailable(QStringLiteral("The export of results"));
        outcome.serviceMissing = true;
        return outcome;
    }
    outcome.exportFailed = !steps.exportResults(request.form);

    // 20. The second target, with the task's own put back on every way out.
    const QString second = gCfg.Target2Dtb.trimmed();
    if (!second.isEmpty()) {
        const TargetSwap swap(task, second);
        try {
            steps.exportResults(request.form);
        } catch (const std::exception&) {
            // the second target's failure leaves the period as it is
        }
    }
    return outcome;
}

void ApplyBatchValues(const Table2D<QString>& table)
{
    if (!table.IsCreated() || table.Upper2() < 8 || table.At(0, 0).trimmed().isEmpty())
        return;
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    for (int r = 0; r <= table.Upper1(); ++r) {
        if (table.At(r, 3).trimmed().toUpper() != QLatin1String("N"))
            continue;
        const QString kind = VariableListKind(table.At(r, 6).trimmed().toUpper());
        const int first = table.At(r, 7).trimmed().toInt();
        const int second = table.At(r, 8).trimmed().toInt();
        if (GetMeasurementText(ParseKind(kind), first, second).trimmed().toUpper() != QLatin1String("N"))
            continue;
        const QRegularExpressionMatch m = leading.match(table.At(r, 4));
        const double value = m.hasMatch() ? m.captured(1).toDouble() : 0.0;
        SetMeasurementText(ParseKind(kind), first, second, QStringLiteral("N"));
        SetMeasuredValue(ParseKind(kind), first, second, value);
        SetMeasurementError(ParseKind(kind), first, second, 0);
    }
}

}  // namespace voran
