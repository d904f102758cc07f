#pragma once
// One complete calculation of the loaded task gTask: every part of the
// program that needs a solve calls RunBase. It keeps a copy of the task,
// brings the task into the form the solver needs (unit factors, data time,
// pre-processing functions, stock companions, internal units), solves it and
// then publishes the results (gTaskSolvedInternal, gTaskSolved, gTaskResults,
// the results listing, the task's calculated values and errors in task
// units, with its types, tolerances and measured values as they were) or
// puts the task back exactly as it was.

#include "solver/run_companions.h"

namespace voran {

class StatusPanels;

// The run shows its progress in `panels` and hands them to the offers after
// it (none when nullptr). `stockTable` receives the rows of the opening
// stocks the run still needs, which the opening-stocks editor shows (the
// caller's grid; without one a table of the runs' own, which nothing shows).
// meterMode and meters are handed to AddStockCompanions (ordinary callers: 0
// and empty lists; it fills the lists). timeLimit in seconds, 0 = none.
// Result: 0 when no run error occurred; a run code 333..339 (GetRunErrorText)
// or a negated error number from the solve. 0 is also returned when the run
// did not solve (no task file, a cancelled data-time prompt, failed
// pre-processing or unit conversion): callers that need results test
// RunSolved().
int RunBase(StatusPanels* panels, Table2D<QString>* stockTable, int meterMode, StockStartValues& meters,
            int timeLimit);
// The ordinary call: mode 0, no start values given.
int RunBase(StatusPanels* panels, Table2D<QString>* stockTable, int timeLimit = 0);
// A run that shows its progress nowhere and keeps its stock rows to itself.
inline int RunBase() { return RunBase(nullptr, nullptr); }

// True when the task holds the results of a successful run (Solved = -1).
bool RunSolved();
// True when the task holds the results of a run whose solve converged: a run
// that reached its iteration limit without convergence has results (RunSolved,
// code 0, the listing's warning) but is no success.
bool RunConverged();

// Copies the limits of the task's configuration (gSolverLimits) into gSolver
// (a tolerance that is not positive from the program configuration), with SQPD and ITERTWICE kept within 0..1, SQP at least 1 and STATUSMAX at
// least 0.
void CopySolverLimits();

}  // namespace voran
