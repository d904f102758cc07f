#include "scenarios/variants/variant_runs.h"

#include "analysis/analysis.h"
#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_export_config.h"
#include "scenarios/variants/variant_inputs.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"

#include <exception>

namespace voran {

namespace {

// The solver's switches for the task as the what-if windows and variant runs
// set them.
void prepareSettings(const TaskModel& t)
{
    const bool heat = t.EnergyCount > 0 || t.HeatNodes.Count > 0 || t.Exchangers.Count > 0;
    PrepareSolverSettings(t.Variant.Id, t.Components.Count > 1 ? 1 : 0, heat);
}

bool solvedRun(const ToolRunResult& run)
{
    return run.code == 0 && run.solved;
}

// Steps 16 and 17: the run log says so and the task is put back.
int refuseTask(TaskModel& task, int step, const TaskModel& kept)
{
    AppendToLog(QString(), QStringList {QStringLiteral("Erroneous or incomplete task !"), QString()});
    task = kept;
    return step;
}

// The base task solved with the variant set aside, in library mode. True
// when it solved; the task then holds the solution.
bool solveBaseOfVariant(TaskModel& task, StatusPanels* panels, Table2D<QString>* stockTable)
{
    const ToolRunFlagsGuard flags;
    const int id = task.Variant.Id;
    task.Variant.Id = 0;
    gAppState.LibraryMode = true;
    const bool solved = solvedRun(RunTaskForTool(panels, stockTable));
    task.Variant.Id = id;
    return solved;
}

// The reconciled values of the solved base task become the start values of
// the variant's run (of the unmeasured variables for kind 1, of all for
// kind 2); the taken rows go to `startValues` when given.
void takeBaseResultsAsStartValues(TaskModel& task, int kind, Table2D<QString>* startValues)
{
    task.Solved = -1;
    Table2D<QString> taken;
    Table2D<QString> rejected;
    TakeReconciledAsStartValues(taken, kind == 2, rejected);
    if (startValues && taken.Upper1() >= 0 && !taken.At(0, 0).isEmpty())
        *startValues = taken;
    task.Solved = 0;
}

// The variant's rows, kind and export tags applied onto the solved base
// task held in records.task, and the values its kind takes from the base run.
void prepareVariant(const TaskRecords& records, int variant, const Table2D<QString>& baseResults)
{
    Table2D<QString> inputs = baseResults;
    PrepareVariantInputs(variant, inputs, gTaskBeforeCalc, records.solved);
    int lastRow = -1;
    const bool applied = ApplyVariant(records.task, variant, lastRow);
    ReadVariantExportConfig(records.task, variant);
    if (lastRow < 0 && !applied)
        return;
    Table2D<QString> table;
    messages().setBusy(true);
    LoadWhatIfResults(records.task, table);
    messages().setBusy(false);
    gVariantLoaded = records.task;
    ApplyVariantValueRule(variant, table, gTaskBeforeCalc, records.solved);
    ApplyVariableTable(table, 0);
}

// The task given to the solver kept for a look with DEBUG set; otherwise no
// such copy stays from an earlier run.
void keepDebugCopy(int variant)
{
    const QString suffix = QStringLiteral("@V") + QString::number(variant);
    if (gCfg.Debug != 0)
        WriteTaskCopy(suffix);
    else
        DeleteTaskCopy(suffix);
}

// The variant's own run, with the solver's SQPD switch off. True when solved.
bool solveVariant(const TaskRecords& records, const VariantRunHandOver& handOver)
{
    const int sqpd = gSolver.SQPD;
    gSolver.SQPD = 0;
    gWhatIfRun = true;
    const bool solved =
        RunWhatIfModel(records, handOver.panels ? WhatIfMessages::Interactive : WhatIfMessages::Silent, handOver) == 0;
    gWhatIfRun = false;
    gSolver.SQPD = sqpd;
    return solved;
}

}  // namespace

int LoadWhatIfResults(const TaskModel& task, Table2D<QString>& table)
{
    prepareSettings(task);
    return LoadResultsToArray(table);
}

int RunWhatIfTask(const TaskRecords& records, WhatIfRun& run, const VariantRunHandOver& handOver)
{
    TaskModel& task = records.task;
    const TaskModel kept = task;
    run = WhatIfRun {};
    prepareSettings(task);
    const int variant = task.Variant.Id;
    if (variant > 0) {
        run.step = WhatIfVariantStart;
        const int kind = task.Variant.Param;
        TaskModel base = task;
        if (kind > 0) {
            if (!solveBaseOfVariant(task, handOver.panels, handOver.stockTable)) {
                run.step = WhatIfBaseRun;
                task = kept;
                return run.step;
            }
            run.step = WhatIfBaseRun;
            base = task;
        }
        if (!LoadVariant(task, variant, base))
            return run.step = refuseTask(task, WhatIfVariantNotLoaded, kept);
        if (!IsTaskOK(QString(), QString()))
            return run.step = refuseTask(task, WhatIfCheckFailed, kept);
        if (kind > 0)
            takeBaseResultsAsStartValues(task, kind, handOver.startValues);
    }
    run.step = WhatIfSolve;
    if (!solvedRun(RunTaskForTool(handOver.panels, handOver.stockTable))) {
        task = kept;
        return run.step = WhatIfRunFailed;
    }
    run.step = WhatIfSolved;
    run.solved = task.Solved == -1;
    run.qmin = GetQmin();
    run.iterations = gSolver.Iteration;
    return run.step;
}

int RunWhatIfModel(const TaskRecords& records, WhatIfMessages messages, const VariantRunHandOver& handOver)
{
    const ToolRunFlagsGuard flags;
    if (messages == WhatIfMessages::Interactive) {
        gAppState.AutomaticMode = false;
        gAppState.LibraryMode = false;
        gSilentRun = false;
    } else {
        gAppState.LibraryMode = true;
        gSilentRun = true;
    }
    WhatIfRun run;
    return RunWhatIfTask(records, run, handOver);
}

namespace variants {

namespace {

// The steps of CalculateVariantWithImport between taking the base task into
// records.task and giving the caller's task back. True when the variant
// solved.
bool calculateFromBase(const TaskRecords& records, int variant, const VariantRunHandOver& handOver)
{
    records.task.Variant.CalculatedVariant = variant;
    records.task.Variant.Id = 0;
    messages().setBusy(true);
    gWhatIfRun = false;
    const bool baseSolved = RunWhatIfModel(records, WhatIfMessages::Silent, handOver) == 0;
    messages().setBusy(false);
    Table2D<QString> baseResults;
    if (baseSolved)
        LoadWhatIfResults(records.task, baseResults);
    else
        Beep();
    // Results of a failed load count as far as they came.
    if (baseResults.Upper1() < 1)
        return false;
    gTaskBeforeCalc = records.task;
    if (variant <= 0)
        return true;
    prepareVariant(records, variant, baseResults);
    keepDebugCopy(variant);
    if (!solveVariant(records, handOver))
        return false;
    CopyResultStatuses(gVariantLoaded, false);
    return true;
}

}  // namespace

bool CalculateVariantWithImport(const TaskRecords& records, int variant, const VariantRunHandOver& handOver)
{
    // The flags and the caller's form come back on every way out; the
    // solutions stay those of the last run.
    const ToolRunFlagsGuard flags;
    const TaskModel caller = records.task;
    QString description;
    QString kind;
    const VariantHeaderRead read =
        variant <= 0 ? VariantHeaderRead::Found : FindVariantHeader(variant, description, kind);
    CloseVariantsDb();
    bool ok = false;
    if (read == VariantHeaderRead::Damaged) {
        ShowError(GetText(9383).arg(paths::databaseFile(VariantsFilePath())).arg(variant), GetFormCaption(false, true));
    } else if (read == VariantHeaderRead::Missing) {
        ShowError(GetText(9413).arg(variant), GetFormCaption(false, true));
    } else {
        try {
            records.task = gVariantMode ? gSnapTask : caller;
            ok = calculateFromBase(records, variant, handOver);
        } catch (const std::exception& e) {
            messages().setBusy(false);
            ReportError(QStringLiteral("CalculateVariantWithImport"), QString(),
                        ErrorInfo {1, QString::fromUtf8(e.what())});
            ok = false;
        }
    }
    records.variantResult = records.task;
    records.variantResult.Variant.Id = variant;
    records.variantResult.Variant.CalculatedVariant = 0;
    // The results of the run carry the variant they belong to (the history
    // stores them under its number).
    if (ok) {
        records.results.Variant.Id = variant;
        records.results.Variant.CalculatedVariant = 0;
    }
    records.task = caller;
    records.task.Variant.Id = variant;
    records.task.Variant.CalculatedVariant = 0;
    return ok;
}

void SaveVariantTaskCopy(const TaskRecords& records, StatusPanels* form)
{
    if (records.variantResult.Variant.Id <= 0)
        return;
    ToolRunGuard kept(records, ToolRunGuard::Keep {true, false});
    try {
        gGuiMode = GuiModeNone;
        records.task = records.variantResult;
        ConfirmExportAfterRun(form);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("SaveVariantTaskCopy"), QString(), ErrorInfo {1, QString::fromUtf8(e.what())});
    }
}

}  // namespace variants
}  // namespace voran
