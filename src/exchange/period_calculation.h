#pragma once
// One balancing period of the loaded task without the user: its measured
// values imported (from the data sources or from the task's history), the
// task checked and solved (the base case or a variant), the results stored in
// the history and exported to the task's export target and to the second
// target of the task configuration ([TARGET2] DTB). The batch calculation
// over a range of periods and the cycle import run it once per period, with
// the period's data time in gAppState.DataTime. In import-only mode the
// imported values go to the history and nothing is calculated.

#include "core/task/task.h"

#include <QString>

#include <functional>

namespace voran {

class StatusPanels;

// The unmeasured variables whose solution values a variant calculation took
// over as start values, in the nine columns of the import result tables.
// Emptied at the start of every period; the callers apply it to the task
// after the period (ApplyBatchValues) and empty it, so that the next period
// starts from those values.
extern Table2D<QString> gBatchValues;

// How a period ended.
enum class PeriodResult {
    Calculated,     // imported, checked and solved; stored and exported as asked
    NotCalculated,  // a step failed or was not available; the run log says which
    ImportedOnly,   // import-only mode: the values went to the history, nothing was calculated
    NoResults,      // the solve left no results at all: the stop flag is set, the caller ends
                    // its loop of periods and stores only imported values from then on
};

struct PeriodOutcome {
    PeriodResult result = PeriodResult::NotCalculated;
    // A step this build does not have; the run log names it.
    bool serviceMissing = false;
    // The results could not be stored in the history (language text 405 in the run log).
    bool historyFailed = false;
    // The results were calculated but the export to the task's own target
    // failed or lost values (its lines in the run log).
    bool exportFailed = false;

    bool calculated() const { return result == PeriodResult::Calculated; }
};

// What a caller asks of one period.
struct PeriodRequest {
    int variant = 0;               // 0 the base case, above 0 a variant of the task; below 0 nothing is calculated
    StatusPanels* form = nullptr;  // the caller's status panels (the cycle import's progress form); none in the batch
    bool historyChecked = true;    // with a form: its "chkHistory" box (store in the history)
    bool importOnly = false;       // import-only mode (gImportOnly of the caller): nothing is calculated
    // The batch switches: no import (the task's values are calculated), and
    // without a form no results stored in the history; no export.
    bool noImport = false;
    bool noHistory = false;
    bool noExport = false;
    // The caller's grid, which receives the import's rows of the items missing
    // or read as zero and is empty after an import-only period; none: the
    // rows are not kept.
    Table2D<QString>* itemRows = nullptr;
    int method = 0;                // 0 the data sources, 1 the task's history
    int mode = 1;                  // what becomes of items without a value (ImportMeasuredValues)
    bool componentBalances = false;
    bool heatBalances = true;
};

// The steps of a period that the calculation services of other subsystems
// carry out. A step left empty is not available in this build: a period
// that needs it says so in the run log and is not calculated (a missing
// store or export only names itself).
struct PeriodSteps {
    // The task checks before a calculation: true when the task may be solved.
    std::function<bool()> checkTask;
    // One calculation of gTask (the variant when above 0), its progress shown
    // in the form's panels: true when it solved.
    std::function<bool(int variant, StatusPanels* form)> solve;
    // Storing gTask in its history (only its measured values with
    // measuredOnly), the history closed afterwards; true when stored.
    std::function<bool(StatusPanels* form, bool measuredOnly)> storeHistory;
    // The export of gTask's results to the target gTask.Target names: true
    // when nothing was lost (every value written, or no export asked).
    std::function<bool(StatusPanels* form)> exportResults;
};
// The program's own steps: IsTaskOK, RunBase or the variant calculation,
// SaveTaskToHistory and RunExport. The base case's run lists its stock rows
// in `stockTable` (see RunBase; the caller's grid).
PeriodSteps DefaultPeriodSteps(Table2D<QString>* stockTable = nullptr);

// Processes the period that ends at gAppState.DataTime on the caller's task
// records: the task is imported, checked and solved, kept as the saved task
// and left holding the results. The stop flag is the caller's; the import
// tests it, and a period that leaves no results sets it. `message` holds the
// import's closing message.
PeriodOutcome ImportAndCalculate(const TaskRecords& records, const PeriodRequest& request, bool& stop,
                                 QString& message, const PeriodSteps& steps = DefaultPeriodSteps());

// For a nine-column table whose first row is not empty: each row of type "N"
// whose variable (kind, item, component in columns 6 to 8) is still
// unmeasured in the task becomes unmeasured with the value of column 4 (its
// leading number, "." as the decimal point, else 0) and maximum error 0.
void ApplyBatchValues(const Table2D<QString>& table);

}  // namespace voran
