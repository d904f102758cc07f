#pragma once
// The task's user functions around a calculation. Pre-processing functions
// (kind 0) compute measured values from other inputs before the run;
// post-processing functions (kind 3) compute values from the results after
// it. A function feeds the items whose function index names it (FlowPreproc,
// ConcPreproc, TemperaturePreproc ... AuxiliaryPreproc).

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

struct TaskModel;

// Evaluates every pre-processing function in use for the items it feeds, in
// the order T, P, X, EPS, V, streams, concentrations (those of streams that
// carry their own composition), with measured values and PeriodFactor 1
// (restored on every way out). A number other than the missing-value marker
// becomes the item's measured value; a failed function leaves its item as it
// was, with a run-log line naming it. Stock companions are skipped; nothing
// is done in a what-if evaluation. False only when the evaluation broke off.
bool EvaluateUdfValues();
// The same for one kind (T, P, X, EPS, V, S or C): item 0 for every item, for
// C component 0 for every component; nothing for Kind::None.
bool EvaluateUdfValuesOfKind(Kind kind, int item, int component);

// Evaluates the post-processing functions on the solved task (internal
// units) with reconciled values in task units; each function's value becomes
// the measured and reconciled value of the variables it defines (error 0). An
// unmeasured variable whose function gives 0 keeps its reconciled value, or
// 1 when that is 0 too. The task stays in internal units on every way out;
// false (after the beep) when it cannot be converted.
bool EvaluatePostprocessingFunctions();

// After a Monte Carlo step: every post-processing function's first defined
// variable takes its measured value in `record` as its measured value in
// gTask. Nothing without user equations.
void EvaluateUdfAuxiliaries(const TaskModel& record);

// A variable that a post-processing function defines.
struct FunctionVariable {
    voran::Kind Kind = voran::Kind::None;  // S, T, P, X, EPS, V
    QString Name;
    int Index = 0;
    QString Type;

    bool operator==(const FunctionVariable&) const = default;
};

// The variables defined by function `function` (kind 3 only): the streams,
// then T, P, X, EPS and V. False when there is none.
bool GetVariablesOfFunction(int function, QList<FunctionVariable>& variables);

// The index text of the variable of kind letter `kindLetter` named in the
// "[IEE(" call of a function's code ("[IEE([T<3>];[X<2>])]" gives "3" for
// "T"); empty when there is none.
QString GetIeeArgumentIndex(const QString& code, const QString& kindLetter);

// The function indexes of the list of kind T, P, X, EPS or V; nullptr for
// any other kind.
QList<int>* GetFunctionIndexes(TaskModel& task, Kind kind);

// True while the what-if application evaluates the task: no pre-processing.
extern bool gWhatIfRun;

}  // namespace voran
