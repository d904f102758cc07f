#pragma once
// The unattended calculation of a range of balancing periods (modes AC and
// GEE): one task is opened, the range aligned to its period, and every period
// is imported, calculated, stored and exported; its warnings and gross-error
// analysis go to the task's logs in LOGBOOK.

#include "core/task/table.h"

#include <QString>

#include <functional>

namespace voran {

// Result codes of a batch run.
enum BatchRunCode : int {
    kBatchOk = 0,
    kBatchUnknownFile = 1,    // the task file does not exist
    kBatchBadPath = 2,        // the task path lies below neither TASK nor USER
    kBatchOpenFailed = 3,     // opening the task failed
    kBatchBadDates = 4,       // a date text is no date-time, or the start lies in the future
    kBatchTaskHeld = 9,       // another batch run holds the task
};

// What one batch run did.
struct BatchRunResult {
    int code = kBatchUnknownFile;
    bool solved = false;    // of the last period calculated successfully
    double qmin = -1;       // of the last period calculated successfully; -1 when none was
    int periods = 0;        // periods of the range
    int calculated = 0;     // periods calculated successfully
    // A period needed a service that this build does not have (import,
    // history, export, checks, solver); its run-log line says which.
    bool serviceMissing = false;
    // SIGINT or SIGTERM ended the run after the period it was in; 0 when none.
    int interruptedBy = 0;
    // The line the run wrote itself about why it stopped (a held task, an
    // interruption), for standard error.
    QString stopLine;
};

// The calculation services a period joins. The subsystems that own them
// install them; a service that is not installed is not available in this
// build, and a period that needs it says so in the run log.
struct BatchCalculationServices {
    // The task checks before a calculation: true when the task may be solved.
    std::function<bool()> checkTask;
    // One calculation of gTask (the variant when above 0): true when it solved.
    std::function<bool(int variant)> solve;
    // The import of the period's measured values: true when they were read.
    std::function<bool()> importMeasuredValues;
    // Storing the period's results in the history / exporting them.
    std::function<bool()> storeHistory;
    std::function<bool()> exportResults;
    // The gross-error analysis of the current (internal-unit) solution:
    // appends its table to the file and returns the suspect measurements.
    std::function<int(const QString& path, Table2D<QString>& suspects)> grossErrorAnalysis;
    // The parts of a period's warnings that list variables and streams.
    std::function<void(const QString& path)> writeClassification;
    std::function<void(const QString& path)> writeNegativeFlows;
    std::function<void(const QString& path)> writeConcentrationsOutOfRange;
};
BatchCalculationServices& batchCalculationServices();
// The services this build has (the task checks, the solve and the gross-error
// analysis); the others are not installed.
BatchCalculationServices DefaultBatchCalculationServices();

// True when some variable of the task carries a measurement definition.
bool TaskHasMeasurementDefinitions();

// Imports, checks and solves the loaded task for the period of
// gAppState.DataTime, then stores and exports its results. False when the
// period could not be calculated; `serviceMissing` is set when a service it
// needed is not available. Each failure leaves its line in the run log.
bool CalculateBatchPeriod(int variant, bool& serviceMissing);

// Calculates every period from startText to endText (either may be empty;
// step 0 is the task's own period) of the task at taskPath.
BatchRunResult RunBatchPeriods(int variant, const QString& taskPath, const QString& startText,
                               const QString& endText, int step);

// Appends the period's warnings to the warnings file: the QMIN above 1, the
// classification when variables are not observable, negative flows and
// concentrations out of range.
void WritePeriodWarnings(const QString& warningsFile, double qmin);

}  // namespace voran
