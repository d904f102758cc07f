#include "startup/subsystem_services.h"

#include "analysis/analysis.h"
#include "core/config/config.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "history/history.h"
#include "properties/properties.h"
#include "reports/reports.h"
#include "scenarios/scenarios.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "taskfile/taskfile.h"

namespace voran {

namespace {

// The task's data sources and export targets, and the quality of its last run.
void installTaskServices()
{
    TaskServices& s = taskServices();
    s.ClearSourceTables = [] {
        ResetSourceTableCounts();
        ResizeSourceTable(0);
        ResizeTargetTable(0);
    };
    s.FitSourceTables = [] {
        ResizeSourceTableArrays();
        ResizeTargetTableArrays();
    };
    s.AddSource = IncrementSourceCount;
    s.RenameSource = SetSourceName;
    s.RunQuality = GetQmin;
}

// Stream densities and viscosities given by user equations.
void installPropertyServices()
{
    UserEquationValues& e = userEquationValues();
    e.Evaluate = EvalUdeWithIndex;
    e.InInternalUnits = UdeResultInInternalUnits;
}

// What the equation language reads from the data sources, reconciles in a
// task of its own and takes from the result analyses.
void installEvaluatorServices()
{
    // The equations read for the period of the program's task.
    InstallSourceValueReader(
        [](int source, const QString& tag, double time, bool lastValue, const QString& method, QString& valueText) {
            return ReadSourceValue(source, tag, time, gTask.BalancingPeriod, lastValue, method, valueText);
        });
    // The temporary task's run shows its progress where the run around it
    // does and lists its stock rows in the program's grid.
    InstallReadingsSolver([](Kind kind, int excluded, const QList<Reading>& readings) {
        return SolveReadingsInTempTask(gCallerForm, &gGridData, KindCode(kind), excluded, readings);
    });
    InstallParametricSensitivity(ComputeParametricSensitivity);
}

// The listing, the report template, the data time, the imported and stored
// values and the offers after an interactive run.
void installRunServices()
{
    RunServices& s = runServices();
    s.StartListing = WriteResultsFileHeader;
    s.WriteListing = [](const QString& path) { return WriteResultsListing(path); };
    s.CreateReportTemplate = CreateTaskReportTemplate;
    s.AskDataTime = [](QString& dataTime) { return PrepareDataTime(gTask, dataTime); };
    s.ImportMeasuredValues = [](StatusPanels* form, int method, int mode, const bool& stop, QString& message) {
        return ImportMeasuredValues(ProgramTaskRecords(), form, method, mode, stop, message, gGridData);
    };
    s.ReadHistoryValue = ReadHistoryVariableValue;
    s.HistoryHasPeriods = IsHistoryNotEmpty;
    s.OfferSaveToHistory = [](StatusPanels* form) { ConfirmSaveToHistory(form); };
    s.OfferExport = [](StatusPanels* form) { ConfirmExportAfterRun(form); };
    s.ResultsTable = ResultsToExcel2;
    s.WriteTaskCopy = WriteTaskCopy;
}

// The node imbalances the history stores come from the node balances.
void installHistoryServices()
{
    InstallNodeImbalanceRoutine(ComputeNodeImbalance);
    typeChangeLogServices().ReloadTask = [] { return OpenTask(); };
}

// Opening a task resets the data sources; a failed opening in an unattended
// report run goes to the report log.
void installTaskOpenServices()
{
    TaskOpenServices& s = taskOpenServices();
    s.ForgetSourceState = [] {
        ResetTagCache();
        CloseSourceConnections();
        ResetTargets();
    };
    s.ReportLogLine = [](const QString& line) { AddReportLogLines({line}); };
}

// The calculation of variants and the export offer after it, which the batch
// periods and the windows ask for; a pre-processing function that a variant
// switches on is evaluated by the engine.
void installVariantServices()
{
    // A variant calculated for a batch period hands the start values it took
    // over to the period's caller; its runs list their stocks in the grid.
    variantCalculation().calculate = [](int variant, StatusPanels* form) {
        return variants::CalculateVariantWithImport(ProgramTaskRecords(), variant, {form, &gBatchValues, &gGridData});
    };
    variantCalculation().offerExport = [](StatusPanels* form) {
        variants::SaveVariantTaskCopy(ProgramTaskRecords(), form);
    };
    variantEngine().evaluatePreprocessing = EvaluateUdfValuesOfKind;
    // The what-if tables list the variables of the task the variant runs see.
    whatIfServices().loadResults = [](StringTable& table) {
        return LoadWhatIfResults(ProgramTaskRecords().task, table);
    };
}

}  // namespace

void InstallSubsystemServices()
{
    installTaskServices();
    installPropertyServices();
    installEvaluatorServices();
    installRunServices();
    installHistoryServices();
    installTaskOpenServices();
    installVariantServices();
}

}  // namespace voran
