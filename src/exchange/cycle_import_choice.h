#pragma once
// What the cycle import's window chose when OK was pressed, and what the
// choice makes of the run: the question about a status limit that differs
// from the task's, the run's export target and solver options, whether a
// period counts as done, and how the run ends. Plain values in, decisions
// out: frmImp2 reads its controls into the choice, asks, and runs the
// periods.

#include "exchange/cycle_span.h"

#include <QString>

#include <optional>

namespace voran {

struct PeriodOutcome;

struct CycleImportChoice {
    double statusLimit = 0;       // the typed status limit; 0 when blank or not a number
    bool useStatusLimit = false;  // the typed limit holds for runs that store or export
    bool importOnly = false;      // "import only" checked where it is offered
    bool history = false;         // the results go into the history
    bool exportResults = false;   // the results go to `target`
    QString target;               // the chosen export target, trimmed
    bool heat = false;            // heat balances
    bool components = false;      // component balances
    bool quadratic = false;       // the solver's SQP switch
    bool twice = false;           // the solver's second iteration
    int variant = 0;              // 0 the base case, else a variant of the task
    int method = 0;               // 0 the data sources, 1 the task's history
    int mode = 0;                 // what becomes of items without a value
    CycleSpanKind span = CycleSpanKind::Periods;
    int hour = 0;                 // the hour of a once-a-day span
};

// The question asked before the run when the task's configuration holds a
// status limit and the typed one differs from it; empty when there is none.
QString CycleStatusLimitQuestion(double taskLimit, double typedLimit);

// The settings the choice gives the run.
struct CycleRunPlan {
    QString target;                   // the run's export target; empty: no export
    int heatBalance = 0;              // the solver's heat balance switch
    bool setSolverOptions = false;    // the SQP switch and the second iteration are the choice's
    int sqpQuadratic = 0;
    int iterateTwice = 0;
    std::optional<double> statusMax;  // the solver's new status limit, when it changes
    bool components = false;          // component balances
};

// The history database is created or opened before the run.
bool CycleRunOpensHistory(const CycleImportChoice& choice);

// The plan of a run: `solverStatusMax` is the solver's status limit and
// `componentCount` the task's number of components at OK. An import-only
// run exports nothing, keeps the solver's options and balances components
// when the task has more than one.
CycleRunPlan PlanCycleRun(const CycleImportChoice& choice, double solverStatusMax, int componentCount);

// A period counts as done when it was calculated; in import-only mode when
// its values went to the history with every step there.
bool CyclePeriodDone(bool importOnly, const PeriodOutcome& outcome);

// What the end of a run shows.
enum class CycleRunEnd {
    Nothing,         // the run failed or was stopped, and the run log has no new lines
    Log,             // the run log has new lines: it is shown
    CompleteInLog,   // the run log has new lines, the run completed: the completion goes below them
    CompleteMessage, // the completion message and the status line
};
CycleRunEnd CycleRunEndOf(bool complete, bool logGrew);

}  // namespace voran
