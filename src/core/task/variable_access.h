#pragma once
// Reading and writing the task record by kind and item numbers. A kind or
// field that a kind does not address gives 0 or "" and a write changes
// nothing; Kind::Hash sounds the signal. Item numbers outside their list's arrays
// are reported and then treated the same way. The accessors without a record
// work on the program's task (gTask); those that take one as their first
// argument, on that record alone.
//
// For C the first index is a stream and the concentration is read at the row
// of the stream's Master; numeric writes of C take effect only at a stream
// that is its own master, while SetMeasurementText writes at the master row.

#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

struct TaskModel;

// The item of a kind named `name` (for C the component `secondName`; for NR
// and RE the position of reaction `secondName` in the reaction node of node
// `name`), compared without regard to case over every slot of the list, so
// that slots a run added after Count are found too. 0 when none.
int FindVariableIndex(Kind kind, const QString& name, const QString& secondName = QString());
int FindVariableIndex(const TaskModel& task, Kind kind, const QString& name, const QString& secondName = QString());

QString GetVariableName(Kind kind, int first, int second = 0);
QString GetVariableName(const TaskModel& task, Kind kind, int first, int second = 0);
void SetVariableName(Kind kind, int first, int second, const QString& name);
inline QString GetVariableNameAlias(Kind kind, int first, int second = 0)
{
    return GetVariableName(kind, first, second);
}
inline void SetVariableNameAlias(Kind kind, int first, int second, const QString& name)
{
    SetVariableName(kind, first, second, name);
}
// The description.
QString GetVariableText(Kind kind, int first, int second = 0);

double GetMeasuredValue(Kind kind, int first, int second = 0);
double GetMeasuredValue(const TaskModel& task, Kind kind, int first, int second = 0);
void SetMeasuredValue(Kind kind, int first, int second, double value);
void SetMeasuredValue(TaskModel& task, Kind kind, int first, int second, double value);
double GetReconciledValue(Kind kind, int first, int second = 0);
double GetReconciledValue(const TaskModel& task, Kind kind, int first, int second = 0);
void SetReconciledValue(Kind kind, int first, int second, double value);
void SetReconciledValue(TaskModel& task, Kind kind, int first, int second, double value);
// The maximum error (tolerance) of a measured item.
double GetMeasurementError(Kind kind, int first, int second = 0);
double GetMeasurementError(const TaskModel& task, Kind kind, int first, int second = 0);
void SetMeasurementError(Kind kind, int first, int second, double value);
void SetMeasurementError(TaskModel& task, Kind kind, int first, int second, double value);
// The error after a run; for E, Q, HTC, NR, RE the write sets the result.
double GetVariableExtraValue(Kind kind, int first, int second = 0);
double GetVariableExtraValue(const TaskModel& task, Kind kind, int first, int second = 0);
void SetVariableExtraValue(Kind kind, int first, int second, double value);
// The measurement type ("M", "N", "F", "Z", or a result status).
QString GetMeasurementText(Kind kind, int first, int second = 0);
void SetMeasurementText(Kind kind, int first, int second, const QString& type);
void SetMeasurementText(TaskModel& task, Kind kind, int first, int second, const QString& type);
// The same read from another record of the task, e.g. the last solution.
QString GetRecordMeasType(const TaskModel& record, Kind kind, int first, int second = 0);

double GetVariableValue(Kind kind, int first, int second, bool measured);
void SetVariableValue(Kind kind, int first, int second, double value, bool measured);

// The task list of a kind that the user edits by name, description, type
// and maximum error: the streams (S, MF, HF, M) and T, P, X, EPS, V; nullptr
// for any other kind.
struct VariableList;
VariableList* GetUserVariableList(Kind kind);
VariableList* GetUserVariableList(TaskModel& task, Kind kind);

// Counts by kind; SetVariableCount beeps for a kind without a count. The
// caller then calls ResizeModelArrays.
int GetVariableCount(Kind kind);
void SetVariableCount(Kind kind, int count);
// The first of "S", "T", "P", "X", "EPS", "V" whose list is not empty; "".
QString GetFirstVariableKindCode();

// A stream's measured or reconciled value under its quantity code.
double GetStreamValue(int stream, bool measured);
// For a stock stream its value minus that of its opening-stock companion; 0
// for a companion; any other stream its value.
double GetNetStreamValue(int stream, bool measured);
// item = first, or for a name holding the companion marker the item named by
// the part before it; item `first`'s measured value is written there as
// measured and reconciled value, type "F", error 0.
void FindVariableWithStockMarker(Kind kind, const QString& name, int first, int second, int& item);
void FindVariableWithStockMarker(TaskModel& task, Kind kind, const QString& name, int first, int second, int& item);
void FindConcentrationWithStockMarker(const QString& componentName, int stream, int component,
                                      int& masterStream, int& componentOut);
void FindConcentrationWithStockMarker(TaskModel& task, const QString& componentName, int stream, int component,
                                      int& masterStream, int& componentOut);

// Number of the pre-processing function of the item named `name`; 0 when
// none, for C, RE and other kinds.
int GetPreprocessingEquation(Kind kind, const QString& name);
int GetConcentrationPreprocessing(int stream, Kind kind, const QString& componentName);

}  // namespace voran
