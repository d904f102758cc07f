#pragma once
// The classification of a solved task's variables: which unmeasured
// variables the measurements do not determine (unobservable), and how well
// each redundant measurement reveals a gross error (its detectability and the
// smallest gross errors detected with the probabilities 90, 95 and 99 %).
//
// Everything here reads the current task gTask as the solved copy in
// internal units (statuses "MC", "MN", "NO", "NN") and the solve's record
// gSolver; the caller makes that copy current, except RunClassification,
// which does it itself.

#include "core/task/task.h"
#include "solver/solver.h"

#include <QString>

namespace voran {

// The unobservable unmeasured variables of the solution: with a file, their
// table (label and description, sorted by label) with its heading, their
// number and the legend of their quantity codes; without one (nullptr) it
// only counts. legend, when given, receives that legend (BuildKindLegend).
// Returns the number of rows; 0 when every unmeasured variable is observable.
int ClassifyVariables(ListingFile* file, Table2D<QString>* legend = nullptr);

// The count of ClassifyVariables on the solved copy in internal units
// (gTaskSolvedInternal), with gTask put back afterwards; for the warnings
// of the results listing.
int CountUnobservableVariables();

// Detectability and the three smallest detectable gross errors of one
// measured variable in its task unit. The detectability is the missing-value
// marker when it is not defined. Without redundancy the detectability is 1
// and the sizes 0; a unit factor within the zero tolerance beeps and gives
// sizes of 0.
struct DetectableErrors {
    double detectability = 0;
    double e90 = 0;
    double e95 = 0;
    double e99 = 0;
};
DetectableErrors GetMinimalDetectableErrors(Kind kind, int index, int component);

// The table of the redundant measurements with their detectability and
// smallest detectable gross errors, its heading and legends; nothing when no
// measurement is redundant (NonRedundantCount >= MeasuredCount).
void WriteDetectabilityTable(ListingFile& file);

// Writes the classification report (REPORT.CLS) to path, replacing it; an
// empty path writes nothing. 0, or minus the number of a run-time error,
// which is reported with the procedure name "AnalClas".
int AnalClas(const QString& path);

// The Calculation menu's classification command: AnalClas on the solved
// copy of the task into the task's REPORT.CLS, shown in interactive use;
// gTask is put back afterwards. Returns the result of AnalClas.
int RunClassification();

}  // namespace voran
