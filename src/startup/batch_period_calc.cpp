// The work of one batch period: import, checks, solve, history and export.
// This is the one place where the period loop meets the calculation.
#include "startup/batch_periods.h"

#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/listing/period_warnings.h"
#include "core/task/task_model.h"

namespace voran {

BatchCalculationServices DefaultBatchCalculationServices()
{
    BatchCalculationServices services;
    static_cast<PeriodSteps&>(services) = DefaultPeriodSteps();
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
    bool stop = false;
    QString message;
    return ImportAndCalculate(request, stop, message, batchCalculationServices());
}

}  // namespace voran
