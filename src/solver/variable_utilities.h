#pragma once
// The solver's view of the task variables, shared by the run, the equation
// families, the listings and the analyses: display labels, stream
// predicates and quantity codes, the names of generated variables, their
// exchange with the streams and concentrations they stand for, and the
// copies of statuses, tolerances and measured values between a task record
// and gTask around a solve.

#include "core/task/task_model.h"

#include <QString>

namespace voran {

// The quantity code left-aligned in exactly 4 characters, then the name part.
QString GetVariableLabel(const QString& kind, int index, int component);
// The stream is its own composition master and is not an energy stream.
bool IsOwnMasterStream(int stream);
// "S", "MF", "HF" or "M", compared in upper case.
bool IsFlowKind(const QString& kind);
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
