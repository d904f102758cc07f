#pragma once
// One variable of any whole copy of the task (the task, the base task, a
// variant's working copy) read and written by kind: the stream kinds
// (S, MF, HF, M), C (stream and component; read at the stream's master,
// written only where the stream is its own master), T, P, X, EPS, V and UDE
// (the equation's use kind, through the value). Any other kind reads as ""
// or 0 and is not written.

#include "core/task/task.h"

#include <QString>

namespace voran {

struct TaskModel;

// The measured value, maximum error and type of one variable.
double GetRecordVariableValue(const TaskModel& record, Kind kind, int first, int second = 0);
double GetRecordMaxError(const TaskModel& record, Kind kind, int first, int second = 0);
void SetRecordMeasType(TaskModel& record, Kind kind, int first, int second, const QString& type);
void SetRecordMeasuredValue(TaskModel& record, Kind kind, int first, int second, double value);
// The reconciled (calculated) value.
void SetRecordReconciledValue(TaskModel& record, Kind kind, int first, int second, double value);
void SetRecordMaxError(TaskModel& record, Kind kind, int first, int second, double value);

// The number of items of a kind in a record (for UDE its equations, for C
// its components).
int GetRecordCount(const TaskModel& record, Kind kind);

// True when a stream of the record carries concentrations of its own that a
// variant stores: more than one component, its own master, no energy stream.
bool IsVariantConcentrationStream(const TaskModel& record, int stream);

}  // namespace voran
