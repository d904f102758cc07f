#pragma once
// The task's results as an export target receives them: a flat list of
// entries, each a tag, a value, its unit and descriptive texts; the test that
// leaves uninteresting concentrations out of an export; and the list of the
// measured variables with the parts of their measurement definitions.

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

// One exported value.
struct ResultEntry {
    QString Tag;
    QString Description;
    double Value = 0;
    QString ValueKind;    // "M" measured, "C" reconciled, "E" error
    QString Unit;
    QString ImportTag;    // the tag and unit of the variable's measurement definition,
    QString ImportUnit;   // only at the variable's first entry
    voran::Kind Kind = voran::Kind::None;  // MF, HF, M, C, T, P, X, EPS, V, RE, HTC, Q, QMIN
    int Index = 0;        // item; for RE the reactor's node
    int SubIndex = 0;     // component or position of the reaction

    bool operator==(const ResultEntry&) const = default;
};

struct ResultVariableList {
    QList<ResultEntry> Entries;  // one empty entry when there is none
    double Qmin = 0;             // the quality measure of the solution
};

// Results of GetResultVariableList besides 0 (see GetRunErrorText).
inline constexpr int kResultListNoEntry = 8;         // the target is known but takes nothing
inline constexpr int kResultListNoTarget = 10;       // the task names no target
inline constexpr int kResultListUnknownTarget = 11;  // the task's target is not registered

// Builds the result list of the current task (task units, after a run) for
// its export target: 0, one of the codes above when there is no entry, or the
// negated error number of a value that cannot be converted into its unit.
int GetResultVariableList(ResultVariableList& list);

// True when an export leaves the concentration of the component at the
// stream out: a concentration without an export tag of its own at a stream
// that carries no composition of its own, or a fixed one whose measured
// value, reconciled value and maximum error are all zero.
bool IsConcentrationExcluded(Kind kind, int stream, int component);

// A variable with a usable measurement definition.
struct MeasuredVariable {
    QString SourceId;
    QString Tag;
    int Index = 0;
    int Component = 0;     // 0 unless a concentration
    QString Kind;          // MF, HF, M, C, T, P, X, EPS, V
    QString Type;
    double Measured = 0;
    double Reconciled = 0;
    double Error = 0;      // maximum or calculated error
    QString Unit;          // the unit of the definition
    QString Threshold;
    QString LetterFlag;
    QString Reference;

    bool operator==(const MeasuredVariable&) const = default;
};

enum class ListedError { Maximum, Calculated };

// Result of GetTaskVariableArrays when no variable has a usable definition.
inline constexpr int kNoImportTag = 5;

// The variables of the task whose measurement definition names a tag, in
// task order (each stream followed by the concentrations of a stream with
// its own composition, then T, P, X, EPS, V): 0, or kNoImportTag with one
// empty entry.
int GetTaskVariableArrays(QList<MeasuredVariable>& list, ListedError error);
// The same over the variables of `task`.
int GetTaskVariableArrays(const TaskModel& task, QList<MeasuredVariable>& list, ListedError error);

}  // namespace voran
