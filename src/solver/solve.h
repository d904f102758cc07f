#pragma once
// One reconciliation of the task in internal units: the iteration loop of
// preparation, assembly, elimination, least-squares step, changes of the
// unmeasured variables, adjoining and residuals until the convergence test
// passes, the iteration limit is reached, the restarts of the sequential
// quadratic programming are used up or the time limit runs out.
//
// Run codes (texts: GetRunErrorText): 0; 333 preparation or assembly;
// 334 elimination; 335 least-squares step; 336 unmeasured changes;
// 337 adjoining; 338 right-hand sides (also: nothing to balance); 339 time
// limit exceeded; or a negated error number. An iteration limit reached
// without convergence ends with 0 and TooManyIterations = -1, as the listing's
// "Task not converged !!!" says: such a solve has results but no answer, and
// a caller that takes the results as one asks SolveConverged().

#include <functional>

namespace voran {

class StatusPanels;

inline constexpr int kRunErrorEquations = 333;
inline constexpr int kRunErrorElimination = 334;
inline constexpr int kRunErrorReconciliation = 335;
inline constexpr int kRunErrorUnmeasured = 336;
inline constexpr int kRunErrorAdjoin = 337;
inline constexpr int kRunErrorResiduals = 338;
inline constexpr int kRunErrorTimeLimit = 339;
inline constexpr int kRunErrorNotConverged = 340;

// Times the solve, runs the loop and, on success, sets QminCritical.
// timeLimit in seconds, 0 = none; the progress shows in `panels` (none when
// nullptr).
int Solve(StatusPanels* panels, int timeLimit);
// True when the last solve stopped at an iteration that passed the
// convergence test; false after an iteration limit reached without
// convergence (and before any solve).
bool SolveConverged();
// The loop itself (also called by the solvability analysis). On a failed
// stage the task is put back as it was before the loop.
int RunSolverIterations(StatusPanels* statusForm, int timeLimit);

// An observer of the loop's stages: 0 and 2 before the loop, then in every
// iteration 1 (after the per-iteration preparation), 20 (after the
// assembly), 3, 4, 5, 6 (after elimination, step, changes, adjoining) and 2
// (after the residuals). The loop uses nothing of it; the previous observer
// is returned. Used by checks of the assembled system and by diagnostics.
using SolverStageHookFn = std::function<void(int stage)>;
SolverStageHookFn SetSolverStageHook(SolverStageHookFn hook);

// ITERMAX, doubled when ITERTWICE > 0.
int GetMaxIterations();
// -1 when |QualityEquations| <= qeb, |QualityMeasured| <= qxbMeasured and
// |QualityUnmeasured| <= qxbUnmeasured, else 0.
int IsConverged(double qeb, double qxbMeasured, double qxbUnmeasured);
// Appends the iteration line to the results listing and the warnings of a
// reached iteration limit (also in `panels`); returns the value for
// TooManyIterations.
int WriteIterationLine(StatusPanels* panels, bool sqpStep, int converged);
// The exact 95 % quantile of the chi-square distribution; 0 below 1.
double ChiSquareCritical(int degrees);

}  // namespace voran
