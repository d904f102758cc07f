#pragma once
// The unattended calculation of a range of balancing periods (modes AC and
// GEE): one task is opened, the range aligned to its period, and every period
// is imported, calculated, stored and exported; its warnings and gross-error
// analysis go to the task's logs in LOGBOOK.

#include "core/task/task.h"
#include "exchange/exchange.h"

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
    // Of the periods calculated, those whose results could not be stored in
    // the history or exported to the task's own target.
    int undelivered = 0;
    // A period needed a service that this build does not have (import,
    // history, export, checks, solver); its run-log line says which.
    bool serviceMissing = false;
    // The gross-error elimination window was due but no display was there.
    bool windowMissing = false;
    // SIGINT or SIGTERM ended the run after the period it was in; 0 when none.
    int interruptedBy = 0;
    // The line the run wrote itself about why it stopped (a held task, an
    // interruption), for standard error.
    QString stopLine;
};

// The calculation services a period joins: the steps of the period itself
// (the task checks, the solve, the history store and the export) and what
// the loop writes after it. The subsystems that own them install them; a
// service that is not installed is not available in this build, and a
// period that needs it says so in the run log.
struct BatchCalculationServices : PeriodSteps {
    // The gross-error analysis of the current (internal-unit) solution:
    // appends its table to the file and returns the suspect measurements.
    std::function<int(const QString& path, Table2D<QString>& suspects)> grossErrorAnalysis;
    // The parts of a period's warnings that list variables and streams.
    std::function<void(const QString& path)> writeClassification;
    std::function<void(const QString& path)> writeNegativeFlows;
    std::function<void(const QString& path)> writeConcentrationsOutOfRange;
};
BatchCalculationServices& batchCalculationServices();
// The services this build has; those it lacks are not installed.
BatchCalculationServices DefaultBatchCalculationServices();

// Imports, checks and solves the loaded task for the period of
// gAppState.DataTime, then stores and exports its results (ImportAndCalculate
// with the installed services: the data sources, the missing items with
// their standard values, component balances for more than one component,
// heat balances). Each failure leaves its line in the run log.
PeriodOutcome CalculateBatchPeriod(int variant);

// False while a gross-error run goes on without a display: the elimination
// window cannot show, and the run says so instead (the GEE mode sets it).
extern bool gEliminationWindowCanShow;

// Calculates every period from startText to endText (either may be empty;
// step 0 is the task's own period) of the task at taskPath.
BatchRunResult RunBatchPeriods(int variant, const QString& taskPath, const QString& startText,
                               const QString& endText, int step);

// Appends the period's warnings to the warnings file: the QMIN above 1, and
// for a calculated period (qmin not negative), on its solution in internal
// units, the unobservable variables, negative flows and concentrations out of
// range.
void WritePeriodWarnings(const QString& warningsFile, double qmin);

}  // namespace voran
