#pragma once
// Usable start values for the unmeasured variables: after a task is read and
// after every import, an unmeasured variable whose start value is zero (a
// temperature below 1 K, a pressure below 1 Pa absolute) starts from 1 in
// its task unit instead.

#include <QList>
#include <QString>

namespace voran {

struct TaskModel;

// A variable that was given the start value 1.
struct StartValueEntry {
    QString Kind;         // MF, HF, M, C, T, P, X, EPS, V
    QString Name;         // for C: the component, a blank and the stream in angle brackets
    QString Description;

    bool operator==(const StartValueEntry&) const = default;
};

// The mode every caller passes: an unmeasured stream that has a measurement
// definition keeps a zero start value (its source reported the line as off).
inline constexpr int kRestoreKeepingSourcedZeros = -1;

// Gives the unmeasured variables of gTask (or of `task`; task units) with a zero start value
// the start value 1. Concentrations count at streams that carry their own
// composition in a task of several components. `list` receives the
// variables given 1; with mode -1 `listed` tells whether there are any.
void RestoreNonmeasured(int mode, bool& listed, QList<StartValueEntry>& list);
void RestoreNonmeasured(TaskModel& task, int mode, bool& listed, QList<StartValueEntry>& list);
// The same in the callers' mode, without the outputs.
void RestoreNonmeasured();
void RestoreNonmeasured(TaskModel& task);

// The name under which the reading of task files knows this step.
inline void GetTaskVariablesForExport()
{
    RestoreNonmeasured();
}

}  // namespace voran
