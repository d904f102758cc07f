// The work of one batch period: import, checks, solve, history and export.
// This is the one place where the period loop meets the calculation.
#include "startup/batch_periods.h"

#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/listing/period_warnings.h"
#include "core/appinfo/not_yet_available.h"
#include "core/config/batch_request.h"
#include "core/config/program_config.h"
#include "core/task/solver_settings.h"
#include "core/task/task_model.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "equations/checks/task_check.h"
#include "exchange/result_export.h"
#include "history/history_db.h"
#include "history/history_store.h"
#include "solver/run_base.h"

namespace voran {

namespace {

bool anyDefinition(const QList<QString>& definitions)
{
    for (const QString& d : definitions) {
        if (!d.trimmed().isEmpty())
            return true;
    }
    return false;
}

// Runs an installed service, or says in the run log that it is missing.
bool runService(const std::function<bool()>& service, const char* name, bool& serviceMissing)
{
    if (!service) {
        ReportNotYetAvailable(QString::fromLatin1(name));
        serviceMissing = true;
        return false;
    }
    return service();
}

}  // namespace

BatchCalculationServices DefaultBatchCalculationServices()
{
    BatchCalculationServices services;
    services.checkTask = [] { return IsTaskOK(QString(), QStringLiteral("... ")); };
    services.solve = [](int variant) {
        if (variant > 0) {
            ReportNotYetAvailable(QStringLiteral("The calculation of a task variant"));
            return false;
        }
        RunBase();
        return RunSolved();
    };
    services.grossErrorAnalysis = [](const QString& path, Table2D<QString>& suspects) {
        return AnalGErr(path, suspects);
    };
    // Every period is its own store: the history is opened (and created) for
    // it and closed after it.
    services.storeHistory = [] {
        const bool stored = SaveTaskToHistory(nullptr, false);
        CloseHistoryDb(false);
        if (!stored)
            AppendToLog(QString(), GetText(405));
        return stored;
    };
    // The task's export target, then the second target of the task
    // configuration ([TARGET2] DTB) in its place.
    services.exportResults = [] {
        bool exported = RunExport(nullptr);
        const QString second = gCfg.Target2Dtb.trimmed();
        if (!second.isEmpty()) {
            const QString own = gTask.Target;
            gTask.Target = second;
            exported = RunExport(nullptr) && exported;
            gTask.Target = own;
        }
        return exported;
    };
    services.writeClassification = WritePeriodUnobservableVariables;
    services.writeNegativeFlows = WritePeriodNegativeFlows;
    services.writeConcentrationsOutOfRange = WritePeriodConcentrationsOutOfRange;
    return services;
}

BatchCalculationServices& batchCalculationServices()
{
    static BatchCalculationServices services = DefaultBatchCalculationServices();
    return services;
}

bool TaskHasMeasurementDefinitions()
{
    for (const VariableList* list : {&gTask.Streams, &gTask.Temperatures, &gTask.Pressures, &gTask.Wetnesses,
                                     &gTask.Roughnesses, &gTask.Auxiliaries}) {
        if (anyDefinition(list->Source.mid(0, list->Count + 1)))
            return true;
    }
    const Table2D<QString>& conc = gTask.Components.ConcSource;
    for (int i = 0; i <= conc.Upper1(); ++i) {
        for (int j = 0; j <= conc.Upper2(); ++j) {
            if (!conc(i, j).trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

bool CalculateBatchPeriod(int variant, bool& serviceMissing)
{
    serviceMissing = false;
    const BatchCalculationServices& services = batchCalculationServices();

    // A task without measurement definitions is calculated with the values it holds.
    if (!gBatchNoImport && TaskHasMeasurementDefinitions() &&
        !runService(services.importMeasuredValues, "The import of measured values", serviceMissing))
        return false;

    // Without the task checks the task is still solved; the run log says that
    // it was not checked, and the run does not count as a success.
    if (!services.checkTask) {
        ReportNotYetAvailable(QStringLiteral("Checking the task"));
        serviceMissing = true;
    } else if (!services.checkTask()) {
        return false;
    }
    // The balances the task asks for, as an interactive calculation proposes
    // them: component balances with more than one component, heat balances
    // with energy streams, heat nodes or exchangers.
    PrepareSolverSettings(variant, gTask.Components.Count > 1 ? 1 : 0, true);
    if (!services.solve) {
        ReportNotYetAvailable(QStringLiteral("Solving the task"));
        serviceMissing = true;
        return false;
    }
    if (!services.solve(variant))
        return false;

    // A period whose results could not be stored is not done: its results
    // are exported all the same, and the run log says why it failed.
    // A build without the store names it missing and counts the period as calculated.
    bool stored = true;
    if (!gBatchNoHistory) {
        const bool ran = runService(services.storeHistory, "Storing results in the history", serviceMissing);
        stored = ran || !services.storeHistory;
    }
    if (!gBatchNoExport)
        runService(services.exportResults, "The export of results", serviceMissing);
    return stored;
}

}  // namespace voran
