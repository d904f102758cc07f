// The work of one batch period: import, checks, solve, history and export.
// This is the one place where the period loop meets the calculation.
#include "startup/batch_periods.h"

#include "analysis/analysis.h"
#include "core/config/config.h"
#include "core/task/task.h"
#include "exchange/exchange.h"

namespace voran {

BatchCalculationServices DefaultBatchCalculationServices()
{
    BatchCalculationServices services;
    static_cast<PeriodSteps&>(services) = DefaultPeriodSteps(&gGridData);
    services.grossErrorAnalysis = [](const QString& path, Table2D<QString>& suspects) {
        return AnalGErr(path, suspects);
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

PeriodOutcome CalculateBatchPeriod(int variant)
{
    PeriodRequest request;
    request.variant = variant;
    request.method = 0;
    request.mode = 1;
    request.componentBalances = gTask.Components.Count > 1;
    request.heatBalances = true;
    request.importOnly = gImportOnly;
    request.noImport = gBatchNoImport;
    request.noHistory = gBatchNoHistory;
    request.noExport = gBatchNoExport;
    request.itemRows = &gGridData;
    bool stop = false;
    QString message;
    const PeriodOutcome outcome = ImportAndCalculate(ProgramTaskRecords(), request, stop, message,
                                                     batchCalculationServices());
    // A period that left no results stores only what is imported from then on.
    if (outcome.result == PeriodResult::NoResults)
        gImportOnly = true;
    return outcome;
}

}  // namespace voran
