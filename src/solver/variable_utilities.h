#pragma once
// The solver's view of the task variables, shared by the run, the equation
// families, the listings and the analyses: display labels, stream
// predicates and quantity codes, the names of generated variables, their
// exchange with the streams and concentrations they stand for, and the
// copies of statuses, tolerances and measured values between a task record
// and gTask around a solve.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// The quantity code left-aligned in exactly 4 characters, then the name part:
// for a concentration the component's name, "<", the stream's and ">"; for a
// reaction extent (NR, RE: reaction `component` of reaction node `index`)
// the reaction's name, "<", the node's and ">". Names and codes are those of
// the task (gTask without one).
QString GetVariableLabel(const TaskModel& task, Kind kind, int index, int component);
QString GetVariableLabel(Kind kind, int index, int component);
// The stream is its own composition master and is not an energy stream.
bool IsOwnMasterStream(int stream);
// 0 "MF", 1 "HF", 2 "MF", 3 "M", else empty; empty when the task has no streams.
QString GetFlowQuantityCode(int number);

// The numbers between "<" and ">" of a generated-variable token: "[C<12:3>]"
// gives 12 and 3, "[S<7>]" gives 7 and 0.
void ParseTokenIndices(const QString& token, int& first, int& second);
// The number between "<" and ">" when a kind stands between "[" and "<", else 0.
int ParseTokenIndex(const QString& token);

// Exchanges each generated auxiliary variable with the stream flow or
// concentration it stands for (type, measured and calculated value,
// tolerance and calculated error); calling it twice restores the task.
void SyncVirtualAuxiliaries();
// What CopyVirtualConcentrations did: how many results it copied, and one
// line for each generated auxiliary it left alone because its name is not a
// stream or concentration token, or names a stream or component that gTask
// does not have, or because its value could not be converted.
struct VirtualCopyResult {
    int copied = 0;
    QStringList skipped;
    bool complete() const { return skipped.isEmpty(); }
};
// For each generated auxiliary of gTaskSolved ("[S<s>]" a stream flow,
// "[C<s:c>]" a concentration): its calculated value, which is in the balance
// basis, becomes the calculated flow of stream s (and its flow basis the
// balance basis), or the calculated concentration c of the master of s (and
// the concentration basis of s the balance basis) in gTask. With convert the
// value goes from the default unit into the task's unit: a concentration
// directly, a flow after division by the seconds of gTaskSolved's balance
// interval. Nothing is read or written outside the records' lists.
VirtualCopyResult CopyVirtualConcentrations(bool convert);
// Copies flow and concentration bases, types and tolerances of the record's
// variables into gTask; with restoreMeasured also the measured values (not
// those of measured variables during a Monte Carlo run), and an unmeasured
// stream without data source whose start value is zero gets 1.
void CopyResultStatuses(const TaskModel& record, bool restoreMeasured);
// The measured values of variables given by pre-processing functions, from
// the record (only when the task has user equations).
void CopyPreprocessedValues(const TaskModel& record);
// The negative (relative) tolerances of the record, and its positive
// concentration tolerances, into gTask.
void CopyTolerancesFrom(const TaskModel& record);

}  // namespace voran
