#pragma once
// The stages of one iteration after the assembly, on gSolver and gTask:
// elimination, least-squares step, changes of the unmeasured variables and
// their adjoining to the task's variables with the result statuses; and,
// once after the last iteration, the variances and the result errors.
// Results: 0, or the negated error number after the error was reported.

#include "solver/kernel/elimination.h"

#include <QString>

#include <functional>
#include <vector>

namespace voran {

// One variable of the X-Y system as the stages see it: its type (M or N
// before the adjoining, a result status after), its calculated value, and its
// serial number (X for M, Y for N; 0 none).
struct SolverVariable {
    QString& type;
    double& calculated;
    int serial;
};
// Every stream, concentration (with component balances) and list variable,
// generated ones included, in the order of the numbering; then the reaction
// extents as unmeasured variables of type "N".
void ForEachSolverVariable(const std::function<void(SolverVariable&)>& f);

// Variances of the measured variables by X serial from 0.
std::vector<double> MeasuredVariances();
// The restart step's reconciled minus measured values by X serial from 0;
// also kept in gSolver.StepDifference.
std::vector<double> SqpStepDifference();
// gSolver.Step and gSolver.Changes into the solver's vectors (adjustments,
// multipliers, changes) and quality measures.
void PublishStep();
void PublishChanges();

// Eliminates gSolver.Jacobian into gSolver.Eliminated and sets
// ReducedEquationCount, Redundancy, ObservableCount and NonRedundantCount;
// `form` says whether the step reads the eliminated system or only its
// classification; with `keepJacobian` it eliminates a copy of the Jacobian,
// which keeps its rows for a step that reads them after it.
int CallEliminationRoutine(engine::EliminatedForm form = engine::EliminatedForm::Whole, bool keepJacobian = false);
// Sets those counts from gSolver.Eliminated, eliminated elsewhere.
void PublishEliminatedCounts();
// gSolver.Step's factor of P takes supernodes where they pay (a large P
// that fills), on the kernel's threads: the same factor to rounding.
void ChooseStepFactor();
// Adjustments of the measured variables; sqpStep: the restart step of the
// sequential quadratic programming passes.
int Reconc(bool sqpStep);
// Changes of the observable unmeasured variables.
int Coapt();
// Adds the adjustments and changes to the calculated values, writes the
// statuses MC, MN, NO, NN into the types and sums SumSquares.
int AdJoin();
// After the step on the unreduced system, with the elimination of the
// converged point in gSolver: the measured variables take its statuses, and
// those it no longer finds redundant take their measured values back and leave
// the sum of squares. False, with nothing changed, when one of those stands
// further than `limit` times its tolerance from its measurement.
bool RestateMeasuredStatuses(double limit);
// Whether RestateMeasuredStatuses(limit) would restate them; nothing changes.
bool MeasuredStatusesRestate(double limit);
// After the elimination's step: the observable unmeasured variables take the
// changes that follow from the non-redundant measured variables that the
// adjoining set back to their measurements (their step left them where they
// stood); the measure of the unmeasured changes counts them. False when
// nothing was set back.
bool FollowSetBackValues();
// Variances of the adjustments and of the computed values.
int ComputeVariances();
// CalculatedError of every variable from its status: NN -1, MC the root of
// the variance left after the adjustment, MN its tolerance, NO the root of
// its computed variance, fixed ones 0.
int AbsErrors();

}  // namespace voran
